// The level selection ("LevelSelection"): the mode panel (survival or story levels),
// the grid of ten level buttons unlocked by the stored "unlockLevel", the level
// picture with its play button, and the way back to the main menu (back button and
// the hardware back key).
//
// The picture shown in level_info_game_object is the selection: play loads story
// level i + 1 when it shows level_info[i], for every story level of game/core/levels.h;
// the pictures of the buttons past the last story level (the ninth and tenth), and no
// picture at all, load nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"

namespace game {

class LevelSelectionScript : public eng::Behaviour {
public:
    // The level buttons in level order; each has an Image and a Button. The scene
    // authors them not interactable and translucent (and may give each a child "Lock"
    // with the lock picture); start unlocks the first "unlockLevel" of them.
    std::vector<eng::ObjectRef> level;
    eng::ObjectRef modeSelectionPanel;
    eng::ObjectRef loadingScreenObject;     // each child is one picture of the loading animation
    eng::ObjectRef level_info_game_object;  // an Image whose picture names the chosen level
    int32_t playerPrefUnlockValue = 0;      // "unlockLevel" as read at start (default 1)
    int32_t random_loading_number = 0;      // passes of the loading animation, 0 or 1 (wake-up)
    int32_t length_loading_game_object = 0;
    std::vector<std::string> level_info;  // picture names, index 0 for the first button

    void awake() override;
    void start() override;
    // The back key runs backButton on the tick it goes down.
    void update() override;

    // --- public operations (the screen's buttons) ---
    void SurvivalModeClicked();
    void ChallengesButtonClicked();
    void ModeSelectionClosed();
    void level1Button();
    void level2Button();
    void level3Button();
    void level4Button();
    void level5Button();
    void level6Button();
    void level7Button();
    void level8Button();
    void level9Button();
    void level10Button();
    void level_info_button_clicked();
    void backButton();

    // --- timed sequences ---
    eng::Sequence loadScreenDisplay();

private:
    void chooseLevel(int number);  // 1-based
    void playClick();
    void unlock(eng::GameObject& button);
};

void describeClass(eng::ClassBuilder<LevelSelectionScript>& b);

}  // namespace game
