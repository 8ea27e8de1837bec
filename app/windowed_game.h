// The game in a window (engine/backends/sdl and engine/backends/gles): the same
// session as a headless run, with frames drawn and input from the window.
//
// Three ways to run: interactive (until the window closes, or --frames N ticks when
// given); a scenario script with every tick drawn and the window's commands added
// (screenshot, frame checks); --screenshot FILE after --frames N ticks.
#pragma once

#include <string>

#include "app/headless_options.h"

namespace app {

// Exit code as the headless driver's, plus kNoDisplay when the window, its GL
// context or a shader cannot be made.
int runWindowed(const Options& options, const char* argv0);

// The --help lines about the platform identity this machine starts with.
std::string platformHelp();

}  // namespace app
