#pragma once
// An obstacle that spins about the vertical axis forever at a constant rate: half a turn every
// `rotationDuration` seconds, counter to the usual direction when `reverseRotation` is set.
#include "platform/core/Component.h"

namespace Tarvex {

class RotatingObstacle final : public Engine::Component {
    ENGINE_COMPONENT(RotatingObstacle)
public:
    struct Settings {
        /// Seconds per half turn.
        float rotationDuration = 0;
        bool reverseRotation = false;
    };
    Settings settings;

    RotatingObstacle() = default;
    explicit RotatingObstacle(Settings s) : settings(s) {}

    void OnStart() override;
};

}  // namespace Tarvex
