#pragma once
// The banner's lettering: a small built-in font, so the artwork needs no system font and
// comes out the same on every machine. Each letter is a grid of 5 x 7 dots; neighbouring
// dots are joined by strokes, so that the letters, drawn as strokes of some thickness,
// have round ends and clean diagonals at any size.
#include <string_view>
#include <vector>

namespace tarnex::gen {

// One stroke from (x0, y0) to (x1, y1), in dot units: x across, y down.
struct Stroke {
  double x0, y0, x1, y1;
};

constexpr double kLetterAdvance = 6.5;  // dots from one letter's left column to the next's
constexpr double kSpaceAdvance = 4.0;   // a blank between words, in dots

// The strokes of a line of capitals and blanks, its first letter's top-left dot at (0, 0).
// The font holds the letters of the banner's title; any other character is a fault.
std::vector<Stroke> textStrokes(std::string_view text);
// The distance from the first letter's left column to the last letter's right column.
double textWidth(std::string_view text);

}  // namespace tarnex::gen
