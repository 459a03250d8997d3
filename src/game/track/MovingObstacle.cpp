#include "game/track/MovingObstacle.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

void MovingObstacle::OnStart() {
    Engine::Transform& t = GetTransform();
    Engine::Tweens::Move(t, t.Position() + settings.direction * settings.moveDistance, settings.moveDuration)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

}  // namespace Tarvex
