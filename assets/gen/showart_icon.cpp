// The program's icon: the knight's sword and the sorcerer's bolt crossed on a round badge,
// painted four times larger and reduced, so that its small size stays smooth.
#include "assets/gen/showart_scenes.h"

namespace tarnex::gen::art {

namespace {

constexpr int kSize = 32;
constexpr int kScale = 4;
constexpr double kBig = kSize * kScale;
constexpr double kMidBig = kBig / 2;
constexpr double kRadius = kMidBig - 3;

void paintBadge(Canvas& cv) {
  const Sdf disc = circle(kMidBig, kMidBig, kRadius);
  const Box all{0, 0, static_cast<int>(kBig), static_cast<int>(kBig)};
  cv.fill(disc, all, [](double x, double y, double) {
    C c = ramp({{0, rgb(0x0a1038)}, {0.6, rgb(0x24306e)}, {1, rgb(0x5a3a80)}}, clamp01(y / kBig));
    const double h = hash01(static_cast<int>(x / 3), static_cast<int>(y / 3), 111);
    return h > 0.985 ? mix(c, rgb(0xffffff), 0.7) : c;
  });
  // The bolt, zigzagging from the upper left down to the lower right.
  const Sdf bolt = polygon({24, 18, 78, 48, 64, 58, 110, 102, 50, 70, 66, 60});
  cv.glow(bolt, all, rgb(0x6040ff), 9, 0.4);
  cv.outlined(
      bolt, all,
      [](double x, double y, double) {
        return mix(rgb(0xffffff), rgb(0x60d8ff), clamp01((x + y - 60) / 120));
      },
      rgb(0x101a50), 2.5);
  // The sword across it, point to the upper right, hilt to the lower left.
  const Sdf blade = polygon({29, 85, 104, 22, 43, 99});
  cv.outlined(
      blade, all,
      [](double x, double y, double) {
        // Lit on the upper side of the ridge, shadowed on the lower.
        return (x - 36) + (y - 92) < 0 ? rgb(0xf4f8ff) : rgb(0x8a98b8);
      },
      rgb(0x0a1020), 2.5);
  cv.outlined(
      capsule(22, 80, 48, 106, 5.5), all,
      [](double x, double y, double) {
        return mix(rgb(0xfff0a0), rgb(0xa06010), clamp01((x + y - 102) / 30 + 0.5));
      },
      rgb(0x2a1804), 2.5);
  cv.outlined(capsule(34, 94, 22, 106, 5), all, rgb(0x7a4422), rgb(0x1a0a04), 2.5);
  cv.outlined(
      circle(18, 110, 8), all,
      [](double x, double y, double) {
        return mix(rgb(0xfff0a0), rgb(0x8a5010), clamp01((x + y - 128) / 16 + 0.5));
      },
      rgb(0x2a1804), 2.5);
  // The gold rim.
  cv.fill(subtract(disc, circle(kMidBig, kMidBig, kRadius - 7)), all, [](double x, double y, double) {
    return mix(rgb(0xfff0a0), rgb(0x8a5a10), clamp01((x + y) / (2 * kBig)));
  });
  cv.fill(subtract(disc, circle(kMidBig, kMidBig, kRadius - 2.5)), all, rgb(0x2a1804));
}

}  // namespace

Canvas paintIcon(std::vector<double>* alpha) {
  Canvas big(static_cast<int>(kBig), static_cast<int>(kBig), {});
  paintBadge(big);
  const Sdf disc = circle(kMidBig, kMidBig, kRadius);
  Canvas icon(kSize, kSize, {});
  alpha->assign(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      C sum;
      double cover = 0;
      for (int j = 0; j < kScale; ++j) {
        for (int i = 0; i < kScale; ++i) {
          const int bx = x * kScale + i, by = y * kScale + j;
          sum = sum + big.get(bx, by);
          cover += clamp01(0.5 - disc(bx + 0.5, by + 0.5));
        }
      }
      const double n = kScale * kScale;
      icon.at(x, y) = sum * (1 / n);
      (*alpha)[static_cast<std::size_t>(y * kSize + x)] = cover / n;
    }
  }
  return icon;
}

}  // namespace tarnex::gen::art
