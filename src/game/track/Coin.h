#pragma once
// A spinning coin. The player's runner collects it (saved at once, shown on the HUD); a bot takes
// it away without counting it. What the coin shows (its child objects) spins about the coin's
// vertical axis; the coin's own transform, and with it the pick-up volume, stays still, so the
// physics world never has to follow the spin.
//
// Nothing but drawing reads the parts, so they turn only when a frame is drawn: the frames since
// the last drawing are replayed then, each by its own turn, so the parts show exactly the rotation
// they would have had if turned every frame; a headless race turns nothing. The frames that count
// are those whose frame pass found the coin live; one that stops during a frame pass does not
// count that frame.
#include <cstdint>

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
    /// A copy of a live coin owes its parts the frames the original owes its own.
    Coin(const Coin& other);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnBeforeRender() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Collect();
    /// Turns the parts through the frames after `_shownTo` up to `frame`.
    void SpinTo(std::uint64_t frame);
    /// The last frame that counts for a coin leaving now.
    static std::uint64_t LastCountedFrame();

    std::uint64_t _shownTo = 0;  // the last frame whose turn the parts show
    std::uint64_t _dueTo = 0;    // while not live: the last frame whose turn is owed
};

}  // namespace Tarvex
