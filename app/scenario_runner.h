// Runs scenario files against a world, one command per line (the commands are the
// rows of app/driver_commands.h; --help and the README list them).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "app/command_context.h"

namespace app {

// The longest script line read, in bytes; a longer one is a bad script (exit 2).
inline constexpr size_t kMaxScriptLine = 64 * 1024;

class ScenarioRunner {
public:
    // `out` receives what print and dump write; `err` the line that stopped a run.
    ScenarioRunner(eng::World& world, std::ostream& out, std::ostream& err);

    // Runs every line; stops at the first failed expectation or bad line (a line longer
    // than kMaxScriptLine, a script that cannot be read on) and writes
    // "SCRIPT:LINE: message" to `err`. Returns an ExitCode.
    int run(std::istream& script, const std::string& scriptName);
    // Runs `frames` frame ticks; kBadInput when a scene switch failed.
    // Both end early, with 128 + the signal, once SIGTERM or SIGINT asks the game to quit.
    int runFrames(int frames);

    // What the commands see: windowed runs set its frames and afterTick.
    CommandContext& context() { return context_; }

private:
    // A signal asked the game to quit at `line`: says so, and returns the exit status.
    int stopped(const std::string& scriptName, int line, int signal);

    CommandContext context_;
    std::ostream& err_;
};

}  // namespace app
