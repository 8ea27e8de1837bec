/*
 * Maps the tag of a touched object to a kind of victim and plays the matching capture. capture()
 * hides the victim and the normal look, shows a capture object at the shark and starts timed
 * sequences. Those sequences hide the capture object again through endCapture(), which also shows
 * SharkBackgrd. Kills are added in the sequences, not on contact: tubes and jetskis count in any
 * level, hunters and divers only where the level's table entry says so, and boats and fish not at
 * all.
 */
#include "game/creatures/shark_attack.h"

#include "engine/core/class_builder.h"

#include <string_view>

#include "engine/animation/animation.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/creature_tags.h"
#include "game/core/levels.h"
#include "game/creatures/creature_support.h"
#include "game/play/no_of_killed.h"

namespace game {

namespace {

constexpr const char* kWho = "SharkAttack";
constexpr const char* kNormalLook = "killer_whale:group";

}  // namespace

void SharkAttack::awake() {
    if (eng::GameObject* shark = Shark.get())
        if (auto* anim = shark->getComponent<eng::Animation>()) anim->setSpeed("Swim", kSwimClipSpeed);
    // Looked up once here and kept, since the sequences that add kills need it later.
    killed = creatures::findTracker(world(), kWho);
}

void SharkAttack::onTriggerEnter(eng::Collider& other) {
    struct Row {
        std::string_view tag;
        Victim kind;
    };
    // Several tags may share one kind, such as the three tube persons. An object whose tag is not
    // listed is ignored.
    static constexpr Row kVictims[] = {
        {tags::kBoat, Victim::Boat},        {tags::kTubePerson, Victim::Tube},
        {tags::kTubePerson2, Victim::Tube}, {tags::kTubePerson3, Victim::Tube},
        {tags::kJetski, Victim::Jetski},    {tags::kJetski1, Victim::Jetski},
        {tags::kHunter1, Victim::Hunter1},  {tags::kHunter2, Victim::Hunter2},
        {tags::kHunter3, Victim::Hunter3},  {tags::kFishes, Victim::Fish},
        {tags::kDiver, Victim::Diver},
    };
    // The tag is that of the object carrying the collider, not of its root, so the tag must sit on
    // that very object.
    eng::GameObject& victim = other.gameObject();
    for (const Row& row : kVictims)
        if (victim.tag() == row.tag) {
            capture(row.kind, victim);
            return;
        }
}

// Common opening of the captures except the hunters', which write out similar steps themselves.
// The object is placed before it is shown, so that it does not appear where the previous capture
// left it.
void SharkAttack::beginCapture(const eng::ObjectRef& captureObject, bool scream) {
    eng::World& w = world();
    creatures::placeAt(captureObject.get(), Shark.get());
    if (eng::GameObject* look = creatures::findNamed(w, kNormalLook, kWho)) look->setActive(false);
    if (scream) creatures::playSoundOf(w, "Scream", kWho);
    creatures::setActive(captureObject, true);
}

void SharkAttack::capture(Victim kind, eng::GameObject& victim) {
    eng::World& w = world();
    switch (kind) {
        case Victim::Boat:
            beginCapture(Shark2, true);
            victim.setActive(false);
            creatures::playSoundOf(w, "boatcracking", kWho);
            creatures::setActive(boat2, true);
            // Two separate sequences, because the capture object and the wreck stay for different
            // times, kBoatSeconds and kWreckSeconds. Both belong to this behaviour, not to the
            // victim that was just hidden.
            startSequence(Enable_Shark2());
            startSequence(Enable_boat2());
            return;
        case Victim::Tube:
        case Victim::Jetski:
            w.log().write(kind == Victim::Tube ? "colliding wiht Tube..." : "colliding wiht Jetski...");
            beginCapture(Shark3, true);
            victim.setActive(false);
            startSequence(Enable_Shark3());
            return;
        case Victim::Hunter1:
        case Victim::Hunter2:
        case Victim::Hunter3:
            w.log().write("colliding wiht hunter...");
            creatures::placeAt(Shark4.get(), Shark.get());
            // Hides the hunter's waterfall before the capture object is shown; Enable_Shark4()
            // does so once more at the end.
            creatures::setActive(waterfall, false);
            if (eng::GameObject* look = creatures::findNamed(w, kNormalLook, kWho)) look->setActive(false);
            creatures::playSoundOf(w, "Scream", kWho);
            creatures::setActive(Shark4, true);
            creatures::playSoundOf(w, "boatcracking", kWho);
            // The wreck depends on the hunter: the first leaves boat2, the second boat3 and the
            // third none.
            if (kind == Victim::Hunter1) creatures::setActive(boat2, true);
            if (kind == Victim::Hunter2) creatures::setActive(boat3, true);
            victim.setActive(false);
            startSequence(Enable_Shark4());
            // Serves both wrecks, since Enable_boat2() hides boat2 and boat3 alike.
            startSequence(Enable_boat2());
            return;
        case Victim::Fish:
            w.log().write("colliding wiht Fishes...");
            beginCapture(AttackShark, false);
            victim.setActive(false);
            startSequence(Enable_AttackShark());
            return;
        case Victim::Diver:
            w.log().write("colliding wiht Diver...");
            beginCapture(Diver_whale, true);
            victim.setActive(false);
            startSequence(Enable_Diver_whale());
            return;
    }
}

void SharkAttack::endCapture(const eng::ObjectRef& captureObject) {
    creatures::setActive(captureObject, false);
    creatures::setActive(SharkBackgrd, true);
}

eng::Sequence SharkAttack::Enable_Shark2() {
    co_await eng::Wait{kBoatSeconds};
    endCapture(Shark2);
}

eng::Sequence SharkAttack::Enable_boat2() {
    co_await eng::Wait{kWreckSeconds};
    creatures::setActive(boat2, false);
    creatures::setActive(boat3, false);
}

eng::Sequence SharkAttack::Enable_Shark3() {
    co_await eng::Wait{kBoatSeconds};
    // Counted without asking the level, unlike hunters and divers.
    creatures::addOneKill(world(), killed.get());
    endCapture(Shark3);
}

eng::Sequence SharkAttack::Enable_Shark4() {
    co_await eng::Wait{kBoatSeconds};
    // Outside the level table find() gives null, and the capture then ends without a kill being
    // added.
    if (const levels::Level* level = levels::find(world().loadedSceneName()); level && level->huntersCount)
        creatures::addOneKill(world(), killed.get());
    endCapture(Shark4);
    // Repeated in case the waterfall was shown again during the wait.
    creatures::setActive(waterfall, false);
}

eng::Sequence SharkAttack::Enable_AttackShark() {
    co_await eng::Wait{kShortSeconds};
    endCapture(AttackShark);
}

eng::Sequence SharkAttack::Enable_Diver_whale() {
    co_await eng::Wait{kShortSeconds};
    if (const levels::Level* level = levels::find(world().loadedSceneName()); level && level->diversCount)
        creatures::addOneKill(world(), killed.get());
    endCapture(Diver_whale);
}

void describeClass(eng::ClassBuilder<SharkAttack>& b) {
    TB_FIELDS(b, Shark, Shark2, Shark3, Shark4, AttackShark, boat2, boat3, SharkBackgrd, killed, waterfall,
              Diver_whale);
    TB_OPS(b, Enable_Shark2, Enable_boat2, Enable_Shark3, Enable_Shark4, Enable_AttackShark,
           Enable_Diver_whale);
}

}  // namespace game
