#pragma once
// A solid obstacle part that kills or knocks down the runners it hits (see DeathOnContact).
#include "game/track/DeathOnContact.h"

namespace Tarvex {

class DeathOnCollision final : public DeathOnContact {
    ENGINE_COMPONENT(DeathOnCollision)
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};

}  // namespace Tarvex
