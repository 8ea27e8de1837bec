/*
 * Counts a survival run and adds it to a stored total. While the stop flag is off, update adds up
 * frame times; once StopTimer sets it, the next update, or onDestroy if that comes first, goes
 * through submitOnceStopped. There the once flag lets a single SubmitScore through.
 */
#include "game/play/count_up_survival.h"

#include "engine/core/class_builder.h"

#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/store/store_service.h"
#include "game/core/stored_keys.h"

namespace game {

void CountUpSurvival::start() {
    stopTimerOnLevelComplete = false;
    previousScore = eng::store(world()).getFloat(keys::kFinalScore, 0.0f);
    world().log().write(" Previous Score Value :  " + eng::floatText(previousScore));
}

void CountUpSurvival::update() {
    if (!stopTimerOnLevelComplete) {
        // Both were set equal last frame, so a difference means an outside write; test this before
        // adding the new frame.
        if (countUp != shown_) counted_ = countUp;
        counted_ += static_cast<double>(world().time().deltaTime());
        countUp = shown_ = static_cast<float>(counted_);
        return;
    }
    submitOnceStopped();
}

void CountUpSurvival::onDestroy() {
    // Before start previousScore was never read: storing then would wipe the total.
    if (stopTimerOnLevelComplete && once && hasStarted()) submitOnceStopped();
}

void CountUpSurvival::StopTimer() { stopTimerOnLevelComplete = true; }

void CountUpSurvival::SubmitScore() {
    // previousScore stays as read at start, so a repeat with the same countUp writes the same sum:
    // 100 + 30 is 130 again.
    finalScore = previousScore + countUp;
    eng::World& w = world();
    w.log().write("Final Score:  " + eng::floatText(finalScore));
    eng::store(w).setFloat(keys::kFinalScore, finalScore);
    w.log().write("---Submit Score value after--- " + eng::floatText(finalScore));
}

void CountUpSurvival::submitOnceStopped() {
    world().log().write("Submit Score function called");
    if (once) {
        SubmitScore();
        once = false;
    }
}

void describeClass(eng::ClassBuilder<CountUpSurvival>& b) {
    TB_FIELDS(b, stopTimerOnLevelComplete, once, previousScore, finalScore, countUp);
    TB_OPS(b, StopTimer, SubmitScore);
}

}  // namespace game
