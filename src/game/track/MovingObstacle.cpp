#include "game/track/MovingObstacle.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

Engine::Vector3 MovingObstacle::PositionIn(float seconds) const {
    if (!_started || settings.moveDuration <= 0) return GetTransform().Position();
    // One way there, one way back, again and again.
    const float phase = std::fmod((Engine::Time::Now() + seconds - _startTime) / settings.moveDuration, 2.f);
    const float along = phase <= 1 ? phase : 2 - phase;
    return _from + settings.direction * settings.moveDistance * along;
}

void MovingObstacle::OnStart() {
    Engine::Transform& t = GetTransform();
    _started = true;
    _from = t.Position();
    _startTime = Engine::Time::Now();
    Engine::Tweens::Move(t, t.Position() + settings.direction * settings.moveDistance, settings.moveDuration)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

}  // namespace Tarvex
