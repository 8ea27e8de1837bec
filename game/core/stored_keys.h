// Names of every stored setting the game reads or writes (the platform's persistent
// key/value store, eng::SettingsStore). All are 32-bit ints except kFinalScore, a
// 32-bit float. The default a reader names is given beside each key.
#pragma once

namespace game::keys {

// --- progress ---
inline constexpr const char* kUnlockLevel = "unlockLevel";  // int, read default 1: unlocked level buttons
inline constexpr const char* kLevelsCount = "LevelsCount";  // int, default 0: levels completed on this device
inline constexpr const char* kFailCount = "FailCount";      // int, default 0: levels failed on this device
inline constexpr const char* kObjectNo = "object_no";       // int, default 0: story level number (levels.h)
inline constexpr const char* kFinalScore =
    "finalScore";  // float, default 0: survival seconds, all runs summed

// --- the gameplay controller's ad log ---
inline constexpr const char* kChartBoastPart =
    "ChartBoastPart";                         // int: 1 once a level or the level selection showed
inline constexpr const char* kAds = "Ads";    // int, default 0: step of the showAds cycle
inline constexpr const char* kAdds = "Adds";  // int, default 0: 1 turns showAds off

// --- the ad schedule ---
inline constexpr const char* kOnce = "once";  // presence only: first-run set-up of the ad keys is done
inline constexpr const char* kCanHitApi = "canHitApi";
inline constexpr const char* kMainMenu = "mainMenu";
inline constexpr const char* kGamePlay = "gamePlay";
inline constexpr const char* kPause = "pause";
inline constexpr const char* kLevelSelection = "levelSelection";
inline constexpr const char* kSkipFirstMainMenu = "skipFirstMainMenu";
inline constexpr const char* kSkipFirstGamePlay = "skipFirstGamePlay";
inline constexpr const char* kSkipFirstPause = "skipFirstPause";

}  // namespace game::keys
