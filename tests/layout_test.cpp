/*
 * Checks where the show's pictures land for a given screen size. placeAll turns pixels into twips
 * and runs both placement calls on a Positions recorder, which the tests read back in pixels or
 * raw twips. They cover a worked example, the order of the writes, screens no larger than the
 * pictures, a scale of 12 twips per pixel, and a sweep over many sizes. That sweep compares
 * rounded pixels, so it leans on toPixels, which has its own table at the end.
 */
#include "show/layout.h"

#include <gtest/gtest.h>

#include <array>

namespace tarnex {
namespace {

// Keeps each position and logs each write. The -12345 start value marks a picture not yet placed,
// since 0 and small negatives are valid positions.
class Positions : public PicturePositions {
 public:
  Single Left(Pic p) const override { return at(p).left; }
  Single Top(Pic p) const override { return at(p).top; }
  void SetLeft(Pic p, Single v) override {
    at(p).left = v;
    order.push_back({p, 'L'});
  }
  void SetTop(Pic p, Single v) override {
    at(p).top = v;
    order.push_back({p, 'T'});
  }

  struct Slot {
    Single left = -12345, top = -12345;
  };
  std::array<Slot, kPictureCount> slots{};
  std::vector<std::pair<Pic, char>> order;

  Slot& at(Pic p) { return slots[static_cast<std::size_t>(p)]; }
  const Slot& at(Pic p) const { return slots[static_cast<std::size_t>(p)]; }
  double px(Pic p, bool left, double tpp = 15) const { return (left ? at(p).left : at(p).top) / tpp; }
};

Positions placeAll(double widthPx, double heightPx, double tpp = 15) {
  Positions pos;
  PlaceFirstPicturesAndFigures(pos, widthPx * tpp, heightPx * tpp);
  PlaceThirdPicture(pos, widthPx * tpp, heightPx * tpp);
  return pos;
}

// PirelPic's spare space, 800 - 422 = 378 by 600 - 378 = 222 pixels, is divided by K. OskirPic
// takes five sixths of its own, 378 * 5 / 6 = 315, and GrellPic half, (800 - 317) / 2 = 241.5.
TEST(Layout, WorkedExampleAt800x600) {
  const Positions pos = placeAll(800, 600);
  EXPECT_DOUBLE_EQ(pos.px(Pic::PirelPic, true), 378.0 / K);
  EXPECT_DOUBLE_EQ(pos.px(Pic::PirelPic, false), 222.0 / K);
  const struct {
    Pic pic;
    double dx, dy;  // pixels from PirelPic
  } kSword[] = {{Pic::Sword01Pic, 257, 240}, {Pic::Sword08Pic, 258, 137}, {Pic::Sword17Pic, 257, 0}};
  for (const auto& c : kSword) {
    EXPECT_NEAR(pos.px(c.pic, true) - pos.px(Pic::PirelPic, true), c.dx, 1e-4) << info(c.pic).name;
    EXPECT_NEAR(pos.px(c.pic, false) - pos.px(Pic::PirelPic, false), c.dy, 1e-4) << info(c.pic).name;
  }
  EXPECT_DOUBLE_EQ(pos.px(Pic::OskirPic, true), 315);
  EXPECT_NEAR(pos.px(Pic::OskirPic, false), 235.0 + 5.0 / 6.0, 1e-4);
  const double kBoltLefts[] = {573, 561, 549, 537, 524, 511, 499, 487, 475, 456};
  for (int n = 1; n <= 10; ++n) {
    EXPECT_NEAR(pos.px(boltPiece(n), true), kBoltLefts[n - 1], 1e-4) << n;
    EXPECT_EQ(pos.at(boltPiece(n)).top, pos.at(Pic::OskirPic).top) << "a plain copy of OskirPic.Top";
  }
  EXPECT_DOUBLE_EQ(pos.px(Pic::GrellPic, true), 241.5);
  EXPECT_DOUBLE_EQ(pos.px(Pic::GrellPic, false), 207);
}

TEST(Layout, PlacesTopBeforeLeftInTableOrder) {
  Positions pos;
  PlaceFirstPicturesAndFigures(pos, 12000, 9000);
  ASSERT_EQ(pos.order.size(), 2 * 29u);
  // The 29 pictures are 2 characters, 17 sword pieces and 10 bolt pieces. Write 2i is the Top of
  // picture i, write 2i + 1 its Left.
  for (std::size_t i = 0; i < 29; ++i) {
    EXPECT_EQ(pos.order[2 * i], (std::pair<Pic, char>{picAt(i), 'T'}));
    EXPECT_EQ(pos.order[2 * i + 1], (std::pair<Pic, char>{picAt(i), 'L'}));
  }
  EXPECT_EQ(pos.at(Pic::GrellPic).left, -12345) << "the third picture waits for the second stretch";
  PlaceThirdPicture(pos, 12000, 9000);
  EXPECT_EQ(pos.order.back(), (std::pair<Pic, char>{Pic::GrellPic, 'L'}));
}

TEST(Layout, EdgeScreens) {
  // Exactly as wide as a character picture: its Left is 0.
  const Positions narrow = placeAll(422, 600);
  EXPECT_EQ(narrow.at(Pic::PirelPic).left, 0);
  EXPECT_EQ(narrow.at(Pic::OskirPic).left, 0);
  // Smaller than the pictures: negative positions, shortfall split as the divisors say.
  const Positions tiny = placeAll(200, 100);
  // (100 - 378) * 15 / 3 = -1390 twips: positions are not clamped to the screen.
  EXPECT_FLOAT_EQ(tiny.at(Pic::PirelPic).top, (1500.0f - 5670.0f) / 3.0f);
  EXPECT_LT(tiny.at(Pic::PirelPic).top, 0);
  EXPECT_NEAR(tiny.px(Pic::OskirPic, true), -(422.0 - 200.0) * 5.0 / 6.0, 1e-3);
  EXPECT_NEAR(tiny.px(Pic::GrellPic, true), -(317.0 - 200.0) / 2.0, 1e-3);
  EXPECT_EQ(tiny.at(Pic::Sword17Pic).top, tiny.at(Pic::PirelPic).top);
}

TEST(Layout, At12TwipsPerPixelThePiecesNoLongerMeet) {
  const double tpp = 12;
  const Positions pos = placeAll(1000, 750, tpp);
  // Offsets between pieces are fixed in twips at 15 to the pixel: 257 pixels are 3855 twips, and
  // 3855 / 12 = 321.25.
  EXPECT_DOUBLE_EQ(pos.px(Pic::Sword01Pic, true, tpp) - pos.px(Pic::PirelPic, true, tpp), 321.25);
  EXPECT_DOUBLE_EQ(pos.px(Pic::Sword01Pic, false, tpp) - pos.px(Pic::PirelPic, false, tpp), 300);
  for (int n = 2; n <= 17; ++n) {
    // The bottom edge of a blade piece lies a quarter of its height above the piece before.
    const double bottom = pos.px(swordPiece(n), false, tpp) + info(swordPiece(n)).heightPx;
    // A piece of height h is stepped by 15h twips but is only 12h tall, so a gap of 15h / 12 - h =
    // h / 4 pixels opens.
    const double gap = pos.px(swordPiece(n - 1), false, tpp) - bottom;
    EXPECT_NEAR(gap, info(swordPiece(n)).heightPx / 4.0, 1e-3) << n;
  }
  EXPECT_EQ(pos.at(Pic::Sword17Pic).top, pos.at(Pic::PirelPic).top);
  // The placement counts GrellPic at 15 twips per pixel, 3 more than here, so it lands 317 * 3 / 2
  // = 475.5 twips left of centre and 186 * 3 / 2 = 279 above it.
  const double centredLeft = (1000 * tpp - 317 * tpp) / 2, centredTop = (750 * tpp - 186 * tpp) / 2;
  EXPECT_DOUBLE_EQ(centredLeft - pos.at(Pic::GrellPic).left, 475.5);
  EXPECT_DOUBLE_EQ(centredTop - pos.at(Pic::GrellPic).top, 279);
}

TEST(Layout, PiecesStayFlushInPixelsOnEveryScreenSize) {
  // For every screen from 100 to 4000 pixels each way (in steps that cover every residue),
  // each piece lands a whole number of pixels from its character picture, as drawn.
  for (int w = 100; w <= 4000; w += 7) {
    for (int h = 100; h <= 4000; h += 11) {
      const Positions pos = placeAll(w, h);
      const int pirelX = toPixels(pos.at(Pic::PirelPic).left, 15);
      const int pirelY = toPixels(pos.at(Pic::PirelPic).top, 15);
      // Starts at the picture's bottom edge and climbs by each piece's height, while the right
      // edges stay flush at 422.
      int expectedTop = pirelY + 378;
      for (int n = 1; n <= 17; ++n) {
        const Pic p = swordPiece(n);
        expectedTop -= info(p).heightPx;
        ASSERT_EQ(toPixels(pos.at(p).left, 15), pirelX + 422 - info(p).widthPx) << w << "x" << h << " " << n;
        ASSERT_EQ(toPixels(pos.at(p).top, 15), expectedTop) << w << "x" << h << " " << n;
      }
      const int oskirX = toPixels(pos.at(Pic::OskirPic).left, 15);
      const int oskirY = toPixels(pos.at(Pic::OskirPic).top, 15);
      // Bolt pieces run leftwards from the right edge. Their widths add up to 281, so the last one
      // starts at 422 - 281 = 141.
      int expectedLeft = oskirX + 422;
      for (int n = 1; n <= 10; ++n) {
        const Pic p = boltPiece(n);
        expectedLeft -= info(p).widthPx;
        ASSERT_EQ(toPixels(pos.at(p).left, 15), expectedLeft) << w << "x" << h << " " << n;
        ASSERT_EQ(toPixels(pos.at(p).top, 15), oskirY) << w << "x" << h << " " << n;
      }
      ASSERT_EQ(expectedLeft, oskirX + 141);
    }
  }
}

// Halves go up on both sides of zero: 7.5 gives 1 and -7.5 gives 0, so points 15 twips apart stay
// one pixel apart. Rounding halves away from zero would give 1 and -1.
TEST(Layout, ToPixelsRoundsHalvesUpAndKeepsWholeDistances) {
  const struct {
    Single twips;
    int expected;
  } kCases[] = {{0, 0},     {7, 0},     {7.5f, 1},   {15, 1},  {22.4f, 1},
                {22.5f, 2}, {-7.5f, 0}, {-7.6f, -1}, {-15, -1}};
  for (const auto& c : kCases) EXPECT_EQ(toPixels(c.twips, 15), c.expected) << c.twips;
}

}  // namespace
}  // namespace tarnex
