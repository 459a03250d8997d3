// The calling thread's CPU time, for timings that other work on a shared machine must not bend:
// the optional timing of library calls and the benchmarks. It is a system call, so it is read only
// when a timing was asked for.
#pragma once

#include <ctime>

namespace Engine {

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace Engine
