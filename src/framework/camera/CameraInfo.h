#pragma once
// One registered camera: its object's name and tag as they were at registration, and the camera.
#include <string>

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Lumeno {

struct CameraInfo {
    std::string name;
    Engine::Ref<Engine::Camera> link;
    std::string tag;
};

}  // namespace Lumeno
