// The test binary: registers the engine's components, the game's classes and the tests' own, then runs.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/scene/builtin_components.h"
#include "game/game_classes.h"
#include "tests/engine/engine_test_support.h"

int main(int argc, char** argv) {
    eng::registerBuiltinComponents(eng::Registry::global());
    game::registerClasses(eng::Registry::global());
    tbtest::registerTestClasses(eng::Registry::global());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
