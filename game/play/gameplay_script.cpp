/*
 * Runs a level's screens from loading to result. Waking starts loadingScreen, which ends by
 * opening the objective dialog; confirming that brings the radar and, after a delay, the gameplay
 * buttons. From there the level can be paused and resumed, or ended by the complete or fail
 * dialog, whichever comes first, with level_complete_or_fail_event blocking the second. Pause and
 * result screens share one state: level music off, buttons and radar hidden, time scale at
 * kPausedTimeScale. Whatever leaves that state has to undo it.
 */
#include "game/play/gameplay_script.h"

#include "engine/core/class_builder.h"

#include <cstdint>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/store/store_service.h"
#include "engine/widgets/widgets.h"
#include "game/ads/ad_requests.h"
#include "game/core/levels.h"
#include "game/core/scene_names.h"
#include "game/core/stored_keys.h"

namespace game {

namespace {

// These tell requestSceneAds which moment is asking: going home, the end of a level, or a pause.
constexpr int kMainMenuAds = 1;
constexpr int kGamePlayAds = 2;
constexpr int kPauseAds = 3;

// Stored counters come from a file that may be edited or damaged: at the top of the
// range they stay there rather than wrap to a negative count.
int32_t plusOne(int32_t count) { return count == INT32_MAX ? count : count + 1; }

}  // namespace

void GamePlay_Script::awake() {
    eng::World& w = world();
    eng::store(w).setInt(keys::kChartBoastPart, 1);
    if (eng::GameObject* whale = w.find("killer_Whale")) Radar = whale->getComponent<eng::RadarDisplay>();
    if (!Radar)
        w.log().warnOnce("GamePlay_Script|radar", "no active \"killer_Whale\" with a RadarDisplay; no radar");
    // The radar stays off through loading and the objective; Ok_dailoug_pressed turns it on.
    setRadarEnabled(false);
    // The upper bound is excluded, so the animation makes 1 or 2 passes.
    random_loading_number = w.random().range(1, 3);
    length_loading_game_object = loading_screen ? loading_screen->childCount() : 0;
    w.time().setTimeScale(1.0f);
    // Looked up once and kept, because pausing switches this object off and resuming has to reach
    // it again.
    GP_sound = w.find("GP");
    startSequence(loadingScreen());
}

void GamePlay_Script::update() {
    if (eng::input(world()).keyDown(eng::Key::Back)) pause_game_play();
    // Each flag is cleared before its dialog opens, so setting it once asks for the dialog once.
    if (test_fail) {
        test_fail = false;
        level_fail_dailoug();
    }
    if (test_complete) {
        test_complete = false;
        level_complete_dailoug();
    }
}

// Runs over many frames, so the buttons are hidden first and stay hidden until the objective is
// confirmed. With 2 passes over 4 pictures it waits 8 times kLoadingPictureSeconds.
eng::Sequence GamePlay_Script::loadingScreen() {
    hide_all_game_play_buttons();
    setActiveIfSet(loading_screen, true);
    for (int32_t pass = 0; pass < random_loading_number; ++pass) {
        for (int32_t i = 0; i < length_loading_game_object; ++i) {
            // Earlier pictures stay on, so the picture builds up.
            if (eng::GameObject* picture = loading_screen ? loading_screen->child(i) : nullptr)
                picture->setActive(true);
            // The wait does not depend on a picture being found, so the duration follows the two
            // counts alone.
            co_await eng::Wait{kLoadingPictureSeconds};
        }
        // The reference is tested again because the screen object may have gone during the waits.
        if (eng::GameObject* screen = loading_screen.get())
            for (int i = 0; i < screen->childCount(); ++i) screen->child(i)->setActive(false);
    }
    setActiveIfSet(loading_screen, false);
    display_objective_dailoug();
}

void GamePlay_Script::display_objective_dailoug() {
    setActiveIfSet(objective_dailoug, true);
    objective_text();
}

// Walks from the dialog to its first child and that child's first child, where the Text must sit;
// rearranging those children in the scene loses the objective.
void GamePlay_Script::objective_text() {
    eng::GameObject* dialog = objective_dailoug.get();
    eng::GameObject* panel = dialog ? dialog->child(0) : nullptr;
    eng::GameObject* holder = panel ? panel->child(0) : nullptr;
    auto* label = holder ? holder->getComponent<eng::Text>() : nullptr;
    if (!label) {
        world().log().warnOnce(
            "GamePlay_Script|objective text",
            "objective_dailoug has no Text on its first child's first child; no objective shown");
        return;
    }
    // A scene that is not in the level table, or has no objective there, keeps the text the label
    // already has.
    if (const levels::Level* level = levels::find(world().loadedSceneName());
        level && !level->objective.empty())
        label->text = level->objective;
}

void GamePlay_Script::Ok_dailoug_pressed() {
    setActiveIfSet(objective_dailoug, false);
    setRadarEnabled(true);
    startSequence(disable_game_play_buttons_on_start(kButtonsDelaySeconds));
}

// Only waits and then shows the buttons; they have been hidden since loadingScreen began.
eng::Sequence GamePlay_Script::disable_game_play_buttons_on_start(float disable_time) {
    co_await eng::Wait{disable_time};
    show_all_game_play_buttons();
}

void GamePlay_Script::pause_game_play() {
    playSound("Button");
    setActiveIfSet(GP_sound, false);
    hide_all_game_play_buttons();
    requestSceneAds(world(), kPauseAds);
    openPauseDialog();
}

// Pauses like pause_game_play, but without the click sound and the ad request.
void GamePlay_Script::pauseForBackground() {
    // The time scale is 1 in play and kPausedTimeScale under a dialog, so 0.5 tells them apart
    // only while that constant stays below it.
    if (level_complete_or_fail_event || world().time().timeScale() < 0.5f) return;
    // In play the gameplay buttons are up: not while loading, on the objective or starting.
    if (!gp_1 || !gp_1->activeInHierarchy()) return;
    setActiveIfSet(GP_sound, false);
    hide_all_game_play_buttons();
    openPauseDialog();
}

// The script is found by its object's name, so renaming "Gameplay Script" in a scene would end the
// background pause there; scenes without that object are left alone.
void pauseLevelInBackground(eng::World& world) {
    eng::GameObject* o = world.find("Gameplay Script");
    if (auto* script = o ? o->getComponent<GamePlay_Script>() : nullptr) script->pauseForBackground();
}

void GamePlay_Script::openPauseDialog() {
    world().time().setTimeScale(kPausedTimeScale);
    setActiveIfSet(pause_dailoug, true);
}

// Reverses every change a pause makes: music, buttons with the radar, time scale and dialog. A
// step added to pausing needs its counterpart here.
void GamePlay_Script::resume_game_play() {
    playSound("Button");
    setActiveIfSet(GP_sound, true);
    show_all_game_play_buttons();
    world().time().setTimeScale(1.0f);
    setActiveIfSet(pause_dailoug, false);
}

void GamePlay_Script::level_complete_dailoug() {
    // The first result wins: a level already failed cannot also be completed and counted, nor the
    // other way round.
    if (level_complete_or_fail_event) return;
    level_complete_or_fail_event = true;
    eng::World& w = world();
    // With nothing stored the default 1 becomes 2, which opens the second button of the level
    // selection.
    eng::store(w).setInt(keys::kUnlockLevel, plusOne(eng::store(w).getInt(keys::kUnlockLevel, 1)));
    setActiveIfSet(GP_sound, false);
    eng::device(w).vibrate();
    playSound("Level_complete");
    hide_all_game_play_buttons();
    w.time().setTimeScale(kPausedTimeScale);
    setActiveIfSet(level_complete, true);
    w.sendMessage("Count Up", "StopTimer");
    previousLevelCount = eng::store(w).getInt(keys::kLevelsCount, 0);
    finalLevelCount = plusOne(previousLevelCount);
    w.log().write("final level count-------" + eng::intText(finalLevelCount));
    eng::store(w).setInt(keys::kLevelsCount, finalLevelCount);
    requestSceneAds(w, kGamePlayAds);
}

// Unlike a completion this leaves "unlockLevel" alone, counts under kFailCount and also stops the
// survival clock, since failing is how an endless run gets its result.
void GamePlay_Script::level_fail_dailoug() {
    if (level_complete_or_fail_event) return;
    level_complete_or_fail_event = true;
    eng::World& w = world();
    setActiveIfSet(GP_sound, false);
    playSound("Level_fail");
    hide_all_game_play_buttons();
    eng::device(w).vibrate();
    w.time().setTimeScale(kPausedTimeScale);
    setActiveIfSet(level_fail, true);
    requestSceneAds(w, kGamePlayAds);
    w.sendMessage("Count Up", "StopTimer");
    previousFailCount = eng::store(w).getInt(keys::kFailCount, 0);
    finalFailCount = plusOne(previousFailCount);
    w.log().write("final level count-------" + eng::intText(finalFailCount));
    eng::store(w).setInt(keys::kFailCount, finalFailCount);
    stopSurvivalClockInSurvival();
}

void GamePlay_Script::restart_game_play() {
    playSound("Button");
    world().time().setTimeScale(1.0f);
    world().loadScene(world().loadedSceneName());
    // The load asked for above has not yet replaced the scene, so the message still reaches the
    // clock, which stores its score at the latest when it is freed.
    stopSurvivalClockInSurvival();
}

void GamePlay_Script::home() {
    playSound("Button");
    world().time().setTimeScale(1.0f);
    world().loadScene(scenes::kMainMenu);
    requestSceneAds(world(), kMainMenuAds);
    stopSurvivalClockInSurvival();
}

// An empty name means there is no level to go on to, and the press then only makes its sound.
void GamePlay_Script::next_button_pressed() {
    playSound("Button");
    const std::string next = levels::nextLevelScene(world().loadedSceneName());
    if (!next.empty()) world().loadScene(next);
}

// Does nothing in the story levels; home is the way out that works from any scene.
void GamePlay_Script::BackToMainMenu() {
    if (levels::isEndless(world().loadedSceneName())) world().loadScene(scenes::kMainMenu);
}

// Cycles through the three rigs. With the third one on, active is 2 and (2 + 1) % 3 is 0, so the
// first comes next. If several are on, the lowest index counts as the current one.
void GamePlay_Script::change_camera_prespective() {
    playSound("Button");
    eng::GameObject* rigs[3] = {main_camera.get(), second_camera.get(), third_camera.get()};
    int active = -1;
    for (int i = 0; i < 3 && active < 0; ++i)
        if (rigs[i] && rigs[i]->activeSelf()) active = i;
    if (active < 0) return;  // no rig on: nothing to cycle from
    const int next = (active + 1) % 3;
    for (int i = 0; i < 3; ++i)
        if (rigs[i]) rigs[i]->setActive(i == next);
}

// gp_1 has to be switched along with the others, because pauseForBackground takes its state as the
// sign that the level is in play.
void GamePlay_Script::hide_all_game_play_buttons() {
    setActiveIfSet(gp_1, false);
    setActiveIfSet(gp_2, false);
    setActiveIfSet(gp_3, false);
    setRadarEnabled(false);
}

void GamePlay_Script::show_all_game_play_buttons() {
    setActiveIfSet(gp_1, true);
    setActiveIfSet(gp_2, true);
    setActiveIfSet(gp_3, true);
    setRadarEnabled(true);
}

// Shows nothing itself: it logs which of four turns is due and advances the stored counter. With 5
// stored, r is 1, the log says 2 and 6 is stored. A negative remainder, such as -3 from -3,
// returns with the counter unchanged.
void GamePlay_Script::showAds() {
    eng::SettingsStore& store = eng::store(world());
    if (displayAdsOnce || store.getInt(keys::kAdds, 0) == 1) return;
    store.setInt(keys::kChartBoastPart, 1);
    const int32_t n = store.getInt(keys::kAds, 0);
    const int32_t r = n % 4;  // keeps the sign of n
    if (r < 0) return;
    world().log().write("Admob Interstitial " + eng::intText(r + 1));
    // Wraps at the top of the int range instead of overflowing.
    store.setInt(keys::kAds, static_cast<int32_t>(static_cast<int64_t>(n) + 1));
}

void GamePlay_Script::playSound(const char* objectName) {
    eng::GameObject* holder = world().find(objectName);
    auto* source = holder ? holder->getComponent<eng::AudioSource>() : nullptr;
    if (!source) {
        // The object name is part of the key, so each missing sound gets its own single warning.
        world().log().warnOnce(
            std::string("GamePlay_Script|sound|") + objectName,
            std::string("no active \"") + objectName + "\" with an AudioSource; its sound is not played");
        return;
    }
    source->play();
}

void GamePlay_Script::setRadarEnabled(bool on) {
    if (eng::RadarDisplay* radar = Radar.get()) radar->setEnabled(on);
}

// Pass the field itself, not a copy: the warning finds the field's name from the address of ref.
void GamePlay_Script::setActiveIfSet(const eng::ObjectRef& ref, bool active) {
    if (eng::GameObject* o = ref.get()) {
        o->setActive(active);
        return;
    }
    const std::string fieldName = fieldNameOf(&ref);
    world().log().warnOnce("GamePlay_Script|field|" + fieldName,
                           std::string("GamePlay_Script on \"") + gameObject().name() + "\": " + fieldName +
                               " refers to no object; it is not switched");
}

// Lets callers ask for the stop in any scene; outside the endless one no message is sent.
void GamePlay_Script::stopSurvivalClockInSurvival() {
    if (levels::isEndless(world().loadedSceneName())) world().sendMessage("Count Up Survival", "StopTimer");
}

void describeClass(eng::ClassBuilder<GamePlay_Script>& b) {
    TB_FIELDS(b, objective_dailoug, gp_1, gp_2, gp_3, main_camera, second_camera, third_camera,
              loading_screen, pause_dailoug, level_fail, level_complete, GP_sound,
              level_complete_or_fail_event, displayAdsOnce, random_loading_number, length_loading_game_object,
              test_fail, test_complete, Radar, previousLevelCount, finalLevelCount, previousFailCount,
              finalFailCount);
    TB_OPS(b, display_objective_dailoug, objective_text, Ok_dailoug_pressed, pause_game_play,
           resume_game_play, restart_game_play, home, next_button_pressed, BackToMainMenu,
           change_camera_prespective, level_complete_dailoug, level_fail_dailoug, hide_all_game_play_buttons,
           show_all_game_play_buttons, showAds, loadingScreen, disable_game_play_buttons_on_start);
}

}  // namespace game
