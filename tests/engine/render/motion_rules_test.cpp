// Motion rules: a clip's kind is the first rule whose word its name holds, in any
// case; a clip no rule names swims, and no clip at all is idle.
#include <gtest/gtest.h>

#include "engine/render/motion_rules.h"

namespace {

using eng::MotionKind;

TEST(MotionRules, FirstMatchingWordWinsInAnyCase) {
    eng::MotionRules rules;
    // "Death" holds both "eat" and "death": its place in the table decides.
    rules.set({{"Death", MotionKind::Die}, {"eat", MotionKind::Attack}, {"REST", MotionKind::Idle}});
    const struct {
        const char* clip;
        MotionKind kind;
    } cases[] = {
        {"death", MotionKind::Die},  {"SuddenDEATH", MotionKind::Die}, {"eat_fish", MotionKind::Attack},
        {"Rest2", MotionKind::Idle}, {"swim", MotionKind::Swim},       {"jump", MotionKind::Swim},
        {"", MotionKind::Idle},
    };
    for (const auto& c : cases) EXPECT_EQ(rules.kindOf(c.clip), c.kind) << c.clip;

    rules.set({{"eat", MotionKind::Attack}, {"death", MotionKind::Die}});
    EXPECT_EQ(rules.kindOf("death"), MotionKind::Attack);
}

TEST(MotionRules, WithoutRulesEveryClipSwims) {
    const eng::MotionRules rules;
    EXPECT_EQ(rules.kindOf("die"), MotionKind::Swim);
    EXPECT_EQ(rules.kindOf(""), MotionKind::Idle);
}

}  // namespace
