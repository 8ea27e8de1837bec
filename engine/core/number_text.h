// Numbers written as text the way the game shows and logs them.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

// The general decimal form of a 32-bit float: up to 7 significant digits, no
// trailing zeros, no decimal point for whole numbers ("75", "0.5", "2"), scientific
// form with an upper-case E and a signed two-digit exponent below 0.0001 and from 1e7
// up ("1E-07", "1.5E+08"). Negative zero reads "0"; NaN reads "NaN"; infinities
// read "Infinity" and "-Infinity".
std::string floatText(float value);

// A 32-bit int in plain decimal ("-3", "12").
std::string intText(int32_t value);

}  // namespace eng
