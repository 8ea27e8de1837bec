// Clip playback by name (Animation) and a bool-parameter state selector (Animator).
//
// Clips are authored in scene files with a length in seconds, a speed, a wrap mode
// and optional keyframed tracks of the object's local position and local Euler
// angles. Time inside a clip is game time x the clip's speed, summed like the world's
// game time: a clip of length L at speed 1 and a Wait{L} begun in the same frame end
// in the same frame (the clip in the engine-component phase, after the sequence).
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"

namespace eng {

enum class WrapMode { Once, Loop, PingPong };

struct Vec3Key {
    float time = 0.0f;  // seconds into the clip
    glm::vec3 value{0.0f};
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1; > 0
    float speed = 1.0f;
    WrapMode wrap = WrapMode::Once;
    std::vector<Vec3Key> position;  // local position keys, ascending time
    std::vector<Vec3Key> rotation;  // local Euler angle keys (degrees), ascending time
};

class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // played when the object first goes live; empty for none
    // --- playback ---
    // Plays `name` from its start, unless it is already playing (then it goes on).
    // False, with a warning, when there is no such clip.
    bool play(const std::string& name);
    // As play; there is no blending, the fade time is recorded only.
    bool crossFade(const std::string& name, float fadeSeconds = 0.3f);
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(const std::string& name) const { return playing_ && current_ == name; }
    // The clip last started ("" before any), whether or not it still plays.
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return static_cast<float>(time_); }  // seconds into the current clip
    int playCount() const { return plays_; }
    // Seconds of the clip at speed 1; 0 with a warning when there is no such clip.
    float clipLength(const std::string& name) const;
    bool hasClip(const std::string& name) const { return findClip(name) != nullptr; }
    // Playback speed of one clip; unknown names warn.
    void setSpeed(const std::string& name, float speed);
    float speedOf(const std::string& name) const;

protected:
    void onLiveChanged(bool live) override;
    bool wantsEngineTick() const override { return true; }
    void engineTick(float gameDt, float realDt) override;

private:
    const AnimationClip* findClip(const std::string& name) const;
    AnimationClip* findClip(const std::string& name);
    // The playing clip: clips[currentIndex_] while that is still the clip named
    // current_ (the list may be edited), else looked up again by name.
    const AnimationClip* currentClipData();
    void apply(const AnimationClip& clip);
    std::string current_;
    size_t currentIndex_ = 0;
    double time_ = 0.0;  // double, as game time: float sums of 1/60 fall behind it
    bool playing_ = false;
    bool startedDefault_ = false;
    int plays_ = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds
    std::string when;     // bool parameter that selects it; empty: the default state
};

// The current state is the first state whose parameter is true, else the first
// state without a parameter.
class Animator : public Component {
public:
    std::vector<std::string> parameters;  // bool parameters, all false at start
    std::vector<AnimatorState> states;

    // Unknown parameters warn and are ignored.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    const AnimatorState* currentState() const;
    // Seconds; 0 when there are no states.
    float currentStateLength() const;

private:
    std::vector<std::pair<std::string, bool>> values_;
    bool has(const std::string& name) const;
};

template <>
struct FieldTraits<std::vector<AnimationClip>> {
    static constexpr FieldKind kind = FieldKind::Custom;
    static std::vector<AnimationClip> fromValue(const Value& j, RefResolver&, Component&);
    static void toValue(const std::vector<AnimationClip>& v, Value& out);
};

template <>
struct FieldTraits<std::vector<AnimatorState>> {
    static constexpr FieldKind kind = FieldKind::Custom;
    static std::vector<AnimatorState> fromValue(const Value& j, RefResolver&, Component&);
    static void toValue(const std::vector<AnimatorState>& v, Value& out);
};

}  // namespace eng
