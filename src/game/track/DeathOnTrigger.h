#pragma once
// A trigger volume that kills or knocks down the runners entering it (see DeathOnContact).
#include "game/track/DeathOnContact.h"

namespace Tarvex {

class DeathOnTrigger final : public DeathOnContact {
    ENGINE_COMPONENT(DeathOnTrigger)
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Tarvex
