// FieldTraits<M>: how a field of type M is read from and written to a Value. The
// conversions are out of line (field_traits.cpp and next to the types they serve).
//
// A specialisation has
//   static constexpr FieldKind kind;
//   static M fromValue(const Value& value, RefResolver& refs, Component& self);  // throws FieldError
//   static void toValue(const M& value, Value& out);  // in place: whatever `out` held, it
//                                                     // ends as the value, its storage reused
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component_cast.h"
#include "engine/core/field_value.h"
#include "engine/core/object_ref.h"
#include "engine/core/value_types.h"

namespace eng {

class Component;

template <class M>
struct FieldTraits;

// Helpers defined in field_traits.cpp.
std::string describeValue(const Value& j);
// A number as a finite float; anything else (not a number, or beyond float range,
// like 1e300) throws FieldError.
float finiteFloat(const Value& j);
// [x, y, z] of finite floats, else FieldError.
glm::vec3 finiteVec3(const Value& j);
[[noreturn]] void throwExpected(const char* what, const Value& got);
GameObject* resolveRef(const Value& j, RefResolver& r, Component& self);  // null for null/""
void refToValue(GameObject* object, Value& out);                          // the name, or null
// `out` as an array of these numbers, written in place.
void numbersTo(Value& out, std::initializer_list<float> numbers);
// GameObject::findComponentPart, out of line.
void* findComponentPart(GameObject& object, uint32_t query, ComponentCastFn cast);
[[noreturn]] void throwNoComponent(const Value& ref);

// Plain values: the value of the same kind (vectors and colours as arrays).
#define TB_DETAIL_VALUE_TRAITS(Type, Kind)                                      \
    template <>                                                                 \
    struct FieldTraits<Type> {                                                  \
        static constexpr FieldKind kind = FieldKind::Kind;                      \
        static Type fromValue(const Value& j, RefResolver& r, Component& self); \
        static void toValue(const Type& v, Value& out);                         \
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
    static CompRef<U> fromValue(const Value& j, RefResolver& r, Component& self) {
        GameObject* obj = resolveRef(j, r, self);
        if (!obj) return {};
        void* part = findComponentPart(*obj, componentQuery<U>(), &detail::castComponentTo<U>);
        if (!part) throwNoComponent(j);
        return CompRef<U>(static_cast<U*>(part));
    }
    static void toValue(const CompRef<U>& v, Value& out) { refToValue(v.object().get(), out); }
};

}  // namespace eng
