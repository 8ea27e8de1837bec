// The game binary: a window by default, the headless driver with --headless.
#include <fstream>
#include <iostream>

#include "app/autopilot_run.h"
#include "app/driver_commands.h"
#include "app/frame_report.h"
#include "app/game_session.h"
#include "app/headless_options.h"
#include "app/quit_signals.h"
#include "app/replay_run.h"
#include "app/scenario_runner.h"
#include "app/script_source.h"
#include "app/session_recorder.h"
#include "app/windowed_game.h"
#include "engine/core/registry.h"
#include "engine/scene/builtin_components.h"
#include "game/game_classes.h"

// Both registrations run before any path that loads a scene. What goes wrong before play starts
// ends in kBadInput, with the reason on standard error.
int main(int argc, char** argv) {
    app::catchQuitSignals();
    app::markStartup("loaded");
    eng::registerBuiltinComponents(eng::Registry::global());
    game::registerClasses(eng::Registry::global());
    app::markStartup("registry");
    app::Options options;
    std::string error;
    if (!app::parseOptions(argc, argv, options, error)) {
        std::cerr << "tidebite: " << error << "\n" << app::usageText();
        return app::kBadInput;
    }
    // Answered before a window or session opens, so the other options given with it have no
    // effect.
    if (options.help) {
        std::cout << app::usageText() << "\nScenario commands (OBJECT is a name or a slash path of names;\n"
                  << "FIELD is Class.field or Class.field[i]):\n"
                  << app::commandHelp() << "\n"
                  << app::platformHelp();
        return app::kOk;
    }
    // Headless runs never touch the display: nothing of SDL or GL is called on their path.
    if (!options.headless) return app::runWindowed(options, argv[0]);
    // Leaves before the openSession below, which is given no store and would therefore open the
    // settings file.
    if (!options.replay.empty()) return app::replayHeadless(options, argv[0], std::cout, std::cerr);
    app::Session session;
    // argv[0] is where the search for the scene folder starts when --scenes is not given.
    if (!app::openSession(options, argv[0], session, error)) {
        std::cerr << "tidebite: " << error << "\n";
        return app::kBadInput;
    }
    // Starts after the first scene has loaded and before any frame runs, so bot, plain frames and
    // script are all recorded from the same point.
    if (!options.record.empty() && !app::recordSession(session, options, options.record, error)) {
        std::cerr << "tidebite: " << error << "\n";
        return app::kBadInput;
    }
    if (options.autopilot) return app::runAutopilot(*session.world, options.pointer, std::cout);
    app::ScenarioRunner runner(*session.world, std::cout, std::cerr);
    if (options.script.empty()) return runner.runFrames(options.frames);
    // Declared out here because openScript is handed it to open: it must stay alive while run()
    // reads through the returned pointer.
    std::ifstream file;
    std::istream* script = app::openScript(options.script, file, error);
    if (!script) {
        std::cerr << "tidebite: " << error << "\n";
        return app::kBadInput;
    }
    return runner.run(*script, options.script);
}
