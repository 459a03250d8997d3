#pragma once
// For benchmarks that open a window: without a display, the program runs itself again under a
// virtual X server.
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace BenchSupport {

/// Returns when there is a display (or xvfb-run is missing); otherwise it does not return.
inline void EnsureDisplay(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if ((display && *display) || std::getenv("TARVEX_BENCH_NO_XVFB")) return;
    setenv("TARVEX_BENCH_NO_XVFB", "1", 1);  // do not recurse when xvfb-run gives no display
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1280x1024x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());  // returns only when xvfb-run is missing
}

}  // namespace BenchSupport
