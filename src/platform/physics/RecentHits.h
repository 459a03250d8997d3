#pragma once
// Internal: the colliders with objects of their own that answered the last any-hit rays, latest
// first. A runner's ground check mostly hits the piece of ground it hit the frame before; tried
// first, that one answers without a walk of the broadphase. A collider leaves the list when its
// object leaves the world, so every entry stands for an object in the world.
#include <algorithm>
#include <array>
#include <cstddef>

namespace Engine::PhysicsDetail {

struct ColliderRecord;

class RecentHits {
public:
    static constexpr std::size_t kSize = 4;

    const ColliderRecord* const* begin() const { return _hits.data(); }
    const ColliderRecord* const* end() const { return _hits.data() + _count; }

    /// `hit` answered a ray: first in the list now, the oldest entry dropped when it is full.
    void Remember(const ColliderRecord* hit) {
        auto last = std::find(_hits.begin(), _hits.begin() + _count, hit);
        if (last == _hits.begin() + _count) {
            if (_count < kSize) ++_count;
            last = _hits.begin() + _count - 1;
        }
        std::rotate(_hits.begin(), last, last + 1);
        _hits[0] = hit;
    }

    void Forget(const ColliderRecord* gone) {
        auto end = std::remove(_hits.begin(), _hits.begin() + _count, gone);
        _count = static_cast<std::size_t>(end - _hits.begin());
    }

private:
    std::array<const ColliderRecord*, kSize> _hits{};
    std::size_t _count = 0;
};

}  // namespace Engine::PhysicsDetail
