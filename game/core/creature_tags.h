// The tags the game compares, each written once. Scene files carry the same strings on
// their objects; tags compare exactly and case-sensitively. Contact handlers test
// either the tag of the touching object or that of its hierarchy root, as each
// behaviour says.
#pragma once

#include <string_view>

namespace game::tags {

inline constexpr std::string_view kShark = "Shark";            // root of the player shark
inline constexpr std::string_view kEnemyShark = "EnemyShark";  // root of a rival shark
inline constexpr std::string_view kDolphin = "Dolphin";        // root of a dolphin

// Victims the player shark captures on contact (the touching object's own tag).
inline constexpr std::string_view kBoat = "Boat";
inline constexpr std::string_view kTubePerson = "TubePerson";
inline constexpr std::string_view kTubePerson2 = "TubePerson2";
inline constexpr std::string_view kTubePerson3 = "TubePerson3";
inline constexpr std::string_view kJetski = "Jetski";
inline constexpr std::string_view kJetski1 = "Jetski1";
inline constexpr std::string_view kHunter1 = "hunter1";  // its capture wrecks boat2
inline constexpr std::string_view kHunter2 = "hunter2";  // its capture wrecks boat3
inline constexpr std::string_view kHunter3 = "hunter3";
inline constexpr std::string_view kFishes = "Fishes";
inline constexpr std::string_view kDiver = "Diver";

}  // namespace game::tags
