#pragma once
// The program's basic value types: a 16-bit Integer, single-precision twips, and -1/0 flags.
#include <cstdint>

namespace tarnex {

using Integer = std::int16_t;  // settings, counters and flags
using Single = float;          // twip positions and sizes

inline constexpr Integer True = -1;
inline constexpr Integer False = 0;

}  // namespace tarnex
