#pragma once
// Hierarchy walks over transforms.
#include <vector>

#include "platform/core/Transform.h"

namespace Lumeno {

class TransformExtensions {
public:
    /// The topmost ancestor, or `transform` itself when it has no parent.
    static Engine::Transform& GetBaseParent(Engine::Transform& transform);
    /// The direct children in hierarchy order.
    static std::vector<Engine::Transform*> ChildrenToArray(const Engine::Transform& transform);

    /// The first T of every object below `root`, in post-order: a child's descendants come before
    /// the child. With `includingParent`, root's own T comes first. Inactive objects count too.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenRecursively(const Engine::Transform& root, bool includingParent) {
        std::vector<T*> result;
        if (includingParent)
            if (T* own = root.GetGameObject().GetComponent<T>()) result.push_back(own);
        CollectBelow(root, result);
        return result;
    }

private:
    template <class T>
    static void CollectBelow(const Engine::Transform& node, std::vector<T*>& result) {
        for (Engine::Transform* child : ChildrenToArray(node)) {
            T* component = child->GetGameObject().GetComponent<T>();
            CollectBelow(*child, result);
            if (component) result.push_back(component);
        }
    }
};

}  // namespace Lumeno
