/*
 * Converts field values from and to JSON. Each fromJson checks the kind and size of its input and
 * throws FieldError when they do not fit, before the field is assigned, so a failed read leaves
 * the field as it was. Compound values are built from the checked scalar readers, and
 * throwExpected words most of the errors.
 */
#include "engine/scene/field_traits.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {

// Ends the sentence "expected ..., got ...". Short values are quoted so that the author of the
// data can find them; arrays give only their length and objects only their kind.
std::string jsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "the text " + shownJson(j);
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + shownJson(j);
        case Json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

std::string shownJson(const Json& j) {
    constexpr size_t kLongest = 120;
    // Written on one line. The replace handler swaps invalid UTF-8 for a replacement character;
    // the default handler would throw from within the error report.
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// Checks the value as a double before narrowing it: 1e39 is a fine double but lies outside float's
// range, so it is refused rather than turned into infinity.
float finiteFloat(const Json& j) {
    if (!j.is_number()) throwExpected("a number", j);
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throwExpected("a number within float range (about -3.4e38 to 3.4e38)", j);
    return static_cast<float>(v);
}

glm::vec3 finiteVec3(const Json& j) {
    if (!j.is_array() || j.size() != 3) throwExpected("[x, y, z]", j);
    return {finiteFloat(j[0]), finiteFloat(j[1]), finiteFloat(j[2])};
}

// Does not return, which is why readers can end with a call to it and no return statement.
void throwExpected(const char* what, const Json& got) {
    throw FieldError(std::string("expected ") + what + ", got " + jsonTypeName(got));
}

// Null and empty text both mean no object and are valid. Any other text must resolve, with the
// component's own object passed along as context for the lookup; a failure throws the resolver's
// own message.
GameObject* resolveRef(const Json& j, RefResolver& r, Component& self) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
    if (!j.is_string()) throwExpected("an object name or path", j);
    std::string error;
    GameObject* obj = r.resolve(j.get<std::string>(), self.gameObject(), error);
    if (!obj) throw FieldError(error);
    return obj;
}

// No object becomes null, which resolveRef reads back as no object.
void refToJson(GameObject* object, Json& out) { out = object ? Json(object->name()) : Json(nullptr); }

// The first match in component order wins; null when none fits, which is left to the caller to
// report.
Component* findComponentMatching(GameObject& object, bool (*match)(Component*)) {
    for (const auto& c : object.components())
        if (match(c.get())) return c.get();
    return nullptr;
}

void throwNoComponent(const Json& ref) {
    throw FieldError("object " + shownJson(ref) + " has no component of the expected class");
}

// Strict: 0, 1 and "true" are refused.
bool FieldTraits<bool>::fromJson(const Json& j, RefResolver&, Component&) {
    if (!j.is_boolean()) throwExpected("true or false", j);
    return j.get<bool>();
}
void FieldTraits<bool>::toJson(const bool& v, Json& out) { out = v; }

int32_t FieldTraits<int32_t>::fromJson(const Json& j, RefResolver&, Component&) {
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    }
    if (j.is_number_unsigned() && j.get<uint64_t>() <= INT32_MAX)
        return static_cast<int32_t>(j.get<uint64_t>());
    // Reached by 2147483648, one past the largest value, and by 3.0, which JSON parsing keeps as a
    // float even though it is whole.
    throwExpected("a 32-bit integer", j);
}
void FieldTraits<int32_t>::toJson(const int32_t& v, Json& out) { out = v; }

float FieldTraits<float>::fromJson(const Json& j, RefResolver&, Component&) { return finiteFloat(j); }
// Widening is exact, so 0.1f is written as 0.10000000149011612 and reads back as the same float.
void FieldTraits<float>::toJson(const float& v, Json& out) { out = static_cast<double>(v); }

std::string FieldTraits<std::string>::fromJson(const Json& j, RefResolver&, Component&) {
    if (!j.is_string()) throwExpected("a text", j);
    return j.get<std::string>();
}
void FieldTraits<std::string>::toJson(const std::string& v, Json& out) { out = v; }

