#pragma once
// Shows the lava while it chases: it trails the player's runner behind the camera, so a red glow
// along the bottom of the screen brightens as it closes in, and a marker reads its distance
// ("LAVA 12 m"). Both stay hidden outside a race and on levels without lava.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace Tarvex {

class LavaWave;

class LavaWarning final : public Engine::Component {
    ENGINE_COMPONENT(LavaWarning)
public:
    /// The glow is faint at this distance, units, and full at none.
    static constexpr float kFarDistance = 32.f;
    static constexpr float kFullAlpha = 0.85f;

    struct Settings {
        Engine::Ref<Tarvex::LavaWave> lava;
        Engine::Ref<Engine::UIImage> glow;
        Engine::Ref<Engine::UIText> marker;
    };
    Settings settings;

    LavaWarning() = default;
    explicit LavaWarning(Settings s) : settings(std::move(s)) {}

    /// Glow opacity for the lava `distance` units behind the runner.
    static float GlowAlpha(float distance);

    void OnFrame() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// The marker's text for `metres`, written out again only when the distance shown changes.
    const std::string& MarkerText(int metres);

    std::string _markerText;
    int _markerMetres = -1;
};

}  // namespace Tarvex
