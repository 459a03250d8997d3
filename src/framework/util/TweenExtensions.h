#pragma once
#include "platform/tween/TweenHandle.h"

namespace Lumeno {

class TweenExtensions {
public:
    /// Kills the tween if it is playing, jumping to its end state first when `complete`; true when
    /// it did. An empty handle, or a tween that is paused, finished or killed, is left alone.
    static bool KillIfPlaying(Engine::TweenHandle tween, bool complete);
};

}  // namespace Lumeno
