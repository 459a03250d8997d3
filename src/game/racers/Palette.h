#pragma once
// One look of the level: the colours of the three obstacle kinds and of the ground, and the
// background image's material. Content registers palettes as assets; PaletteManager applies them.
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace Tarvex {

class Palette final : public Engine::Asset {
public:
    struct Settings {
        Engine::Color killingObstaclesColor;
        Engine::Color retardingObstaclesColor;
        Engine::Color statiicObstaclesColor;
        Engine::Color ground;
        /// Held by reference: the material is a resource of its own.
        Engine::Ref<Engine::Material> backgroundMaterial;
    };

    Palette(std::string name, Settings s) : Engine::Asset(std::move(name)), _settings(std::move(s)) {}

    const Engine::Color& KillingObstaclesColor() const { return _settings.killingObstaclesColor; }
    const Engine::Color& RetardingObstaclesColor() const { return _settings.retardingObstaclesColor; }
    const Engine::Color& StatiicObstaclesColor() const { return _settings.statiicObstaclesColor; }
    const Engine::Color& Ground() const { return _settings.ground; }
    /// Null when the palette has none or its material is gone.
    Engine::Material* BackgroundMaterial() const { return _settings.backgroundMaterial.Get(); }

private:
    Settings _settings;
};

}  // namespace Tarvex
