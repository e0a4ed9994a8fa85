/*
 * Turns a line of text into line segments in dot units by walking it left to right with a running
 * left edge. Each letter's dot grid is looked up and its neighbouring dots are joined, while a
 * blank only moves the edge. The width is computed from the same advances, so the two must change
 * together.
 */
#include "assets/gen/dialogart_font.h"

#include <cstdlib>

namespace tarnex::gen {

namespace {

// Each row needs five characters, since addGlyph indexes columns 0 to 4 without checking the
// length.
struct Glyph {
  char letter;
  const char* rows[7];
};

// Only the letters that the banner spells.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
};

const Glyph& glyphOf(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.letter == c) return g;
  }
  std::abort();
}

// Joins every dot to its right and lower neighbours, and to a diagonal neighbour below
// when neither of the two dots beside the diagonal is set (so corners stay square).
void addGlyph(const Glyph& g, double left, std::vector<Stroke>& out) {
  // Dots outside the grid count as unset, so the neighbour tests below need no edge cases.
  const auto on = [&](int x, int y) { return x >= 0 && x < 5 && y >= 0 && y < 7 && g.rows[y][x] == '#'; };
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (!on(x, y)) continue;
      const double px = left + x;
      const double py = y;
      bool joined = false;
      if (on(x + 1, y)) {
        out.push_back({px, py, px + 1, py});
        joined = true;
      }
      if (on(x, y + 1)) {
        out.push_back({px, py, px, py + 1});
        joined = true;
      }
      // In N, dot (1, 1) joins (2, 2) this way, as (2, 1) and (1, 2) are blank.
      if (on(x + 1, y + 1) && !on(x + 1, y) && !on(x, y + 1)) {
        out.push_back({px, py, px + 1, py + 1});
        joined = true;
      }
      if (on(x - 1, y + 1) && !on(x - 1, y) && !on(x, y + 1)) {
        out.push_back({px, py, px - 1, py + 1});
        joined = true;
      }
      // Strokes are added only from their earlier dot, so the foot of T, (2, 6), adds none itself
      // but is already reached from (2, 5).
      const bool touched = joined || on(x - 1, y) || on(x, y - 1) ||
                           (on(x - 1, y - 1) && !on(x - 1, y) && !on(x, y - 1)) ||
                           (on(x + 1, y - 1) && !on(x + 1, y) && !on(x, y - 1));
      if (!touched) out.push_back({px, py, px, py});  // a lone dot
    }
  }
}

}  // namespace

std::vector<Stroke> textStrokes(std::string_view text) {
  std::vector<Stroke> strokes;
  double left = 0;
  for (char c : text) {
    if (c == ' ') {
      left += kSpaceAdvance;
      continue;
    }
    addGlyph(glyphOf(c), left, strokes);
    left += kLetterAdvance;
  }
  return strokes;
}

double textWidth(std::string_view text) {
  double w = 0;
  for (char c : text) w += c == ' ' ? kSpaceAdvance : kLetterAdvance;
  // Holds for text ending in a letter: "PICTURE" gives 7 * 6.5 - 2.5 = 43.
  return w - (kLetterAdvance - 4.0);  // the last letter ends at its fifth column
}

}  // namespace tarnex::gen
