#pragma once
// The moving killers of a level's chunks, listed once per chunk. A chunk's contents are built with
// it and never change afterwards, so walking every chunk's tree at each look ahead only found the
// same components again; a list of them answers the same, asked which are alive and active now.
#include <vector>

#include "game/race/Level.h"
#include "game/track/DeathOnCollision.h"
#include "game/track/HammerObstacle.h"
#include "game/track/MovingObstacle.h"
#include "game/track/SpikesObstacle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Tarvex {

class TrackMovers {
public:
    struct Chunk {
        Engine::Ref<ChunkArea> area;
        std::vector<Engine::Ref<HammerObstacle>> hammers;
        std::vector<Engine::Ref<SpikesObstacle>> spikes;
        std::vector<Engine::Ref<DeathOnCollision>> killers;
        std::vector<Engine::Ref<MovingObstacle>> sliders;
    };

    /// The chunks of `level` in its order, each with every mover under it, active or not.
    const std::vector<Chunk>& Of(const Level& level);

    /// `ref`'s component while it lives on an object active in the hierarchy, else null: what a
    /// walk of the active tree would find now.
    template <class T>
    static const T* Active(const Engine::Ref<T>& ref) {
        const T* component = ref.Get();
        return component && component->GetGameObject().ActiveInHierarchy() ? component : nullptr;
    }

private:
    std::vector<Chunk> _chunks;
};

}  // namespace Tarvex
