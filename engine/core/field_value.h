// Field values as the registry moves them: the kinds of field, the error a bad value
// raises, and how references to objects and sound clips are looked up. The values
// themselves are eng::Value (engine/core/value.h).
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/value.h"

namespace eng {

class GameObject;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Rect,
    Object,
    Component,
    AudioClip,
    Bindings,
    BoolArray,
    IntArray,
    FloatArray,
    StringArray,
    ObjectArray,
    Vec3Array,
    Custom,  // a structured value (clip lists, animator states)
};
const char* fieldKindName(FieldKind kind);

// Thrown by field setters and operation calls; the message says what was expected.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns object references (paths as in engine/scene/object_path.h) into objects.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object that `ref` names, seen from `from`; nullptr with `error` set when
    // there is none.
    virtual GameObject* resolve(const std::string& ref, GameObject& from, std::string& error) = 0;
    // Seconds of a named sound clip; false when no such clip is known.
    virtual bool clipLength(const std::string& clip, float& seconds) = 0;
};

}  // namespace eng
