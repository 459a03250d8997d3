/*
 * Releases its rocks by clearing their kinematic flag, skipping references that no longer resolve.
 */
#include "game/track/FallingRocks.h"

#include "game/racers/PersonController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

namespace Tarvex {

void FallingRocks::OnCollisionEnter(const Engine::Collision& collision) {
    // Contacts with anything but a runner return before the component is disabled, so they do not
    // use up the release.
    if (!collision.gameObject || !collision.gameObject->GetComponent<PersonController>()) return;
    for (const Engine::Ref<Engine::Rigidbody>& rock : settings.rocksRigedbodies)
        if (Engine::Rigidbody* body = rock.Get()) body->SetIsKinematic(false);
    SetEnabled(false);
}

void FallingRocks::VisitRefs(Engine::RefVisitor& v) { v(settings.rocksRigedbodies); }

}  // namespace Tarvex
