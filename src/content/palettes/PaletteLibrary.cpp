#include "content/palettes/PaletteLibrary.h"

#include <array>
#include <memory>

#include <fmt/format.h>

#include "platform/core/Resources.h"

namespace Tarvex::Content {
namespace {

struct Look {
    Engine::Color killing, retarding, statiic, ground, background;
};

// Danger stays the warmest, most saturated colour of each look, so killing obstacles read at a
// glance against the ground and the slowing ones.
constexpr std::array<Look, PaletteLibrary::kCount> kLooks{{
    // Meadow: fresh green track under a clear sky.
    {.killing = {0.93f, 0.27f, 0.27f, 1},
     .retarding = {0.98f, 0.73f, 0.22f, 1},
     .statiic = {0.29f, 0.56f, 0.85f, 1},
     .ground = {0.55f, 0.80f, 0.42f, 1},
     .background = {0.56f, 0.80f, 0.98f, 1}},
    // Sunset: sand track, purple blocks, peach sky.
    {.killing = {0.84f, 0.16f, 0.32f, 1},
     .retarding = {0.96f, 0.55f, 0.19f, 1},
     .statiic = {0.46f, 0.34f, 0.70f, 1},
     .ground = {0.96f, 0.82f, 0.60f, 1},
     .background = {0.98f, 0.64f, 0.50f, 1}},
    // Glacier: snow track, ice-blue slowing zones, slate blocks.
    {.killing = {0.90f, 0.22f, 0.44f, 1},
     .retarding = {0.42f, 0.76f, 0.95f, 1},
     .statiic = {0.36f, 0.45f, 0.62f, 1},
     .ground = {0.90f, 0.94f, 0.98f, 1},
     .background = {0.72f, 0.86f, 0.95f, 1}},
    // Candy: cream track, lilac and mint, pink sky.
    {.killing = {0.95f, 0.30f, 0.45f, 1},
     .retarding = {0.70f, 0.52f, 0.92f, 1},
     .statiic = {0.33f, 0.78f, 0.72f, 1},
     .ground = {1.00f, 0.90f, 0.74f, 1},
     .background = {0.98f, 0.80f, 0.89f, 1}},
    // Night: glowing hazards on a dusky track under a deep blue sky.
    {.killing = {1.00f, 0.38f, 0.18f, 1},
     .retarding = {0.96f, 0.86f, 0.30f, 1},
     .statiic = {0.36f, 0.45f, 0.82f, 1},
     .ground = {0.30f, 0.33f, 0.46f, 1},
     .background = {0.12f, 0.15f, 0.32f, 1}},
}};

}  // namespace

std::string PaletteLibrary::Name(int index) { return fmt::format("Palettes/Palette{}", index); }

std::string PaletteLibrary::BackgroundMaterialName(int index) { return fmt::format("Materials/Background{}", index); }

void PaletteLibrary::Register() {
    for (int i = 0; i < kCount; ++i) {
        const Look& look = kLooks[static_cast<std::size_t>(i)];
        Engine::Resources::RegisterAsset(BackgroundMaterialName(i), [i, look] {
            return std::make_unique<Engine::Material>(BackgroundMaterialName(i), look.background);
        });
        Engine::Resources::RegisterAsset(Name(i), [i, look] {
            return std::make_unique<Palette>(
                Name(i), Palette::Settings{.killingObstaclesColor = look.killing,
                                           .retardingObstaclesColor = look.retarding,
                                           .statiicObstaclesColor = look.statiic,
                                           .ground = look.ground,
                                           .backgroundMaterial =
                                               Engine::Resources::Load<Engine::Material>(BackgroundMaterialName(i))});
        });
    }
}

std::vector<Palette*> PaletteLibrary::LoadAll() {
    std::vector<Palette*> palettes;
    for (int i = 0; i < kCount; ++i) palettes.push_back(Engine::Resources::Load<Palette>(Name(i)));
    return palettes;
}

}  // namespace Tarvex::Content
