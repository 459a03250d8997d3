#pragma once
// Scene-wide lighting and fog. Fog blends toward the main camera's background colour between
// fogStart and fogEnd metres from the camera. Back to these defaults on Runtime::Reset.
#include "platform/core/Color.h"

namespace Engine {

struct RenderSettings {
    Color ambientLight{0.45f, 0.47f, 0.52f, 1.f};
    bool fog = true;
    float fogStart = 40.f;
    float fogEnd = 120.f;

    static RenderSettings& Current();
};

}  // namespace Engine
