/*
 * Runs the main menu: waking sets normal time and starts the loading pictures, start hands the
 * music to keepMenuMusic, and from then on the buttons drive it. The rate dialog and the menu
 * elements trade places, with setMenuElements switching the elements as one group. The store links
 * go through AdsManager::instance, which may be null; a press then leaves one warning in the log.
 */
#include "game/menus/main_menu_script.h"

#include "engine/core/class_builder.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/core/scene_names.h"
#include "game/menus/loading_pictures.h"
#include "game/menus/menu_music.h"

namespace game {

namespace {

void setActive(const eng::ObjectRef& ref, bool on) {
    if (eng::GameObject* o = ref.get()) o->setActive(on);
}

}  // namespace

void Main_Menu_Script::awake() {
    eng::World& w = world();
    w.time().setTimeScale(1.0f);
    // The upper bound is excluded, so this gives 1. Both numbers must be set before startSequence,
    // because loadScreenDisplay passes them on as they are at that moment.
    random_loading_number = w.random().range(1, 2);
    length_loading_game_object = loadingScreenObject ? loadingScreenObject->childCount() : 0;
    startSequence(loadScreenDisplay());
}

void Main_Menu_Script::start() { keepMenuMusic(world()); }

eng::Sequence Main_Menu_Script::loadScreenDisplay() {
    return playLoadingPictures(loadingScreenObject, random_loading_number, length_loading_game_object);
}

void Main_Menu_Script::playButton() { world().loadScene(scenes::kLevelSelection); }

// The one list both dialog methods use, so an element added here is hidden and brought back with
// the rest.
void Main_Menu_Script::setMenuElements(bool shown) {
    for (const eng::ObjectRef* e : {&app_invite, &PlayButton, &RateButton, &MoreButton, &logo})
        setActive(*e, shown);
}

void Main_Menu_Script::ShowRateDialog() {
    setMenuElements(false);
    setActive(RateDialog, true);
}

void Main_Menu_Script::HideRateDialog() {
    setMenuElements(true);
    setActive(RateDialog, false);
}

void Main_Menu_Script::FeedBackButtonClicked() { HideRateDialog(); }
void Main_Menu_Script::NotNowButtonClicked() { HideRateDialog(); }

void Main_Menu_Script::rateUSButton() {
    if (AdsManager* ads = AdsManager::instance)
        ads->RateUs();
    else
        world().log().warnOnce("Main_Menu_Script|rate",
                               "no ad facade in this run; the store page is not opened");
}

void Main_Menu_Script::moreAppsButton() {
    if (AdsManager* ads = AdsManager::instance)
        ads->MoreGames();
    else
        world().log().warnOnce("Main_Menu_Script|more",
                               "no ad facade in this run; the more-games page is not opened");
}

void Main_Menu_Script::inviteFreinds() {}

void describeClass(eng::ClassBuilder<Main_Menu_Script>& b) {
    TB_FIELDS(b, loadingScreenObject, RateDialog, PlayButton, RateButton, MoreButton, logo, app_invite,
              random_loading_number, length_loading_game_object);
    TB_OPS(b, playButton, ShowRateDialog, HideRateDialog, FeedBackButtonClicked, NotNowButtonClicked,
           rateUSButton, moreAppsButton, inviteFreinds, loadScreenDisplay);
}

}  // namespace game
