#include "game/autopilot/pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/geometric.hpp>

namespace game::autopilot {

namespace {

// What a player learns of the water in a few minutes of play.
constexpr float kTop = -24.55f;          // the rise button stops just under the surface
constexpr float kDeepest = -93.0f;       // and the dive button short of the seabed
constexpr float kBeamReach = 25.0f;      // a beam reaches about 22 units below its boat
constexpr float kBeamHalfWidth = 3.5f;   // it sweeps across the boat, in a thin fan
constexpr float kBeamSpread = 17.0f;     // about 35 degrees to either side
constexpr float kRivalClearance = 8.0f;  // rivals not being fought are given this berth
constexpr float kRivalSenses = 56.0f;    // a rival comes for a shark nearer than about 50
constexpr float kInsideRival = 1.5f;     // jaws this close to a rival's centre bite it
constexpr float kForgetAfter = 60.0f;    // seconds a sighting is remembered
constexpr double kTapEvery = 0.4;        // seconds between two taps of a dialog
constexpr double kAttackEvery = 1.55;    // an attack lasts 1.5 s
constexpr float kAboveRival = 6.0f;      // over a rival by more than its reach, it does not stop
constexpr float kRivalOffset = 3.5f;     // how far to the shark's -x side a rival aims

float yawOf(glm::vec3 v) { return std::atan2(v.x, v.z) * 57.29578f; }

float wrap180(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    return a;
}

float flatDistance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

glm::vec3 flatUnit(glm::vec3 v) {
    const float len = std::hypot(v.x, v.z);
    return len > 1e-4f ? glm::vec3(v.x / len, 0.0f, v.z / len) : glm::vec3(0.0f, 0.0f, 1.0f);
}

bool isHunter(const std::string& kind) { return kind.rfind("hunter", 0) == 0; }
bool isRival(const std::string& kind) { return kind == "EnemyShark"; }

std::string where(glm::vec3 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

Intent Pilot::decide(const Perception& p, double seconds) {
    now_ = seconds;
    if (p.sharkShown) shark_ = p.shark;
    if (p.loading) return {};
    if (const Intent d = dialogs(p); !d.tap.empty() || outcome_ != Outcome::Playing) return d;
    if (!p.knobShown || !p.healthShown || !p.sharkShown) return {};
    remember(p);
    Intent in;
    Goal goal = chooseGoal(p);
    if (biteRival(p, in)) return in;
    keepClear(p, goal);
    trying_ = goal.what;
    if (!goal.any) {
        // Nothing in sight: turn and look around.
        in.hold = true;
        in.stick = {1.0f, 0.1f};
        return in;
    }
    return steerTo(p, goal);
}

Intent Pilot::dialogs(const Perception& p) {
    Intent in;
    auto tap = [&](const char* control) {
        if (now_ - lastTap_ < kTapEvery) return;
        lastTap_ = now_;
        in.tap = control;
    };
    if (p.control("Level Complete/Next")) {
        outcome_ = Outcome::Won;
        if (goOn_) tap("Level Complete/Next");
    } else if (p.control("Level Failed/Restart")) {
        outcome_ = Outcome::Failed;
        if (goOn_) tap("Level Failed/Restart");
    } else if (p.control("Objective Dialog/Panel/OK")) {
        // A level begins: what was seen in the last one is of no use here.
        outcome_ = Outcome::Playing;
        memory_.clear();
        countingWords_.clear();
        target_ = UINT32_MAX;
        passing_ = false;
        cornerPhase_ = 0;
        trying_ = "reading the objective";
        tap("Objective Dialog/Panel/OK");
    } else if (p.control("Pause Dialog/Resume")) {
        tap("Pause Dialog/Resume");
    }
    return in;
}

void Pilot::remember(const Perception& p) {
    for (const Sighting& s : p.seen) {
        Memory& m = memory_[s.id];
        m.kind = s.kind;
        m.radarWord = s.radarWord;
        m.position = s.position;
        m.forward = s.forward;
        m.seen = now_;
        m.marked = m.marked || s.marked;
        if (s.marked && !s.radarWord.empty()) countingWords_[s.radarWord] = true;
    }
    for (auto it = memory_.begin(); it != memory_.end();) {
        const Memory& m = it->second;
        // Not seen now although the shark is right by where it was: it is gone (eaten).
        const bool gone = m.seen < now_ - 1.0 && flatDistance(m.position, p.shark) < 8.0f;
        if (gone || m.seen < now_ - kForgetAfter)
            it = memory_.erase(it);
        else
            ++it;
    }
}

float Pilot::costOf(const Memory& m, const Perception& p) const {
    float cost = flatDistance(m.position, p.shark) + std::abs(m.position.y - p.shark.y) * 0.25f;
    if (isHunter(m.kind)) cost += 45.0f;  // they shoot
    // Rivals bite back and take three bites; but one already on the shark is fought.
    if (isRival(m.kind) && glm::distance(m.position, p.shark) > 12.0f) cost += 80.0f;
    for (const auto& [id, other] : memory_)
        if (isRival(other.kind) && &other != &m && glm::distance(other.position, m.position) < 20.0f)
            cost += 40.0f;
    return cost;
}

Pilot::Goal Pilot::chooseGoal(const Perception& p) {
    // No counter to fill: the endless mode, where staying fed is all.
    return p.counter.empty() ? survivalGoal(p) : storyGoal(p);
}

Pilot::Goal Pilot::storyGoal(const Perception& p) {
    uint32_t best = UINT32_MAX;
    float bestCost = std::numeric_limits<float>::max();
    for (const auto& [id, m] : memory_) {
        if (!m.marked) continue;
        const float c = costOf(m, p);
        if (c < bestCost) bestCost = c, best = id;
    }
    // Keep to the creature being chased unless another is much cheaper.
    if (auto it = memory_.find(target_); it != memory_.end() && it->second.marked && best != target_)
        if (costOf(it->second, p) < bestCost * 1.3f + 5.0f) best = target_;
    // A radar blip of a kind that counts may be cheaper than anything in sight.
    const RadarBlip* blip = nullptr;
    float blipCost = std::numeric_limits<float>::max();
    for (const RadarBlip& b : p.radar) {
        if (!countingWords_.count(b.kind)) continue;
        const float c = std::hypot(b.offset.x, b.offset.y) + (b.kind == "hunters" ? 45.0f : 0.0f) +
                        (b.kind == "sharks" && std::hypot(b.offset.x, b.offset.y) > 12.0f ? 80.0f : 0.0f);
        if (c < blipCost) blipCost = c, blip = &b;
    }
    if (blip && blipCost < bestCost * 0.8f - 5.0f) best = UINT32_MAX;
    target_ = best;
    Goal g;
    if (auto it = memory_.find(best); it != memory_.end()) {
        const Memory& m = it->second;
        if (isHunter(m.kind)) return hunterApproach(m, p);
        g.any = true;
        g.point = m.position;
        g.what = "reaching the " + m.kind + " at " + where(m.position);
        return g;
    }
    // None in sight, or cheaper: that radar blip, at the shark's depth until it shows.
    if (blip) {
        g.any = true;
        g.point = p.shark + glm::vec3(blip->offset.x, 0.0f, blip->offset.y);
        g.what = "swimming toward " + blip->kind + " on the radar at " + where(g.point);
        return g;
    }
    // Nothing known yet: turn toward a marker pinned to the screen's edge.
    for (const ObjectiveMarker& m : p.markers) {
        if (!m.atEdge) continue;
        const glm::vec3 f = flatUnit(p.sharkForward), r{f.z, 0.0f, -f.x};
        const float side = m.pixel.x < p.screen.x * 0.5f ? -1.0f : 1.0f;
        g.any = true;
        g.point = p.shark + (r * side + f * 0.2f) * 5.0f;
        g.what = "turning toward a marker at the screen's edge";
        return g;
    }
    g.what = "looking for what the objective asks";
    return g;
}

Pilot::Goal Pilot::hunterApproach(const Memory& m, const Perception& p) {
    // Its beam sweeps across the boat, never along it: come in along its length, at the
    // top, pulled onto that line by a point on it some way ahead.
    const glm::vec3 along = flatUnit(m.forward);
    const glm::vec3 across{along.z, 0.0f, -along.x};
    const glm::vec3 rel = p.shark - m.position;
    const float a = glm::dot(rel, along), side = a < 0.0f ? -1.0f : 1.0f;
    const float off = std::abs(glm::dot(rel, across));
    Goal g;
    g.any = true;
    // On the line (with some slack once there): along it, to a point a little ahead.
    closing_ = std::abs(a) < 14.0f && off < (closing_ ? 3.0f : 1.2f);
    if (closing_) {
        g.point = m.position + along * side * std::max(std::abs(a) - 3.0f, 0.0f);
        g.point.y = kTop;
        g.what = "closing on the " + m.kind + " boat along its length at " + where(m.position);
    } else {
        g.point = m.position + along * side * std::max(std::abs(a) - 5.0f, 9.0f);
        g.point.y = kTop;
        g.what = "lining up with the " + m.kind + " boat at " + where(m.position);
    }
    return g;
}

Pilot::Goal Pilot::survivalGoal(const Perception& p) {
    auto nearRival = [&](glm::vec3 at) {
        for (const auto& [id, m] : memory_)
            if (isRival(m.kind) && glm::distance(m.position, at) < kRivalSenses) return true;
        return false;
    };
    Goal g;
    if (passing_) {
        if (flatDistance(p.shark, passEnd_) < 1.0f || now_ > passUntil_) {
            passing_ = false;
        } else {
            g.any = true;
            g.point = passEnd_;
            g.what = "swimming on past the boat man, to turn back through him";
            return g;
        }
    }
    uint32_t best = UINT32_MAX;
    float bestCost = std::numeric_limits<float>::max();
    for (const auto& [id, m] : memory_) {
        const bool feeds = m.kind == "boat_man" || (m.kind == "Dolphin" && p.health < 90.0f);
        if (!feeds || nearRival(m.position)) continue;
        const float c = flatDistance(m.position, p.shark) + (m.kind == "Dolphin" ? -5.0f : 0.0f);
        if (c < bestCost) bestCost = c, best = id;
    }
    target_ = best;
    if (auto it = memory_.find(best); it != memory_.end()) {
        const Memory& m = it->second;
        if (m.kind == "boat_man" && flatDistance(m.position, p.shark) < 1.2f &&
            std::abs(m.position.y - p.shark.y) < 1.5f) {
            passing_ = true;
            passEnd_ = p.shark + flatUnit(p.sharkForward) * 7.0f;
            passUntil_ = now_ + 10.0;
        }
        g.any = true;
        g.point = m.position;
        g.what = "feeding on the " + m.kind + " at " + where(m.position);
        return g;
    }
    g.what = "looking for something to eat";
    return g;
}

void Pilot::keepClear(const Perception& p, Goal& goal) const {
    const Memory* chased = nullptr;
    if (auto it = memory_.find(target_); it != memory_.end()) chased = &it->second;
    for (const auto& [id, m] : memory_) {
        if (&m == chased) continue;
        if (isRival(m.kind)) {
            const float keep = p.counter.empty() ? kRivalSenses : kRivalClearance;
            const float d = glm::distance(m.position, p.shark);
            if (d < keep) {
                goal.any = true;
                goal.point = p.shark + flatUnit(p.shark - m.position) * 6.0f;
                goal.point.y = p.shark.y;
                goal.what += ", keeping away from a rival shark at " + where(m.position);
                return;
            }
            continue;
        }
        if (!isHunter(m.kind) || !goal.any) continue;
        // Cross a beam's fan only deeper than it reaches.
        const glm::vec3 along = flatUnit(m.forward), across{along.z, 0.0f, -along.x};
        const float sa = glm::dot(p.shark - m.position, along), ga = glm::dot(goal.point - m.position, along);
        const bool shallow = p.shark.y > m.position.y - kBeamReach - 1.0f;
        if (!shallow) continue;
        const bool inFan = std::abs(sa) < kBeamHalfWidth + 1.0f &&
                           std::abs(glm::dot(p.shark - m.position, across)) < kBeamSpread;
        bool crosses = (sa < 0.0f) != (ga < 0.0f);
        if (crosses) {
            const float t = sa / (sa - ga);
            const glm::vec3 at = p.shark + (goal.point - p.shark) * t;
            crosses = std::abs(glm::dot(at - m.position, across)) < kBeamSpread + 2.0f;
        }
        if (!inFan && !crosses) continue;
        const float deep = m.position.y - kBeamReach - 3.0f;
        if (inFan || std::abs(sa) < kBeamHalfWidth + 4.0f)
            goal.point = {p.shark.x, deep, p.shark.z};  // dive on the spot first
        else
            goal.point.y = std::min(goal.point.y, deep);
        goal.what += ", passing under the beam of the " + m.kind + " boat at " + where(m.position);
        return;
    }
}

bool Pilot::biteRival(const Perception& p, Intent& in) {
    auto it = memory_.find(target_);
    if (it == memory_.end() || !isRival(it->second.kind)) {
        cornerPhase_ = 0;
        return false;
    }
    const Memory& rival = it->second;
    if (glm::distance(rival.position, p.shark) > kInsideRival)
        return wideTurns_ && cornerRival(p, rival, in);  // else steerTo brings the jaws in
    // Inside it: let the knob go (the shark stays), and bite whenever the last attack is
    // over. The button fires on the press even while it is drawn locked.
    in.hold = false;
    trying_ = "biting the rival shark at " + where(rival.position);
    if (now_ - bitAt_ >= kAttackEvery && p.control("AttackButton")) {
        in.tap = "AttackButton";
        bitAt_ = now_;
    }
    return true;
}

bool Pilot::cornerRival(const Perception& p, const Memory& rival, Intent& in) {
    // A rival keeps a few units off and comes for a point a little to the shark's -x
    // side, at its own depth. A shark that cannot turn on the spot lets it come there
    // from above, facing -x, then sinks to its depth and swims straight into it.
    const float above = rival.position.y + kAboveRival;
    const glm::vec3 spot{p.shark.x - kRivalOffset, rival.position.y, p.shark.z};
    const float heading = wrap180(yawOf(p.sharkForward) + 90.0f);  // 0 when facing -x
    if (cornerPhase_ == 0 && flatDistance(rival.position, p.shark) > 15.0f) return false;
    if (cornerPhase_ == 0) cornerPhase_ = 1;
    if (cornerPhase_ == 1) {
        trying_ = "rising over the rival shark at " + where(rival.position) + " and turning to face -x";
        Goal g;
        g.any = true;
        g.point = p.shark + glm::vec3(-10.0f, 0.0f, 0.0f);
        g.point.y = above;
        in = steerTo(p, g);
        if (std::abs(heading) < 2.0f && std::abs(p.shark.y - above) < 0.5f) {
            cornerPhase_ = 2;
            in.hold = false;
        }
        return true;
    }
    if (cornerPhase_ == 2) {
        // Stopped over its way: wait for it to come under the spot, then sink.
        trying_ = "waiting above for the rival shark at " + where(rival.position);
        if (flatDistance(rival.position, spot) < 1.0f) cornerPhase_ = 3;
        if (std::abs(heading) > 10.0f) cornerPhase_ = 1;
        return true;
    }
    trying_ = "closing in on the rival shark at " + where(rival.position);
    const float dy = rival.position.y - p.shark.y;
    if (std::abs(dy) > 0.3f) {
        in.depth = dy > 0.0f ? 1 : -1;
        return true;
    }
    in.hold = true;
    in.stick = {0.0f, 1.0f};
    if (flatDistance(rival.position, p.shark) > kRivalOffset + 3.0f) cornerPhase_ = 1;  // it got away
    return true;
}

Intent Pilot::steerTo(const Perception& p, const Goal& goal) {
    Intent in;
    const float wantY = std::clamp(goal.point.y, kDeepest, kTop);
    const float dy = wantY - p.shark.y;
    if (depthHeld_ != 0) {
        if (std::abs(dy) < 0.25f || (dy > 0.0f) != (depthHeld_ > 0)) depthHeld_ = 0;
    } else if (std::abs(dy) > 1.0f) {
        depthHeld_ = dy > 0.0f ? 1 : -1;
    }
    if (depthHeld_ > 0 && p.shark.y >= kTop - 0.05f) depthHeld_ = 0;
    in.depth = depthHeld_;
    const glm::vec3 d = goal.point - p.shark;
    const float flat = std::hypot(d.x, d.z);
    if (flat < 0.3f) return in;  // there: the knob let go, the shark stays
    in.hold = true;
    const float err = wrap180(yawOf(d) - yawOf(p.sharkForward));
    const float x = std::clamp(err / 6.0f, -1.0f, 1.0f);
    const float y = std::abs(err) < 50.0f ? std::sqrt(std::max(0.0f, 1.0f - x * x)) : 0.15f;
    in.stick = glm::vec2(x, y) / std::max(1.0f, std::hypot(x, y));
    return in;
}

std::string Pilot::status() const { return trying_ + "; the shark at " + where(shark_); }

}  // namespace game::autopilot
