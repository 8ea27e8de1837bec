/*
 * Draws feedback over a running level: markers on the creatures that count, radar rings, specks
 * and a wake in the water, and short cues for kills, hits, captures, misses and low health. awake
 * makes most of the widgets; start looks up the scene's objects and makes the rest. update then
 * reads the game into a FeedbackInput, steps the clock, plays the cues it returns and moves the
 * widgets. Widgets are made once and afterwards only shown, hidden and restyled. In a scene that
 * is not a known level, update does nothing.
 */
#include "game/hud/hud_feedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/class_builder.h"
#include "engine/core/steady_math.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/physics/collider.h"
#include "engine/render/camera_view.h"
#include "engine/render/scene_components.h"
#include "engine/widgets/radar_display.h"
#include "engine/widgets/radar_view.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"
#include "game/content/content.h"
#include "game/creatures/attack_script.h"
#include "game/creatures/reduce_health_over_time.h"
#include "game/creatures/shark_attack.h"
#include "game/hud/controls_card.h"
#include "game/hud/water_motes.h"
#include "game/play/no_of_killed.h"

namespace game {

namespace {

// Drawing order among the play screen's widgets (which sit on layer 0): the flash and
// the markers beneath the controls, the rest over them, all beneath the dialogs (5).
constexpr int kMoteLayer = -4;
constexpr int kFlashLayer = -3;
constexpr int kMarkerLayer = -2;
constexpr int kGlowLayer = -1;
constexpr int kOverLayer = 3;
constexpr int kHintLayer = 4;

constexpr eng::Color kGold{1.0f, 0.86f, 0.25f, 1.0f};
constexpr float kLegendRow = 17.0f;  // reference pixels

// An object by name, active or not (the radar is off until play starts).
eng::GameObject* findAny(const eng::World& world, const std::string& name) {
    // Takes the first match in the world's object order, so a second object of the same name is
    // never found.
    for (eng::GameObject* o : world.objects())
        if (o->name() == name) return o;
    return nullptr;
}

template <class T>
T* findComponent(const eng::World& world) {
    for (eng::GameObject* o : world.objects())
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

eng::Color withAlpha(eng::Color c, float a) {
    c.a = std::clamp(a, 0.0f, 1.0f);
    return c;
}

// Pins a placement's centre to a pixel of the whole screen.
void pinTo(eng::ScreenPlacement& p, glm::vec2 pixel, glm::vec2 screen) {
    // The pixel counts over the whole screen, so the safe area must not shift it. Pixel 480 of a
    // 1920-wide screen becomes anchor 0.25; the floor of 1 prevents a division by zero on a screen
    // without size.
    p.safeArea = false;
    p.anchorMin = p.anchorMax = pixel / glm::max(screen, glm::vec2(1.0f));
    p.pivot = {0.5f, 0.5f};
    p.offset = {0.0f, 0.0f};
}

// An edge picture wins over depth: above and below are told apart only for a creature whose marker
// is not held at a screen edge.
const char* markerPicture(const hud::VictimMarker& m) {
    switch (m.edge) {
        case hud::Edge::Left:
            return "marker_left";
        case hud::Edge::Right:
            return "marker_right";
        case hud::Edge::Top:
            return "marker_top";
        case hud::Edge::Bottom:
            return "marker_bottom";
        case hud::Edge::None:
            break;
    }
    return m.depth == hud::Depth::Above   ? "marker_above"
           : m.depth == hud::Depth::Below ? "marker_below"
                                          : "marker";
}

}  // namespace

// Also stands for "play has begun" in update, because the radar is off until then. It says nothing
// about a pause, which update tests separately.
bool HudFeedback::radarOn() const {
    const eng::RadarDisplay* r = radar_.get();
    return r && r->enabled() && r->gameObject().activeInHierarchy();
}

bool& HudFeedback::hintGivenThisRun() {
    // A function-local static outlives the scene and is shared by all instances, so loading
    // another level does not bring the hint back.
    static bool given = false;
    return given;
}

// Sets either image or text and leaves the other unset, so a caller may touch only the one it
// asked for. A null parent means this object. The widget starts inactive; a child that should
// appear together with its parent must be activated once by hand, as hintText_ and the legend's
// rows are.
HudFeedback::Widget HudFeedback::makeWidget(const char* name, eng::GameObject* parent, bool withImage,
                                            int layer) {
    Widget w;
    w.object = world().createObject(name, parent ? parent : &gameObject());
    w.place = w.object->addComponent<eng::ScreenPlacement>();
    w.place->layer = layer;
    if (withImage) {
        w.image = w.object->addComponent<eng::Image>();
    } else {
        w.text = w.object->addComponent<eng::Text>();
    }
    w.object->setActive(false);
    return w;
}

// Calls setActive only on a change, so it can be called on every update. A Widget that was never
// made is ignored.
void HudFeedback::show(Widget& w, bool on) {
    if (w.object && w.object->activeSelf() != on) w.object->setActive(on);
}

void HudFeedback::awake() {
    // Null when the scene is not a level. The fixed widgets below are still made, but victims_
    // stays empty, so no creature gets a marker.
    level_ = levels::find(world().loadedSceneName());

    plusOne_ = makeWidget("Plus One", nullptr, false, kOverLayer);
    plusOne_.text->text = "+1";
    plusOne_.text->fontSize = 30.0f;
    plusOne_.text->align = eng::TextAlign::Left;
    plusOne_.place->anchorMin = plusOne_.place->anchorMax = {0.5f, 1.0f};
    plusOne_.place->pivot = {0.0f, 1.0f};
    plusOne_.place->size = {60.0f, 44.0f};

    flash_ = makeWidget("Hit Flash", nullptr, true, kFlashLayer);
    flash_.image->sprite = "edge_flash";
    flash_.place->safeArea = false;
    flash_.place->anchorMin = {0.0f, 0.0f};
    flash_.place->anchorMax = {1.0f, 1.0f};
    // With anchors spanning the whole parent, size is added to that span: zero fills it, and the
    // -14 by -8 of hintText_ below leaves a border inside its box.
    flash_.place->size = {0.0f, 0.0f};

    glow_ = makeWidget("Low Health Glow", nullptr, true, kGlowLayer);
    glow_.image->sprite = "bar_glow";

    // Left of the column of depth buttons beside the attack button, at its height, where
    // it covers no control (the jump button shows above the attack button).
    hint_ = makeWidget("Bite Hint", nullptr, true, kHintLayer);
    hint_.image->color = {0.0f, 0.05f, 0.12f, 0.7f};
    hint_.place->anchorMin = hint_.place->anchorMax = {0.76f, 0.2f};
    hint_.place->pivot = {1.0f, 0.5f};
    hint_.place->offset = {-48.0f, 0.0f};
    hint_.place->size = {330.0f, 84.0f};
    hintText_ = makeWidget("Text", hint_.object, false, kHintLayer);
    hintText_.text->text = kHintText;
    hintText_.text->fontSize = 18.0f;
    hintText_.place->anchorMin = {0.0f, 0.0f};
    hintText_.place->anchorMax = {1.0f, 1.0f};
    hintText_.place->size = {-14.0f, -8.0f};
    hintText_.object->setActive(true);

    closeText_ = makeWidget("Close Cue", nullptr, false, kOverLayer);
    closeText_.text->text = kCloseText;
    closeText_.text->fontSize = 18.0f;
    closeText_.place->size = {200.0f, 26.0f};
    missText_ = makeWidget("Miss Cue", nullptr, false, kOverLayer);
    missText_.text->text = kMissText;
    missText_.text->fontSize = 22.0f;
    missText_.place->size = {400.0f, 30.0f};
    grabText_ = makeWidget("Grab Cue", nullptr, false, kOverLayer);
    grabText_.text->text = kGrabText;
    grabText_.text->fontSize = 34.0f;
    grabText_.place->size = {220.0f, 44.0f};

    for (int k = 0; k < kBubbles; ++k) {
        Widget b = makeWidget("Bubble", nullptr, true, kOverLayer);
        b.image->sprite = "bubble";
        bubbles_.push_back(b);
    }

    // Made at wake-up, with the scene, so that the window makes every picture they can
    // show ahead of play (it makes those that the scene's Images name): a marker for
    // each creature that counts, and one hidden Image for each picture a marker may
    // change to.
    if (level_) victims_ = hud::countingVictims(world(), *level_);
    // The capacity survives the clear() in placeMarkers, so refilling the list with up to one
    // marker per victim needs no new memory.
    markers_.reserve(victims_.size());
    for (size_t i = 0; i < victims_.size(); ++i) {
        // The marker lists grow together and share an index. That index is a slot for the n-th
        // marker of the moment, not for one fixed victim.
        markerWidgets_.push_back(makeWidget("Marker", nullptr, true, kMarkerLayer));
        markerWidgets_.back().place->size = {kMarkerSize, kMarkerSize};
        markerWidgets_.back().image->sprite = "marker";
        Widget d = makeWidget("Distance", markerWidgets_.back().object, false, kMarkerLayer);
        d.text->fontSize = 15.0f;
        d.place->size = {70.0f, 18.0f};
        markerDistances_.push_back(d);
        // Starts at -1 so that the first distance shown, even 0, differs from it and sets the
        // text.
        shownMetres_.push_back(-1);
    }
    for (const char* name : {"marker_above", "marker_below", "marker_left", "marker_right", "marker_top",
                             "marker_bottom", "dot"})
        makeWidget("Marker Picture", nullptr, true, kMarkerLayer).image->sprite = name;
    buildLegend();
    // The first level tells how to play under its objective.
    if (level_ && level_->number == 1)
        if (eng::GameObject* dialog = findAny(world(), "Objective Dialog"))
            hud::addControlsCard(world(), *dialog, eng::input(world()).pointer());
}

// Needs the widgets made in awake, since glow_ and plusOne_ get their places here. An object the
// scene lacks leaves its reference empty; the code that reads it later tests for that and goes
// without.
void HudFeedback::start() {
    const eng::World& w = world();
    shark_ = findAny(w, "Player");
    if (eng::GameObject* r = findAny(w, "killer_Whale")) radar_ = r->getComponent<eng::RadarDisplay>();
    if (eng::GameObject* t = findAny(w, "Target_count_script")) tally_ = t->getComponent<NoOfKilled>();
    if (const auto* rules = findComponent<ReduceHealthOverTime>(w)) health_ = rules->healthSlider;
    if (eng::GameObject* b = findAny(w, "AttackButton")) attackButton_ = b->getComponent<eng::Button>();
    if (const auto* captures = findComponent<SharkAttack>(w))
        captureLooks_ = {captures->Shark2, captures->Shark3, captures->Shark4, captures->AttackShark,
                         captures->Diver_whale};
    if (const auto* captures = findComponent<SharkAttack>(w)) {
        // The jaws are the object that carries SharkAttack, whose trigger volume makes the
        // captures, and not the "Player" object. Closeness is therefore measured from where
        // contact really happens.
        jaws_ = &captures->gameObject();
        if (const auto* volume = captures->gameObject().getComponent<eng::Collider>())
            jawsRadius_ = volume->radius;
    }
    if (const auto* fights = findComponent<AttackScript>(w)) {
        captureLooks_.push_back(fights->Dolphin_Whale);
        biteLook_ = fights->AttackShark_back;
    }
    for (int i = 0; i < gameObject().childCount(); ++i) {
        // Sounds are found among the direct children only; if two share a name, the last one is
        // used.
        eng::GameObject* c = gameObject().child(i);
        if (c->name() == "Hit Sound") hitSound_ = c;
        if (c->name() == "Heartbeat") heartbeat_ = c;
        if (c->name() == "Miss Sound") missSound_ = c;
    }
    // The glow stands around the health bar, a little larger than it.
    if (health_) {
        if (const auto* bar = health_->gameObject().getComponent<eng::ScreenPlacement>()) {
            glow_.place->anchorMin = bar->anchorMin;
            glow_.place->anchorMax = bar->anchorMax;
            glow_.place->pivot = bar->pivot;
            glow_.place->offset = bar->offset;
            glow_.place->safeArea = bar->safeArea;
            const glm::vec2 grown = bar->size + glm::vec2(40.0f, 28.0f);
            // Keeps the glow centred on the bar whatever the pivot. With pivot x = 0 the offset
            // moves by 0.5 x -40 = -20, so the extra width of 40 spreads 20 to each side; with
            // pivot 0.5 nothing moves.
            glow_.place->offset += (glm::vec2(0.5f) - bar->pivot) * (bar->size - grown);
            glow_.place->size = grown;
        }
    }
    if (eng::GameObject* counter = findAny(w, "Kill Counter"))
        if (const auto* p = counter->getComponent<eng::ScreenPlacement>()) {
            // Just right of the counter's text.
            plusOne_.place->anchorMin = p->anchorMin;
            plusOne_.place->anchorMax = p->anchorMax;
            // (1 - pivot.x) * size.x is the way from the counter's pivot to its right edge, and
            // the 40 pulls the text back inside the box. A box 200 wide with pivot 0.5 gives 100 -
            // 40 = 60.
            plusOne_.place->offset = p->offset + glm::vec2((1.0f - p->pivot.x) * p->size.x - 40.0f, 0.0f);
        }
    // Cameras are collected once; which of them is viewing is decided anew at each use. One
    // created after this point is not considered.
    for (eng::GameObject* o : w.objects())
        if (auto* cam = o->getComponent<eng::Camera>()) cameras_.emplace_back(cam);
    // The specks hang from a root of their own, made once the scene's objects are all
    // there: they change with every move of the camera, and a replay's report of what
    // differs lists the game's own objects ahead of them.
    if (level_) {
        eng::GameObject* specks = world().createObject("Water Specks", nullptr);
        for (int k = 0; k < hud::kMotes; ++k) {
            Widget m = makeWidget("Speck", specks, true, kMoteLayer);
            m.image->sprite = "dot";
            m.place->safeArea = false;
            motes_.push_back(m);
        }
    }
    if (level_) {
        eng::GameObject* wake = world().createObject("Wake", nullptr);
        for (int k = 0; k < hud::WakeTrail::kPuffs; ++k) {
            Widget b = makeWidget("Puff", wake, true, kMoteLayer);
            b.image->sprite = "bubble";
            b.place->safeArea = false;
            puffs_.push_back(b);
        }
    }
    if (level_ && radar_ && !victims_.empty()) {
        eng::GameObject* rings = world().createObject("Radar Rings", nullptr);
        auto* place = rings->addComponent<eng::ScreenPlacement>();
        place->layer = kOverLayer;
        // The parent of the rings copies the radar's placement, so a fraction of this parent is
        // the same fraction of the radar. A radar without a placement falls back to the top right
        // corner with the engine's margin and size, the spot the legend is built under.
        if (const auto* own = radar_->gameObject().getComponent<eng::ScreenPlacement>()) {
            place->anchorMin = own->anchorMin;
            place->anchorMax = own->anchorMax;
            place->pivot = own->pivot;
            place->offset = own->offset;
            place->size = own->size;
            place->safeArea = own->safeArea;
        } else {
            place->anchorMin = place->anchorMax = place->pivot = {1.0f, 1.0f};
            place->offset = {-eng::kRadarMargin, -eng::kRadarMargin};
            place->size = {eng::kRadarSize, eng::kRadarSize};
        }
        // radarRings_[i] belongs to victims_[i] for good, unlike the marker slots; placeRadarRings
        // relies on the two lists having equal length and order.
        for (size_t i = 0; i < victims_.size(); ++i) {
            Widget r = makeWidget("Ring", rings, true, kOverLayer);
            r.image->sprite = "marker";
            r.place->size = {15.0f, 15.0f};
            radarRings_.push_back(r);
        }
    }
    // The surface, as the 3D view finds it: specks show only under it.
    for (eng::GameObject* o : w.objects())
        if (const auto* r = o->getComponent<eng::Renderer>();
            r && o->activeInHierarchy() && r->shape.name() == "water_surface") {
            // Read once from the first active surface found, so a surface that moves later is not
            // followed.
            waterLevel_ = o->position().y;
            break;
        }
}

// Must run after victims_ is filled, since the "targets" row depends on it.
void HudFeedback::buildLegend() {
    // A row for each kind of creature this scene holds, under the radar.
    std::vector<const content::RadarKind*> rows;
    for (const content::RadarKind& kind : content::radarKinds()) {
        bool present = false;
        // Looks at root objects only, so a tagged object nested under another does not bring in a
        // row. One match among the kind's tags is enough.
        for (eng::GameObject* o : world().roots())
            present = present || std::find(kind.tags.begin(), kind.tags.end(), o->tag()) != kind.tags.end();
        if (present) rows.push_back(&kind);
    }
    // Leaves legend_ without an object, which is why placeMarkers tests for one.
    if (rows.empty()) return;
    legend_ = makeWidget("Radar Legend", nullptr, true, 0);
    legend_.image->color = {0.0f, 0.05f, 0.12f, 0.45f};
    legend_.place->anchorMin = legend_.place->anchorMax = {1.0f, 1.0f};
    legend_.place->pivot = {1.0f, 1.0f};
    legend_.place->offset = {-eng::kRadarMargin, -(eng::kRadarMargin + eng::kRadarSize + 4.0f)};
    // A last row for the ring that marks what counts.
    const bool ringRow = !victims_.empty();
    // Three kinds plus the ring row give 17 x 4 + 6 = 74, the 6 being a margin of 3 above and
    // below.
    const float height = kLegendRow * static_cast<float>(rows.size() + (ringRow ? 1 : 0)) + 6.0f;
    legend_.place->size = {eng::kRadarSize, height};
    // One row: its key picture at the left, its words beside it.
    const auto addRow = [&](float row, const char* sprite, const eng::Color& color, float keySize,
                            std::string text) {
        // Measured down from the legend's top edge to the middle of the row: row 0 is at -11.5,
        // row 1 at -28.5.
        const float y = -3.0f - kLegendRow * (row + 0.5f);
        Widget key = makeWidget("Key", legend_.object, true, 0);
        key.image->sprite = sprite;
        key.image->color = color;
        key.place->anchorMin = key.place->anchorMax = {0.0f, 1.0f};
        key.place->offset = {14.0f, y};
        key.place->size = {keySize, keySize};
        key.object->setActive(true);
        Widget label = makeWidget("Label", legend_.object, false, 0);
        label.text->text = std::move(text);
        label.text->fontSize = 14.0f;
        label.text->align = eng::TextAlign::Left;
        label.place->anchorMin = label.place->anchorMax = {0.0f, 1.0f};
        label.place->pivot = {0.0f, 0.5f};
        label.place->offset = {26.0f, y};
        label.place->size = {eng::kRadarSize - 30.0f, kLegendRow};
        label.object->setActive(true);
    };
    for (size_t i = 0; i < rows.size(); ++i)
        addRow(static_cast<float>(i), "dot", rows[i]->color, 11.0f, std::string(rows[i]->label));
    if (ringRow) addRow(static_cast<float>(rows.size()), "marker", kGold, 15.0f, "targets");
}

hud::FeedbackInput HudFeedback::readGame(bool playing) const {
    hud::FeedbackInput in;
    in.seconds = world().time().unscaledDeltaTime();
    in.playing = playing;
    // The tally is indexed by the level's number. Without a tally, or with a number outside it,
    // kills stays at 0 and no "+1" can start.
    if (tally_ && level_ && level_->number > 0 &&
        static_cast<size_t>(level_->number) < tally_->NoOf_Killed.size())
        in.kills = tally_->NoOf_Killed[static_cast<size_t>(level_->number)];
    for (const eng::ObjectRef& look : captureLooks_)
        in.capturing = in.capturing || (look && look->activeSelf());
    // Without a health bar the default of 100 stays, so neither a hit nor low health is ever
    // reported.
    if (health_) in.health = health_->value;
    in.attackLocked = attackButton_ && !attackButton_->interactable;
    in.biting = biteLook_ && biteLook_->activeSelf();
    // Decides whether a beginning bite counts as a miss in the clock.
    in.preyClose = hud::anyWithin(jaws(), victims_, hud::kCloseUnits);
    return in;
}

// The clock must step before the place functions, which read its ages. They run outside play too,
// because that is when they hide what should no longer show.
void HudFeedback::update() {
    if (!level_) return;
    // A time scale of 0.5 or less counts as paused.
    const bool playing = radarOn() && world().time().timeScale() > 0.5f;
    const hud::FeedbackClock::Cues cues = clock_.step(readGame(playing), hintGivenThisRun());
    if (cues.hit) {
        if (auto* s = hitSound_ ? hitSound_->getComponent<eng::AudioSource>() : nullptr) s->play();
        // The rumble does not depend on the sound object being there.
        eng::device(world()).rumble(kRumbleStrength, kRumbleMilliseconds);
    }
    if (cues.heartbeat)
        if (auto* s = heartbeat_ ? heartbeat_->getComponent<eng::AudioSource>() : nullptr) s->play();
    if (cues.miss)
        if (auto* s = missSound_ ? missSound_->getComponent<eng::AudioSource>() : nullptr) s->play();
    placeMarkers(playing);
    placeFeedback();
    placeMotes(playing);
    placeRadarRings();
    placeWake(playing);
}

void HudFeedback::placeWake(bool playing) {
    constexpr float kTailBehind = 1.1f;  // world units behind the shark's origin
    if (playing && shark_) {
        // Uses scaled time, unlike the clock's effects, so the wake keeps pace with the game and
        // not with real seconds.
        wake_.step(world().time().deltaTime(), shark_->position() - shark_->forward() * kTailBehind,
                   shark_->right());
    } else {
        // Resetting outside play keeps old puffs from showing up when play resumes somewhere else.
        wake_.reset();
    }
    const eng::ScreenMetrics screen = eng::ScreenMetrics::of(eng::device(world()));
    const glm::vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const eng::CameraView view = eng::cameraView(eng::viewingCamera(cameras_), {screen.width, screen.height});
    const float px = screen.scale();
    for (size_t k = 0; k < puffs_.size(); ++k) {
        Widget& w = puffs_[k];
        // One widget was made for each of the trail's kPuffs entries, so the same index is valid
        // in both lists.
        const hud::WakeTrail::Puff& p = wake_.puffs()[k];
        const float strength = hud::WakeTrail::strength(p);
        bool inFront = false;
        const glm::vec2 at = view.found ? eng::toScreen(view, size, p.at, inFront) : glm::vec2(0.0f);
        // inFront stays false when no camera is found, so the puff is hidden and its placeholder
        // position is never used. Puffs at or above the surface are hidden as well.
        const bool shown = strength > 0.0f && inFront && p.at.y < waterLevel_;
        show(w, shown);
        if (!shown) continue;
        pinTo(*w.place, at, size);
        const float dist = std::max(0.5f, glm::length(p.at - view.eye));
        // Nearer puffs are larger, and each swells as it fades. At distance 6 the base is 10,
        // times 0.8 at full strength and nearly 1.4 at the end.
        const float side = std::clamp(60.0f / dist, 6.0f, 16.0f) * (1.4f - 0.6f * strength) * px;
        w.place->size = {side, side};
        w.image->color = {0.9f, 0.97f, 1.0f, 0.8f * strength};
    }
}

void HudFeedback::placeRadarRings() {
    // The ring goes where the radar draws the blip: radius 0.46 of the radar's side.
    const eng::RadarDisplay* radar = radar_.get();
    const bool on = radarOn() && shark_ && radar;
    for (size_t i = 0; i < radarRings_.size(); ++i) {
        Widget& r = radarRings_[i];
        const eng::GameObject* o = victims_[i].get();
        bool shown = on && o && o->activeInHierarchy();
        glm::vec2 p{0.0f};
        // A creature for which radarSpot finds no place has its ring hidden. Otherwise p becomes
        // an offset from the radar's middle: (1, 0) gives the anchor (0.96, 0.5).
        if (shown) shown = hud::radarSpot(*shark_.get(), o->position(), radar->range, p);
        show(r, shown);
        if (!shown) continue;
        r.place->anchorMin = r.place->anchorMax = glm::vec2(0.5f) + p * 0.46f;
        const eng::Color* kind = eng::RadarKinds::global().colorOf(o->tag());
        r.image->color = withAlpha(kind ? *kind : kGold, 1.0f);
    }
}

void HudFeedback::placeMotes(bool playing) {
    const eng::ScreenMetrics screen = eng::ScreenMetrics::of(eng::device(world()));
    const glm::vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const eng::CameraView view = eng::cameraView(eng::viewingCamera(cameras_), {screen.width, screen.height});
    // view.eye is used only when a camera was found; otherwise all specks are hidden by the loop
    // below.
    const bool on = playing && shark_ && view.found;
    // The box of specks is centred nearer the camera than the shark, where they pass
    // close enough to the camera to be seen moving.
    const glm::vec3 centre = on ? view.eye + (shark_->position() - view.eye) * 0.4f : glm::vec3(0.0f);
    const float px = screen.scale();
    for (int k = 0; k < static_cast<int>(motes_.size()); ++k) {
        Widget& m = motes_[static_cast<size_t>(k)];
        float alpha = 0.0f;
        glm::vec2 at{0.0f};
        float dist = 0.0f;
        if (on) {
            // The position follows from the index and the centre alone, so no speck needs a state
            // of its own here.
            const glm::vec3 p = hud::motePosition(k, centre);
            dist = glm::length(p - view.eye);
            bool inFront = false;
            at = eng::toScreen(view, size, p, inFront);
            // The distance test keeps specks off the lens and also protects the division by dist
            // below, which is reached only with a visible alpha.
            if (inFront && p.y < waterLevel_ && dist > 0.5f) alpha = 0.55f * hud::moteFade(p, centre);
        }
        show(m, alpha > 0.01f);
        if (alpha <= 0.01f) continue;
        pinTo(*m.place, at, size);
        // At distance 7 this gives 4. The limits take over nearer than about 3.1 and farther than
        // 11.2.
        const float side = std::clamp(28.0f / dist, 2.5f, 9.0f) * px;
        m.place->size = {side, side};
        m.image->color = {0.8f, 0.92f, 1.0f, alpha};
    }
}

void HudFeedback::placeMarkers(bool playing) {
    const eng::ScreenMetrics screen = eng::ScreenMetrics::of(eng::device(world()));
    const glm::vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    // Outside play the list stays empty, and the loop below then hides every marker.
    markers_.clear();
    if (playing && shark_) {
        const eng::CameraView view =
            eng::cameraView(eng::viewingCamera(cameras_), {screen.width, screen.height});
        hud::placeVictimMarkers(*shark_.get(), jaws(), victims_, view, size,
                                kMarkerSize * 0.6f * screen.scale(), markers_);
    }
    // A close creature's marker grows and brightens in a quick beat, with the cue under it.
    const float beat = 0.5f + 0.5f * eng::steadySin(static_cast<float>(world().time().realTime()) * 10.0f);
    const hud::VictimMarker* close = nullptr;
    for (size_t i = 0; i < markerWidgets_.size(); ++i) {
        Widget& w = markerWidgets_[i];
        show(w, i < markers_.size());
        if (i >= markers_.size()) continue;
        const hud::VictimMarker& m = markers_[i];
        pinTo(*w.place, m.at, size);
        w.image->sprite = markerPicture(m);
        const eng::Color* kind = eng::RadarKinds::global().colorOf(m.victim->tag());
        // A marker held at a screen edge never counts as near, even if its creature is close, so
        // it keeps its direction picture and its distance.
        const bool near = m.close && m.edge == hud::Edge::None;
        // beat swings between 0 and 1 about 1.6 times a second (10 radians per second), which
        // takes the colour from light green to white and back.
        w.image->color = near ? eng::Color{0.55f + 0.45f * beat, 1.0f, 0.55f + 0.45f * beat, 1.0f}
                              : withAlpha(kind ? *kind : kGold, 0.9f);
        const float side = kMarkerSize * (near ? 1.35f + 0.15f * beat : 1.0f);
        w.place->size = {side, side};
        // The distance under the marker (over it at the bottom edge); the close cue takes
        // its place when the jaws are about to touch.
        Widget& distance = markerDistances_[i];
        show(distance, !near);
        if (!near) {
            // The text is rebuilt only when the number changes. That holds even when the slot
            // passes to another creature, because the text depends on nothing but the number.
            if (shownMetres_[i] != m.metres) {
                shownMetres_[i] = m.metres;
                distance.text->text = std::to_string(m.metres) + " m";  // short enough not to allocate
            }
            const bool over = m.edge == hud::Edge::Bottom;
            distance.place->anchorMin = distance.place->anchorMax = {0.5f, over ? 1.0f : 0.0f};
            distance.place->pivot = {0.5f, over ? 0.0f : 1.0f};
            distance.text->color = withAlpha(kind ? *kind : kGold, 0.95f);
        }
        // Only the first near marker in the list gets the word; other near ones still beat.
        if (near && !close) close = &m;
    }
    show(closeText_, close != nullptr);
    if (close) pinTo(*closeText_.place, close->at - glm::vec2(0.0f, kMarkerSize * screen.scale()), size);
    // Follows the radar and not playing, so the legend stays up during a pause.
    if (legend_.object) show(legend_, radarOn());
}

void HudFeedback::placeFeedback() {
    const eng::ScreenMetrics screen = eng::ScreenMetrics::of(eng::device(world()));
    const glm::vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};

