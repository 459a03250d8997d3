/*
 * The first call builds the one shared object and registers the reset handler, which overwrites it
 * in place.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Runtime.h"

namespace Engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings = [] {
        Runtime::OnReset().Add([] { Current() = RenderSettings{}; });
        return RenderSettings{};
    }();
    return settings;
}

}  // namespace Engine
