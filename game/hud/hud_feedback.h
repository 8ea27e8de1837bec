// What the play screen tells the player around the level's own widgets: markers on the
// creatures that count (game/hud/victim_markers.h), a key to the radar's colours, and
// the feedback of game/hud/feedback_clock.h ("+1", bubbles at the jaws, the red flash,
// the low-health glow and heartbeat, the hint on the locked attack button), and the
// specks in the water of game/hud/water_motes.h and the wake of game/hud/wake_trail.h.
//
// It sits on one object of the level's HUD and makes its widgets as children of it;
// its sounds are children named "Hit Sound", "Heartbeat" and "Miss Sound" with an
// AudioSource each.
// It finds the rest by name: the shark "Player" with its capture behaviours, the radar
// "killer_Whale" (its RadarDisplay is on while the level is played), the tracker "Target_count_script", the
// health bar's rules and the "AttackButton". It only reads the game and writes its own widgets, so a level
// plays and logs the same with it as without it.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "game/hud/feedback_clock.h"
#include "game/hud/victim_markers.h"
#include "game/hud/wake_trail.h"

namespace eng {
class Camera;
class RadarDisplay;
class Image;
class Text;
class ScreenPlacement;
class Slider;
class Button;
}  // namespace eng

namespace game {

class NoOfKilled;

class HudFeedback : public eng::Behaviour {
public:
    static constexpr float kMarkerSize = 34.0f;  // reference pixels
    static constexpr int kBubbles = 7;
    static constexpr float kRumbleStrength = 0.7f;
    static constexpr int kRumbleMilliseconds = 180;
    // The attack button is for fights with rival sharks; prey is eaten by touching it.
    static constexpr const char* kHintText =
        "Bite is for rival sharks: swim into\nprey to eat it. Jump at the surface\nto unlock the bite.";
    // Under a marker whose creature is close to the jaws, and over the jaws after a bite
    // that had nothing close: the jaws eat what they touch.
    static constexpr const char* kCloseText = "Swim into it!";
    static constexpr const char* kGrabText = "Got it!";
    static constexpr const char* kMissText = "No rival to bite - swim into prey";

    void awake() override;
    void start() override;
    void update() override;

    // Whether the bite hint was shown in this run of the game (it is shown once).
    static bool& hintGivenThisRun();

private:
    struct Widget {
        eng::GameObject* object = nullptr;
        eng::ScreenPlacement* place = nullptr;
        eng::Image* image = nullptr;
        eng::Text* text = nullptr;
    };
    Widget makeWidget(const char* name, eng::GameObject* parent, bool withImage, int layer);
    void show(Widget& w, bool on);
    void placeMarkers(bool playing);
    void placeFeedback();
    void placeMotes(bool playing);
    void placeRadarRings();
    void placeWake(bool playing);
    void buildLegend();
    bool radarOn() const;
    hud::FeedbackInput readGame(bool playing) const;

    const levels::Level* level_ = nullptr;
    hud::FeedbackClock clock_;
    std::vector<hud::VictimMarker> markers_;
    std::vector<Widget> markerWidgets_;
    // Under each marker (a child of it, so it moves with it): the distance still to swim.
    std::vector<Widget> markerDistances_;
    std::vector<int> shownMetres_;
    Widget plusOne_, flash_, glow_, hint_, hintText_, legend_, closeText_, missText_, grabText_;
    std::vector<Widget> bubbles_;
    std::vector<Widget> motes_;
    hud::WakeTrail wake_;
    std::vector<Widget> puffs_;
    // Over the radar, a ring (the markers' picture) on the blip of each creature that
    // counts, one a victim.
    std::vector<Widget> radarRings_;
    float waterLevel_ = 0.0f;
    bool legendBuilt_ = false;
    glm::vec2 bubblesAt_{0.0f};  // where the capture began, pixels

    eng::ObjectRef shark_;
    eng::CompRef<eng::RadarDisplay> radar_;  // switched on and off by the controller
    std::vector<eng::ObjectRef> victims_;
    std::vector<eng::CompRef<eng::Camera>> cameras_;
    std::vector<eng::ObjectRef> captureLooks_;
    eng::CompRef<NoOfKilled> tally_;
    eng::CompRef<eng::Slider> health_;
    eng::CompRef<eng::Button> attackButton_;
    eng::ObjectRef healthBar_, killCounter_, hitSound_, heartbeat_, missSound_;
    eng::ObjectRef jaws_, biteLook_;  // the shark's jaws volume, the attack look
    float jawsRadius_ = 0.0f;
    hud::Jaws jaws() const { return {jaws_.get(), jawsRadius_}; }
};

void describeClass(eng::ClassBuilder<HudFeedback>& b);

}  // namespace game
