// FieldTraits<M>: how a field of type M is read from and written to JSON.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/registry.h"

namespace eng {

// Helpers defined in field_traits.cpp.
std::string jsonTypeName(const Json& j);
[[noreturn]] void throwExpected(const char* what, const Json& got);
GameObject* resolveRef(const Json& j, RefResolver& r, Component& self);  // null for null/""
Json refToJson(GameObject* object);
Component* findComponentMatching(GameObject& object, bool (*match)(Component*));

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool fromJson(const Json& j, RefResolver&, Component&) {
        if (!j.is_boolean()) throwExpected("true or false", j);
        return j.get<bool>();
    }
    static Json toJson(bool v) { return v; }
};

template <>
struct FieldTraits<int32_t> {
    static constexpr FieldKind kind = FieldKind::Int;
    static int32_t fromJson(const Json& j, RefResolver&, Component&) {
        if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        }
        if (j.is_number_unsigned() && j.get<uint64_t>() <= INT32_MAX)
            return static_cast<int32_t>(j.get<uint64_t>());
        throwExpected("a 32-bit integer", j);
    }
    static Json toJson(int32_t v) { return v; }
};

template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static float fromJson(const Json& j, RefResolver&, Component&) {
        if (!j.is_number()) throwExpected("a number", j);
        return j.get<float>();
    }
    static Json toJson(float v) { return static_cast<double>(v); }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string fromJson(const Json& j, RefResolver&, Component&) {
        if (!j.is_string()) throwExpected("a text", j);
        return j.get<std::string>();
    }
    static Json toJson(const std::string& v) { return v; }
};

template <>
struct FieldTraits<glm::vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static glm::vec3 fromJson(const Json& j, RefResolver&, Component&) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            throwExpected("[x, y, z]", j);
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    static Json toJson(glm::vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<glm::vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static glm::vec2 fromJson(const Json& j, RefResolver&, Component&) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            throwExpected("[x, y]", j);
        return {j[0].get<float>(), j[1].get<float>()};
    }
    static Json toJson(glm::vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static Color fromJson(const Json& j, RefResolver&, Component&);
    static Json toJson(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldTraits<Rect> {
    static constexpr FieldKind kind = FieldKind::Rect;
    static Rect fromJson(const Json& j, RefResolver&, Component&);
    static Json toJson(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

template <>
struct FieldTraits<ObjectRef> {
    static constexpr FieldKind kind = FieldKind::Object;
    static ObjectRef fromJson(const Json& j, RefResolver& r, Component& self) {
        return resolveRef(j, r, self);
    }
    static Json toJson(const ObjectRef& v) { return refToJson(v.get()); }
};

template <class U>
struct FieldTraits<CompRef<U>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static CompRef<U> fromJson(const Json& j, RefResolver& r, Component& self) {
        GameObject* obj = resolveRef(j, r, self);
        if (!obj) return {};
        Component* c =
            findComponentMatching(*obj, [](Component* x) { return dynamic_cast<U*>(x) != nullptr; });
        if (!c) throw FieldError("object " + j.dump() + " has no component of the expected class");
        return CompRef<U>(dynamic_cast<U*>(c));
    }
    static Json toJson(const CompRef<U>& v) { return refToJson(v.object().get()); }
};

template <>
struct FieldTraits<AudioClipRef> {
    static constexpr FieldKind kind = FieldKind::AudioClip;
    static AudioClipRef fromJson(const Json& j, RefResolver& r, Component&);
    static Json toJson(const AudioClipRef& v) { return v.empty() ? Json(nullptr) : Json(v.name); }
};

template <>
struct FieldTraits<std::vector<Binding>> {
    static constexpr FieldKind kind = FieldKind::Bindings;
    static std::vector<Binding> fromJson(const Json& j, RefResolver& r, Component& self);
    static Json toJson(const std::vector<Binding>& v);
};

template <class E, FieldKind K>
struct ArrayTraits {
    static constexpr FieldKind kind = K;
    static std::vector<E> fromJson(const Json& j, RefResolver& r, Component& self) {
        if (!j.is_array()) throwExpected("an array", j);
        std::vector<E> out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                out.push_back(FieldTraits<E>::fromJson(j[i], r, self));
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        return out;
    }
    static Json toJson(const std::vector<E>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(FieldTraits<E>::toJson(e));
        return out;
    }
};

template <>
struct FieldTraits<std::vector<bool>> {
    static constexpr FieldKind kind = FieldKind::BoolArray;
    static std::vector<bool> fromJson(const Json& j, RefResolver& r, Component& self) {
        if (!j.is_array()) throwExpected("an array", j);
        std::vector<bool> out;
        for (const auto& e : j) out.push_back(FieldTraits<bool>::fromJson(e, r, self));
        return out;
    }
    static Json toJson(const std::vector<bool>& v) {
        Json out = Json::array();
        for (bool e : v) out.push_back(e);
        return out;
    }
};
template <>
struct FieldTraits<std::vector<int32_t>> : ArrayTraits<int32_t, FieldKind::IntArray> {};
template <>
struct FieldTraits<std::vector<float>> : ArrayTraits<float, FieldKind::FloatArray> {};
template <>
struct FieldTraits<std::vector<std::string>> : ArrayTraits<std::string, FieldKind::StringArray> {};
template <>
struct FieldTraits<std::vector<ObjectRef>> : ArrayTraits<ObjectRef, FieldKind::ObjectArray> {};
template <>
struct FieldTraits<std::vector<glm::vec3>> : ArrayTraits<glm::vec3, FieldKind::Vec3Array> {};

}  // namespace eng
