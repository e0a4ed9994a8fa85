// The show's thirty pictures and the program's icon, read back from the bytes that the
// executable embeds and from the generator made anew in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "assets/gen/art.h"
#include "assets/gen/showart_figures.h"
#include "show/pictureset.h"

namespace {

using tarnex::Pic;
using tarnex::gen::Rgb;
namespace art = tarnex::gen::art;

std::uint32_t u16(tarnex::assets::Bytes b, std::size_t at) {
  return b[at] | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t u32(tarnex::assets::Bytes b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// An 8-bit bitmap, read by the fixed layout: 14-byte file header, 40-byte information header,
// 256 palette entries, rows from byte 1078, bottom-up, padded to 4 bytes.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> index;  // rows top first
  Rgb at(int x, int y) const { return palette[index[static_cast<std::size_t>(y * width + x)]]; }
};

Bitmap decode(tarnex::assets::Bytes b) {
  Bitmap bmp;
  bmp.width = static_cast<int>(u32(b, 18));
  bmp.height = static_cast<int>(u32(b, 22));
  for (std::size_t i = 0; i < 256; ++i)
    bmp.palette.push_back({b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]});
  const std::size_t stride = (static_cast<std::size_t>(bmp.width) + 3) / 4 * 4;
  for (int y = 0; y < bmp.height; ++y) {
    const std::size_t row = 1078 + stride * static_cast<std::size_t>(bmp.height - 1 - y);
    for (int x = 0; x < bmp.width; ++x) bmp.index.push_back(b[row + static_cast<std::size_t>(x)]);
  }
  return bmp;
}

const char* name(Pic p) { return tarnex::info(p).name; }

std::vector<Pic> allPictures() {
  std::vector<Pic> v;
  for (std::size_t i = 0; i < tarnex::kPictureCount; ++i) v.push_back(tarnex::picAt(i));
  return v;
}

bool inEnvelope(Pic section, int x, int y) {
  return art::isSwordSection(section) ? art::inSwordEnvelope(x, y) : art::inBoltEnvelope(x, y);
}

TEST(ShowPictures, EveryBitmapHasTheFixedEightBitLayout) {
  for (Pic p : allPictures()) {
    SCOPED_TRACE(name(p));
    const tarnex::assets::Bytes b = tarnex::assets::pictureBmp(p);
    const std::uint32_t w = static_cast<std::uint32_t>(tarnex::info(p).widthPx);
    const std::uint32_t h = static_cast<std::uint32_t>(tarnex::info(p).heightPx);
    const std::uint32_t stride = (w + 3) / 4 * 4;
    ASSERT_EQ(b.size(), 1078 + stride * h);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), b.size());
    EXPECT_EQ(u32(b, 6), 0u);  // reserved
    EXPECT_EQ(u32(b, 10), 1078u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(u32(b, 18), w);
    EXPECT_EQ(u32(b, 22), h);  // positive: rows bottom-up
    EXPECT_EQ(u16(b, 26), 1u);
    EXPECT_EQ(u16(b, 28), 8u);
    EXPECT_EQ(u32(b, 30), 0u);  // no compression
    EXPECT_EQ(u32(b, 34), stride * h);
    EXPECT_EQ(u32(b, 38), 0u);
    EXPECT_EQ(u32(b, 42), 0u);
    EXPECT_EQ(u32(b, 46), 256u);
    EXPECT_EQ(u32(b, 50), 256u);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(b[54 + 4 * i + 3], 0) << "palette entry " << i;
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = w; x < stride; ++x) ASSERT_EQ(b[1078 + y * stride + x], 0) << "row padding";
    }
  }
}

TEST(ShowPictures, StaticColoursHoldTheirPlacesInEveryPalette) {
  const auto& statics = tarnex::gen::systemStaticColours();
  for (Pic p : allPictures()) {
    const Bitmap bmp = decode(tarnex::assets::pictureBmp(p));
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(bmp.palette[i], statics[i]) << name(p) << " entry " << i;
      EXPECT_EQ(bmp.palette[246 + i], statics[10 + i]) << name(p) << " entry " << 246 + i;
    }
  }
}

