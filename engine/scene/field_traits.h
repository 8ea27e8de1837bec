// FieldTraits<M>: how a field of type M is read from and written to JSON. Every
// conversion is out of line (field_traits.cpp and next to the types it serves), so
// this header needs only JSON's forward declaration.
//
// A specialisation has
//   static constexpr FieldKind kind;
//   static M fromJson(const Json& value, RefResolver& refs, Component& self);  // throws FieldError
//   static void toJson(const M& value, Json& out);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/value_types.h"
#include "engine/scene/field_value.h"

namespace eng {

class Component;

template <class M>
struct FieldTraits;

// Helpers defined in field_traits.cpp.
std::string jsonTypeName(const Json& j);
// `j` as short JSON text for an error message: invalid UTF-8 replaced, long values cut.
std::string shownJson(const Json& j);
// A JSON number as a finite float; anything else (not a number, or beyond float range,
// like 1e300) throws FieldError.
float finiteFloat(const Json& j);
// [x, y, z] of finite floats, else FieldError.
glm::vec3 finiteVec3(const Json& j);
[[noreturn]] void throwExpected(const char* what, const Json& got);
GameObject* resolveRef(const Json& j, RefResolver& r, Component& self);  // null for null/""
void refToJson(GameObject* object, Json& out);                           // the name, or null
Component* findComponentMatching(GameObject& object, bool (*match)(Component*));
[[noreturn]] void throwNoComponent(const Json& ref);

// Plain values: the JSON value of the same kind (vectors and colours as arrays).
#define TB_DETAIL_VALUE_TRAITS(Type, Kind)                                    \
    template <>                                                               \
    struct FieldTraits<Type> {                                                \
        static constexpr FieldKind kind = FieldKind::Kind;                    \
        static Type fromJson(const Json& j, RefResolver& r, Component& self); \
        static void toJson(const Type& v, Json& out);                         \
    }
TB_DETAIL_VALUE_TRAITS(bool, Bool);
TB_DETAIL_VALUE_TRAITS(int32_t, Int);
TB_DETAIL_VALUE_TRAITS(float, Float);
TB_DETAIL_VALUE_TRAITS(std::string, String);
TB_DETAIL_VALUE_TRAITS(glm::vec2, Vec2);
TB_DETAIL_VALUE_TRAITS(glm::vec3, Vec3);
TB_DETAIL_VALUE_TRAITS(Color, Color);
TB_DETAIL_VALUE_TRAITS(Rect, Rect);
TB_DETAIL_VALUE_TRAITS(ObjectRef, Object);
TB_DETAIL_VALUE_TRAITS(AudioClipRef, AudioClip);
TB_DETAIL_VALUE_TRAITS(std::vector<bool>, BoolArray);
TB_DETAIL_VALUE_TRAITS(std::vector<int32_t>, IntArray);
TB_DETAIL_VALUE_TRAITS(std::vector<float>, FloatArray);
TB_DETAIL_VALUE_TRAITS(std::vector<std::string>, StringArray);
TB_DETAIL_VALUE_TRAITS(std::vector<ObjectRef>, ObjectArray);
TB_DETAIL_VALUE_TRAITS(std::vector<glm::vec3>, Vec3Array);
#undef TB_DETAIL_VALUE_TRAITS

// A component of class U (or derived) on the referenced object.
template <class U>
struct FieldTraits<CompRef<U>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static CompRef<U> fromJson(const Json& j, RefResolver& r, Component& self) {
        GameObject* obj = resolveRef(j, r, self);
        if (!obj) return {};
        Component* c =
            findComponentMatching(*obj, [](Component* x) { return dynamic_cast<U*>(x) != nullptr; });
        if (!c) throwNoComponent(j);
        return CompRef<U>(dynamic_cast<U*>(c));
    }
    static void toJson(const CompRef<U>& v, Json& out) { refToJson(v.object().get(), out); }
};

}  // namespace eng
