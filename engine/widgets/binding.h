// On-screen control bindings: which operation a press, a release or a click calls.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object_ref.h"

namespace eng {

// One binding: call `operation` of the first `className` component on `target`,
// with fixed arguments.
struct Binding {
    ObjectRef target;
    std::string className;
    std::string operation;
    std::vector<Value> args;
};

// In scene files: [{"target": OBJECT, "call": "Class.operation", "args": [...]}, ...];
// the target must have that component and the operation must take that many arguments.
template <>
struct FieldTraits<std::vector<Binding>> {
    static constexpr FieldKind kind = FieldKind::Bindings;
    static std::vector<Binding> fromValue(const Value& j, RefResolver& r, Component& self);
    static void toValue(const std::vector<Binding>& v, Value& out);
};

}  // namespace eng
