/*
 * Climbs parent links to the root of a hierarchy and hands out a transform's direct children as
 * pointers.
 */
#include "framework/util/TransformExtensions.h"

namespace Lumeno {

Engine::Transform& TransformExtensions::GetBaseParent(Engine::Transform& transform) {
    Engine::Transform* top = &transform;
    while (top->Parent()) top = top->Parent();
    return *top;
}

std::vector<Engine::Transform*> TransformExtensions::ChildrenToArray(const Engine::Transform& transform) {
    return transform.Children();
}

}  // namespace Lumeno
