/*
 * Gives the creature behaviours shared steps that tolerate missing objects: name lookups log a
 * warning and return null, and the helpers that take object pointers return on null, so calls can
 * be chained without checks between them. Most helpers keep no state; NamedObject holds on to a
 * found object and SharkInside to a collider count. Kill counting joins the stored level number to
 * the tracker's tally.
 */
#include "game/creatures/creature_support.h"

#include <cmath>
#include <string>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/store/store_service.h"
#include "game/core/creature_tags.h"
#include "game/core/levels.h"
#include "game/core/stored_keys.h"
#include "game/play/no_of_killed.h"

namespace game::creatures {

namespace {

void warnMissing(eng::World& world, std::string_view who, const char* name, const char* what) {
    // The key joins who and name, so two behaviours missing the same object each warn, while one
    // that asks every frame logs a single line.
    std::string key = std::string(who) + "|" + name;
    world.log().warnOnce(key,
                         std::string(who) + ": no active \"" + name + "\"" + what + "; that step is skipped");
}

}  // namespace

NoOfKilled* findTracker(eng::World& world, std::string_view who) {
    eng::GameObject* holder = world.find("Target_count_script");
    NoOfKilled* tracker = holder ? holder->getComponent<NoOfKilled>() : nullptr;
    // Only a story level is expected to hold a tracker ("Survival" keeps no tally).
    if (!tracker && levels::storyLevelNumber(world.loadedSceneName()) > 0)
        warnMissing(world, who, "Target_count_script", " with a NoOfKilled; kills are not counted");
    return tracker;
}

void addOneKill(eng::World& world, NoOfKilled* tracker) {
    if (!tracker) return;
    // The entry comes from the store, not from the loaded scene, so "object_no" must hold the
    // current level's number before a kill is counted.
    const int n = eng::store(world).getInt(keys::kObjectNo, 0);
    // With nine entries, 0 to 8 are accepted and 9 is dropped.
    if (n < 0 || static_cast<size_t>(n) >= tracker->NoOf_Killed.size()) return;
    tracker->NoOf_Killed[static_cast<size_t>(n)] += 1.0f;
}

eng::GameObject* findNamed(eng::World& world, const char* name, std::string_view who) {
    eng::GameObject* found = world.find(name);
    if (!found) warnMissing(world, who, name, "");
    return found;
}

eng::GameObject* NamedObject::get(eng::World& world, std::string_view who) {
    eng::GameObject* kept = kept_.get();
    // A hidden parent also fails this test, even when the kept object itself is still set active.
    if (kept && kept->activeInHierarchy()) return kept;
    kept = findNamed(world, name_, who);
    kept_ = kept;
    return kept;
}

namespace {

void playSoundOn(eng::World& world, eng::GameObject* holder, const char* name, std::string_view who) {
    // The lookup has already warned about a missing object, so only a missing AudioSource is
    // reported here.
    if (!holder) return;
    if (auto* source = holder->getComponent<eng::AudioSource>())
        source->play();
    else
        warnMissing(world, who, name, " with an AudioSource");
}

}  // namespace

void playSoundOf(eng::World& world, const char* name, std::string_view who) {
    playSoundOn(world, findNamed(world, name, who), name, who);
}

void playSoundOf(eng::World& world, NamedObject& holder, std::string_view who) {
    playSoundOn(world, holder.get(world, who), holder.name(), who);
}

void playClip(eng::GameObject* object, const char* clip) {
    if (!object) return;
    if (auto* anim = object->getComponent<eng::Animation>()) anim->play(clip);
}

void stopClip(eng::GameObject* object) {
    if (!object) return;
    if (auto* anim = object->getComponent<eng::Animation>()) anim->stop();
}

void setActive(const eng::ObjectRef& object, bool active) {
    if (eng::GameObject* o = object.get()) o->setActive(active);
}

// Copies the pose once; following a moving source takes a call every tick, as AttackScript::update
// makes.
void placeAt(eng::GameObject* object, const eng::GameObject* source) {
    if (!object || !source) return;
    object->setPosition(source->position());
    object->setEulerAngles(source->eulerAngles());
}

void faceFlat(eng::GameObject& self, glm::vec3 target, float xOffset) {
    const glm::vec3 here = self.position();
    // Using self's own height keeps the turn level. With a target x of 10 and an offset of 3.5,
    // the point lies at x 6.5.
    const glm::vec3 point{target.x - xOffset, here.y, target.z};
    // A point this close on both axes gives no direction to look in, so the old rotation stays.
    if (std::abs(point.x - here.x) < 1e-6f && std::abs(point.z - here.z) < 1e-6f) return;
    self.lookAt(point);
}

void showStage(const LookSet& looks, int n) {
    // Without this return, a bite count of 4 would match no index below and hide all four looks.
    if (n < 0 || n > 3) return;
    const eng::ObjectRef* set[4] = {&looks.s1, &looks.s2, &looks.s3, &looks.s4};
    for (int i = 0; i < 4; ++i) setActive(*set[i], i == n);
}

void backToFirstStage(const LookSet& looks) {
    setActive(looks.s1, true);
    setActive(looks.s4, false);
    setActive(looks.s2, false);
    setActive(looks.s3, false);
}

// Testing the root lets a contact with any child collider count as the whole creature.
bool rootTagged(eng::Collider& other, std::string_view tag) { return other.gameObject().root().tag() == tag; }

bool SharkInside::enter(eng::Collider& other) {
    if (!rootTagged(other, tags::kShark)) return false;
    return ++inside_ == 1;
}

bool SharkInside::leave(eng::Collider& other) {
    // The zero test covers exits that arrive after clear(). Without it the count would fall to -1,
    // and the next entry would bring it to 0 and go unreported.
    if (!rootTagged(other, tags::kShark) || inside_ == 0) return false;
    return --inside_ == 0;
}

}  // namespace game::creatures
