#pragma once
// What one generation built. The chunks are children of the level object and go with it; the bots
// stand on their own and are destroyed one by one.
#include <vector>

#include "game/track/ChunkArea.h"
#include "platform/core/Ref.h"

namespace Tarvex {

class AIPersonController;

struct Level {
    /// In spawn order.
    std::vector<Engine::Ref<AIPersonController>> bots;
    Engine::Ref<ChunkArea> startChunk;
    Engine::Ref<ChunkArea> finishChunk;
    /// Placement order: start, lead-in and random chunks, finish, the three trailing chunks.
    std::vector<Engine::Ref<ChunkArea>> allChunks;
};

}  // namespace Tarvex
