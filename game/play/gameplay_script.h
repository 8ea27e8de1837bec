// The gameplay controller of a level scene, on the object "Gameplay Script": loading
// screen, objective dialog, gameplay buttons and radar, pause, the two result dialogs
// with their stored counters, camera switch, scene changes and the back key.
//
// Other behaviours end a level only through level_complete_dailoug and
// level_fail_dailoug. Whichever of the two runs first wins for the life of the scene;
// later calls of either do nothing, so callers may ask on every frame tick.
//
// Time scale: 1 from wake-up; kPausedTimeScale while the pause or a result dialog is
// open (not 0, so frame ticks and buttons go on); resume always restores 1.
//
// Every object field may be empty: the step that needs it is skipped and the engine's
// diagnostics say so once.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/render/scene_components.h"

namespace game {

class GamePlay_Script : public eng::Behaviour {
public:
    static constexpr float kPausedTimeScale = 0.0000001f;
    static constexpr float kLoadingPictureSeconds = 0.5f;  // game time between two loading pictures
    static constexpr float kButtonsDelaySeconds = 2.0f;    // from OK on the objective to the buttons

    eng::ObjectRef objective_dailoug;  // its child(0)->child(0) carries the objective Text
    eng::ObjectRef gp_1, gp_2, gp_3;   // gameplay button groups, shown and hidden together
    eng::ObjectRef main_camera, second_camera, third_camera;  // camera rigs; one active in play
    eng::ObjectRef loading_screen;  // each child is one picture of the loading animation
    eng::ObjectRef pause_dailoug;
    eng::ObjectRef level_fail;
    eng::ObjectRef level_complete;
    eng::ObjectRef GP_sound;                    // the object "GP" (gameplay music), found at wake-up
    bool level_complete_or_fail_event = false;  // true once either result dialog opened
    bool displayAdsOnce = false;                // true: showAds does nothing
    int32_t random_loading_number = 0;          // passes of the loading animation, 1 or 2 (drawn at wake-up)
    int32_t length_loading_game_object = 0;     // children of loading_screen (read at wake-up)
    bool test_fail = false;                     // editor test switches, cleared when seen at a tick
    bool test_complete = false;
    eng::CompRef<eng::RadarDisplay> Radar;  // the radar display of "killer_Whale", found at wake-up
    int32_t previousLevelCount = 0, finalLevelCount = 0;  // "LevelsCount" read / written at completion
    int32_t previousFailCount = 0, finalFailCount = 0;    // "FailCount" read / written at failure

    void awake() override;
    void update() override;

    // --- public operations (buttons, other behaviours, the driver) ---
    void display_objective_dailoug();
    void objective_text();
    void Ok_dailoug_pressed();
    void pause_game_play();
    void resume_game_play();
    void restart_game_play();
    void home();
    void next_button_pressed();
    void BackToMainMenu();
    void change_camera_prespective();
    void level_complete_dailoug();
    void level_fail_dailoug();
    void hide_all_game_play_buttons();
    void show_all_game_play_buttons();
    void showAds();

    // The game went to the background (a lost focus, a minimised window, a hidden page)
    // while this level was played: the pause dialog opens as pause_game_play opens it,
    // but with no click and no pause ad, since the player did not ask for the pause.
    // Nothing happens outside play (loading, objective, a result dialog, paused).
    void pauseForBackground();

    // --- timed sequences ---
    // Plays random_loading_number passes of the loading pictures, then opens the objective.
    eng::Sequence loadingScreen();
    // Shows the gameplay buttons after disable_time seconds of game time.
    eng::Sequence disable_game_play_buttons_on_start(float disable_time);

private:
    void openPauseDialog();
    void playSound(const char* objectName);
    void setRadarEnabled(bool on);
    void setActiveIfSet(const eng::ObjectRef& ref,
                        bool active);  // warns once, by the field's name, when empty
    void stopSurvivalClockInSurvival();
};

// The game went to the background: the level of this scene, if one is being played,
// pauses by GamePlay_Script::pauseForBackground.
void pauseLevelInBackground(eng::World& world);

// Registers GamePlay_Script's fields and operations by their own names.
void describeClass(eng::ClassBuilder<GamePlay_Script>& b);

}  // namespace game
