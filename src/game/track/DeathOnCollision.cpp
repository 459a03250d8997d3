/*
 * Passes the object of a solid collision to Hit, skipping collisions that carry none.
 */
#include "game/track/DeathOnCollision.h"

#include "platform/physics/Collision.h"

namespace Tarvex {

void DeathOnCollision::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.gameObject) Hit(*collision.gameObject);
}

}  // namespace Tarvex
