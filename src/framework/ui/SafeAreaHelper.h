#pragma once
// Fits a full-screen element vertically into the screen's safe area, once, before the first frame,
// and then removes itself. Horizontal insets are not applied.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace Lumeno {

class SafeAreaHelper final : public Engine::Component {
    ENGINE_COMPONENT(SafeAreaHelper)
public:
    struct Settings {
        Engine::Ref<Engine::UIRect> screenRect;  // the element fitted into the safe area
    };
    Settings settings;

    /// Fits again only when the screen size in pixels differs from the last fit.
    void RecalculateCheck();
    void Recalculate();

    void OnCreated() override;
    void OnStart() override;
    void VisitRefs(Engine::RefVisitor& v) override {
        v(settings.screenRect);
        v(_rt);
    }

private:
    // Own rectangle: its height is the screen height in UI units.
    Engine::Ref<Engine::UIRect> _rt;
    Engine::Vector2Int _lastScreenSize;
};

}  // namespace Lumeno