    // A negative progress means the effect is not running, so each effect below uses the same >= 0
    // test for showing.
    const float plus = clock_.plusOne();
    show(plusOne_, plus >= 0.0f);
    if (plus >= 0.0f) {
        // The square keeps the text strong at first: still 0.75 halfway, then a quick fall to 0.
        plusOne_.text->color = withAlpha(kGold, 1.0f - plus * plus);
        // Moving the pivot from the top edge to the middle lifts the 44-high text by 22.
        plusOne_.place->pivot.y = 1.0f - 0.5f * plus;  // drifts up as it fades
    }

    const float flash = clock_.flash();
    show(flash_, flash >= 0.0f);
    if (flash >= 0.0f) flash_.image->color = {1.0f, 0.12f, 0.06f, 0.8f * eng::steadyPow(1.0f - flash, 1.5f)};

    const bool low = clock_.lowHealth();
    show(glow_, low && health_);
    // Swings between 0.9 on the beat and about 0.3 before the next one.
    if (low) glow_.image->color = {1.0f, 0.15f, 0.1f, 0.3f + 0.6f * clock_.pulse()};

    const float hint = clock_.hint();
    show(hint_, hint >= 0.0f);
    if (hint >= 0.0f) {
        // The smallest of the three wins. Over the hint's 4 s it fades in during the first twelfth
        // (0.33 s), holds at 1, and fades out during the last sixth (0.67 s).
        const float fade = std::min({1.0f, hint * 12.0f, (1.0f - hint) * 6.0f});
        hint_.image->color.a = 0.7f * fade;
        hintText_.text->color = withAlpha({1, 1, 1, 1}, fade);
    }

