// Runs the built game binary the way a player or a script would, and checks how it answers bad
// option values and hostile input files: one error line and exit status 2, never a hang or a crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// The fields keep their defaults when the child cannot be started or waited for. After a run ended
// by a signal the status stays -1 but the error lines are still read.
struct Outcome {
    int status = -1;  // exit status, or -1 when the run did not exit by itself
    std::vector<std::string> errorLines;
};

// Runs the binary with `args`; a run that hangs is ended after `seconds`.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& stderrFile,
                std::optional<rlim_t> addressSpace = std::nullopt, unsigned seconds = 20) {
    const pid_t child = fork();
    if (child == 0) {
        // Truncated on opening, so only lines of this run are counted. Standard output is thrown
        // away.
        const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_WRONLY);
        dup2(err, STDERR_FILENO);
        dup2(null, STDOUT_FILENO);
        // Set in the child, so the test process keeps its own limit; the limit stays in force
        // across execv.
        if (addressSpace) {
            const rlimit limit{*addressSpace, *addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        // A pending alarm also survives execv. Unless the program handles SIGALRM, the signal
        // kills it, WIFEXITED is false and the status stays -1, which fails a test that expects 2.
        alarm(seconds);
        // The array must end in a null pointer and only borrows the strings of `args`, which live
        // until execv replaces the process.
        std::vector<char*> argv{const_cast<char*>(TARVEX_EXECUTABLE)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(TARVEX_EXECUTABLE, argv.data());
        // Reached only when execv fails. `_exit` skips the exit handlers and buffered output that
        // the child inherited from the test process, and 127 cannot be mistaken for the expected
        // 2.
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return outcome;
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    std::ifstream in(stderrFile);
    // Other output on standard error is ignored; every line containing "error" counts, so a second
    // report of the same problem fails the tests.
    for (std::string line; std::getline(in, line);)
        if (line.find("error") != std::string::npos) outcome.errorLines.push_back(line);
    return outcome;
}

class CommandLineTest : public ::testing::Test {
protected:
    Engine::Testing::TempDirectory dir{"tarvex-cli"};
};

// Arguments and expected message are functions because they may need the temporary directory,
// which exists only once the fixture has been built, long after this table was registered.
struct BadRun {
    const char* name;
    std::function<std::vector<std::string>(const fs::path& dir)> args;
    std::function<std::string(const fs::path& dir)> error;
};

class CommandLineBadRun : public CommandLineTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(CommandLineBadRun, IsRefusedWithOneErrorLineAndStatus2) {
    std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", (dir / "data").string()};
    // The case's own arguments come after the common ones, so EmptyDataDir passes --data-dir
    // twice, with the empty value last.
    for (const auto& arg : GetParam().args(dir)) args.push_back(arg);

    const Outcome outcome = RunGame(args, dir / "stderr.txt");

    EXPECT_EQ(outcome.status, 2);
    // Has to be an ASSERT, since the next line reads the first element.
    ASSERT_EQ(outcome.errorLines.size(), 1u);
    EXPECT_EQ(outcome.errorLines[0], GetParam().error(dir));
}

std::string InputError(const std::string& path, const std::string& reason) {
    return "tarvex: error: input script " + path + ": " + reason;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineBadRuns, CommandLineBadRun,
    ::testing::Values(
        BadRun{
            "DtNan",
            [](const fs::path&) {
                return std::vector<std::string>{"--dt", "nan"};
            },
            [](const fs::path&) { return std::string("tarvex: error: --dt: 'nan' is not a number from 0.0001 to 1"); }},
        BadRun{
            "DtInfinity",
            [](const fs::path&) {
                return std::vector<std::string>{"--dt", "inf"};
            },
            [](const fs::path&) { return std::string("tarvex: error: --dt: 'inf' is not a number from 0.0001 to 1"); }},
        BadRun{"DtMinusInfinity", [](const fs::path&) { return std::vector<std::string>{"--dt=-inf"}; },
               [](const fs::path&) {
                   // The value is joined to its option with `=` in this case, yet the message
                   // quotes only the value.
                   return std::string("tarvex: error: --dt: '-inf' is not a number from 0.0001 to 1");
               }},
        BadRun{
            "DtOutOfRange",
            [](const fs::path&) {
                return std::vector<std::string>{"--dt", "2"};
            },
            [](const fs::path&) { return std::string("tarvex: error: --dt: '2' is not a number from 0.0001 to 1"); }},
        BadRun{"SecondsInfinity",
               [](const fs::path&) {
                   return std::vector<std::string>{"--seconds", "inf"};
               },
               [](const fs::path&) {
                   return std::string("tarvex: error: --seconds: 'inf' is not a number greater than 0");
               }},
        BadRun{"EmptyDataDir",
               [](const fs::path&) {
                   return std::vector<std::string>{"--data-dir", ""};
               },
               [](const fs::path&) {
                   return std::string("tarvex: error: --data-dir: the data directory must not be empty");
               }},
        BadRun{"InputIsADirectory",
               [](const fs::path& dir) {
                   return std::vector<std::string>{"--input", dir.string()};
               },
               [](const fs::path& dir) { return InputError(dir.string(), "is a directory"); }},
        BadRun{"InputIsAFifo",
               [](const fs::path& dir) {
                   const std::string fifo = (dir / "events.fifo").string();
                   // Opening a FIFO for reading normally blocks until a writer appears, and none
                   // does here. A program that simply opened it would hang until the alarm.
                   mkfifo(fifo.c_str(), 0600);
                   return std::vector<std::string>{"--input", fifo};
               },
               [](const fs::path& dir) { return InputError((dir / "events.fifo").string(), "is not a regular file"); }},
        BadRun{"InputIsEndless",
               [](const fs::path&) {
                   // This device never reaches an end of file, so reading it to the end would not
                   // finish.
                   return std::vector<std::string>{"--input", "/dev/zero"};
               },
               [](const fs::path&) { return InputError("/dev/zero", "is not a regular file"); }},
        BadRun{"InputOverTheSizeCap",
               [](const fs::path& dir) {
                   const fs::path file = dir / "huge.json";
                   std::ofstream(file) << R"({"events":[]})";
                   // One byte over the cap: 16 << 20 is 16777216, so the file is 16777217 bytes
                   // long. The temporary stream above is already closed, so its text is written
                   // before the file is stretched.
                   fs::resize_file(file, (std::uintmax_t{16} << 20) + 1);  // sparse: no real disk use
                   return std::vector<std::string>{"--input", file.string()};
               },
               [](const fs::path& dir) { return InputError((dir / "huge.json").string(), "is larger than 16 MiB"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A timeline within the size cap that does not fit in the memory left: one line and status 2, not
// an abort. (AddressSanitizer builds reserve address space of their own, so the limit cannot apply.)
TEST_F(CommandLineTest, RunningOutOfMemoryWhileReadingTheInputIsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#else
    const fs::path file = dir / "long.json";
    {
        // The inner block closes the stream, so the file is complete before the game reads it.
        std::ofstream out(file, std::ios::binary);
        out << R"({"events":[)";
        const std::string event = R"({"frame":1,"pointer":"up"},)";
        // Repeats a 27 byte event, roughly 620,000 times. The 64 bytes held back cover the 11 byte
        // opening and the 28 byte closing event, so the file stays below 16 MiB and the size check
        // cannot be what refuses it.
        for (std::size_t size = 0; size + event.size() < (std::size_t{16} << 20) - 64; size += event.size())
            out << event;
        out << R"({"frame":2,"pointer":"up"}]})";
    }
    const Outcome outcome =
        RunGame({"--headless", "--frames", "1", "--data-dir", (dir / "data").string(), "--input", file.string()},
                dir / "stderr.txt", rlim_t{192} << 20);

    EXPECT_EQ(outcome.status, 2);
    ASSERT_EQ(outcome.errorLines.size(), 1u);
    EXPECT_EQ(outcome.errorLines[0], InputError(file.string(), "not enough memory to read it"));
#endif
}

}  // namespace
