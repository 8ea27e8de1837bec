// The game binary. Until the window backend exists, the game runs headless only.
#include <fstream>
#include <iostream>

#include "app/driver_commands.h"
#include "app/game_session.h"
#include "app/headless_options.h"
#include "app/scenario_runner.h"
#include "engine/scene/registry.h"
#include "game/game_classes.h"

int main(int argc, char** argv) {
    game::registerClasses(eng::Registry::global());
    app::Options options;
    std::string error;
    if (!app::parseOptions(argc, argv, options, error)) {
        std::cerr << "tidebite: " << error << "\n" << app::usageText();
        return app::kBadInput;
    }
    if (options.help) {
        std::cout << app::usageText() << "\nScenario commands (OBJECT is a name or a slash path of names;\n"
                  << "FIELD is Class.field or Class.field[i]):\n"
                  << app::commandHelp();
        return app::kOk;
    }
    if (!options.headless) {
        std::cerr << "tidebite: this build has no window yet; run it with --headless\n" << app::usageText();
        return app::kBadInput;
    }
    app::Session session;
    if (!app::openSession(options, argv[0], session, error)) {
        std::cerr << "tidebite: " << error << "\n";
        return app::kBadInput;
    }
    app::ScenarioRunner runner(*session.world, std::cout, std::cerr);
    if (options.script.empty()) return runner.runFrames(options.frames);
    if (options.script == "-") return runner.run(std::cin, "-");
    std::ifstream script(options.script);
    if (!script) {
        std::cerr << "tidebite: cannot read the scenario file " << options.script << "\n";
        return app::kBadInput;
    }
    return runner.run(script, options.script);
}
