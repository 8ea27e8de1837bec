// Float sines, cosines, tangents, exponentials and powers that come out the same, to
// the bit, in every build: the float functions of two C libraries (glibc on the
// desktop, musl in the web build) differ in their last bit for some arguments, and a
// replay hashes the state by its bits. Each is taken in double and rounded once; the
// double functions are within an ulp of the exact value in both libraries, so the
// rounded floats agree except where the exact value lies within about 2^-29 of the
// middle between two floats.
#pragma once

#include <cmath>

namespace eng {

inline float steadySin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float steadyCos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float steadyTan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float steadyExp(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
inline float steadyPow(float x, float y) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}

}  // namespace eng
