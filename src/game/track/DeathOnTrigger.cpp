/*
 * Passes the object of an entering collider to Hit.
 */
#include "game/track/DeathOnTrigger.h"

#include "platform/physics/Collider.h"

namespace Tarvex {

void DeathOnTrigger::OnTriggerEnter(Engine::Collider& other) { Hit(other.GetGameObject()); }

}  // namespace Tarvex