glm::vec3 FieldTraits<glm::vec3>::fromJson(const Json& j, RefResolver&, Component&) { return finiteVec3(j); }
void FieldTraits<glm::vec3>::toJson(const glm::vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

glm::vec2 FieldTraits<glm::vec2>::fromJson(const Json& j, RefResolver&, Component&) {
    if (!j.is_array() || j.size() != 2) throwExpected("[x, y]", j);
    return {finiteFloat(j[0]), finiteFloat(j[1])};
}
void FieldTraits<glm::vec2>::toJson(const glm::vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

// Alpha defaults to 1, so [1, 0, 0] is written back as [1, 0, 0, 1]. Components are not clamped;
// the scene view relies on getting values beyond 1 and scales them down itself.
Color FieldTraits<Color>::fromJson(const Json& j, RefResolver&, Component&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throwExpected("[r, g, b] or [r, g, b, a]", j);
    return {finiteFloat(j[0]), finiteFloat(j[1]), finiteFloat(j[2]),
            j.size() == 4 ? finiteFloat(j[3]) : 1.0f};
}
void FieldTraits<Color>::toJson(const Color& v, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }

// Only finiteness and range are checked; a negative width or height passes.
Rect FieldTraits<Rect>::fromJson(const Json& j, RefResolver&, Component&) {
    if (!j.is_array() || j.size() != 4) throwExpected("[x, y, width, height]", j);
    return {finiteFloat(j[0]), finiteFloat(j[1]), finiteFloat(j[2]), finiteFloat(j[3])};
}
void FieldTraits<Rect>::toJson(const Rect& v, Json& out) { out = Json::array({v.x, v.y, v.width, v.height}); }

ObjectRef FieldTraits<ObjectRef>::fromJson(const Json& j, RefResolver& r, Component& self) {
    return resolveRef(j, r, self);
}
void FieldTraits<ObjectRef>::toJson(const ObjectRef& v, Json& out) { refToJson(v.get(), out); }

// The resolver both confirms that the clip exists and fills in its length. For operation arguments
// the resolver knows no clips, so there only null or empty text gets through.
AudioClipRef FieldTraits<AudioClipRef>::fromJson(const Json& j, RefResolver& r, Component&) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (!j.is_string()) throwExpected("a sound clip name", j);
    AudioClipRef clip;
    clip.name = j.get<std::string>();
    if (!r.clipLength(clip.name, clip.length)) throw FieldError("no sound clip named " + shownJson(j));
    return clip;
}
void FieldTraits<AudioClipRef>::toJson(const AudioClipRef& v, Json& out) {
    // Only the name is written; the length is looked up again on reading.
    out = v.empty() ? Json(nullptr) : Json(v.name);
}

// Has its own loop, so a wrong entry's error passes on as it is, without the index that
// arrayFromJson adds.
std::vector<bool> FieldTraits<std::vector<bool>>::fromJson(const Json& j, RefResolver& r, Component& self) {
    if (!j.is_array()) throwExpected("an array", j);
    std::vector<bool> out;
    for (const auto& e : j) out.push_back(FieldTraits<bool>::fromJson(e, r, self));
    return out;
}
void FieldTraits<std::vector<bool>>::toJson(const std::vector<bool>& v, Json& out) {
    // Starts from an array, so that an empty list is written as [] and not as null, which fromJson
    // would refuse.
    out = Json::array();
    for (bool e : v) out.push_back(e);
}

namespace {

// Arrays of one element type; an entry's error names its index.
template <class E>
std::vector<E> arrayFromJson(const Json& j, RefResolver& r, Component& self) {
    if (!j.is_array()) throwExpected("an array", j);
    std::vector<E> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // For a float array, [1, 2, true] fails with "[2]: expected a number, got true". The first
        // bad entry ends the read and the partial result is dropped.
        try {
            out.push_back(FieldTraits<E>::fromJson(j[i], r, self));
        } catch (const FieldError& e) {
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
    }
    return out;
}

// Each entry is written by its element's own traits, so arrays and single values share one format.
template <class E>
void arrayToJson(const std::vector<E>& v, Json& out) {
    out = Json::array();
    for (const auto& e : v) {
        Json entry;
        FieldTraits<E>::toJson(e, entry);
        out.push_back(std::move(entry));
    }
}

}  // namespace

// Defines both members of the array traits for one element type by forwarding to the templates
// above.
#define TB_DETAIL_ARRAY_TRAITS(E)                                                                          \
    std::vector<E> FieldTraits<std::vector<E>>::fromJson(const Json& j, RefResolver& r, Component& self) { \
        return arrayFromJson<E>(j, r, self);                                                               \
    }                                                                                                      \
    void FieldTraits<std::vector<E>>::toJson(const std::vector<E>& v, Json& out) { arrayToJson(v, out); }
// One line for each element type. The type needs FieldTraits of its own, and its array traits must
// be declared before this point.
TB_DETAIL_ARRAY_TRAITS(int32_t)
TB_DETAIL_ARRAY_TRAITS(float)
TB_DETAIL_ARRAY_TRAITS(std::string)
TB_DETAIL_ARRAY_TRAITS(ObjectRef)
TB_DETAIL_ARRAY_TRAITS(glm::vec3)
#undef TB_DETAIL_ARRAY_TRAITS

}  // namespace eng
