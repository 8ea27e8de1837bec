// State that lasts for the whole run of the program, across scene loads.
#pragma once

namespace game {

struct StaticVariables {
    // Music and button clicks play only while this is true. On from the start;
    // no screen of the game switches it off.
    static inline bool soundsEnabled = true;
};

}  // namespace game
