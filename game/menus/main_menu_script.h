// The main menu screen ("MainMenu"): loading animation at every entry, the menu
// music "MM" kept alive into the level selection, the play button, the rate dialog
// and the two store links.
//
// The menu elements are app_invite, PlayButton, RateButton, MoreButton and logo;
// the rate dialog is shown only while they are hidden. Every object field may be
// empty: that object is simply not switched.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"

namespace game {

class Main_Menu_Script : public eng::Behaviour {
public:
    eng::ObjectRef loadingScreenObject;  // each child is one picture of the loading animation
    eng::ObjectRef RateDialog;
    eng::ObjectRef PlayButton;
    eng::ObjectRef RateButton;
    eng::ObjectRef MoreButton;
    eng::ObjectRef logo;
    eng::ObjectRef app_invite;
    int32_t random_loading_number = 0;       // passes of the loading animation; 1, set at wake-up
    int32_t length_loading_game_object = 0;  // children of loadingScreenObject, read at wake-up

    // Restores time scale 1 (a level may have left it at its paused value) and starts
    // the loading animation.
    void awake() override;
    // Keeps the scene's "MM" alive into the next scene. A menu music object that
    // survived from an earlier visit (the survival mode does not stop it) is
    // destroyed first, so one copy of the music plays.
    void start() override;

    // --- public operations (the screen's buttons) ---
    void playButton();  // loads "LevelSelection"
    void ShowRateDialog();
    void HideRateDialog();
    void FeedBackButtonClicked();  // closes the rate dialog
    void NotNowButtonClicked();    // closes the rate dialog
    void rateUSButton();           // this game's store page, through the ad facade
    void moreAppsButton();         // the publisher's more-games page, through the ad facade
    void inviteFreinds();          // nothing

    // --- timed sequences ---
    eng::Sequence loadScreenDisplay();

private:
    void setMenuElements(bool shown);
};

void describeClass(eng::ClassBuilder<Main_Menu_Script>& b);

}  // namespace game
