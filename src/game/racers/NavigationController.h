#pragma once
// Builds the navigation data of the surface on its own object before its first frame.
#include "platform/core/Component.h"
#include "platform/navigation/NavigationSurface.h"

namespace Tarvex {

class NavigationController final : public Engine::Component {
    ENGINE_COMPONENT(NavigationController)
public:
    void OnStart() override;
    void VisitRefs(Engine::RefVisitor& v) override { v(_navigationSurface); }

private:
    Engine::Ref<Engine::NavigationSurface> _navigationSurface;
};

}  // namespace Tarvex
