#pragma once
// Applies a palette to the level's shared materials and to the background image. The colours go
// into the shared materials themselves, so every obstacle and ground piece already in the scene
// changes at once; they keep the last palette until the next call.
#include "game/racers/Palette.h"
#include "platform/core/Component.h"
#include "platform/ui/UIImage.h"

namespace Tarvex {

class PaletteManager final : public Engine::Component {
    ENGINE_COMPONENT(PaletteManager)
public:
    struct Settings {
        Engine::Ref<Engine::Material> killingObstacleMaterial;
        Engine::Ref<Engine::Material> retardingObstacleMaterial;
        Engine::Ref<Engine::Material> statiicObstacleMaterial;
        Engine::Ref<Engine::Material> ground;
        Engine::Ref<Engine::UIImage> background;
    };
    Settings settings;

    PaletteManager() = default;
    explicit PaletteManager(Settings s) : settings(std::move(s)) {}

    /// A target that is not set is left out; a null palette changes nothing (one error line).
    void SetPallet(const Palette* palette);

    void VisitRefs(Engine::RefVisitor& v) override;
};

}  // namespace Tarvex