    // Bubbles rise from the jaws and spread as they fade.
    const float bub = clock_.bubbles();
    const bool bubbling = bub >= 0.0f && shark_;
    const float grab = clock_.grab();
    // Hides the jaws() method inside this function: here it is a screen point just ahead of the
    // shark, worked out only while bubbles or the capture cue need it.
    glm::vec2 jaws{0.0f};
    if (bubbling || (grab >= 0.0f && shark_)) {
        const eng::CameraView view =
            eng::cameraView(eng::viewingCamera(cameras_), {screen.width, screen.height});
        bool inFront = false;
        jaws = eng::toScreen(view, size, shark_->position() + shark_->forward() * 0.3f, inFront);
        // A point behind the camera would project to a wrong place, so a position far off the
        // screen takes over. The capture cue tests for it with -1e3; bubbles simply land out of
        // sight.
        if (!inFront) jaws = glm::vec2(-1e4f);
    }
    const float px = screen.scale();

    // A bite with nothing close: a word over the jaws that rises and fades.
    const float miss = clock_.miss();
    show(missText_, miss >= 0.0f && shark_);
    // show has just included shark_ in its condition, so an active object here also means that the
    // shark exists.
    if (missText_.object->activeSelf()) {
        const eng::CameraView view =
            eng::cameraView(eng::viewingCamera(cameras_), {screen.width, screen.height});
        bool inFront = false;
        glm::vec2 at = eng::toScreen(view, size, shark_->position(), inFront);
        // With the shark behind the camera the word appears at mid-screen, so the miss is still
        // told.
        if (!inFront) at = size * 0.5f;
        pinTo(*missText_.place, at + glm::vec2(0.0f, (40.0f + 30.0f * miss) * px), size);
        // Stays opaque for the first two thirds, then fades.
        missText_.text->color = withAlpha({1.0f, 0.85f, 0.7f, 1.0f}, std::min(1.0f, (1.0f - miss) * 3.0f));
    }

