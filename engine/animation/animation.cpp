/*
 * Plays named keyframe clips on an object's local transform, picks a state from bool parameters,
 * and converts both kinds of data to and from scene values. play() chooses a clip and resets the
 * clock, engineTick() advances that clock by game time, and apply() wraps it into the clip and
 * writes the sampled pose. The playing clip is remembered by name plus a cached index, so editing
 * the clip list during playback costs one new search. The scene readers refuse bad input with a
 * FieldError; apply() and sample() rely on the positive lengths and ascending keys they enforce.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform_math.h"
#include "engine/core/world.h"

namespace eng {

// The first clip of that name wins if several share it. The pointer leads into the clips vector,
// so it must not be kept across a change to that list.
const AnimationClip* Animation::findClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

AnimationClip* Animation::findClip(const std::string& name) {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// There are two checks for a clip that already plays: the cheap one trusts the cached index, the
// later one catches a list whose entries have moved since. Neither touches the clock, so repeated
// calls don't restart the clip.
bool Animation::play(const std::string& name) {
    // Asked again for the clip that plays (a creature does each frame): its entry is the
    // only one read.
    if (playing_ && currentIndex_ < clips.size() && current_ == name && clips[currentIndex_].name == name)
        return true;
    const AnimationClip* clip = findClip(name);
    if (!clip) {
        world().log().warnOnce("clip|" + gameObject().name() + "|" + name,
                               "\"" + gameObject().name() + "\" has no animation clip \"" + name + "\"");
        // A missing name changes nothing: whatever played before goes on playing.
        return false;
    }
    // Reached when the cached index is stale but the name still exists; currentClipData() mends
    // the index at the next tick.
    if (playing_ && current_ == name) return true;
    current_ = name;
    // findClip() returned an element of this same vector, so the pointer difference is its index.
    currentIndex_ = static_cast<size_t>(clip - clips.data());
    time_ = 0.0;
    playing_ = true;
    ++plays_;
    // Poses the object at time 0 at once, instead of leaving the old pose until the next tick.
    apply(*clip);
    return true;
}

bool Animation::crossFade(const std::string& name, float) { return play(name); }

// Leaves the object in its last pose and keeps the clip name and time; a later play() of the same
// name starts from 0, since playing_ is false.
void Animation::stop() { playing_ = false; }

// The speed is not counted in: a clip of length 2 at speed 2 gives 2, though it plays through in 1
// second.
float Animation::clipLength(const std::string& name) const {
    const AnimationClip* clip = findClip(name);
    if (!clip) {
        world().log().warnOnce("clip|" + gameObject().name() + "|" + name,
                               "\"" + gameObject().name() + "\" has no animation clip \"" + name + "\"");
        return 0.0f;
    }
    return clip->length;
}

void Animation::setSpeed(const std::string& name, float speed) {
    if (AnimationClip* clip = findClip(name)) {
        // Written into the clip itself, so it also lasts for later plays and is saved by
        // toValue(). A clip in progress doesn't jump, because only the time steps still to come
        // are scaled.
        clip->speed = speed;
    } else {
        world().log().warn("\"" + gameObject().name() + "\" has no animation clip \"" + name +
                           "\" to set the speed of");
    }
}

// Unlike setSpeed(), an unknown name gives 0 without a warning.
float Animation::speedOf(const std::string& name) const {
    const AnimationClip* clip = findClip(name);
    return clip ? clip->speed : 0.0f;
}

void Animation::onLiveChanged(bool live) {
    if (live && !startedDefault_ && !defaultClip.empty()) {
        // Set before the attempt, so the default clip is tried once only: going live again doesn't
        // restart it, and a missing clip isn't asked for again.
        startedDefault_ = true;
        play(defaultClip);
    }
}

namespace {
// Linear interpolation between the two keys around t, holding the first value before the track and
// the last one after it. The list must not be empty. With keys at 0 and 2 seconds, t = 0.5 gives f
// = 0.25. Two keys at the same time make a jump: the earlier value holds at that moment, the later
// one just after it.
glm::vec3 sample(const std::vector<Vec3Key>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
        }
    }
    return keys.back().value;
}
}  // namespace

// Wraps a copy of time_ into the clip's range and poses the object. The length must be above 0, or
// fmod would give NaN.
void Animation::apply(const AnimationClip& clip) {
    float t = static_cast<float>(time_);
    if (clip.wrap == WrapMode::Loop) {
        // With length 1, a time of 2.5 samples at 0.5.
        t = std::fmod(t, clip.length);
    } else if (clip.wrap == WrapMode::PingPong) {
        // One period is the way there and back. With length 1, a time of 1.25 lies on the way back
        // and samples at 0.75.
        const float period = std::fmod(t, 2.0f * clip.length);
        t = period <= clip.length ? period : 2.0f * clip.length - period;
    } else {
        t = std::min(t, clip.length);
    }
    // A clip without a track leaves that part of the transform alone, so other code may drive it.
    if (!clip.position.empty()) gameObject().setLocalPosition(sample(clip.position, t));
    // The angles are interpolated before the conversion, so keys of 0 and 360 degrees make a full
    // turn; as quaternions they would be the same orientation.
    if (!clip.rotation.empty()) gameObject().setLocalRotation(eulerToQuat(sample(clip.rotation, t)));
}

const AnimationClip* Animation::currentClipData() {
    if (currentIndex_ < clips.size() && clips[currentIndex_].name == current_) return &clips[currentIndex_];
    const AnimationClip* clip = findClip(current_);
    if (clip) currentIndex_ = static_cast<size_t>(clip - clips.data());
    return clip;
}

void Animation::engineTick(float gameDt, float) {
    if (!playing_) return;
    const AnimationClip* clip = currentClipData();
    // The clip was removed or renamed while it played.
    if (!clip) {
        playing_ = false;
        return;
    }
    // The sum isn't wrapped here; apply() does that for looping clips.
    time_ += static_cast<double>(gameDt) * clip->speed;
    if (clip->wrap == WrapMode::Once && time_ >= clip->length) {
        // Clamped so the clip ends exactly on its last pose, which apply() below still writes in
        // the tick that clears playing_.
        time_ = clip->length;
        playing_ = false;
    }
    apply(*clip);
}

// --- Animator ----------------------------------------------------------------

bool Animator::has(const std::string& name) const {
    return std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

void Animator::setBool(const std::string& name, bool value) {
    if (!has(name)) {
        world().log().warnOnce(
            "animator|" + gameObject().name() + "|" + name,
            "animator on \"" + gameObject().name() + "\" has no parameter \"" + name + "\"");
        return;
    }
    // values_ holds only parameters that were set at least once; the first set appends an entry,
    // later ones overwrite it.
    for (auto& [n, v] : values_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    values_.emplace_back(name, value);
}

bool Animator::getBool(const std::string& name) const {
    for (const auto& [n, v] : values_)
        if (n == name) return v;
    // A parameter not yet set reads as false, and so does an undeclared name, without a warning.
    return false;
}

const AnimatorState* Animator::currentState() const {
    // Two passes, so a true parameter beats a default state listed before it: with "idle" (no
    // parameter) then "run" (when "running"), a true "running" selects "run". Null if nothing
    // matches and there is no default.
    for (const auto& s : states)
        if (!s.when.empty() && getBool(s.when)) return &s;
    for (const auto& s : states)
        if (s.when.empty()) return &s;
    return nullptr;
}

float Animator::currentStateLength() const {
    const AnimatorState* s = currentState();
    return s ? s->length : 0.0f;
}

// --- scene file form -----------------------------------------------------------

namespace {
std::vector<Vec3Key> keysFrom(const Value& j, const std::string& at) {
    std::vector<Vec3Key> keys;
    if (!j.isArray()) throw FieldError(at + ": expected an array of [time, x, y, z]");
    for (const auto& k : j.items()) {
        if (!k.isArray() || k.size() != 4)
            throw FieldError(at + ": expected [time, x, y, z], got " + shownValue(k));
        Vec3Key key;
        try {
            key = {finiteFloat(k[0]), {finiteFloat(k[1]), finiteFloat(k[2]), finiteFloat(k[3])}};
        } catch (const FieldError& e) {
            // Adds the track and the whole key to the message, as the inner error knows only the
            // one number.
            throw FieldError(at + ": in " + shownValue(k) + ": " + e.what());
        }
        // Equal times pass, which allows a jump; sample() needs the order.
        if (!keys.empty() && key.time < keys.back().time) throw FieldError(at + ": key times must ascend");
        keys.push_back(key);
    }
    return keys;
}
// [[t, x, y, z], ...] in `out`, in place; no member at all for no keys.
void keysTo(const std::vector<Vec3Key>& keys, Value& clip, std::string_view member) {
    if (keys.empty()) {
        // The value may be reused from an earlier save, so an old track has to be removed.
        clip.erase(member);
        return;
    }
    Value::Array& items = clip[member].setArray(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const Vec3Key& k = keys[i];
        numbersTo(items[i], {k.time, k.value.x, k.value.y, k.value.z});
    }
}
}  // namespace

std::vector<AnimationClip> FieldTraits<std::vector<AnimationClip>>::fromValue(const Value& j, RefResolver&,
                                                                              Component&) {
    // {"idle": {"length": 1.0, "speed": 1, "wrap": "loop", "position": [[t,x,y,z]...], "rotation": [...]},
    // ...} or {"jump": 1.2} for a clip with a length only.
    if (!j.isObject()) throwExpected("an object of clips by name", j);
    std::vector<AnimationClip> out;
    for (const auto& [name, def] : j.members()) {
        AnimationClip c;
        c.name = name;
        if (def.isNumber()) {
            c.length = finiteFloat(def);
        } else if (def.isObject()) {
            for (const auto& [key, value] : def.members()) {
                // A known setting with a wrong type or wrap word matches no branch and ends in the
                // error below.
                if (key == "length" && value.isNumber())
                    c.length = finiteFloat(value);
                else if (key == "speed" && value.isNumber())
                    c.speed = finiteFloat(value);
                else if (key == "wrap" && value == "once")
                    c.wrap = WrapMode::Once;
                else if (key == "wrap" && value == "loop")
                    c.wrap = WrapMode::Loop;
                else if (key == "wrap" && value == "pingpong")
                    c.wrap = WrapMode::PingPong;
                else if (key == "position")
                    c.position = keysFrom(value, name + ".position");
                else if (key == "rotation")
                    c.rotation = keysFrom(value, name + ".rotation");
                else
                    throw FieldError(
                        name + "." + key + ": unknown or malformed clip setting " + shownValue(value) +
                        " (expected length, speed, wrap once|loop|pingpong, position, rotation)");
            }
        } else {
            throw FieldError(name + ": expected a length in seconds or a clip object, got " +
                             describeValue(def));
        }
        // Checked for both forms; a clip object that gives no length keeps the default of 1 and
        // passes.
        if (!(c.length > 0.0f)) throw FieldError(name + ".length: expected a length above 0 seconds");
        out.push_back(std::move(c));
    }
    return out;
}

void FieldTraits<std::vector<AnimationClip>>::toValue(const std::vector<AnimationClip>& v, Value& out) {
    // The members are kept when they are the clips' names already (then there is one
    // a clip, and each clip's is written over in place); else they start again.
    const bool sameNames =
        out.isObject() && out.size() == v.size() &&
        std::all_of(v.begin(), v.end(), [&](const AnimationClip& c) { return out.find(c.name) != nullptr; });
    if (!sameNames) out = Value::object();
    for (const auto& c : v) {
        Value& e = out[c.name];
        e.setObject({"length", "speed", "wrap", "position", "rotation"});
        e["length"] = c.length;
        e["speed"] = c.speed;
        e["wrap"].setText(c.wrap == WrapMode::Once ? "once" : c.wrap == WrapMode::Loop ? "loop" : "pingpong");
        keysTo(c.position, e, "position");
        keysTo(c.rotation, e, "rotation");
    }
}

// Only the name is required: without "length" a state lasts 1 second, and without "when" it is a
// default state.
std::vector<AnimatorState> FieldTraits<std::vector<AnimatorState>>::fromValue(const Value& j, RefResolver&,
                                                                              Component&) {
    if (!j.isArray()) throwExpected("an array of {\"name\", \"length\", \"when\"}", j);
    std::vector<AnimatorState> out;
    for (const auto& e : j.items()) {
        const Value* name = e.find("name");
        if (!e.isObject() || !name || !name->isText())
            throw FieldError("expected {\"name\": TEXT, \"length\": SECONDS, \"when\": PARAMETER}, got " +
                             shownValue(e));
        AnimatorState s;
        s.name = name->text();
        if (const Value* length = e.find("length")) {
            if (!length->isNumber()) throw FieldError(s.name + ".length: expected seconds");
            s.length = finiteFloat(*length);
        }
        if (const Value* when = e.find("when")) {
            if (!when->isText()) throw FieldError(s.name + ".when: expected a parameter name");
            s.when = when->text();
        }
        out.push_back(s);
    }
    return out;
}

// An empty "when" is written too, and reads back as a default state.
void FieldTraits<std::vector<AnimatorState>>::toValue(const std::vector<AnimatorState>& v, Value& out) {
    Value::Array& items = out.setArray(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        Value& e = items[i];
        e.setObject({"name", "length", "when"});
        e["name"].setText(v[i].name);
        e["length"] = v[i].length;
        e["when"].setText(v[i].when);
    }
}

}  // namespace eng
