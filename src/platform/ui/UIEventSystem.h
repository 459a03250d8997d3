#pragma once
// The UI event dispatcher's component. The first enabled one becomes Current() until it is
// disabled or destroyed.
#include "platform/core/Component.h"

namespace Engine {

class UIEventSystem final : public Component {
    ENGINE_COMPONENT(UIEventSystem)
public:
    /// The live dispatcher, or null.
    static UIEventSystem* Current();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    static Ref<UIEventSystem>& CurrentRef();
};

}  // namespace Engine
