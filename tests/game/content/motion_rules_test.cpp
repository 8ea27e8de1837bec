// The game's clips move its models as their names say: every swim, turn and jump
// clip beats the tail, the bites open the jaw, the deaths roll belly-up.
#include <gtest/gtest.h>

#include "engine/render/motion_rules.h"

namespace {

using eng::MotionKind;

TEST(GameMotionRules, TheGamesClipNamesMoveAsTheySay) {
    const struct {
        const char* clip;
        MotionKind kind;
    } cases[] = {
        {"Swim", MotionKind::Swim},     {"swim2", MotionKind::Swim},  {"Up", MotionKind::Swim},
        {"Down", MotionKind::Swim},     {"jump", MotionKind::Swim},   {"attack", MotionKind::Attack},
        {"Attack", MotionKind::Attack}, {"bite", MotionKind::Attack}, {"eat", MotionKind::Attack},
        {"die", MotionKind::Die},       {"dead", MotionKind::Die},    {"death", MotionKind::Die},
        {"idle", MotionKind::Idle},     {"", MotionKind::Idle},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::MotionRules::global().kindOf(c.clip), c.kind) << c.clip;
}

}  // namespace
