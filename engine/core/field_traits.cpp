/*
 * Converts between Value and the C++ types of component fields and operation arguments, refusing
 * what does not fit instead of coercing it. ClassBuilder's write and call closures use the
 * fromValue functions, its read closure the toValue ones. Kind and size are checked before entries
 * are read, and a mismatch is reported by throwing FieldError. References also go through the
 * RefResolver, which turns names into objects or clip lengths. Vectors, colours and rectangles are
 * built from the same number check, so one bad entry fails the whole value.
 */
#include "engine/core/field_traits.h"

#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {

// Supplies the "got ..." half of error messages: scalars show their value, containers only their
// kind or size, so [1, 2] reads "an array of 2".
std::string describeValue(const Value& j) {
    switch (j.kind()) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Bool:
            return j.boolean() ? "true" : "false";
        case Value::Kind::Text:
            return "the text " + shownValue(j);
        case Value::Kind::Int:
        case Value::Kind::UInt:
        case Value::Kind::Float:
            return "the number " + shownValue(j);
        case Value::Kind::Array:
            return "an array of " + std::to_string(j.size());
        case Value::Kind::Object:
            return "an object";
    }
    return "a value of another kind";
}

float finiteFloat(const Value& j) {
    if (!j.isNumber()) throwExpected("a number", j);
    const double v = j.number();
    // The range is tested as a double, before narrowing: 1e39 is finite there but lies outside
    // float, where the cast would be undefined. NaN and infinity fail the isfinite test.
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throwExpected("a number within float range (about -3.4e38 to 3.4e38)", j);
    return static_cast<float>(v);
}

glm::vec3 finiteVec3(const Value& j) {
    if (!j.isArray() || j.size() != 3) throwExpected("[x, y, z]", j);
    return {finiteFloat(j[0]), finiteFloat(j[1]), finiteFloat(j[2])};
}

// Throws on every path, so callers may end with it and need no return value after it.
void throwExpected(const char* what, const Value& got) {
    throw FieldError(std::string("expected ") + what + ", got " + describeValue(got));
}

GameObject* resolveRef(const Value& j, RefResolver& r, Component& self) {
    // Null and empty text both mean no object, and this is settled before the resolver is asked.
    // An operation's resolver, which refuses every name, therefore still lets an empty argument
    // through.
    if (j.isNull() || (j.isText() && j.text().empty())) return nullptr;
    if (!j.isText()) throwExpected("an object name or path", j);
    std::string error;
    GameObject* obj = r.resolve(j.text(), self.gameObject(), error);
    // A name that does not resolve is an error carrying the resolver's own message, so it cannot
    // be mistaken for a reference left empty.
    if (!obj) throw FieldError(error);
    return obj;
}

// Writes the name alone, even where the reference was read from a path. No object becomes null,
// which resolveRef reads back as no object.
void refToValue(GameObject* object, Value& out) {
    if (object)
        out.setText(object->name());
    else
        out = Value();
}

// Forwards to the object from here, where GameObject is complete, so that callers need only its
// declaration.
void* findComponentPart(GameObject& object, uint32_t query, ComponentCastFn cast) {
    return object.findComponentPart(query, cast);
}

// Callers must pass the numbers in the order in which fromValue indexes them. Widening a float to
// double is exact, so a finite number reads back unchanged.
void numbersTo(Value& out, std::initializer_list<float> numbers) {
    Value::Array& items = out.setArray(numbers.size());
    size_t i = 0;
    for (float n : numbers) items[i++] = static_cast<double>(n);
}

void throwNoComponent(const Value& ref) {
    throw FieldError("object " + shownValue(ref) + " has no component of the expected class");
}

bool FieldTraits<bool>::fromValue(const Value& j, RefResolver&, Component&) {
    if (!j.isBool()) throwExpected("true or false", j);
    return j.boolean();
}
void FieldTraits<bool>::toValue(const bool& v, Value& out) { out = v; }

int32_t FieldTraits<int32_t>::fromValue(const Value& j, RefResolver&, Component&) {
    // Tests the kind as well as the range: a Float such as 2.0 is refused although it is whole,
    // and 2147483648 is refused because it is one above INT32_MAX.
    if (j.kind() == Value::Kind::Int && j.integer() >= INT32_MIN && j.integer() <= INT32_MAX)
        return static_cast<int32_t>(j.integer());
    throwExpected("a 32-bit integer", j);
}
void FieldTraits<int32_t>::toValue(const int32_t& v, Value& out) { out = v; }

float FieldTraits<float>::fromValue(const Value& j, RefResolver&, Component&) { return finiteFloat(j); }
void FieldTraits<float>::toValue(const float& v, Value& out) { out = static_cast<double>(v); }

std::string FieldTraits<std::string>::fromValue(const Value& j, RefResolver&, Component&) {
    if (!j.isText()) throwExpected("a text", j);
    return j.text();
}
void FieldTraits<std::string>::toValue(const std::string& v, Value& out) { out.setText(v); }

glm::vec3 FieldTraits<glm::vec3>::fromValue(const Value& j, RefResolver&, Component&) {
    return finiteVec3(j);
}
void FieldTraits<glm::vec3>::toValue(const glm::vec3& v, Value& out) { numbersTo(out, {v.x, v.y, v.z}); }

