// tarvex: command line, host selection and the main loop.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/PlaySession.h"
#include "content/ContentRegistry.h"
#include "content/ui/ConsoleTemplate.h"
#include "framework/audio/AudioController.h"
#include "framework/input/InputController.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/host/WindowHost.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Font.h"
#include "platform/services/AnalyticsClient.h"

using Tarvex::App::PlayOptions;
using Tarvex::App::PlaySession;

namespace {

// Filled in by CLI11 during parsing. An empty optional means the option was not given, which Done
// reads as no limit and main as the default choice.
struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::optional<std::string> dataDir;
    bool dumpObjects = false;
    std::optional<std::string> inputFile;
    bool traceInput = false;
    bool traceAudio = false;
    bool console = false;
    std::optional<std::string> window;
    bool fullscreen = false;
    Engine::ScreenshotOptions screenshots;
    PlayOptions play;
};

// Asked before each frame with the number of frames already run, so --frames 3 runs frames 0, 1
// and 2 and stops at 3. Whichever condition is met first ends the run.
bool Done(const Options& o, int frame) {
    if (Engine::Application::QuitRequested()) return true;
    if (o.frames && frame >= *o.frames) return true;
    // The clock is a sum of frame times and can land a hair under the target; the tolerance counts
    // that as reached instead of running one frame more.
    if (o.seconds && Engine::Time::UnscaledTime() >= *o.seconds - 1e-9) return true;
    return false;
}

int RunHeadless(const Options& o) {
    Engine::Application::SetHeadless(true);
    // With neither --frames nor --seconds, this runs as fast as it can until something in the game
    // asks to quit.
    for (int frame = 0; !Done(o, frame); ++frame) Engine::Runtime::Frame(static_cast<float>(o.dt));
    return 0;
}

