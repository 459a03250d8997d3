#include "TestDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace Engine::Testing {
namespace {
pid_t g_server = 0;

void StopServer() {
    if (g_server <= 0) return;
    kill(g_server, SIGTERM);
    waitpid(g_server, nullptr, 0);
    g_server = 0;
}

// Starts Xvfb with -displayfd so that the server picks a free display number and reports it.
// The server is told to end with this process, so a crashing test leaves no server behind.
std::string StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        execvp("Xvfb", const_cast<char**>(argv));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return {};
    }
    g_server = pid;
    std::atexit(StopServer);
    return ":" + number;
}
}  // namespace

std::string TestDisplay::Ensure() {
    // The software rasteriser draws on the calling thread instead of a pool of its own. Tests run
    // many at a time, and the leak checker, which stops every thread to scan it, now and then
    // crashes on one of that pool's threads.
    setenv("LP_NUM_THREADS", "0", 0);
    // Nor does the driver start its shader-cache thread, whose exit could race the leak checker's
    // scan at the end of the process the same way.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    if (const char* d = std::getenv("DISPLAY"); d && *d) return std::string("display ") + d;
    const std::string display = StartXvfb();
    if (display.empty()) return "no DISPLAY and no Xvfb; SDL's own choice";
    setenv("DISPLAY", display.c_str(), 1);
    return "private Xvfb on " + display;
}

}  // namespace Engine::Testing
