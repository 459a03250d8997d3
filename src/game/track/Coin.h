#pragma once
// A spinning coin. The player's runner collects it (saved at once, shown on the HUD); a bot takes
// it away without counting it. What the coin shows (its child objects) spins about the coin's
// vertical axis; the coin's own transform, and with it the pick-up volume, stays still, so the
// physics world never has to follow the spin.
#include "platform/core/Component.h"

namespace Tarvex {

class Coin final : public Engine::Component {
    ENGINE_COMPONENT(Coin)
public:
    struct Settings {
        /// Spin of the coin's parts about its vertical axis, degrees per second.
        float rotationSpeed = 0;
    };
    Settings settings;

    Coin() = default;
    explicit Coin(Settings s) : settings(s) {}

    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Collect();
};

}  // namespace Tarvex
