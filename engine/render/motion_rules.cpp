/*
 * Turns a clip's name into a motion by trying the rules in order. set() lowers the rule words
 * once, so kindOf() need only lower the clip's letters as it scans, without building a string.
 */
#include "engine/render/motion_rules.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace eng {

namespace {

std::string lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so each char goes in as
    // unsigned.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

// Whether `text` in lower case holds `word` (already lower case), found in place: a
// clip is asked about every frame.
bool holdsLowered(const std::string& text, const std::string& word) {
    if (word.size() > text.size()) return false;
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < word.size() &&
               static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + i]))) == word[i])
            ++i;
        if (i == word.size()) return true;
    }
    return false;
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
    // An empty word would be found in any clip name, so it is skipped lest it hide later rules.
    for (const MotionRule& r : rules_)
        if (!r.word.empty() && holdsLowered(clip, r.word)) return r.kind;
    return MotionKind::Swim;
}

}  // namespace eng
