#pragma once
// The materials every chunk shares, registered as resources so the palette manager and all chunk
// pieces hold the very same objects: recolouring one recolours the whole track at once.

namespace Tarvex::Content {

class ChunkMaterials {
public:
    static constexpr const char* kGround = "Materials/Ground";
    static constexpr const char* kKillingObstacle = "Materials/KillingObstacle";
    static constexpr const char* kRetardingObstacle = "Materials/RetardingObstacle";
    static constexpr const char* kStaticObstacle = "Materials/StaticObstacle";
    /// Rails and the finish arch: neutral, left alone by the palettes.
    static constexpr const char* kTrim = "Materials/Trim";
    /// Jump pads and speed boosts: one bright colour in every palette, so helpers read as helpers.
    static constexpr const char* kBonus = "Materials/Bonus";
    static constexpr const char* kCoin = "Materials/Coin";
    /// The finish banner's checkers and letters, black and white in every palette.
    static constexpr const char* kFinishDark = "Materials/FinishDark";
    static constexpr const char* kFinishLight = "Materials/FinishLight";

    static void Register();
};

}  // namespace Tarvex::Content
