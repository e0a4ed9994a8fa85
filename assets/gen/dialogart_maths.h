#pragma once
// Small maths for the generator's artwork, built from additions, multiplications and
// divisions only, so that every machine and every build computes the same bits: the
// library's sin and exp may differ from one libm to the next.
#include <cstdint>

#include "assets/gen/hash.h"

namespace tarnex::gen {

// sin(2 pi * phase / 2^32): the phase is a whole turn in 32 bits, so an oscillator is an
// integer that advances by a fixed step per sample.
double sinTurn(std::uint32_t phase);

// e^x for x between -1 and 0, accurate to the last bits of a double.
double expSmall(double x);

// Linear interpolation and a clamp to [0, 1].
inline double mix(double a, double b, double t) { return a + (b - a) * t; }
inline double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
// 3t^2 - 2t^3: an S-curve from 0 to 1 for t in [0, 1].
inline double smooth(double t) {
  t = clamp01(t);
  return t * t * (3.0 - 2.0 * t);
}

// A hash of a pair of integers turned into [0, 1).
inline double hashUnit(std::int32_t a, std::int32_t b, std::uint32_t seed) {
  const std::uint32_t h =
      hash32(static_cast<std::uint32_t>(a) * 0x9E3779B1u ^ hash32(static_cast<std::uint32_t>(b) + seed));
  return static_cast<double>(h >> 8) / 16777216.0;
}

}  // namespace tarnex::gen
