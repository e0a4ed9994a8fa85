// The sorcerer: a hooded, bearded figure in violet robes on a moonlit cliff, the crystal of
// his staff raised at the upper right.
#include <algorithm>

#include "assets/gen/showart_figures.h"
#include "assets/gen/showart_scenes.h"

namespace tarnex::gen::art {

namespace {

constexpr int kW = 422;
constexpr int kH = 317;
const C kInk = rgb(0x07050f);

C robe(double light) {
  return ramp({{0, rgb(0x120a26)}, {0.4, rgb(0x2e1f5a)}, {0.75, rgb(0x5a3c96)}, {1, rgb(0x9a7ad0)}}, light);
}
C gold(double light) { return ramp({{0, rgb(0x4a3008)}, {0.6, rgb(0xb8902c)}, {1, rgb(0xfff0b0)}}, light); }

void paintNight(Canvas& cv) {
  const std::vector<Stop> sky{{0, rgb(0x05081e)},
                              {0.35, rgb(0x0c1a44)},
                              {0.65, rgb(0x18406a)},
                              {0.82, rgb(0x2e6c84)},
                              {1, rgb(0x3c8890)}};
  cv.shade({0, 0, kW, kH}, [&](int x, int y, C) {
    C c = ramp(sky, static_cast<double>(y) / kH);
    // Veils of a faint aurora across the middle of the sky.
    const double veil = fbm(x * 0.006 + y * 0.004, y * 0.02, 71, 4);
    const double band = smooth(60, 120, y) * (1 - smooth(150, 220, y));
    c = mix(c, mix(rgb(0x30a088), rgb(0x7050b0), clamp01(x / 300.0)), 0.35 * band * smooth(0.45, 0.75, veil));
    const double h = hash01(x, y, 73);
    if (h > 0.996) c = mix(c, rgb(0xf0f4ff), (h - 0.996) / 0.004 * (1 - smooth(150, 260, y)));
    return c;
  });
  // A few bright stars with crossed rays.
  for (int i = 0; i < 14; ++i) {
    const double sx = 10 + 400 * hash01(i, 0, 75);
    const double sy = 6 + 180 * hash01(i, 1, 75);
    const double r = 5 + 6 * hash01(i, 2, 75);
    const Sdf rays = unite(capsule(sx - r, sy, sx + r, sy, 0.2), capsule(sx, sy - r, sx, sy + r, 0.2));
    const Box b{static_cast<int>(sx - r) - 3, static_cast<int>(sy - r) - 3, static_cast<int>(sx + r) + 4,
                static_cast<int>(sy + r) + 4};
    cv.glow(rays, b, rgb(0xc8d8ff), 1.5, 0.45);
    cv.glow(circle(sx, sy, 0.6), b, rgb(0xffffff), 3, 0.8);
  }
  // The crescent moon with its halo and a few craters.
  const double mx = 74, my = 62, mr = 30;
  cv.glow(circle(mx, my, mr), {0, 0, 200, 180}, rgb(0x6080b0), 70, 0.25);
  const Sdf disc = circle(mx, my, mr);
  const Sdf shadow = circle(mx + 13, my - 8, mr - 2);
  cv.fill(disc, {40, 28, 110, 96}, rgb(0x1c2c50));
  cv.fill(subtract(disc, shadow), {40, 28, 110, 96}, [&](double x, double y, double) {
    C c = mix(rgb(0xfff8dc), rgb(0xc8c0a0), clamp01(len(x - mx + 10, y - my - 8) / 40));
    const double crater = smooth(0.6, 0.75, fbm(x * 0.12, y * 0.12, 77, 3));
    return mix(c, rgb(0x9a9278), 0.5 * crater);
  });
}

template <typename Ridge, typename Col>
void paintRidge(Canvas& cv, Ridge ridge, Col col) {
  for (int x = 0; x < kW; ++x) {
    const double top = ridge(x + 0.5);
    for (int y = std::max(0, static_cast<int>(top) - 1); y < kH; ++y)
      cv.blend(x, y, col(x, y, y - top), clamp01(y + 1 - top));
  }
}

void paintLand(Canvas& cv) {
  // Far mountains, their snowy peaks catching the moon.
  const auto massif = [](double x) {
    const double n = fbm(x * 0.009 + 2, 0.5, 81, 4);
    const double ridge = 1 - std::abs(2 * n - 1);
    return 240 - 62 * ridge * ridge;
  };
  paintRidge(
      cv, [&](double x) { return massif(x) - 5 * fbm(x * 0.07, 1.5, 82, 2); },
      [&](int x, int y, double depth) {
        // Faces turned toward the moon on the left are lit, the others in shadow; the light
        // fades down the slope.
        const double slope = massif(x + 8) - massif(x - 8);
        const double lit =
            smooth(-4, 10, slope + 6 * (fbm(x * 0.05, y * 0.05, 84, 3) - 0.5)) * (1 - smooth(0, 40, depth));
        C c = mix(rgb(0x1a3050), rgb(0x111f38), smooth(0, 50, depth));
        c = mix(c, rgb(0x4a6a94), 0.6 * lit);
        const double snow =
            (1 - smooth(192, 212, y + 8 * fbm(x * 0.1, y * 0.1, 83, 3))) * (1 - smooth(4, 16, depth));
        return mix(c, mix(rgb(0x6a84a8), rgb(0xd8e8f8), lit), 0.8 * snow);
      });
  // A dark ridge of pines on the left.
  paintRidge(
      cv,
      [](double x) {
        const double base = 258 + 16 * fbm(x * 0.02, 4.5, 85, 3);
        const double cell = x / 9;
        const int i = static_cast<int>(cell);
        const double f = cell - i;
        const double h = 10 + 16 * hash01(i, 0, 87);
        return base - h * (1 - 2 * std::abs(f - 0.5)) * (1 - smooth(150, 240, x));
      },
      [](int, int, double depth) { return mix(rgb(0x0c1a2c), rgb(0x060c18), smooth(0, 40, depth)); });
  // The cliff the sorcerer stands on: faceted rock lit from the upper left.
  const Sdf cliff = polygon({150, 317, 176, 292, 214, 280, 262, 270, 330, 262, 422, 252, 422, 317});
  cv.outlined(
      cliff, {140, 240, kW, kH},
      [](double x, double y, double) {
        const double facet = fbm(x * 0.03, y * 0.06, 89, 3);
        const double lit = smooth(0.35, 0.65, facet) * (1 - clamp01((y - 260) / 60));
        C c = mix(rgb(0x161c2c), rgb(0x4a5a78), lit);
        return mix(c, rgb(0x0a0e18), 0.4 * smooth(0.5, 0.7, fbm(x * 0.11, y * 0.11, 91, 2)));
      },
      kInk, 1.2);
}

void paintCrystal(Canvas& cv, double brightness) {
  const double cx = kBolt.x0, cy = kBolt.y0;
  const Sdf gem =
      polygon({cx, cy - 15, cx + 7, cy - 7, cx + 7, cy + 6, cx, cy + 14, cx - 7, cy + 6, cx - 7, cy - 7});
  cv.glow(gem,
          {static_cast<int>(cx) - 26, static_cast<int>(cy) - 26, static_cast<int>(cx) + 27,
           static_cast<int>(cy) + 27},
          rgb(0x40c0e0), 14, 0.22);
  cv.outlined(
      gem,
      {static_cast<int>(cx) - 10, static_cast<int>(cy) - 18, static_cast<int>(cx) + 11,
       static_cast<int>(cy) + 17},
      [=](double x, double y, double) {
        const double facet = x < cx ? 0.9 - 0.02 * (y - cy + 15) : 0.45 - 0.01 * (y - cy + 15);
        C c = mix(rgb(0x0a3050), rgb(0x90f0ff), clamp01(facet));
        if (std::abs(x - cx) < 0.8) c = mix(c, rgb(0xe0ffff), 0.6);
        return mix(c, rgb(0xffffff), brightness);
      },
      rgb(0x031420), 1);
}

void paintStaff(Canvas& cv) {
  const double cx = kBolt.x0, cy = kBolt.y0;
  cv.outlined(
      taper(cx - 1, cy + 16, cx + 10, kH + 4, 3, 4), {360, 100, 400, kH},
      [=](double x, double y, double) {
        const double axis = cx - 1 + 11 * (y - cy - 16) / (kH + 4 - cy - 16);
        const double u = (x - axis) / 4;
        const double grain = smooth(0.5, 0.8, noise(x * 0.6, y * 0.05, 93));
        C c = mix(rgb(0x9a6a3a), rgb(0x3a2010), clamp01(0.5 + 0.6 * u));
        return mix(c, rgb(0x24140a), 0.4 * grain);
      },
      kInk, 1);
  // Two silver prongs cradle the crystal.
  for (double side : {-1.0, 1.0}) {
    const Sdf prong = curveStroke(cx, cy + 17, cx + side * 13, cy + 4, cx + side * 5, cy - 13, 2.4, 1, 10);
    cv.outlined(
        prong,
        {static_cast<int>(cx) - 20, static_cast<int>(cy) - 18, static_cast<int>(cx) + 21,
         static_cast<int>(cy) + 22},
        [=](double x, double, double) {
          return mix(rgb(0xe0e8f4), rgb(0x4a5468), clamp01((x - cx + 12) / 26));
        },
        kInk, 0.8);
  }
}

void paintSorcerer(Canvas& cv) {
  // The robe, falling in folds, lit by the moon from the left.
  const Sdf body = grow(polygon({286, 200, 340, 200, 408, kH + 4, 222, kH + 4}), 4);
  cv.outlined(
      body, {210, 185, kW, kH},
      [](double x, double y, double) {
        const double across = (x - 313) / (60 + 0.4 * (y - 200));
        const double fold = 0.5 + 0.5 * sinT(x / 22.0 - y / 400.0);
        return robe(clamp01(0.72 - 0.55 * across - 0.25 * fold - 0.001 * (y - 200)));
      },
      kInk, 1.4);
  // The gold-trimmed front opening with its stitched runes.
  const Sdf trim = polygon({306, 214, 318, 214, 326, kH + 2, 300, kH + 2});
  cv.outlined(
      trim, {295, 210, 330, kH}, [](double x, double, double) { return gold(clamp01(1.1 - (x - 300) / 22)); },
      kInk, 1);
  for (int i = 0; i < 8; ++i) {
    const double y = 226 + 12 * i;
    const double x = 312.5 + 0.1 * (y - 214);
    cv.fill(
        unite(circle(x, y, 1.7), capsule(x - 3, y + 4, x + 3, y + 4, 0.6)),
        {static_cast<int>(x) - 5, static_cast<int>(y) - 3, static_cast<int>(x) + 6, static_cast<int>(y) + 7},
        rgb(0x3a1a08), 0.8);
  }
  // Left arm reaching forward from a wide sleeve, the palm open.
  cv.outlined(
      taper(290, 214, 246, 236, 13, 15), {220, 195, 305, 256},
      [](double x, double y, double) { return robe(clamp01(0.9 - (y - 214) / 40.0 + (x - 300) / 400.0)); },
      kInk, 1.3);
  cv.outlined(
      ellipse(236, 238, 7, 6), {226, 229, 246, 247},
      [](double x, double y, double) {
        return mix(rgb(0xf0d0b0), rgb(0x8a6450), clamp01((x - 232 + y - 234) / 14));
      },
      rgb(0x2a1410), 1);
  for (int i = 0; i < 3; ++i) {
    const double fy = 234 + 3.2 * i;
    cv.outlined(
        capsule(231, fy, 224 + i, fy + 0.5 * i, 1.7), {218, 228, 236, 248},
        [](double x, double, double) { return mix(rgb(0xf0d0b0), rgb(0xa07860), clamp01((232 - x) / 10)); },
        rgb(0x2a1410), 0.8);
  }
  // Magic gathering in the open hand.
  cv.glow(circle(226, 237, 2), {200, 212, 252, 262}, rgb(0x9070ff), 18, 0.4);
  for (int i = 0; i < 4; ++i) {
    const double sx = 212 + 18 * hash01(i, 0, 99), sy = 224 + 26 * hash01(i, 1, 99);
    const double r = 2.5 + 2 * hash01(i, 2, 99);
    cv.glow(unite(capsule(sx - r, sy, sx + r, sy, 0.2), capsule(sx, sy - r, sx, sy + r, 0.2)),
            {static_cast<int>(sx - r) - 3, static_cast<int>(sy - r) - 3, static_cast<int>(sx + r) + 4,
             static_cast<int>(sy + r) + 4},
            rgb(0xd0c0ff), 1.5, 0.7);
  }
  // The shoulder mantle.
  cv.outlined(
      ellipse(313, 208, 48, 19), {260, 185, 366, 232},
      [](double x, double y, double) {
        return robe(clamp01(ellipsoidLight(x, y, 305, 200, 56, 24).diffuse * 0.9 + 0.05));
      },
      kInk, 1.4);
  // The hood, its point drooping back, and the dark of its opening.
  const Sdf hood = unite(circle(314, 170, 33), curveStroke(300, 150, 290, 126, 268, 134, 16, 2, 10));
  cv.outlined(
      hood, {245, 115, 352, 208},
      [](double x, double y, double) { return robe(ellipsoidLight(x, y, 306, 160, 44, 46).diffuse); }, kInk,
      1.5);
  const Sdf opening = ellipse(318, 178, 19, 23);
  cv.fill(grow(opening, 2.5), {290, 150, 345, 206},
          [](double x, double y, double) { return gold(clamp01(1 - (x - 300) / 40.0 - (y - 160) / 80.0)); });
  cv.fill(opening, {295, 153, 340, 203}, [](double x, double y, double) {
    return mix(rgb(0x0a0616), rgb(0x020108), clamp01(len(x - 318, y - 168) / 24));
  });
  // Eyes shining out of the dark.
  for (double ex : {310.0, 326.0}) {
    cv.glow(ellipse(ex, 174, 3, 1.6), {static_cast<int>(ex) - 10, 166, static_cast<int>(ex) + 10, 183},
            rgb(0xd0ff60), 6, 0.9);
  }
  // A long silver beard.
  const Sdf beard =
      unite(ellipse(318, 194, 14, 10), polygon({305, 192, 331, 192, 322, 246, 318, 252, 313, 244}));
  cv.outlined(
      beard, {295, 182, 340, 256},
      [](double x, double y, double) {
        const double strand = smooth(0.4, 0.9, sinT((x - 318) / 3.4 + (y - 190) / 60.0));
        C c = mix(rgb(0xe8eef4), rgb(0x7a8494), clamp01((x - 306) / 30 + (y - 190) / 120));
        return mix(c, rgb(0x5a6474), 0.35 * strand);
      },
      rgb(0x202630), 1);
  // Right arm raised to the staff.
  cv.outlined(
      taper(338, 208, 372, 226, 13, 14), {320, 190, 392, 246},
      [](double x, double y, double) { return robe(clamp01(0.8 - (y - 208) / 40.0 - (x - 330) / 200.0)); },
      kInk, 1.3);
}

void paintHand(Canvas& cv) {
  const double hx = kBolt.x0 + 5.5, hy = 224;
  cv.outlined(
      roundRect(hx - 7, hy - 7, hx + 8, hy + 8, 5), {365, 210, 395, 240},
      [=](double x, double y, double) {
        return mix(rgb(0xf0d0b0), rgb(0x7a5440), clamp01((x - hx + 6 + y - hy + 6) / 22));
      },
      rgb(0x2a1410), 1);
  for (int i = 0; i < 3; ++i) {
    const double y = hy - 3 + 4 * i;
    cv.fill(capsule(hx - 1, y, hx + 6, y, 0.4), {365, 210, 395, 240}, rgb(0x5a3828), 0.7);
  }
}

// The bolt's path: the curve with a jagged offset, as points.
std::vector<double> boltPath() {
  std::vector<double> pts;
  constexpr int kSegments = 44;
  for (int i = 0; i <= kSegments; ++i) {
    const double t = static_cast<double>(i) / kSegments;
    double x = kBolt.px(t), y = kBolt.py(t);
    if (i > 0 && i < kSegments) {
      // Offset across the path, the normal of the curve.
      const double t2 = t + 0.01;
      const double dx = kBolt.px(t2) - x, dy = kBolt.py(t2) - y;
      const double l = len(dx, dy);
      const double off = 7 * (hash01(i, 0, 95) - 0.5) * (1 - t * 0.5);
      x += -dy / l * off;
      y += dx / l * off;
    }
    pts.push_back(x);
    pts.push_back(y);
  }
  return pts;
}

void paintBolt(Canvas& cv) {
  const std::vector<double> path = boltPath();
  const Box box = around(path, 16);
  // Glow that narrows toward the bolt's far end, so that it fades before the picture's top.
  const Sdf core = stroke(path, 2.4, 1.2);
  const Sdf wide = stroke(path, 2.4 + 6, 1.2);
  cv.glow(wide, box, rgb(0x7a40e0), 7, 0.45);
  cv.glow(core, box, rgb(0x40d0ff), 5, 0.8);
  // Short forks leaving the main stroke.
  for (int f = 0; f < 4; ++f) {
    const std::size_t at = static_cast<std::size_t>(8 + 8 * f);
    double x = path[2 * at], y = path[2 * at + 1];
    std::vector<double> fork{x, y};
    const double side = f % 2 == 0 ? 1 : -1;
    for (int k = 1; k <= 3; ++k) {
      x += -2.5 - 1.5 * hash01(f, k, 97);
      y += side * (1.5 + 1.5 * hash01(f, k + 9, 97));
      fork.push_back(x);
      fork.push_back(y);
    }
    const Sdf branch = stroke(fork, 1, 0.3);
    cv.glow(branch, around(fork, 8), rgb(0x60b0ff), 4, 0.5);
    cv.fill(branch, around(fork, 3), rgb(0xf0faff));
  }
  cv.fill(core, box,
          [](double, double, double d) { return mix(rgb(0xffffff), rgb(0xa0e8ff), clamp01(d + 2)); });
  // The crystal flares white, with rays.
  const double cx = kBolt.x0, cy = kBolt.y0;
  const Box flare{static_cast<int>(cx) - 34, static_cast<int>(cy) - 34, static_cast<int>(cx) + 35,
                  static_cast<int>(cy) + 35};
  cv.glow(circle(cx, cy, 6), flare, rgb(0x60d8ff), 26, 0.6);
  for (int i = 0; i < 8; ++i) {
    const double a = i / 8.0 + 1 / 16.0;
    const double r = i % 2 == 0 ? 28 : 18;
    cv.glow(capsule(cx, cy, cx + r * cosT(a), cy + r * sinT(a), 0.3), flare, rgb(0xe0f8ff), 2, 0.7);
  }
  paintCrystal(cv, 0.75);
}

}  // namespace

Painting paintOskir() {
  Canvas cv(kW, kH, {});
  paintNight(cv);
  paintLand(cv);
  paintSorcerer(cv);
  paintStaff(cv);
  paintHand(cv);
  paintCrystal(cv, 0);
  Canvas with = cv;
  paintBolt(with);
  return {std::move(cv), std::move(with)};
}

}  // namespace tarnex::gen::art
