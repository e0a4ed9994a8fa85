#pragma once
// The generator's only source of "randomness": a 32-bit integer hash (a few rounds of
// multiply and xor-shift), the same on every run and every machine.
#include <cstdint>

namespace tarnex::gen {

inline std::uint32_t hash32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

}  // namespace tarnex::gen
