// Small steps that the creature and combat behaviours share: counting a kill, finding
// scene objects by name (warning once when one is missing, so that only the step that
// needs it is skipped), playing sounds and clips, placing capture objects, facing a
// point at one's own height, the four-stage look set, and counting how many of the
// player shark's colliders are inside a volume.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/object_ref.h"

namespace eng {
class Collider;
class GameObject;
class World;
}  // namespace eng

namespace game {

class NoOfKilled;

namespace creatures {

// The NoOfKilled on the active "Target_count_script"; nullptr when there is none (with
// one warning naming `who` in a story level, which is expected to hold one).
NoOfKilled* findTracker(eng::World& world, std::string_view who);

// Add one kill: reads "object_no" as n and adds 1 to entry n of tracker's NoOf_Killed.
// No tracker, or no entry n, adds nothing.
void addOneKill(eng::World& world, NoOfKilled* tracker);

// The first active object named `name`; nullptr with one warning (per name and `who`)
// when there is none.
eng::GameObject* findNamed(eng::World& world, const char* name, std::string_view who);

// A scene object found by name and kept between frames: found again only when the kept
// one has been destroyed or is no longer active in the hierarchy (then the first active
// object of that name serves, as a fresh search would give). Missing: nullptr, with one
// warning per name and `who`, and searched again at the next call.
class NamedObject {
public:
    explicit NamedObject(const char* name) : name_(name) {}
    eng::GameObject* get(eng::World& world, std::string_view who);
    const char* name() const { return name_; }

private:
    const char* name_;
    eng::ObjectRef kept_;
};

// Plays the audio source of the active object `name`; warns once when the object or its
// source is missing.
void playSoundOf(eng::World& world, const char* name, std::string_view who);
void playSoundOf(eng::World& world, NamedObject& holder, std::string_view who);

// Plays `clip` on the Animation of `object`; does nothing for a null object or one
// without an Animation.
void playClip(eng::GameObject* object, const char* clip);
void stopClip(eng::GameObject* object);

// Sets `object` active or inactive; a null object is skipped.
void setActive(const eng::ObjectRef& object, bool active);

// Gives `object` the world position and Euler angles of `source` (no offset).
void placeAt(eng::GameObject* object, const eng::GameObject* source);

// Turns `self` to face (target.x - xOffset, self's own y, target.z): about the
// vertical axis only. A point at self's own position leaves it as it is.
void faceFlat(eng::GameObject& self, glm::vec3 target, float xOffset);

// The four-stage look set s1..s4.
struct LookSet {
    eng::ObjectRef s1, s2, s3, s4;
};
// Stage n (0..3) shows s(n+1) and hides the other three; other values change nothing.
void showStage(const LookSet& looks, int n);
// Activates s1, then deactivates s4, s2, s3, in that order.
void backToFirstStage(const LookSet& looks);

// Counts the player shark's colliders inside a volume, so that a shark made of several
// colliders enters once: enter() is true for the first of them, leave() when the last
// has gone. Only colliders whose hierarchy root is tagged "Shark" count.
class SharkInside {
public:
    bool enter(eng::Collider& other);
    bool leave(eng::Collider& other);
    void clear() { inside_ = 0; }
    int count() const { return inside_; }

private:
    int inside_ = 0;
};

// True when the hierarchy root of `other`'s object has exactly the tag `tag`.
bool rootTagged(eng::Collider& other, std::string_view tag);

}  // namespace creatures
}  // namespace game
