/*
 * Casts a ray on each frame tick and sets beam colour, sweep and Waterfall to match what it hit. A
 * sighting also starts a volley sequence, and `once` holds back the next one until that sequence
 * has dealt its damage. The hiding of Waterfall is queued in flashEnds_ and carried out at the end
 * of the tick. ShootingScript shares none of this state; it only turns its object toward a target.
 */
#include "game/creatures/hunter_detection.h"

#include "engine/core/class_builder.h"

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/scene_components.h"
#include "game/core/creature_tags.h"
#include "game/core/levels.h"
#include "game/creatures/creature_support.h"
#include "game/creatures/health_bar.h"

namespace game {

namespace {

constexpr const char* kWho = "Detection_Script";
constexpr eng::Color kSearching{0.0f, 1.0f, 0.0f, 1.0f};
constexpr eng::Color kSeen{255.0f, 0.0f, 0.0f, 0.4f};  // red is 255, not 1

}  // namespace

void Detection_Script::awake() { setBeamColour(false); }

void Detection_Script::setBeamColour(bool seen) {
    eng::GameObject* beam = detection.get();
    if (!beam) return;
    if (auto* r = beam->getComponent<eng::Renderer>()) r->color = seen ? kSeen : kSearching;
}

// Switches only the Animation component and leaves the object active, because cone_ is kept only
// while the object it found stays active.
void Detection_Script::setSweep(bool on) {
    eng::GameObject* cone = cone_.get(world(), kWho);
    if (!cone) return;
    if (auto* anim = cone->getComponent<eng::Animation>()) anim->setEnabled(on);
}

void Detection_Script::update() {
    eng::World& w = world();
    eng::GameObject& self = gameObject();
    const auto hit = eng::physics(w).raycast(self.position(), self.up(), static_cast<float>(Raycast_lenght));
    // The tag is read from the root of the hierarchy, so a hit on a collider of a child part of
    // the shark counts too.
    const bool seen = hit && hit->collider->gameObject().root().tag() == tags::kShark;
    if (seen) {
        w.log().write("tag.... " + hit->collider->gameObject().root().tag());
        if (!once) creatures::playSoundOf(w, gunFire_, kWho);
        w.log().write("waterfall is activate !!!!");
        creatures::setActive(Waterfall, true);
        flashEnds_.push(w.time().time() + kFlashSeconds);
        if (!once) {
            once = true;
            startSequence(DecreaseShark_Health(kVolleySeconds));
        }
        setBeamColour(true);
        setSweep(false);
    } else {
        w.log().write("player not found");
        creatures::setActive(Waterfall, false);
        setBeamColour(false);
        setSweep(true);
    }
    // Runs after the branches so that a due hide wins over the show above. With the shark in view
    // from 10.0 s on, the first entry falls due at 11.5 s, and from then on Waterfall ends such
    // ticks hidden.
    if (flashEnds_.takeDue(w.time().time()) > 0) creatures::setActive(Waterfall, false);
}

// Otherwise entries from before the pause would hide Waterfall in the first ticks after enabling.
void Detection_Script::onDisable() { flashEnds_.clear(); }

eng::Sequence Detection_Script::Waterfall_on_of(float delay) {
    co_await eng::Wait{delay};
    creatures::setActive(Waterfall, false);
}

eng::Sequence Detection_Script::DecreaseShark_Health(float delay) {
    co_await eng::Wait{delay};
    eng::World& w = world();
    const levels::Level* level = levels::find(w.loadedSceneName());
    health::hit(w, healthbar.get(), level ? level->hunterVolley : 0.0f, kWho);
    creatures::setActive(Waterfall, false);
    // Cleared last, so a shark still in the beam draws the next volley on a following tick.
    once = false;
}

void ShootingScript::update() {
    eng::GameObject* t = target.get();
    if (!t || !t->activeSelf()) return;
    creatures::faceFlat(gameObject(), t->position(), xOffset);
}

void describeClass(eng::ClassBuilder<Detection_Script>& b) {
    TB_FIELDS(b, detection, healthbar, Raycast_lenght, Waterfall, once);
    TB_OPS(b, Waterfall_on_of, DecreaseShark_Health);
}

void describeClass(eng::ClassBuilder<ShootingScript>& b) { TB_FIELDS(b, target, xOffset); }

}  // namespace game
