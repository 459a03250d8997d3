#pragma once
// A spinning coin. The player's runner collects it (saved at once, shown on the HUD); a bot takes
// it away without counting it.
#include "platform/core/Component.h"

namespace Tarvex {

class Coin final : public Engine::Component {
    ENGINE_COMPONENT(Coin)
public:
    struct Settings {
        /// Spin about the coin's own vertical axis, degrees per second.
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
