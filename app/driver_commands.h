// The scenario driver's commands, one row each: the command's name, the words it
// takes, one line saying what it does, and the code that runs it. The argument
// counts come from the words, and --help and the README's command table are made
// from the rows (tests/app/driver_commands_test.cpp checks the README against them).
//
// Adding a command is adding a row to the table in app/driver_commands.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/command_context.h"

namespace app {

using Args = std::vector<std::string>;  // the words after a command's name

struct DriverCommand {
    const char* name;  // one or two words: "tick", "expect field"
    // The words it takes, for usage and counting: "OBJECT FIELD VALUE"; a word in
    // brackets is optional ("[N]"), "[ARG...]" takes any number.
    const char* args;
    const char* meaning;  // one line for --help and the README
    void (*run)(CommandContext& context, const Args& args);
};

// Every command, in the order --help lists them.
const std::vector<DriverCommand>& driverCommands();

struct ArgCount {
    size_t min, max;  // max: kAnyCount for no limit
};
inline constexpr size_t kAnyCount = static_cast<size_t>(-1);
ArgCount argCount(const DriverCommand& command);
std::string usageOf(const DriverCommand& command);  // "expect field OBJECT FIELD VALUE"

// Runs one script line (already split into words, at least one): bad() for an
// unknown command or a wrong number of words, then the command's own stops.
void runCommand(CommandContext& context, const std::vector<std::string>& words);

// The command list for --help: one line a command.
std::string commandHelp();
// The README's command table in Markdown.
std::string commandMarkdown();

}  // namespace app
