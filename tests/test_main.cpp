// The test binary: registers the game's classes and the tests' own, then runs.
#include <gtest/gtest.h>

#include "engine/scene/registry.h"
#include "game/game_classes.h"
#include "tests/engine/engine_test_support.h"

int main(int argc, char** argv) {
    game::registerClasses(eng::Registry::global());
    tbtest::registerTestClasses(eng::Registry::global());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
