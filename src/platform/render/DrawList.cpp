#include "platform/render/DrawList.h"

namespace Engine {

void DrawList::Clear() {
    // Keeps the vectors' storage: the next frame needs about as much.
    instances.clear();
    casters.clear();
    opaque.clear();
    transparent.clear();
}

}  // namespace Engine