TEST(ShowPictures, SwordSectionsShareOnePaletteAndEveryOtherPaletteIsItsOwn) {
  const std::vector<Rgb> sword = decode(tarnex::assets::pictureBmp(Pic::Sword01Pic)).palette;
  std::vector<std::pair<Pic, std::vector<Rgb>>> own;
  for (Pic p : allPictures()) {
    const std::vector<Rgb> pal = decode(tarnex::assets::pictureBmp(p)).palette;
    if (art::isSwordSection(p)) {
      EXPECT_EQ(pal, sword) << name(p);
      continue;
    }
    EXPECT_NE(pal, sword) << name(p);
    for (const auto& [other, otherPal] : own) EXPECT_NE(pal, otherPal) << name(p) << " and " << name(other);
    own.emplace_back(p, pal);
  }
  EXPECT_EQ(own.size(), 13u);
  // Each picture's own part of its palette holds many colours, not a few repeated ones.
  for (const auto& [p, pal] : own) {
    std::set<std::uint32_t> distinct;
    for (std::size_t i = 10; i < 246; ++i) distinct.insert(pal[i].r << 16 | pal[i].g << 8 | pal[i].b);
    EXPECT_GT(distinct.size(), 20u) << name(p);
  }
}

TEST(ShowPictures, SectionsTileTheirFiguresBoxesFromTheSizesAlone) {
  // Known places, in pixels inside the character picture.
  const struct {
    Pic section;
    art::Offset at;
  } kPlaces[] = {
      {Pic::Sword01Pic, {257, 240}}, {Pic::Sword02Pic, {257, 227}}, {Pic::Sword08Pic, {258, 137}},
      {Pic::Sword17Pic, {257, 0}},   {Pic::Laser01Pic, {258, 0}},   {Pic::Laser02Pic, {246, 0}},
      {Pic::Laser05Pic, {209, 0}},   {Pic::Laser09Pic, {160, 0}},   {Pic::Laser10Pic, {141, 0}},
  };
  for (const auto& c : kPlaces) EXPECT_EQ(art::sectionOffset(c.section), c.at) << name(c.section);

  // The sword's sections cover PirelPic's rightmost 165 columns once each, but for the one
  // column left of the narrower Sword08Pic.
  std::vector<int> cover(422 * 378, 0);
  for (int n = 1; n <= 17; ++n) {
    const Pic p = art::swordSection(n);
    for (int y = 0; y < 378; ++y) {
      for (int x = 0; x < 422; ++x)
        cover[static_cast<std::size_t>(y * 422 + x)] += art::inSection(p, x, y) ? 1 : 0;
    }
  }
  const art::Offset s08 = art::sectionOffset(Pic::Sword08Pic);
  for (int y = 0; y < 378; ++y) {
    for (int x = 0; x < 422; ++x) {
      const bool gap = x == 257 && y >= s08.y && y < s08.y + 16;
      ASSERT_EQ(cover[static_cast<std::size_t>(y * 422 + x)], x >= 257 && !gap ? 1 : 0) << x << "," << y;
    }
  }
}

// Compares a section with its character picture beneath it: the pixels where the two differ.
struct Comparison {
  std::vector<bool> differs;  // per section pixel, rows top first
  int strays = 0;             // differing pixels outside the figure's outline
  int outside = 0;            // pixels outside the outline, where the section must repeat exactly
  int count = 0;              // differing pixels
};

Comparison compare(Pic section) {
  const Bitmap host = decode(tarnex::assets::pictureBmp(art::characterOf(section)));
  const Bitmap own = decode(tarnex::assets::pictureBmp(section));
  const art::Offset o = art::sectionOffset(section);
  Comparison c;
  for (int y = 0; y < own.height; ++y) {
    for (int x = 0; x < own.width; ++x) {
      const bool d = !(own.at(x, y) == host.at(o.x + x, o.y + y));
      c.differs.push_back(d);
      c.count += d ? 1 : 0;
      if (!inEnvelope(section, o.x + x, o.y + y)) {
        ++c.outside;
        c.strays += d ? 1 : 0;
      }
    }
  }
  return c;
}

