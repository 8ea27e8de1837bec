/*
 * Turns the command line into an Options in two stages: a loop fills the fields word by word, then
 * the checks after it settle what --autopilot means and refuse options that do not go together.
 * The first mistake ends the parse with false and a message, and leaves Options partly filled, so
 * a caller must not run with it. What is not named keeps the default from the struct. The usage
 * text is written by hand beside the parser, so a new option needs a change in both.
 */
#include "app/headless_options.h"

#include "app/parse_number.h"
#include "engine/core/input_excerpt.h"

namespace app {

// The figures are typed in, not derived: 600 repeats Options::frames, 16 MiB repeats
// LogFile::kDefaultMaxBytes, and Scene1 repeats the fallback in parseOptions. Change them
// together.
const char* usageText() {
    return "usage: tidebite [--headless] [--scene NAME] [--data-dir DIR] [--fresh-data] [--seed N]\n"
           "                [--platform android|iphone|other] [--screen WxH] [--log FILE]\n"
           "                [--frames N] [--scenes DIR] [--screenshot FILE] [--benchmark]\n"
           "                [--record FILE | --replay FILE] [SCRIPT | -]\n"
           "       tidebite [--headless] --autopilot [SCENE] [options]\n"
           "\n"
           "Without --headless the game opens a window (default 1280x720, or --screen) and\n"
           "plays until it is closed; F11 toggles fullscreen. With SCRIPT the window runs\n"
           "the scenario, drawing every frame. --screenshot FILE writes a PNG of the frame\n"
           "drawn after --frames N (default 600) and quits. Exit status 3: no display, GL\n"
           "context or shader (run with --headless instead). --benchmark draws N frames\n"
           "(or the script's) without waiting for the display and prints their median and\n"
           "99th percentile times, draw calls, the first interactive frame and peak memory.\n"
           "\n"
           "Steering: a level steers with the touch joystick when the player points with\n"
           "fingers and with the mouse variant (pointer on the knob, space to jump, D to\n"
           "attack) when they point with a mouse. --platform decides it: android and\n"
           "iphone touch, other the mouse. Without it a window played by hand follows its\n"
           "own platform (below); headless runs and scripts steer by touch.\n"
           "\n"
           "--headless runs the game without a window. Without SCRIPT it runs N frames (default 600)\n"
           "of the scene. SCRIPT is a scenario file (one command per line; '-' reads\n"
           "standard input). --log FILE receives the game's log lines (at 16 MiB, or at\n"
           "TIDEBITE_LOG_MAX_BYTES bytes, FILE moves to FILE.1 and starts again); engine\n"
           "warnings go to standard error. --fresh-data removes the stored settings in\n"
           "--data-dir before the run; while another running game uses that folder it\n"
           "deletes nothing and exits with status 2. Exit status: 0 all expectations held,\n"
           "1 one did not, 2 a bad command line, script or scene.\n"
           "\n"
           "--autopilot: a bot plays SCENE (default Scene1) through the player's controls,\n"
           "seeing only what the screen shows. Headless it plays until the level is won or\n"
           "failed (Survival: ten minutes of play), prints one line of figures and exits 0\n"
           "for a win, 1 otherwise. In the window it plays on from level to level until a\n"
           "touch, click or key of the player's takes the controls back.\n"
           "\n"
           "--record FILE writes what reached the game's input, tick by tick, with a hash of\n"
           "the state every 60 ticks (windowed or headless). --replay FILE plays one back\n"
           "with no other input: headless it checks every hash (exit 0 when all match, 1 at\n"
           "the first tick that differs, 2 for a file it cannot read); windowed it shows the\n"
           "session. In the window F12 writes the input since the start to the data folder\n"
           "as a replay, and so does a crash.\n";
}

// Tests for Other alone, so a platform added to the enum later steers by touch until it is named
// here.
eng::Pointer pointerFor(eng::Platform platform) {
    return platform == eng::Platform::Other ? eng::Pointer::Mouse : eng::Pointer::Touch;
}

// A repeated option overwrites the earlier one, so the last wins. --help does not end the loop: a
// mistake in a later word still makes the whole parse fail.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value it takes, so the loop does not read that word again as an option.
        // The word is taken as it stands, even with a leading dash.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--fresh-data") {
            o.freshData = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--scenes") {
            if (!value(o.scenesDir)) return false;
        } else if (a == "--benchmark") {
            o.benchmark = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--log") {
            if (!value(o.logFile)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // v keeps the text as typed, so that the message can quote it.
            if (!parseNumber(v, o.seed)) {
                error = "--seed expects a whole number >= 0, got '" + eng::excerpt(v) + "'";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // frames is signed, unlike seed, so a negative number needs its own test. 0 is
            // accepted.
            if (!parseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames expects a whole number >= 0, got '" + eng::excerpt(v) + "'";
                return false;
            }
            // Needed because a typed 600 looks just like the default.
            o.framesGiven = true;
        } else if (a == "--platform") {
            if (!value(v)) return false;
            if (!eng::parsePlatform(v, o.platform)) {
                error = "--platform expects android, iphone or other, got '" + eng::excerpt(v) + "'";
                return false;
            }
            o.platformGiven = true;
            // The pointer follows the platform only when one is named. The defaults pair Other
            // with touch, which pointerFor would not give.
            o.pointer = pointerFor(o.platform);
        } else if (a == "--screen") {
            if (!value(v)) return false;
            // Split at the first x: in 800x480 it is at 3, so the width is read from "800" and the
            // height from "480". The npos test must come first: npos + 1 wraps to 0, and the
            // height would be read from the whole word.
            const auto x = v.find('x');
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.screenWidth) ||
                !parseNumber(v.substr(x + 1), o.screenHeight) || o.screenWidth < 1 || o.screenHeight < 1) {
                error =
                    "--screen expects WIDTHxHEIGHT in pixels, such as 800x480, got '" + eng::excerpt(v) + "'";
                return false;
            }
            o.screenGiven = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            error = "unknown option '" + eng::excerpt(a) + "'";
            return false;
        } else {
            // Reached by a word without a leading dash and by "-" alone. An empty o.script is the
            // sign that no word has come yet.
            if (!o.script.empty()) {
                error = "only one scenario file may be given (got '" + eng::excerpt(o.script) + "' and '" +
                        eng::excerpt(a) + "')";
                return false;
            }
            o.script = a;
        }
    }
    // Settled after the loop because --autopilot may stand before or after its word. With "Scene2
    // --autopilot" the loop has put Scene2 in o.script, and this block moves it to o.scene.
    if (o.autopilot) {
        // Its word is a scene, not a script.
        if (!o.script.empty() && !o.scene.empty() && o.script != o.scene) {
            error = "--autopilot plays one scene (got --scene '" + eng::excerpt(o.scene) + "' and '" +
                    eng::excerpt(o.script) + "')";
            return false;
        }
        // Must come before the move below, or "-" would become the name of a scene.
        if (o.script == "-") {
            error = "--autopilot takes a scene, not a script";
            return false;
        }
        // The script is cleared so that later code does not take the scene's name for a scenario
        // file; the --replay check below also reads it.
        if (!o.script.empty()) o.scene = o.script;
        o.script.clear();
        // Left empty, openSession would load kFirstScene, the main menu, instead of a level.
        if (o.scene.empty()) o.scene = "Scene1";
        if (o.benchmark) {
            error = "--autopilot plays; it does not time frames (--benchmark)";
            return false;
        }
    }
    // Both work on drawn frames, and a headless run draws none.
    if (o.headless && (!o.screenshot.empty() || o.benchmark)) {
        error = "--screenshot and --benchmark need the window; leave out --headless";
        return false;
    }
    // The autopilot has its own test here because its word is no longer in o.script by now.
    // Options such as --scene, --seed and --log are not refused beside --replay.
    if (!o.replay.empty() &&
        (!o.record.empty() || !o.script.empty() || !o.screenshot.empty() || o.benchmark || o.autopilot)) {
        error =
            "--replay takes its input from its file alone: no --record, script, --screenshot, --benchmark or "
            "--autopilot";
        return false;
    }
    // With an empty dataDir openSession falls back to eng::defaultSettingsPath(), and the removal
    // would hit that file.
    if (o.freshData && o.dataDir.empty()) {
        error = "--fresh-data needs --data-dir (it never clears the user's own settings)";
        return false;
    }
    return true;
}

}  // namespace app
