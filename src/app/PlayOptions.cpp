/*
 * Registers the play options with CLI11, which writes accepted values straight into this object's
 * fields, so the object must stay in place until parsing is over.
 */
#include "app/PlayOptions.h"

#include <string>

namespace Tarvex::App {
namespace {

CLI::Validator WholeFromOne() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::size_t used = 0;
            long value = 0;
            try {
                value = std::stol(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // A partial parse is a failure: "3x" gives used = 1 against a size of 2. Empty text
            // leaves both at 0, so there it is value < 1 that rejects it.
            if (used != text.size() || value < 1 || value > 1'000'000)
                return "'" + text + "' is not a whole number from 1 to 1000000";
            return {};
        },
        ">= 1");
}

}  // namespace

void PlayOptions::AddTo(CLI::App& app, std::initializer_list<CLI::Option*> windowOnly) {
    app.add_option("--level", level, "Start the run at level N, as if N were the saved level")->check(WholeFromOne());
    app.add_flag("--autoplay", autoplay, "A player stand-in plays through the pointer; prints one line per level");
    app.add_option("--levels", levels, "Stop after K levels have ended, won or lost")->check(WholeFromOne());
    CLI::Option* bench =
        app.add_flag("--benchmark", benchmark,
                     "Headless autopilot run of levels N..N+K-1 with the saved game kept in memory; prints "
                     "one line per level and a summary");
    // CLI11 refuses a command line that names both options. The pointers must come from options
    // already added to the parser.
    for (CLI::Option* option : windowOnly) bench->excludes(option);
    app.add_flag("--trace-race", traceRace, "Print the race state every 30 frames and one line per race moment");
}

}  // namespace Tarvex::App
