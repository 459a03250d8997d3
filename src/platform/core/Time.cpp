/*
 * Stores the time scale, raising negative values to 0.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace Engine {

void Time::SetTimeScale(float scale) { _s.timeScale = std::max(0.f, scale); }

}  // namespace Engine
