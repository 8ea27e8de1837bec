/*
 * Turns eng::Value into script words and script words into eng::Value. Printing starts in
 * valueText, which sends non-integer numbers through numberText and anything without a plain
 * one-line form to JSON. Reading starts in textToValue, where the field kind picks the parser; a
 * word that fails to parse comes back as a text value, so no error is raised here. The functions
 * keep no state.
 */
#include "app/field_text.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/parse_number.h"
#include "engine/core/compat/charconv.h"
#include "engine/scene/json_text.h"

namespace app {

std::string numberText(double v) {
    const float f = static_cast<float>(v);
    // In float's normal range rounding errs by at most about 6e-8 relative, so such values print
    // as floats: 0.1 gives "0.1". The double branch serves what a float cannot hold: 1e-50 would
    // become 0.
    if (static_cast<double>(f) == v || std::abs(static_cast<double>(f) - v) <= std::abs(v) * 1e-7) {
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
        return std::string(buf, p);
    }
    char buf[40];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

std::string vecText(glm::vec3 v) { return numberText(v.x) + " " + numberText(v.y) + " " + numberText(v.z); }

std::string valueText(const eng::Value& j) {
    if (j.isNull()) return "none";
    if (j.isBool()) return j.boolean() ? "yes" : "no";
    // Integers are tested before isNumber() so that large ones print exactly instead of being
    // rounded by numberText.
    if (j.kind() == eng::Value::Kind::Int) return std::to_string(j.integer());
    if (j.kind() == eng::Value::Kind::UInt) return std::to_string(j.unsignedInteger());
    if (j.isNumber()) return numberText(j.number());
    if (j.isText()) return j.text();
    if (j.isArray() && !j.empty() &&
        std::all_of(j.items().begin(), j.items().end(), [](const eng::Value& e) { return e.isNumber(); })) {
        std::string out;
        for (const auto& e : j.items()) out += (out.empty() ? "" : " ") + valueText(e);
        return out;
    }
    return eng::jsonText(j);
}

eng::Value textToValue(eng::FieldKind kind, const std::string& text) {
    using K = eng::FieldKind;
    switch (kind) {
        case K::Bool:
            if (text == "yes" || text == "true") return true;
            if (text == "no" || text == "false") return false;
            return text;  // refused by the field with a clear message
        case K::Int: {
            long long v = 0;
            return parseNumber(text, v) ? eng::Value(v) : eng::Value(text);
        }
        case K::Float: {
            double v = 0;
            return parseNumber(text, v) ? eng::Value(v) : eng::Value(text);
        }
        case K::String:
        case K::Object:
        case K::Component:
        case K::AudioClip:
            return text;
        default: {
            // vectors as "x,y,z" or JSON; everything else as JSON
            if (!text.empty() && text[0] != '[' && text[0] != '{' && text.find(',') != std::string::npos) {
                // "1,2,3" becomes [1.0, 2.0, 3.0]. One part that is no number makes the whole word
                // a text, not a shorter array.
                eng::Value arr = eng::Value::array();
                std::stringstream ss(text);
                std::string part;
                while (std::getline(ss, part, ',')) {
                    double v = 0;
                    if (!parseNumber(part, v)) return text;
                    arr.push_back(v);
                }
                return arr;
            }
            eng::Value parsed;
            return eng::parseJson(text, parsed) ? parsed : eng::Value(text);
        }
    }
}

// Vec3 and Custom both land in textToValue's default branch, so such entries are read as "x,y,z"
// or JSON.
eng::FieldKind elementKind(eng::FieldKind k) {
    using K = eng::FieldKind;
    switch (k) {
        case K::BoolArray:
            return K::Bool;
        case K::IntArray:
            return K::Int;
        case K::FloatArray:
            return K::Float;
        case K::StringArray:
            return K::String;
        case K::ObjectArray:
            return K::Object;
        case K::Vec3Array:
            return K::Vec3;
        default:
            return K::Custom;
    }
}

bool nearlyEqual(double a, double b) {
    // Needed for equal infinities, whose difference is NaN and fails the comparison below.
    if (a == b) return true;
    // Scaled by the larger magnitude: 100000 and 100001 differ by 1, within 1.00001, so they
    // match.
    return std::abs(a - b) <= 1e-5 * std::max(std::abs(a), std::abs(b));
}

}  // namespace app
