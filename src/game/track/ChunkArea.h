#pragma once
// A chunk of track: its box, how often the level generator may pick it and for which difficulty
// band, and the placement that puts it flush against another chunk.
#include <string>

#include "game/track/BoxedElement.h"

namespace Tarvex {

class ChunkArea final : public BoxedElement {
    ENGINE_COMPONENT(ChunkArea)
public:
    struct Selection {
        /// A draw in [0, 1] makes the chunk a candidate when it is at most this threshold.
        float randomWeight = 0;
        /// Compared for equality with a difficulty band's level.
        int difficulty = 0;
    };
    Selection selection;

    float RandomWeight() const { return selection.randomWeight; }
    int Difficulty() const { return selection.difficulty; }
    /// The name of the chunk's object.
    const std::string& TypeAsString() const;

    /// Moves this chunk flush against `chunk` along `direction`: their facing box faces meet.
    void AttachTo(const ChunkArea& chunk, Engine::Vector3 direction);
    /// Moves this chunk so that its box starts at `position` along `direction`.
    void AttachTo(Engine::Vector3 position, Engine::Vector3 direction);

    static Engine::Vector3 MultiplyVectors(Engine::Vector3 vec1, Engine::Vector3 vec2) { return vec1 * vec2; }
};

}  // namespace Tarvex
