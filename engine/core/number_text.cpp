#include "engine/core/number_text.h"

#include <cmath>
#include <cstdio>

namespace eng {

std::string floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    // %G already switches to the exponent form outside [1e-5, 1e7) at 7 digits and
    // drops trailing zeros; the exponent is at least two digits.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}

std::string intText(int32_t value) { return std::to_string(value); }

}  // namespace eng
