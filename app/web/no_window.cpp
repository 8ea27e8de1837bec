// The window's entry points for a build that has none (the headless wasm build for
// node): the game is only ever run there with --headless.
#include <iostream>

#include "app/command_context.h"
#include "app/windowed_game.h"

namespace app {

std::string platformHelp() { return "This build has no window; it runs only with --headless.\n"; }

int runWindowed(const Options&, const char*) {
    std::cerr << "tidebite: cannot show the game: this build has no window; run it with --headless\n";
    return kNoDisplay;
}

}  // namespace app
