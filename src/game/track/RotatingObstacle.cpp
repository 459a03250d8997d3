#include "game/track/RotatingObstacle.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Tarvex {

void RotatingObstacle::OnStart() {
    const float halfTurn = settings.reverseRotation ? -180.f : 180.f;
    // By angle, not the shortest way: a half turn has no shortest way, and the sign picks the
    // direction. Incremental loops chain the half turns without a pause.
    Engine::Tweens::Rotate(GetTransform(), {0, halfTurn, 0}, settings.rotationDuration,
                           Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Incremental);
}

}  // namespace Tarvex
