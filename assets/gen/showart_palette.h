#pragma once
// Reducing painted true-colour pictures to the show's 8-bit palettes.
#include <cstdint>
#include <vector>

#include "assets/gen/writers.h"

namespace tarnex::gen::art {

// Entries 10 to 245 of a palette are the picture's own; 0-9 and 246-255 the static colours.
inline constexpr int kOwnColours = 236;
inline constexpr int kFirstOwn = 10;

// Up to `count` new colours that, with `fixed`, represent `pixels` well: median cut on the
// colours, refined by a few rounds of k-means in which the fixed colours stay where they are.
// Returns the pixels' distinct colours when they are few enough.
std::vector<Rgb> quantise(const std::vector<Rgb>& pixels, int count, const std::vector<Rgb>& fixed);

// The index in `colours` of the nearest colour (weighted RGB distance; ties to the lowest index).
std::size_t nearest(const std::vector<Rgb>& colours, Rgb c);

// The static colours in their places and `own` (at most 236 colours) from entry 10 on; entries
// that `own` leaves free repeat its last colour.
Palette256 assemble(const std::vector<Rgb>& own);

}  // namespace tarnex::gen::art
