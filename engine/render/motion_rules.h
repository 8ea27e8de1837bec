// Which animation clips mean which motion of a model (engine/render/model_motion.h):
// a clip whose name, in lower case, holds a rule's word moves as that rule says, the
// first rule that matches winning; a clip that no rule names swims, and no clip at
// all is idle. The game sets its rules (game/content) before the first scene loads;
// from then on they are read-only, read on any thread.
#pragma once

#include <string>
#include <vector>

namespace eng {

enum class MotionKind { Idle, Swim, Attack, Die };

struct MotionRule {
    std::string word;  // matched in lower case, anywhere in the clip's name
    MotionKind kind;
};

class MotionRules {
public:
    // The process-wide rules, which model motion reads.
    static MotionRules& global();

    // Replaces the rules; checked in this order.
    void set(std::vector<MotionRule> rules);
    MotionKind kindOf(const std::string& clip) const;

private:
    std::vector<MotionRule> rules_;
};

}  // namespace eng