TEST(ShowPictures, EachSectionRepeatsItsCharacterPictureOutsideItsFigure) {
  for (int n = 1; n <= 27; ++n) {
    const Pic p = n <= 17 ? art::swordSection(n) : art::boltSection(n - 17);
    SCOPED_TRACE(name(p));
    const Comparison c = compare(p);
    EXPECT_EQ(c.strays, 0);
    // The check outside the figure covers a real part of every section.
    EXPECT_GE(c.outside, tarnex::info(p).widthPx) << "too little of the section lies outside the figure";
    EXPECT_GT(c.count, 0) << "the section only copies its character picture";
  }
}

int countDiffering(const Comparison& c, int width, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += c.differs[static_cast<std::size_t>(y * width + x)] ? 1 : 0;
  }
  return n;
}

TEST(ShowPictures, TheBladeRunsUpEveryRowAndTheBoltClimbsToTheTopEdge) {
  // The blade crosses every row of every blade section, the point included.
  for (int n = 2; n <= 17; ++n) {
    const Pic p = art::swordSection(n);
    const Comparison c = compare(p);
    const int w = tarnex::info(p).widthPx;
    for (int y = 0; y < tarnex::info(p).heightPx; ++y)
      EXPECT_GE(countDiffering(c, w, 0, y, w, y + 1), 3) << name(p) << " row " << y;
  }
  // The bolt crosses every column of the strips up to the last, where it leaves the picture
  // through its top edge.
  for (int n = 2; n <= 9; ++n) {
    const Pic p = art::boltSection(n);
    const Comparison c = compare(p);
    const int w = tarnex::info(p).widthPx, h = tarnex::info(p).heightPx;
    for (int x = 0; x < w; ++x)
      EXPECT_GE(countDiffering(c, w, x, 0, x + 1, h), 3) << name(p) << " column " << x;
  }
  const Comparison last = compare(Pic::Laser10Pic);
  const int w = tarnex::info(Pic::Laser10Pic).widthPx;
  EXPECT_GE(countDiffering(last, w, 0, 0, w, 1), 3) << "the bolt reaches the top edge";
  EXPECT_GE(countDiffering(last, w, w - 1, 0, w, tarnex::info(Pic::Laser10Pic).heightPx), 3)
      << "it enters from the right";
  // And it climbs: in each strip the figure's lowest row lies higher than in the strip before.
  int previous = 1 << 30;
  for (int n = 2; n <= 10; ++n) {
    const Pic p = art::boltSection(n);
    const Comparison c = compare(p);
    const int pw = tarnex::info(p).widthPx;
    int lowest = -1;
    for (int y = 0; y < tarnex::info(p).heightPx; ++y)
      lowest = countDiffering(c, pw, 0, y, pw, y + 1) > 0 ? y : lowest;
    EXPECT_LT(lowest, previous) << name(p);
    previous = lowest;
  }
}

TEST(ShowPictures, TheFigureRunsOnAcrossEveryJoinBetweenSections) {
  // Along the edge where two neighbouring sections meet, both carry the figure at the same
  // place: the blade passes from each section into the one above, the bolt into the one on its left.
  for (int n = 1; n < 27; ++n) {
    if (n == 17) continue;
    const Pic a = n < 17 ? art::swordSection(n) : art::boltSection(n - 17);
    const Pic b = static_cast<Pic>(static_cast<int>(a) + 1);
    const Comparison ca = compare(a), cb = compare(b);
    const art::Offset oa = art::sectionOffset(a), ob = art::sectionOffset(b);
    const int wa = tarnex::info(a).widthPx, wb = tarnex::info(b).widthPx;
    int shared = 0;
    if (art::isSwordSection(a)) {
      // a's top row against b's bottom row, column by column in PirelPic.
      for (int x = std::max(oa.x, ob.x); x < 422; ++x) {
        shared +=
            ca.differs[static_cast<std::size_t>(x - oa.x)] &&
                    cb.differs[static_cast<std::size_t>((tarnex::info(b).heightPx - 1) * wb + (x - ob.x))]
                ? 1
                : 0;
      }
    } else {
      // a's left column against b's right column, row by row in OskirPic.
      const int rows = std::min(tarnex::info(a).heightPx, tarnex::info(b).heightPx);
      for (int y = 0; y < rows; ++y) {
        shared += ca.differs[static_cast<std::size_t>(y * wa)] &&
                          cb.differs[static_cast<std::size_t>(y * wb + wb - 1)]
                      ? 1
                      : 0;
      }
    }
    EXPECT_GE(shared, 3) << name(a) << " to " << name(b);
  }
}

