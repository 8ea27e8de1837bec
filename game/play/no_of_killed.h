// The objective tracker of a story level, on the object "Target_count_script": holds
// the level's kill tally, shows it as "count/target" and asks the gameplay controller
// to complete the level when the count equals the target at a frame tick.
//
// Both arrays are indexed by the level number stored under "object_no" (entry 0 is not
// a level); a missing entry makes start and the frame tick skip that level. A scene
// that sets neither gets one zero entry per story level of game/core/levels.h, plus
// entry 0. The targets and how the counter treats a count past the target come from
// the level's row there.
//
// Kill tally contract for the behaviours that count kills: find "Target_count_script"
// and its NoOfKilled once, then per kill add exactly 1 to NoOf_Killed[object_no].
// The tracker notices the new count at its next frame tick.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/widgets/widgets.h"
#include "game/core/levels.h"

namespace game {

class GamePlay_Script;

class NoOfKilled : public eng::Behaviour {
public:
    static constexpr float kCompleteDelaySeconds = 2.5f;  // game time from target reached to the dialog

    eng::CompRef<eng::Text> attackcounter;  // the on-screen kill counter; may be empty
    std::vector<float> MaxNo_Killed = std::vector<float>(levels::kTallyEntries);  // targets, written at start
    std::vector<float> NoOf_Killed = std::vector<float>(levels::kTallyEntries);   // kill count per level
    eng::CompRef<GamePlay_Script> gobj;  // the controller on "Gameplay Script", found at wake-up

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    // Waits kCompleteDelaySeconds, then asks gobj to open the level complete dialog.
    eng::Sequence waitforlvlcomplete();

private:
    void setCounterText(int level);
    void requestCompletionAfterWait();
    // One pending wait does what a new wait on every tick would: the first to end wins.
    bool waitStarted_ = false;
    // What the counter was last set to, so that an unchanged tally is not formatted
    // again; the label is rewritten whenever its text differs from this.
    const eng::Text* shownLabel_ = nullptr;
    float shownCount_ = 0.0f;
    float shownTarget_ = 0.0f;
    std::string shownText_;
};

// Registers NoOfKilled's fields and operations by their own names.
void describeClass(eng::ClassBuilder<NoOfKilled>& b);

}  // namespace game
