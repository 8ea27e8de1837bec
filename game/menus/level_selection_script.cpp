/*
 * Runs the level menu, from the loading pictures to the scene that is loaded next. start() opens
 * as many buttons as the stored unlock value allows; a level button then puts its picture from
 * level_info into the preview, and level_info_button_clicked() finds the level again by looking
 * that picture up. The preview's sprite is thus the record of the choice, and level and level_info
 * must both be in level order, first level first.
 */
#include "game/menus/level_selection_script.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/class_builder.h"
#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/device/input.h"
#include "engine/store/store_service.h"
#include "engine/widgets/widgets.h"
#include "game/core/levels.h"
#include "game/core/scene_names.h"
#include "game/core/stored_keys.h"
#include "game/menus/loading_pictures.h"
#include "game/menus/menu_music.h"

namespace game {

namespace {

constexpr const char* kClickSound = "Button";

// Null for an empty reference as well as for an object without an Image, so callers test one
// pointer.
eng::Image* pictureOf(const eng::ObjectRef& ref) { return ref ? ref->getComponent<eng::Image>() : nullptr; }

}  // namespace

void LevelSelectionScript::awake() {
    eng::World& w = world();
    if (modeSelectionPanel) modeSelectionPanel->setActive(true);
    random_loading_number = w.random().range(0, 2);
    // Counted before the sequence starts, since loadScreenDisplay() passes both numbers on as they
    // stand; without a loading screen the count is 0.
    length_loading_game_object = loadingScreenObject ? loadingScreenObject->childCount() : 0;
    startSequence(loadScreenDisplay());
}

eng::Sequence LevelSelectionScript::loadScreenDisplay() {
    return playLoadingPictures(loadingScreenObject, random_loading_number, length_loading_game_object);
}

void LevelSelectionScript::start() {
    eng::World& w = world();
    eng::store(w).setInt(keys::kChartBoastPart, 1);
    playerPrefUnlockValue = eng::store(w).getInt(keys::kUnlockLevel, 1);
    w.log().write(eng::intText(playerPrefUnlockValue));
    // Keeps the loop inside the button list whatever was stored: with ten buttons, 14 opens ten
    // and -3 opens none. The default of 1 opens the first level when nothing is stored yet.
    const int64_t count = std::clamp<int64_t>(playerPrefUnlockValue, 0, static_cast<int64_t>(level.size()));
    for (int64_t i = 0; i < count; ++i)
        if (eng::GameObject* button = level[static_cast<size_t>(i)].get()) unlock(*button);
}

// Each part is optional: a button lacking an Image, a Button or a "Lock" child still gets the
// rest.
void LevelSelectionScript::unlock(eng::GameObject& button) {
    if (auto* image = button.getComponent<eng::Image>()) image->color.a = 1.0f;
    if (auto* control = button.getComponent<eng::Button>()) control->interactable = true;
    if (eng::GameObject* lock = button.findChild("Lock")) lock->setActive(false);
}

void LevelSelectionScript::update() {
    if (eng::input(world()).keyDown(eng::Key::Back)) backButton();
}

void LevelSelectionScript::playClick() {
    eng::GameObject* click = world().find(kClickSound);
    auto* source = click ? click->getComponent<eng::AudioSource>() : nullptr;
    if (source)
        source->play();
    else
        world().log().warnOnce("LevelSelectionScript|click",
                               "no active \"Button\" with an AudioSource; no click");
}

void LevelSelectionScript::chooseLevel(int number) {
    playClick();
    // Level numbers start at 1. A number of 0 wraps to a huge index, which the size check below
    // turns away.
    const size_t index = static_cast<size_t>(number - 1);
    eng::Image* picture = pictureOf(level_info_game_object);
    if (!picture || index >= level_info.size()) {
        world().log().warnOnce("LevelSelectionScript|picture " + std::to_string(number),
                               "level " + std::to_string(number) +
                                   " has no picture in level_info, or level_info_game_object has no Image");
        return;
    }
    picture->sprite = level_info[index];
}

void LevelSelectionScript::level1Button() { chooseLevel(1); }
void LevelSelectionScript::level2Button() { chooseLevel(2); }
void LevelSelectionScript::level3Button() { chooseLevel(3); }
void LevelSelectionScript::level4Button() { chooseLevel(4); }
void LevelSelectionScript::level5Button() { chooseLevel(5); }
void LevelSelectionScript::level6Button() { chooseLevel(6); }
void LevelSelectionScript::level7Button() { chooseLevel(7); }
void LevelSelectionScript::level8Button() { chooseLevel(8); }
void LevelSelectionScript::level9Button() { chooseLevel(9); }
void LevelSelectionScript::level10Button() { chooseLevel(10); }

void LevelSelectionScript::level_info_button_clicked() {
    stopMenuMusic(world());
    playClick();
    const eng::Image* picture = pictureOf(level_info_game_object);
    if (!picture || picture->sprite.empty()) return;  // nothing chosen yet
    // Limits the search to entries that have both a picture and a story level.
    const size_t stories = std::min<size_t>(level_info.size(), levels::kStoryLevels);
    for (size_t i = 0; i < stories; ++i) {
        // The first match wins, so two levels sharing a picture would both open the earlier one. A
        // match at index 2 loads the story scene of level 3.
        if (picture->sprite == level_info[i]) {
            world().loadScene(levels::storyScene(static_cast<int>(i) + 1));
            return;
        }
    }
}

void LevelSelectionScript::backButton() {
    playClick();
    stopMenuMusic(world());
    world().loadScene(scenes::kMainMenu);
}

void LevelSelectionScript::SurvivalModeClicked() { world().loadScene(std::string(levels::kSurvival)); }

// Stays in this scene: hiding the panel is the whole change, and ModeSelectionClosed() undoes it.
void LevelSelectionScript::ChallengesButtonClicked() {
    if (modeSelectionPanel) modeSelectionPanel->setActive(false);
}

void LevelSelectionScript::ModeSelectionClosed() {
    if (modeSelectionPanel) modeSelectionPanel->setActive(true);
}

void describeClass(eng::ClassBuilder<LevelSelectionScript>& b) {
    TB_FIELDS(b, level, modeSelectionPanel, loadingScreenObject, level_info_game_object,
              playerPrefUnlockValue, random_loading_number, length_loading_game_object, level_info);
    TB_OPS(b, SurvivalModeClicked, ChallengesButtonClicked, ModeSelectionClosed, level1Button, level2Button,
           level3Button, level4Button, level5Button, level6Button, level7Button, level8Button, level9Button,
           level10Button, level_info_button_clicked, backButton, loadScreenDisplay);
}

}  // namespace game
