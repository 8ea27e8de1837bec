// Command line of the game binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/device/input.h"

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    std::string scene;       // empty: the first scene of the game
    std::string dataDir;     // empty: the user's data folder
    bool freshData = false;  // remove the stored settings of --data-dir first
    uint64_t seed = 1;
    eng::Platform platform = eng::Platform::Other;
    // How the player points, which picks the levels' joystick: from --platform when
    // given (pointerFor), else touch, as scenarios steer by fingers. A window played
    // by hand replaces the default with its own platform's (see runWindowed).
    eng::Pointer pointer = eng::Pointer::Touch;
    int screenWidth = 800, screenHeight = 480;
    std::string logFile;
    int frames = 600;
    std::string script;      // file, "-" for standard input, empty for none
    std::string scenesDir;   // override of the content folder
    std::string screenshot;  // windowed: write the frame drawn after --frames N here, then quit
    bool benchmark = false;  // windowed: time every drawn frame and print the summary at the end
    // The bot plays (app/autopilot_run.h); its scene is the one word after the options.
    bool autopilot = false;
    std::string record;  // write the session as a replay here (app/replay_file.h)
    std::string replay;  // play this replay instead of any input
    bool platformGiven = false, screenGiven = false, framesGiven = false;
    // Not from the command line: the platform knows that another running game writes
    // the data folder (a page open in another tab), so this one keeps its changes in
    // memory.
    bool dataInUse = false;
};

// Touch on Android and iPhone, the mouse on any other platform.
eng::Pointer pointerFor(eng::Platform platform);

// False with `error` saying which argument was wrong and what was expected.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
const char* usageText();

}  // namespace app
