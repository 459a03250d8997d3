#pragma once
// An obstacle that slides back and forth forever along a fixed world direction, at constant speed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Tarvex {

class MovingObstacle final : public Engine::Component {
    ENGINE_COMPONENT(MovingObstacle)
public:
    struct Settings {
        /// Seconds of one way.
        float moveDuration = 0;
        /// Direction of travel, world space.
        Engine::Vector3 direction{0};
        /// Length of one way, in units of `direction`.
        float moveDistance = 0;
    };
    Settings settings;

    MovingObstacle() = default;
    explicit MovingObstacle(Settings s) : settings(s) {}

    /// Where the obstacle will be `seconds` of game time from now (where it is, before it starts).
    Engine::Vector3 PositionIn(float seconds) const;

    void OnStart() override;

private:
    bool _started = false;
    Engine::Vector3 _from{0};
    float _startTime = 0;
};

}  // namespace Tarvex