glm::vec2 FieldTraits<glm::vec2>::fromValue(const Value& j, RefResolver&, Component&) {
    if (!j.isArray() || j.size() != 2) throwExpected("[x, y]", j);
    return {finiteFloat(j[0]), finiteFloat(j[1])};
}
void FieldTraits<glm::vec2>::toValue(const glm::vec2& v, Value& out) { numbersTo(out, {v.x, v.y}); }

Color FieldTraits<Color>::fromValue(const Value& j, RefResolver&, Component&) {
    if (!j.isArray() || (j.size() != 3 && j.size() != 4)) throwExpected("[r, g, b] or [r, g, b, a]", j);
    // Alpha is optional: [1, 0, 0] gives alpha 1, and the size is tested first because j[3] exists
    // only with four entries. toValue writes all four.
    return {finiteFloat(j[0]), finiteFloat(j[1]), finiteFloat(j[2]),
            j.size() == 4 ? finiteFloat(j[3]) : 1.0f};
}
void FieldTraits<Color>::toValue(const Color& v, Value& out) { numbersTo(out, {v.r, v.g, v.b, v.a}); }

Rect FieldTraits<Rect>::fromValue(const Value& j, RefResolver&, Component&) {
    if (!j.isArray() || j.size() != 4) throwExpected("[x, y, width, height]", j);
    return {finiteFloat(j[0]), finiteFloat(j[1]), finiteFloat(j[2]), finiteFloat(j[3])};
}
void FieldTraits<Rect>::toValue(const Rect& v, Value& out) { numbersTo(out, {v.x, v.y, v.width, v.height}); }

ObjectRef FieldTraits<ObjectRef>::fromValue(const Value& j, RefResolver& r, Component& self) {
    return resolveRef(j, r, self);
}
void FieldTraits<ObjectRef>::toValue(const ObjectRef& v, Value& out) { refToValue(v.get(), out); }

AudioClipRef FieldTraits<AudioClipRef>::fromValue(const Value& j, RefResolver& r, Component&) {
    if (j.isNull() || (j.isText() && j.text().empty())) return {};
    if (!j.isText()) throwExpected("a sound clip name", j);
    AudioClipRef clip;
    clip.name = j.text();
    // The resolver fills in the length as it confirms the clip. The resolver used for operations
    // knows no clips, so there a named clip ends in this error.
    if (!r.clipLength(clip.name, clip.length)) throw FieldError("no sound clip named " + shownValue(j));
    return clip;
}
// Only the name is written; the length is looked up again when the value is read.
void FieldTraits<AudioClipRef>::toValue(const AudioClipRef& v, Value& out) {
    if (v.empty())
        out = Value();
    else
        out.setText(v.name);
}

std::vector<bool> FieldTraits<std::vector<bool>>::fromValue(const Value& j, RefResolver& r, Component& self) {
    if (!j.isArray()) throwExpected("an array", j);
    std::vector<bool> out;
    for (const auto& e : j.items()) out.push_back(FieldTraits<bool>::fromValue(e, r, self));
    return out;
}
void FieldTraits<std::vector<bool>>::toValue(const std::vector<bool>& v, Value& out) {
    Value::Array& items = out.setArray(v.size());
    // vector<bool> packs its entries as bits, so indexing it may give a proxy object; the cast
    // hands Value a plain bool.
    for (size_t i = 0; i < v.size(); ++i) items[i] = static_cast<bool>(v[i]);
}

namespace {

// Arrays of one element type; an entry's error names its index.
template <class E>
std::vector<E> arrayFromValue(const Value& j, RefResolver& r, Component& self) {
    if (!j.isArray()) throwExpected("an array", j);
    std::vector<E> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            // A bad entry is rethrown with its position: for floats, [1, true] fails with "[1]:
            // expected a number, got true". The partly filled vector is dropped, and since
            // ClassBuilder assigns only after fromValue returns, the field keeps its old contents.
            out.push_back(FieldTraits<E>::fromValue(j[i], r, self));
        } catch (const FieldError& e) {
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
    }
    return out;
}

template <class E>
void arrayToValue(const std::vector<E>& v, Value& out) {
    Value::Array& items = out.setArray(v.size());
    // Each entry is written into its own slot, so an empty ObjectRef becomes a null at its index
    // and later entries do not shift.
    for (size_t i = 0; i < v.size(); ++i) FieldTraits<E>::toValue(v[i], items[i]);
}

}  // namespace

// Defines both conversions of FieldTraits<std::vector<E>> through the templates above, which are
// visible only in this file. Another element type needs a line below as well as its specialization
// declared in the header.
#define TB_DETAIL_ARRAY_TRAITS(E)                                                                            \
    std::vector<E> FieldTraits<std::vector<E>>::fromValue(const Value& j, RefResolver& r, Component& self) { \
        return arrayFromValue<E>(j, r, self);                                                                \
    }                                                                                                        \
    void FieldTraits<std::vector<E>>::toValue(const std::vector<E>& v, Value& out) { arrayToValue(v, out); }
TB_DETAIL_ARRAY_TRAITS(int32_t)
TB_DETAIL_ARRAY_TRAITS(float)
TB_DETAIL_ARRAY_TRAITS(std::string)
TB_DETAIL_ARRAY_TRAITS(ObjectRef)
TB_DETAIL_ARRAY_TRAITS(glm::vec3)
#undef TB_DETAIL_ARRAY_TRAITS

}  // namespace eng
