#pragma once
// The authored chunks, as data for the one builder. Every chunk is kWidth wide with a floor slab
// whose top is kGroundTop above the chunk's bottom; the floor runs the chunk's whole length and its
// first and last units are plain floor, so chunks in a row join level and flush. The walkable width
// between the rails covers the runners' x range (-4.75..4.75) plus a runner's radius, and every
// obstacle leaves a way through at least 2.4 wide. The track elements follow the bands: the first
// band only boosts, slows and pushes; killing elements come with the second; nothing on a bonus
// chunk kills or slows. Every killing element leaves either a free line or a safe moment.
#include <vector>

#include "content/chunks/ChunkSpec.h"

namespace Tarvex::Content {

class ChunkDefinitions {
public:
    static constexpr float kWidth = 11.f;
    static constexpr float kGroundTop = 0.5f;
    /// Half the width between the rails' inner faces.
    static constexpr float kInnerHalfWidth = 5.2f;

    /// Start, finish, then the regular chunks by band, then the bonus chunks.
    static const std::vector<ChunkSpec>& All();
};

}  // namespace Tarvex::Content
