#pragma once
// Internal: the colliders with objects of their own that answered the last any-hit rays, latest
// first. A runner's ground check mostly hits the piece of ground it hit the frame before; tried
// first, that one answers without a walk of the broadphase. A collider leaves the list when its
// object leaves the world, so every entry stands for an object in the world.
//
// Each entry also keeps its collider's layer as read at a value of GameObject::LayerVersion():
// while that has not moved, no object's layer has changed, and a ray reads the layer here instead
// of from the collider's object, which nothing else touches in a frame.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine::PhysicsDetail {

struct ColliderRecord;

struct RecentHit {
    const ColliderRecord* collider = nullptr;
    int layer = 0;
    std::uint64_t layerVersion = 0;  // the GameObject::LayerVersion() at which `layer` was read
};

class RecentHits {
public:
    static constexpr std::size_t kSize = 4;

    RecentHit* begin() { return _hits.data(); }
    RecentHit* end() { return _hits.data() + _count; }
    const RecentHit* begin() const { return _hits.data(); }
    const RecentHit* end() const { return _hits.data() + _count; }

    /// `hit` answered a ray: first in the list now, the oldest entry dropped when it is full. Taken
    /// by value: it may be an entry of the list, which the move shifts.
    void Remember(RecentHit hit) {
        auto last = std::find_if(_hits.begin(), _hits.begin() + _count,
                                 [&](const RecentHit& h) { return h.collider == hit.collider; });
        if (last == _hits.begin() + _count) {
            if (_count < kSize) ++_count;
            last = _hits.begin() + _count - 1;
        }
        std::rotate(_hits.begin(), last, last + 1);
        _hits[0] = hit;
    }

    void Forget(const ColliderRecord* gone) {
        auto end = std::remove_if(_hits.begin(), _hits.begin() + _count,
                                  [&](const RecentHit& h) { return h.collider == gone; });
        _count = static_cast<std::size_t>(end - _hits.begin());
    }

private:
    std::array<RecentHit, kSize> _hits{};
    std::size_t _count = 0;
};

}  // namespace Engine::PhysicsDetail
