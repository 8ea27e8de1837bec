// Field values as the scenario driver writes and reads them: one word of script text
// to the value a field takes, and a field's value back to one line of text.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/registry.h"

namespace app {

// A number the way the driver prints it: the shortest text of the float when the
// value is one (to 1e-7 relative), else of the double.
std::string numberText(double value);
std::string vecText(glm::vec3 v);  // "x y z"
// One line of text for a field value: none, yes/no, numbers, texts, "x y z" for
// number arrays, JSON for the rest.
std::string valueText(const eng::Value& value);

// The value a field of `kind` takes from script text: yes/no for bools, numbers,
// texts as they stand, vectors as "x,y,z" or JSON. Text that does not fit stays a
// text, so the field refuses it with its own message.
eng::Value textToValue(eng::FieldKind kind, const std::string& text);
// The kind of one entry of an array kind; Custom for the rest.
eng::FieldKind elementKind(eng::FieldKind kind);

// Numbers equal to a relative 1e-5 (both zero is equal; 1e-7 is not 0).
bool nearlyEqual(double a, double b);

}  // namespace app
