#pragma once
// An obstacle that slides back and forth forever along a fixed world direction, at constant speed.
// While it moves it is listed among the sliders in play, so runners that steer themselves can
// look ahead at where each one will be.
#include <vector>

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
    /// A copy has the settings; it starts moving, and is listed, when its own first frame comes.
    MovingObstacle(const MovingObstacle& other) : Component(other), settings(other.settings) {}

    /// Where the obstacle will be `seconds` of game time from now (where it is, before it starts).
    Engine::Vector3 PositionIn(float seconds) const;

    /// The obstacles that have started and are enabled, valid until objects are next destroyed.
    static std::vector<const MovingObstacle*> InPlay();

    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool _started = false;
    Engine::Vector3 _from{0};
    float _startTime = 0;
};

}  // namespace Tarvex
