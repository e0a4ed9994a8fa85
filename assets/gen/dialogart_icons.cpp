// The icons are drawn as pixel maps, one character a pixel, one string a row, top row
// first, in the standard 16 colours. The light falls from the upper left: white edges face
// it, grey edges turn away from it, and shadows fall to the lower right.
#include "assets/gen/dialogart_icons.h"

#include <cstdlib>
#include <cstring>

namespace tarnex::gen {

namespace {

// The map's characters: '.' is transparent, every other one names an entry of the
// standard 16-colour palette.
constexpr char kColourChars[] = "KrgynptsdRGYBMCW";
//  K black   r maroon  g green   y olive   n navy    p purple  t teal    s silver
//  d grey    R red     G lime    Y yellow  B blue    M fuchsia C aqua    W white

IconImage fromMap(const char* const* rows, int size) {
  IconImage im;
  im.size = size;
  im.bitsPerPixel = 4;
  im.palette.assign(standard16Colours().begin(), standard16Colours().end());
  for (int y = 0; y < size; ++y) {
    if (std::strlen(rows[y]) != static_cast<std::size_t>(size)) std::abort();
    for (int x = 0; x < size; ++x) {
      const char c = rows[y][x];
      if (c == '.') {
        im.pixels.push_back(0);
        im.transparent.push_back(true);
        continue;
      }
      const char* at = std::strchr(kColourChars, c);
      if (at == nullptr) std::abort();
      im.pixels.push_back(static_cast<std::uint8_t>(at - kColourChars));
      im.transparent.push_back(false);
    }
  }
  return im;
}

// A monitor in a light grey case on a foot, its screen showing a sunny landscape with
// snow-capped mountains; the green light of its power lamp is on.
constexpr const char* kMonitor32[] = {
    "................................", "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWWsK.", ".KWssssssssssssssssssssssssssdK.",
    ".KWsddddddddddddddddddddddddsdK.", ".KWsdnnnnnnnnnnnnnnnnnnnnnnWsdK.",
    ".KWsdBWWnBnBnBnBnBnBnYYYnBnWsdK.", ".KWsdnWnBnBnBnWWWnBnYYYYYnBWsdK.",
    ".KWsdBBBBBBBWWWWWWWBYYYYYBBWsdK.", ".KWsdBBBBBBWWWWWWWWWYYYYYBBWsdK.",
    ".KWsdBBBBBBBsssssssBBYYYBBBWsdK.", ".KWsdBBBBWBBBBBBBBBBBBBBBBBWsdK.",
    ".KWsdBBBWWWBBBBBBBBBWBBBBBBWsdK.", ".KWsdBBtttttBBBBBBBtttBBBBBWsdK.",
    ".KWsdBtttttttBBBBBtttttBBBBWsdK.", ".KWsdtttttttttGGGGtttttttttWsdK.",
    ".KWsdGGGttttGGggggGGttttGGGWsdK.", ".KWsdgggGGGGggggggggGGGGgggWsdK.",
    ".KWsdggggggggggggggggggggggWsdK.", ".KWsdWWWWWWWWWWWWWWWWWWWWWWWsdK.",
    ".KWssssssssssssssssssssssssssdK.", ".KWssssssssssssssssssssdsGGssdK.",
    ".KsdddddddddddddddddddddddddddK.", "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "............KWssssdK............", "............KWssssdK............",
    "........KWWWWWWWWWWWWWWK........", ".......KWssssssssssssssdK.......",
    "......KWssssssssssssssssdK......", "......KddddddddddddddddddK......",
    ".......KKKKKKKKKKKKKKKKKK.......", "................................",
};

constexpr const char* kMonitor16[] = {
    ".KKKKKKKKKKKKKK.", "KWWWWWWWWWWWWWsK", "KWdddddddddddddK", "KWdnnnnnnnYYnWdK",
    "KWdBnBnBnYYYYWdK", "KWdBBBBBBBYYBWdK", "KWdBBBtWtBBBBWdK", "KWdGttttttttGWdK",
    "KWdggGGGGggggWdK", "KWdWWWWWWWWWWWdK", "KWssssssssssGsdK", "KsdddddddddddddK",
    ".KKKKKKKKKKKKKK.", "......KsdK......", "...KWWWWWWWdK...", "....KKKKKKKK....",
};

// A white speech balloon with its tail to the lower left and a stippled shadow, holding a
// blue serif letter i.
constexpr const char* kInfo32[] = {
    "................................", "..........KKKKKKKKKKK...........",
    "........KKWWWWWWWWWWWKK.........", "......KKWWWWWWWBBWWWWWWKK.......",
    ".....KWWWWWWWWBBBnWWWWWWWK......", "....KWWWWWWWWWBBBnWWWWWWWWK.....",
    "...KWWWWWWWWWWWnnWWWWWWWWWWK....", "..KWWWWWWWWWWWWWWWWWWWWWWWWsK...",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWK...", ".KWWWWWWWWWWBBBBBnWWWWWWWWWWsK..",
    ".KWWWWWWWWWWnnBBBnWWWWWWWWWWsKd.", ".KWWWWWWWWWWWWBBBnWWWWWWWWWWsK.d",
    ".KWWWWWWWWWWWWBBBnWWWWWWWWWWsKd.", ".KWWWWWWWWWWWWBBBnWWWWWWWWWWsK.d",
    ".KWWWWWWWWWWWWBBBnWWWWWWWWWssKd.", "..KWWWWWWWWWWWBBBnWWWWWWWWWsKd.d",
    "..KWWWWWWWWWWWBBBnWWWWWWWWssK.d.", "...KWWWWWWWWWWBBBnWWWWWWWssK.d..",
    "....KWWWWWWBBBBBBBBBnWWWssK.d.d.", ".....KWWWWWnnnnnnnnnnWsssK.d.d..",
    "....KWWWWWWWWWWWWWWWsssKK.d.d...", "....KWWWWWsssssssssssKKd.d.d....",
    "....KWWWWssKKKKKKKKKK.d.d.d.....", "....KWWWssKd.d.d.d.d.d.d........",
    "....KWsssKd.d.d.d.d.d.d.........", "....KssKKd.d....................",
    "....KsK.d.d.....................", "....KK.d.d......................",
    "...KK.d.d.......................", ".......d........................",
    "......d.........................", "................................",
};

constexpr const char* kInfo16[] = {
    "................", "....KKKKKKK.....", "..KKWWWWWWWKK...", ".KWWWWBBWWWWWK..",
    "KWWWWWnnWWWWWsK.", "KWWWWWWWWWWWWsKd", "KWWWWBBBnWWWWsK.", "KWWWWWBBnWWWWsKd",
    "KWWWWWBBnWWWssK.", ".KWWWBBBBnWssKd.", "..KWsssssssKd...", "..KsKKKKKKK.d...",
    ".KsK..d.d.......", ".KK..d..........", "K...............", "................",
};

}  // namespace

Bytes makeSetupIcon() { return writeIco({fromMap(kMonitor32, 32), fromMap(kMonitor16, 16)}); }

Bytes makeVersionIcon() { return writeIco({fromMap(kInfo32, 32), fromMap(kInfo16, 16)}); }

}  // namespace tarnex::gen
