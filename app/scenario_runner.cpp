/*
 * Feeds script lines one by one to the driver commands and turns whatever ends the run into an
 * exit status. Each line is read with a size limit, split into words and handed to runCommand with
 * the shared context_, which lives on from one line to the next. Commands stop a run by exception,
 * CommandStop or QuitRequest; both are caught here and become a message on err_ and a return code.
 */
#include "app/scenario_runner.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include "app/driver_commands.h"
#include "app/quit_signals.h"
#include "app/script_words.h"
#include "engine/core/input_excerpt.h"

namespace app {

ScenarioRunner::ScenarioRunner(eng::World& world, std::ostream& out, std::ostream& err)
    : context_(world, out), err_(err) {}

namespace {

enum class LineRead { Line, End, TooLong };

// One line without its end, as std::getline reads it, but never more than
// kMaxScriptLine bytes of it: a line of any length costs no more memory.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    char c = 0;
    // Tells a last line without a newline from the end of the input: the text "a", newline, "b"
    // gives Line, Line, End.
    bool any = false;
    while (in.get(c)) {
        any = true;
        if (c == '\n') return LineRead::Line;
        // The newline is tested first, so a line of exactly kMaxScriptLine bytes passes and one
        // byte more gives TooLong. The rest of that line stays unread, so the caller must not read
        // on.
        if (line.size() == kMaxScriptLine) return LineRead::TooLong;
        line += c;
    }
    return any ? LineRead::Line : LineRead::End;
}

}  // namespace

int ScenarioRunner::run(std::istream& script, const std::string& scriptName) {
    std::string text;
    int line = 0;
    for (;;) {
        if (const int signal = quitSignal()) return stopped(scriptName, line + 1, signal);
        const LineRead read = readLine(script, text);
        if (read == LineRead::End) {
            // A signal may arrive while the read waits; without this second look the run could end
            // as kOk.
            if (const int signal = quitSignal()) return stopped(scriptName, line + 1, signal);
            break;
        }
        ++line;
        if (read == LineRead::TooLong) {
            err_ << eng::excerpt(scriptName) << ":" << line << ": the line is longer than " << kMaxScriptLine
                 << " bytes (one command a line)\n";
            return kBadInput;
        }
        std::vector<std::string> words;
        std::string error;
        try {
            if (!splitWords(text, words, error)) context_.bad(error);
            // A line without words runs nothing but is still counted, so messages keep the
            // script's own numbering.
            if (!words.empty()) runCommand(context_, words);
        } catch (const CommandStop& stop) {
            err_ << eng::excerpt(scriptName) << ":" << line << ": " << stop.message << "\n";
            return stop.code;
        } catch (const QuitRequest& quit) {
            return stopped(scriptName, line, quit.signal);
        }
    }
    if (script.bad()) {
        // A read that failed (a folder, a device error) is not the end of the script.
        err_ << eng::excerpt(scriptName) << ":" << line + 1
             << ": cannot read the script: " << std::strerror(errno) << "\n";
        return kBadInput;
    }
    return kOk;
}

int ScenarioRunner::runFrames(int frames) {
    try {
        context_.tick(frames);
    } catch (const CommandStop& stop) {
        err_ << stop.message << "\n";
        return stop.code;
    } catch (const QuitRequest& quit) {
        err_ << "tidebite: stopped by " << quitSignalName(quit.signal) << "\n";
        return quitExitStatus(quit.signal);
    }
    return kOk;
}

int ScenarioRunner::stopped(const std::string& scriptName, int line, int signal) {
    err_ << eng::excerpt(scriptName) << ":" << line << ": stopped by " << quitSignalName(signal) << "\n";
    return quitExitStatus(signal);
}

}  // namespace app