    // A capture: "Got it!" pops over the jaws, then rises and fades.
    show(grabText_, grab >= 0.0f && shark_ && jaws.x > -1e3f);
    if (grabText_.object->activeSelf()) {
        pinTo(*grabText_.place, jaws + glm::vec2(0.0f, (50.0f + 40.0f * grab) * px), size);
        // Reaches 1 in the first tenth of the effect (0.14 s), growing the font from 20.4 to 34.
        const float pop = std::min(1.0f, grab * 10.0f);
        grabText_.text->fontSize = 34.0f * (0.6f + 0.4f * pop);
        grabText_.text->color = withAlpha(kGold, std::min(1.0f, (1.0f - grab) * 3.0f));
    }

    for (int k = 0; k < kBubbles; ++k) {
        Widget& b = bubbles_[static_cast<size_t>(k)];
        // Each bubble starts a little after the one before.
        const float t =
            bubbling ? std::clamp((bub - 0.06f * static_cast<float>(k)) / 0.6f, 0.0f, 1.0f) : 0.0f;
        // Bubble k runs from 0.06 k for 0.6 of the effect, so bubble 2 lives from 0.12 to 0.72. An
        // index above 6 would still be showing when the effect ends and would be cut off.
        show(b, bubbling && t > 0.0f && t < 1.0f);
        if (!b.object->activeSelf()) continue;
        const float kf = static_cast<float>(k);
        // The sideways direction comes from the index and not from chance, so each capture shows
        // the same pattern. Later bubbles rise faster, by 9 more per index.
        const glm::vec2 drift{eng::steadySin(kf * 2.4f) * (10.0f + 26.0f * t), t * (36.0f + 9.0f * kf)};
        pinTo(*b.place, jaws + drift * px, size);
        const float side = 10.0f + static_cast<float>(k % 3) * 5.0f;
        b.place->size = {side, side};
        b.image->color = {0.85f, 0.95f, 1.0f, 0.95f * (1.0f - t)};
    }
}

// Nothing is described to the builder: this class finds its objects itself in awake and start.
void describeClass(eng::ClassBuilder<HudFeedback>&) {}

}  // namespace game
