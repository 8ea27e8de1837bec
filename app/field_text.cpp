#include "app/field_text.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/parse_number.h"
#include "engine/core/compat/charconv.h"

namespace app {

std::string numberText(double v) {
    const float f = static_cast<float>(v);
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

std::string valueText(const eng::Json& j) {
    if (j.is_null()) return "none";
    if (j.is_boolean()) return j.get<bool>() ? "yes" : "no";
    if (j.is_number_integer()) return std::to_string(j.get<int64_t>());
    if (j.is_number_unsigned()) return std::to_string(j.get<uint64_t>());
    if (j.is_number()) return numberText(j.get<double>());
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array() && !j.empty() &&
        std::all_of(j.begin(), j.end(), [](const eng::Json& e) { return e.is_number(); })) {
        std::string out;
        for (const auto& e : j) out += (out.empty() ? "" : " ") + valueText(e);
        return out;
    }
    return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

eng::Json textToJson(eng::FieldKind kind, const std::string& text) {
    using K = eng::FieldKind;
    switch (kind) {
        case K::Bool:
            if (text == "yes" || text == "true") return true;
            if (text == "no" || text == "false") return false;
            return text;  // refused by the field with a clear message
        case K::Int: {
            long long v = 0;
            return parseNumber(text, v) ? eng::Json(v) : eng::Json(text);
        }
        case K::Float: {
            double v = 0;
            return parseNumber(text, v) ? eng::Json(v) : eng::Json(text);
        }
        case K::String:
        case K::Object:
        case K::Component:
        case K::AudioClip:
            return text;
        default: {
            // vectors as "x,y,z" or JSON; everything else as JSON
            if (!text.empty() && text[0] != '[' && text[0] != '{' && text.find(',') != std::string::npos) {
                eng::Json arr = eng::Json::array();
                std::stringstream ss(text);
                std::string part;
                while (std::getline(ss, part, ',')) {
                    double v = 0;
                    if (!parseNumber(part, v)) return text;
                    arr.push_back(v);
                }
                return arr;
            }
            eng::Json parsed = eng::Json::parse(text, nullptr, false);
            return parsed.is_discarded() ? eng::Json(text) : parsed;
        }
    }
}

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
    if (a == b) return true;
    return std::abs(a - b) <= 1e-5 * std::max(std::abs(a), std::abs(b));
}

}  // namespace app