// The whole text as a number, or nothing.
std::optional<double> Number(const std::string& text) {
    // stod stops at the first character it can't use, so used must equal the length: "0.5x" gives
    // 3 of 4 and yields nothing. Empty text and values out of range throw, and end up as nothing
    // too.
    std::size_t used = 0;
    try {
        const double value = std::stod(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// CLI11's own range checks print the type's whole range; this says what is wanted instead.
CLI::Validator Positive(const std::string& kind) {
    // kind only words the message. A fraction passes this test even for --frames; turning the text
    // into the option's type is left to CLI11.
    return CLI::Validator(
        [kind](std::string& text) -> std::string {
            const auto value = Number(text);
            if (!value || !std::isfinite(*value) || !(*value > 0))
                return "'" + text + "' is not " + kind + " greater than 0";
            return {};
        },
        "> 0");
}

// CLI11's range check lets NaN through, as NaN fails every comparison.
CLI::Validator Between(double low, double high) {
    // The bounds are formatted once here and serve both the message, through the captured copy,
    // and the help text.
    std::ostringstream range;
    range << low << " to " << high;
    return CLI::Validator(
        [low, high, wanted = range.str()](std::string& text) -> std::string {
            const auto value = Number(text);
            if (!value || !std::isfinite(*value) || *value < low || *value > high)
                return "'" + text + "' is not a number from " + wanted;
            return {};
        },
        "[" + range.str() + "]");
}

CLI::Validator NotEmpty(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) { return text.empty() ? what + " must not be empty" : std::string(); }, "");
}

// Set while the input timeline is parsed. The JSON library cannot unwind out of memory without
// more memory, so the run ends here with the one error line instead of an abort.
const char* g_inputBeingRead = nullptr;
// A new-handler that returns makes operator new try again, so this one must not return. _Exit
// leaves without running destructors or exit handlers, which might need memory themselves.
[[noreturn]] void OutOfMemoryWhileReadingInput() {
    std::fprintf(stderr, "tarvex: error: input script %s: not enough memory to read it\n", g_inputBeingRead);
    std::_Exit(2);
}

// Returns 0 when the window closes without trouble and 1 when opening or closing it reports
// failure. --dt plays no part here, as each frame's time comes from BeginFrame.
int RunWindowed(const Options& o) {
    Engine::WindowOptions window;
    if (o.window) {
        // Dereferenced without a test because the check on --window in main has already run
        // ParseSize on the same text. A caller that skips that check must test the result.
        const auto size = Engine::WindowOptions::ParseSize(*o.window);
        window.width = size->x;
        window.height = size->y;
    }
    window.fullscreen = o.fullscreen;
    if (!Engine::WindowHost::Open(window)) {
        std::fprintf(stderr,
                     "tarvex: error: no game window could be opened; run with --headless, or under xvfb-run "
                     "when there is no display\n");
        return 1;
    }
    Engine::WindowHost::SetScreenshots(o.screenshots);
    for (int frame = 0; !Done(o, frame); ++frame) {
        const float dt = Engine::WindowHost::BeginFrame();
        // A quit raised during BeginFrame is caught here, so the game isn't stepped or presented
        // once more before the loop ends.
        if (Engine::Application::QuitRequested()) break;
        Engine::Runtime::Frame(dt);
        Engine::WindowHost::EndFrame();
    }
    // Close's result becomes the exit status, so it must stay the last step, after the final
    // EndFrame.
    return Engine::WindowHost::Close() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tarvex: a runner race. Hold the pointer to run, drag sideways to steer.", "tarvex"};
    // The options below are bound to fields of this object by reference, so it has to outlive the
    // parse.
    Options o;
    app.set_version_flag("--version", std::string("tarvex ") + TARVEX_VERSION);
    app.add_flag("--headless", o.headless, "Run without window, GL or audio device, on a simulated clock");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(Positive("a whole number"));
    app.add_option("--seconds", o.seconds, "Stop after S seconds of simulated time")->check(Positive("a number"));
    app.add_option("--dt", o.dt, "Headless frame time in seconds (default 1/60)")->check(Between(1e-4, 1.0));
    app.add_option("--data-dir", o.dataDir, "Directory of the saved preferences")
        ->check(NotEmpty("the data directory"));
    app.add_flag("--dump-objects", o.dumpObjects, "At exit, print every live object as an indented hierarchy");
    app.add_option("--input", o.inputFile,
                   "JSON timeline of pointer and key events to play (a file of at most 16 MiB)");
    app.add_flag("--trace-input", o.traceInput, "Print one line per pointer event raised by the input service");
    app.add_flag("--trace-audio", o.traceAudio,
                 "Print one line per sound or music play, stop, pause and resume that reaches a source");
    app.add_flag("--console", o.console, "Show the on-screen log console from the start");
    // Looked up by name, which throws for an unknown option, so --headless must be added before
    // this. The window-only options below use the pointer to exclude it.
    auto* headless = app.get_option("--headless");
    app.add_option("--window", o.window, "Window size in pixels, WxH (default 540x960)")
        ->check([](const std::string& text) {
            return Engine::WindowOptions::ParseSize(text) ? std::string()
                                                          : "expected WxH, e.g. 540x960, got '" + text + "'";
        })
        ->excludes(headless);
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen with the window")->excludes(headless);
    app.add_option("--screenshot", o.screenshots.finalPath, "At exit, write the last frame drawn to PATH as PNG")
        ->type_name("PATH")
        ->excludes(headless);
    // A pair makes the option take two values, a count and a directory. It is only a holding
    // place: the values are tested and moved to the screenshot options after parsing.
    std::pair<int, std::string> every;
    auto* everyOption = app.add_option("--screenshot-every", every, "Write every Nth frame to DIR/frame-NNNNNN.png")
                            ->type_name("N DIR")
                            ->excludes(headless);
    // Must follow the registrations above, since the lookups need those options to exist.
    o.play.AddTo(app, {app.get_option("--window"), app.get_option("--fullscreen"), app.get_option("--screenshot"),
                       everyOption, app.get_option("--input")});

    // Help and version requests are also ParseErrors in CLI11, so their handlers must stand before
    // the general one; otherwise they'd be reported as errors with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tarvex: error: %s\nRun 'tarvex --help' for usage.\n", e.what());
        return 2;
    }
    // count() tells whether the option was given at all. Without this test, the pair's defaults, 0
    // and an empty directory, would be refused on each ordinary run.
    if (everyOption->count() > 0) {
        if (every.first <= 0 || every.second.empty()) {
            std::fprintf(stderr,
                         "tarvex: error: --screenshot-every needs a positive frame count and a directory\n"
                         "Run 'tarvex --help' for usage.\n");
            return 2;
        }
        o.screenshots.everyFrames = every.first;
        o.screenshots.everyDirectory = every.second;
    }

    if (o.inputFile) {
        // Points into o.inputFile, which must not be changed while the handler can still run.
        g_inputBeingRead = o.inputFile->c_str();
        const std::new_handler previous = std::set_new_handler(OutOfMemoryWhileReadingInput);
        const std::string error = Engine::InputScript::LoadFile(*o.inputFile);
        // Put back right after loading, so that running out of memory later isn't blamed on the
        // input script.
        std::set_new_handler(previous);
        if (!error.empty()) {
            std::fprintf(stderr, "tarvex: error: %s\n", error.c_str());
            return 2;
        }
    }
    Lumeno::InputController::SetTraceInput(o.traceInput);
    Lumeno::AudioController::SetTraceAudio(o.traceAudio);
    Tarvex::Content::ConsoleTemplate::SetStartOn(o.console);

    // Checked before any store is opened or scene loaded, so leaving here needs no clean-up.
    if (!Engine::Font::Default()) return 1;  // it has named the data file it looked for
    const std::filesystem::path dataDir = Engine::Prefs::DataDirectory(o.dataDir);
    if (o.play.benchmark) {
        // The player's saved game and analytics stay untouched.
        Engine::Prefs::OpenInMemory();
        Engine::AnalyticsClient::SetWritesFile(false);
    } else {
        Engine::Prefs::Open(dataDir);
    }
    Engine::AnalyticsClient::SetDirectory(dataDir);
    Tarvex::Content::RegisterAll();
    PlaySession session(o.play, std::cout);
    // Runs before the first scene loads, so the level from --level is already stored and the
    // recorder in place when the game starts.
    session.Begin();
    Engine::SceneLoader::Load("InitScene");

    // --benchmark wins over --headless when both are given. Its loop gets Done as well, so
    // --frames and --seconds can cut it short, and a requested quit ends it.
    int status = o.play.benchmark ? session.RunBenchmark(o.dt, [&o](int frame) { return Done(o, frame); })
                 : o.headless     ? RunHeadless(o)
                                  : RunWindowed(o);

    // Dumped before Reset so that the list shows the objects as the run left them.
    if (o.dumpObjects) Engine::Runtime::DumpObjects(std::cout);
    Engine::Runtime::Reset();
    Engine::Prefs::Close();
    return status;
}