TEST(ProgramIcon, IsOne32By32ImageOf8BitsWithAMask) {
  const tarnex::assets::Bytes b = tarnex::assets::programIcon();
  ASSERT_GE(b.size(), 22u);
  EXPECT_EQ(u16(b, 0), 0u);
  EXPECT_EQ(u16(b, 2), 1u);  // icon
  ASSERT_EQ(u16(b, 4), 1u);  // one image
  EXPECT_EQ(b[6], 32);
  EXPECT_EQ(b[7], 32);
  EXPECT_EQ(b[8], 0);  // 256 colours
  EXPECT_EQ(b[9], 0);
  EXPECT_EQ(u16(b, 10), 1u);
  EXPECT_EQ(u16(b, 12), 8u);
  const std::uint32_t bodySize = 40 + 256 * 4 + 32 * 32 + 32 * 4;
  EXPECT_EQ(u32(b, 14), bodySize);
  ASSERT_EQ(u32(b, 18), 22u);
  ASSERT_EQ(b.size(), 22u + bodySize);
  const tarnex::assets::Bytes body = b.subspan(22);
  EXPECT_EQ(u32(body, 0), 40u);
  EXPECT_EQ(u32(body, 4), 32u);
  EXPECT_EQ(u32(body, 8), 64u);  // colour rows and mask rows
  EXPECT_EQ(u16(body, 12), 1u);
  EXPECT_EQ(u16(body, 14), 8u);
  EXPECT_EQ(u32(body, 16), 0u);

  // The mask: the corners are clear, the middle opaque; clear pixels are black in the colour
  // part, so that the mask alone decides what shows.
  const std::size_t colours = 40 + 256 * 4, mask = colours + 32 * 32;
  const auto clear = [&](int x, int y) {
    const std::size_t row = mask + static_cast<std::size_t>(31 - y) * 4;
    return (body[row + static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
  };
  const auto colour = [&](int x, int y) {
    const std::size_t i = body[colours + static_cast<std::size_t>(31 - y) * 32 + static_cast<std::size_t>(x)];
    return Rgb{body[40 + 4 * i + 2], body[40 + 4 * i + 1], body[40 + 4 * i]};
  };
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_TRUE(clear(x, y)) << x << "," << y;
  std::set<std::uint32_t> seen;
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (clear(x, y)) {
        EXPECT_EQ(colour(x, y), (Rgb{0, 0, 0})) << x << "," << y;
      } else {
        ++opaque;
        const Rgb c = colour(x, y);
        seen.insert(static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b);
      }
    }
  }
  EXPECT_FALSE(clear(16, 16));
  EXPECT_GT(opaque, 600);   // a round badge fills most of the square
  EXPECT_LT(opaque, 1024);  // but not its corners
  EXPECT_GT(seen.size(), 40u) << "a painted icon, not a few flat colours";
}

TEST(ShowArtGenerator, MakesTheSameBytesEveryTimeAndAsEmbedded) {
  const std::vector<tarnex::gen::Blob> first = tarnex::gen::makeShowArt();
  const std::vector<tarnex::gen::Blob> second = tarnex::gen::makeShowArt();
  ASSERT_EQ(first.size(), 31u);
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].name, second[i].name);
    EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].name;
  }
  // The embedded bytes were made by the generator in another process, at build time.
  for (Pic p : allPictures()) {
    const std::string want = std::string("pic/") + name(p);
    const tarnex::gen::Blob* blob = nullptr;
    for (const auto& b : first) blob = b.name == want ? &b : blob;
    ASSERT_NE(blob, nullptr) << want;
    const tarnex::assets::Bytes embedded = tarnex::assets::pictureBmp(p);
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), blob->bytes.begin(), blob->bytes.end())) << want;
  }
  const tarnex::gen::Blob& icon = first.back();
  EXPECT_EQ(icon.name, "icon/program");
  const tarnex::assets::Bytes embeddedIcon = tarnex::assets::programIcon();
  EXPECT_TRUE(std::equal(embeddedIcon.begin(), embeddedIcon.end(), icon.bytes.begin(), icon.bytes.end()));
}

}  // namespace
