// Runs scenario files against a world, one command per line (the commands are the
// rows of app/driver_commands.h; --help and the README list them).
#pragma once

#include <iosfwd>
#include <string>

#include "app/command_context.h"

namespace app {

class ScenarioRunner {
public:
    // `out` receives what print and dump write; `err` the line that stopped a run.
    ScenarioRunner(eng::World& world, std::ostream& out, std::ostream& err);

    // Runs every line; stops at the first failed expectation or bad line and writes
    // "SCRIPT:LINE: message" to `err`. Returns an ExitCode.
    int run(std::istream& script, const std::string& scriptName);
    // Runs `frames` frame ticks; kBadInput when a scene switch failed.
    int runFrames(int frames);

    // What the commands see: windowed runs set its frames and afterTick.
    CommandContext& context() { return context_; }

private:
    CommandContext context_;
    std::ostream& err_;
};

}  // namespace app
