#include "engine/render/motion_rules.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace eng {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

}  // namespace

MotionRules& MotionRules::global() {
    static MotionRules rules;
    return rules;
}

void MotionRules::set(std::vector<MotionRule> rules) {
    for (MotionRule& r : rules) r.word = lower(std::move(r.word));
    rules_ = std::move(rules);
}

MotionKind MotionRules::kindOf(const std::string& clip) const {
    if (clip.empty()) return MotionKind::Idle;
    const std::string c = lower(clip);
    for (const MotionRule& r : rules_)
        if (!r.word.empty() && c.find(r.word) != std::string::npos) return r.kind;
    return MotionKind::Swim;
}

}  // namespace eng
