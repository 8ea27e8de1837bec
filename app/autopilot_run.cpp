/*
 * Plays a level by itself and measures how it went. A session wraps each world frame: beforeTick()
 * turns what is on screen into input, the frame runs, and afterTick() compares the world with the
 * figures of the tick before. runAutopilot() drives that loop until a win, a failure, a time limit
 * or a quit signal, then prints the line built by autopilotLine(). The tally belongs to one scene
 * and starts afresh when the scene's name changes.
 */
#include "app/autopilot_run.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "app/command_context.h"
#include "app/quit_signals.h"
#include "engine/core/world.h"
#include "engine/render/scene_components.h"
#include "engine/widgets/widgets.h"
#include "game/core/levels.h"

namespace app {

namespace {

// Added to watched_ at each active tick whatever the game's time scale, so the pilot's clock runs
// on while the game is paused.
constexpr double kTickSeconds = 1.0 / 60.0;
constexpr float kSurvivalDrain = 0.5f;  // health a second in the endless mode

// A creature's kind for the report: its tag, else its model.
std::string kindOf(const eng::GameObject& o) {
    // "Untagged" counts as no tag, so such an object is reported by its model. With neither, the
    // kind is empty and afterTick() passes the object over.
    if (!o.tag().empty() && o.tag() != "Untagged") return o.tag();
    if (const auto* r = o.getComponent<eng::Renderer>()) return r->shape;
    return {};
}

// A scene without the bar or its slider reads as health 0.
float healthOf(const eng::World& world) {
    const eng::GameObject* bar = world.find("Health Bar");
    const auto* slider = bar ? bar->getComponent<eng::Slider>() : nullptr;
    return slider ? slider->value : 0.0f;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

}  // namespace

AutopilotSession::AutopilotSession(eng::World& world, eng::Pointer pointer, bool goOn)
    : world_(world), pilot_(goOn, pointer == eng::Pointer::Mouse), hands_(pointer) {}

// Must run before the world's frame, which is to find this input. The three steps feed one
// another: seen_ is filled, the intent is decided from it, and the hands need both.
void AutopilotSession::beforeTick() {
    if (!active_) return;
    game::autopilot::perceive(world_, seen_);
    intent_ = pilot_.decide(seen_, watched_);
    hands_.apply(intent_, seen_, eng::input(world_));
    watched_ += kTickSeconds;
}

// Does not look at active_, so the figures go on after the player has taken over.
void AutopilotSession::afterTick() {
    if (world_.loadedSceneName() != scene_) {
        scene_ = world_.loadedSceneName();
        tally_ = AutopilotTally{};
        // Without this, the creatures of the old scene would be missing from the new one and count
        // as captures.
        present_.clear();
    }
    // Needed for the start alone: once startedAt is set, a pause no longer returns early.
    const bool playing = world_.find("Joystick") != nullptr && world_.time().timeScale() > 0.5f;
    if (tally_.startedAt < 0.0) {
        if (!playing) return;
        tally_.startedAt = world_.time().time();
        // Play begins with the health shown now, so the first comparison below finds no change.
        tally_.health = tally_.lowest = healthOf(world_);
    }
    tally_.seconds = world_.time().time() - tally_.startedAt;
    const float h = healthOf(world_);
    const float drain = game::levels::isEndless(scene_) ? kSurvivalDrain * world_.time().deltaTime() : 0.0f;
    const float change = h - tally_.health;
    // The drain is taken out of the loss. In the endless mode at 1/60 s a tick it is about 0.0083,
    // so a fall of 10.0083 adds 10 to the damage. The 0.001 absorbs rounding.
    if (change < -drain - 1e-3f) tally_.damage += -change - drain;
    // A rise of 1 or less in one tick is not counted as a heal.
    if (change > 1.0f) ++tally_.heals;
    tally_.health = h;
    tally_.lowest = std::min(tally_.lowest, h);
    // A creature that leaves the water (hidden by a capture, or dead) was taken.
    std::map<uint32_t, std::string> now;
    // Looks at root objects only, so the parts below a creature are not counted as more creatures.
    for (eng::GameObject* o : world_.roots()) {
        if (!o->activeInHierarchy() || o->tag() == "Shark") continue;
        std::string kind = kindOf(*o);
        if (!kind.empty()) now.emplace(o->id().index, std::move(kind));
    }
    for (const auto& [id, kind] : present_)
        if (!now.count(id)) ++tally_.captures[kind];
    present_ = std::move(now);
}

// A second call does nothing, so the player's own touches are not lifted by it.
void AutopilotSession::handBack() {
    if (!active_) return;
    hands_.letGo(eng::input(world_));
    active_ = false;
}

// Gives, for example, "autopilot A: won in 42.0 s, health 80.0 (lowest 55.0), damage 20.0,
// captures crab 1, fish 3". Kinds come in the map's sorted order, and the stuck text is used only
// without a win.
std::string autopilotLine(const std::string& scene, const AutopilotTally& t, bool won, bool endless,
                          const std::string& stuck) {
    std::string line = "autopilot " + scene + ": ";
    if (endless)
        line += (won ? "lived " : "died after ") + number(t.seconds) + " s";
    else
        line += (won ? "won in " : "not won after ") + number(t.seconds) + " s";
    line += ", health " + number(t.health) + " (lowest " + number(t.lowest) + "), damage " + number(t.damage);
    if (endless) line += ", heals " + std::to_string(t.heals);
    line += ", captures";
    if (t.captures.empty()) line += " none";
    bool first = true;
    for (const auto& [kind, n] : t.captures) {
        line += (first ? " " : ", ") + kind + " " + std::to_string(n);
        first = false;
    }
    if (!won) line += "; stuck: " + stuck;
    return line;
}

int runAutopilot(eng::World& world, eng::Pointer pointer, std::ostream& out) {
    AutopilotSession session(world, pointer, false);
    const std::string scene = world.loadedSceneName();
    const bool endless = game::levels::isEndless(scene);
    const double limit = endless ? kAutopilotSurvivalGoal : kAutopilotStoryLimit;
    // Loading and the objective come before play: a few seconds more than the limit.
    const long maxTicks = static_cast<long>((limit + 60.0) * 60.0);
    std::string why;
    // TIDEBITE_AUTOPILOT_TRACE=1: what it is trying, once a second of play, on standard error.
    const char* trace = std::getenv("TIDEBITE_AUTOPILOT_TRACE");
    const bool tracing = trace && std::string(trace) == "1";
    // The tick count bounds a level whose play never begins: (600 + 60) * 60 = 39600 frames.
    for (long i = 0; i < maxTicks; ++i) {
        if (tracing && i % 60 == 0)
            std::fprintf(stderr, "autopilot %.1f s: health %.1f, stick %.2f %.2f%s, depth %d: %s\n",
                         session.tally().seconds, session.tally().health, session.lastIntent().stick.x,
                         session.lastIntent().stick.y, session.lastIntent().hold ? " held" : "",
                         session.lastIntent().depth, session.status().c_str());
        // Checked between frames; a signal ends the run without a report line.
        if (const int signal = quitSignal()) {
            std::fprintf(stderr, "tidebite: stopped by %s\n", quitSignalName(signal));
            return quitExitStatus(signal);
        }
        session.beforeTick();
        world.runFrame();
        session.afterTick();
        if (!world.sceneError().empty()) {
            out << "autopilot " << scene << ": scene switch failed: " << world.sceneError() << "\n";
            return kBadInput;
        }
        const game::autopilot::Outcome o = session.outcome();
        // In the endless mode a win reported by the pilot does not stop the run; time or failure
        // does.
        if (o == game::autopilot::Outcome::Won && !endless) break;
        if (o == game::autopilot::Outcome::Failed) {
            why = "the level failed";
            break;
        }
        // The limit is measured from the start of play, so loading does not use it up. In the
        // endless mode reaching it is the goal, and why stays empty to say so.
        if (session.tally().startedAt >= 0.0 && session.tally().seconds >= limit) {
            if (!endless) why = "out of time";
            break;
        }
    }
    const AutopilotTally& t = session.tally();
    const bool won =
        endless ? why.empty() && t.seconds >= limit : session.outcome() == game::autopilot::Outcome::Won;
    // Reached with an empty reason when the ticks ran out before the limit of play did.
    if (why.empty() && !won) why = "out of time";
    out << autopilotLine(scene, t, won, endless, why + " at " + number(t.seconds) + " s, " + session.status())
        << std::endl;
    return won ? kOk : kExpectationFailed;
}

}  // namespace app
