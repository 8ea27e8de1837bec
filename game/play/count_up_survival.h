// The survival clock, on the object "Count Up Survival" of the scene "Survival":
// counts game seconds (scaled by the time scale, so it all but stands still under
// pause) from start until StopTimer, then adds them once to the stored "finalScore".
//
// The score is stored at the first frame tick after StopTimer. A run stopped and then
// replaced by a scene load before that tick (restart or home ask for the load first)
// is stored when the clock's object is freed, so no stopped run is lost and none is
// stored twice.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class CountUpSurvival : public eng::Behaviour {
public:
    bool stopTimerOnLevelComplete = false;  // true once the run has been told to stop
    bool once = true;                       // true until the score has been stored
    float previousScore = 0;                // stored total before this run, seconds (read at start)
    float finalScore = 0;                   // total written by the submission, seconds
    float countUp = 0;                      // game seconds counted in this run

    void start() override;
    void update() override;
    void onDestroy() override;

    // Reached by the message "StopTimer"; calling it again changes nothing.
    void StopTimer();
    // Stores previousScore + countUp under "finalScore" and logs it.
    void SubmitScore();

private:
    void submitOnceStopped();
    // The run's seconds are summed in double: adding 1/60 s frames to a float drifts
    // by about 1e-5 per 30 s and stalls altogether in very long runs. countUp shows
    // the sum; a value written into countUp from outside (editor, driver) is taken over.
    double counted_ = 0.0;
    float shown_ = 0.0f;
};

// Registers CountUpSurvival's fields and operations by their own names.
void describeClass(eng::ClassBuilder<CountUpSurvival>& b);

}  // namespace game
