/*
 * Settles what a contact does to a runner, checking the kill switch first, then whether the object
 * is a runner, then whether it is a bot ahead of the camera.
 */
#include "game/track/DeathOnContact.h"

#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace Tarvex {

namespace {

/// Without a main camera no bot counts as ahead of it.
bool IsAheadOfCamera(const Engine::GameObject& bot) {
    const Engine::Camera* camera = Engine::Camera::Main();
    // The comparison is strict: a bot at z 12 with the camera at 12 is not ahead.
    return camera && bot.GetTransform().Position().z > camera->GetTransform().Position().z;
}

}  // namespace

void DeathOnContact::Hit(const Engine::GameObject& other) const {
    if (!isCanKill) return;
    PersonController* person = other.GetComponent<PersonController>();
    if (!person) return;
    if (other.GetComponent<AIPersonController>() && IsAheadOfCamera(other)) person->FallDown();
    else person->Death();
}

}  // namespace Tarvex
