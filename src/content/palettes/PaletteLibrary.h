#pragma once
// The level palettes, registered as assets "Palettes/Palette0".."Palettes/Palette{kCount-1}", each
// with its background material "Materials/Background{i}" as a resource of its own.
#include <string>
#include <vector>

#include "game/racers/Palette.h"

namespace Tarvex::Content {

class PaletteLibrary {
public:
    static constexpr int kCount = 5;

    /// "Palettes/Palette{index}".
    static std::string Name(int index);
    /// "Materials/Background{index}".
    static std::string BackgroundMaterialName(int index);

    static void Register();
    /// Every palette in order (loading them on first use), for the level generator's list.
    static std::vector<Palette*> LoadAll();
};

}  // namespace Tarvex::Content
