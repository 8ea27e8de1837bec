#include "engine/core/game_log.h"

#include <cstdio>

namespace eng {

void GameLog::write(const std::string& line) {
    lines_.push_back(line);
    if (sink_) sink_(line);
}

void GameLog::warn(const std::string& text) {
    warnings_.push_back(text);
    if (warnSink_) {
        warnSink_(text);
    } else {
        std::fprintf(stderr, "warning: %s\n", text.c_str());
    }
}

void GameLog::warnOnce(const std::string& key, const std::string& text) {
    if (warnedKeys_.insert(key).second) warn(text);
}

}  // namespace eng
