/*
 * Ends a tween early, testing the handle before asking whether it plays.
 */
#include "framework/util/TweenExtensions.h"

namespace Lumeno {

bool TweenExtensions::KillIfPlaying(Engine::TweenHandle tween, bool complete) {
    if (!tween || !tween.IsPlaying()) return false;
    tween.Kill(complete);
    return true;
}

}  // namespace Lumeno
