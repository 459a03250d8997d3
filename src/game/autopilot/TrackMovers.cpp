/*
 * Keeps a per-chunk list of a level's moving killers and walks the chunk trees again only when the
 * level's chunk handles differ from the cached ones. The returned reference is to that cache, so a
 * later call for a changed level rewrites it.
 */
#include "game/autopilot/TrackMovers.h"

#include <algorithm>

#include "game/track/ChunkArea.h"

namespace Tarvex {
namespace {

template <class T>
std::vector<Engine::Ref<T>> Under(const Engine::GameObject& root) {
    // Inactive objects are listed too, because one may be switched on later while the cache
    // stands; Active filters them at use.
    const std::vector<T*> found = root.GetComponentsInChildren<T>(true);
    return {found.begin(), found.end()};
}

}  // namespace

const std::vector<TrackMovers::Chunk>& TrackMovers::Of(const Level& level) {
    // A rebuilt or changed level has other chunks (a destroyed one no longer matches its handle).
    const bool same = std::equal(_chunks.begin(), _chunks.end(), level.allChunks.begin(), level.allChunks.end(),
                                 [](const Chunk& c, const Engine::Ref<ChunkArea>& a) { return c.area == a; });
    if (same) return _chunks;
    _chunks.clear();
    for (const Engine::Ref<ChunkArea>& ref : level.allChunks) {
        // The entry stays even when its area is gone, with empty lists, so the cache keeps the
        // level's length and order for the comparison above.
        Chunk& chunk = _chunks.emplace_back();
        chunk.area = ref;
        const ChunkArea* area = ref.Get();
        if (!area) continue;
        const Engine::GameObject& root = area->GetGameObject();
        chunk.hammers = Under<HammerObstacle>(root);
        chunk.spikes = Under<SpikesObstacle>(root);
        chunk.killers = Under<DeathOnCollision>(root);
        chunk.sliders = Under<MovingObstacle>(root);
    }
    return _chunks;
}

}  // namespace Tarvex
