// The screen of a shown full-screen ad. Our network layer shows no outside content:
// a full-screen ad is a promotion, drawn by the game, of the game's other mode or of
// its levels. While it is up, game time stands still (time scale 0) and every audio
// source is silent; closing it gives back the time scale the game last asked for
// and each source's own volume. Its close button is always active, so the player
// can always close it; the back key closes it too, and goes no further.
//
// The screen is one object, "Ad Screen", kept across scene loads, with the children
// "Promotion" (Image and Text) and "Close" (Image and Button bound to close); it
// covers the whole screen above every scene's widgets, the close button in the top
// right corner.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"

namespace eng {
class World;
}

namespace game::ads {

inline constexpr const char* kAdScreenName = "Ad Screen";
inline constexpr int kAdScreenLayer = 1000;  // drawn over every scene's widgets

struct Promotion {
    std::string picture;  // one of the game's picture names
    std::string text;
};
// What the ad promotes: the story levels from "Survival", the survival mode from a
// story level, and from the menus the highest unlocked story level (1 to 8).
Promotion promotionFor(const std::string& sceneName, int unlockLevel);

class AdScreen : public eng::Behaviour {
public:
    std::string kind;            // "interstitial", "rewarded", "location" or "video"
    float shownSeconds = 0.0f;   // real seconds it has been up
    float heldTimeScale = 1.0f;  // what closing gives back

    // Called once with shownSeconds when the player closes the screen.
    std::function<void(double seconds)> onClosed;

    void update() override;
    void onDestroy() override;

    // --- public operations ---
    void close();

    // Stops game time and sound now (the screen also keeps them stopped each tick).
    void hold();

private:
    void release();
    std::vector<std::pair<eng::CompRef<eng::AudioSource>, float>> muted_;
    bool holding_ = false;
};

void describeClass(eng::ClassBuilder<AdScreen>& b);

// Opens the screen in `world` for an ad of `kind`; nullptr (and nothing opened) when
// an ad screen is already up.
AdScreen* openAdScreen(eng::World& world, const std::string& kind, std::function<void(double)> closed);

}  // namespace game::ads
