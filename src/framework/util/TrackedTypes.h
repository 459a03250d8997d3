#pragma once
// The tracked value types that components hold as fields.
#include <chrono>
#include <cstdint>
#include <string>

#include "framework/util/TrackedValue.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace Lumeno {

using TrackedBool = TrackedValue<bool>;
using TrackedInt = TrackedValue<std::int32_t>;
using TrackedFloat = TrackedValue<float>;
using TrackedDouble = TrackedValue<double>;
using TrackedString = TrackedValue<std::string>;
using TrackedDateTime = TrackedValue<std::chrono::system_clock::time_point>;
using TrackedVector2 = TrackedValue<Engine::Vector2>;
using TrackedVector3 = TrackedValue<Engine::Vector3>;
using TrackedVector4 = TrackedValue<Engine::Vector4>;
using TrackedColor = TrackedValue<Engine::Color>;

}  // namespace Lumeno
