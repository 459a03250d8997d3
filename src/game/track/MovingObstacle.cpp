#include "game/track/MovingObstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

namespace {

/// Handles, not pointers: an entry whose obstacle is gone reads as empty and is dropped.
std::vector<Engine::Ref<MovingObstacle>>& Registry() {
    static std::vector<Engine::Ref<MovingObstacle>> registry;
    return registry;
}

void Unlist(const MovingObstacle* obstacle) {
    std::erase_if(Registry(), [obstacle](const Engine::Ref<MovingObstacle>& r) { return !r || r.Get() == obstacle; });
}

}  // namespace

Engine::Vector3 MovingObstacle::PositionIn(float seconds) const {
    if (!_started || settings.moveDuration <= 0) return GetTransform().Position();
    // One way there, one way back, again and again.
    const float phase = std::fmod((Engine::Time::Now() + seconds - _startTime) / settings.moveDuration, 2.f);
    const float along = phase <= 1 ? phase : 2 - phase;
    return _from + settings.direction * settings.moveDistance * along;
}

std::vector<const MovingObstacle*> MovingObstacle::InPlay() {
    std::vector<const MovingObstacle*> live;
    for (const Engine::Ref<MovingObstacle>& r : Registry())
        if (const MovingObstacle* obstacle = r.Get()) live.push_back(obstacle);
    return live;
}

void MovingObstacle::OnStart() {
    Engine::Transform& t = GetTransform();
    _started = true;
    _from = t.Position();
    _startTime = Engine::Time::Now();
    Engine::Tweens::Move(t, t.Position() + settings.direction * settings.moveDistance, settings.moveDuration)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Yoyo);
    Registry().emplace_back(this);
}

void MovingObstacle::OnEnabled() {
    // Listed again after a pause; the first listing waits for the start.
    if (_started) {
        Unlist(this);
        Registry().emplace_back(this);
    }
}

void MovingObstacle::OnDisabled() { Unlist(this); }

}  // namespace Tarvex
