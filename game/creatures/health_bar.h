// The player shark's health bar: one slider whose value (0 to 100) is the shark's
// health. Every writer goes through these helpers so that the bar's rules hold in one
// place: values are kept in 0..100, 5 or less counts as empty, and the hurting writers
// hit only above 0 and otherwise ask for the level failed dialog.
//
// The slider is expected to have minValue 0 and maxValue 100 (the level base sets it).
#pragma once

#include <string_view>

namespace eng {
class Slider;
class World;
}  // namespace eng

namespace game::health {

inline constexpr float kFull = 100.0f;
inline constexpr float kEmptyAtOrBelow = 5.0f;

// Writes `value` kept to 0..100.
void set(eng::Slider& bar, float value);
// value + change, kept to 0..100.
void add(eng::Slider& bar, float change);

// Finds the active "Gameplay Script" and calls its level_fail_dailoug; warns once and
// does nothing when there is none.
void requestLevelFail(eng::World& world);

// A hurting writer's hit: above 0 the change is added (nothing when it is 0); at 0 or
// below the level failed dialog is asked for and the bar is left alone. A missing bar
// warns once under `who` and changes nothing.
void hit(eng::World& world, eng::Slider* bar, float change, std::string_view who);

}  // namespace game::health
