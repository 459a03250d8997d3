#pragma once
// The rule every killing obstacle applies to a runner it touches: the player's runner dies outright
// (which loses the level), a bot ahead of the main camera is only knocked down, and a bot at or
// behind the camera dies. DeathOnCollision and DeathOnTrigger differ only in the kind of contact.
#include "platform/core/Component.h"

namespace Tarvex {

class DeathOnContact : public Engine::Component {
public:
    /// Contacts act on runners only while true; a hammer switches it with its swing.
    bool isCanKill = true;

protected:
    /// Applies the rule to the object on the other side of a contact; anything but a runner is left alone.
    void Hit(const Engine::GameObject& other) const;
};

}  // namespace Tarvex
