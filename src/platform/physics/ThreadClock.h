#pragma once
// Internal: CPU time of the calling thread, for the figures of Bullet's own share of the work.
#include <ctime>

namespace Engine::PhysicsDetail {

inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace Engine::PhysicsDetail
