/*
 * Feeds script lines to the command layer and turns a CommandStop thrown anywhere below into an
 * exit code and one line on the error stream. Other exceptions pass through to the caller.
 */
#include "app/scenario_runner.h"

#include <istream>
#include <ostream>

#include "app/driver_commands.h"
#include "app/script_words.h"

namespace app {

ScenarioRunner::ScenarioRunner(eng::World& world, std::ostream& out, std::ostream& err)
    : context_(world, out), err_(err) {}

int ScenarioRunner::run(std::istream& script, const std::string& scriptName) {
    std::string text;
    int line = 0;
    while (std::getline(script, text)) {
        // Counted before anything can fail, and for blank and comment lines too, so the number
        // reported matches a text editor's.
        ++line;
        std::vector<std::string> words;
        std::string error;
        try {
            if (!splitWords(text, words, error)) context_.bad(error);
            // A blank or comment line yields no words and is skipped.
            if (!words.empty()) runCommand(context_, words);
        } catch (const CommandStop& stop) {
            err_ << scriptName << ":" << line << ": " << stop.message << "\n";
            return stop.code;
        }
    }
    return kOk;
}

int ScenarioRunner::runFrames(int frames) {
    try {
        context_.tick(frames);
    } catch (const CommandStop& stop) {
        // No script name or line number here, as no script is being read.
        err_ << stop.message << "\n";
        return stop.code;
    }
    return kOk;
}

}  // namespace app
