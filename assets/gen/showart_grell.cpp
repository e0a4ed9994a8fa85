// The little dragon: round, green and grinning, wings spread, flying over summer clouds.
#include <algorithm>
#include <cmath>

#include "assets/gen/showart_scenes.h"

namespace tarnex::gen::art {

namespace {

constexpr int kW = 317;
constexpr int kH = 186;
constexpr double kMid = 158.5;  // the dragon's axis of symmetry
const C kInk = rgb(0x10200e);

C scales(double light) {
  return ramp({{0, rgb(0x0c3418)}, {0.4, rgb(0x1f7a34)}, {0.75, rgb(0x4cbc4a)}, {1, rgb(0xb8f070)}}, light);
}

// Scales: rows of small overlapping discs, each darker toward its rim.
C scaled(C c, double x, double y) {
  const double row = std::floor(y / 5.0);
  const double shift = static_cast<int>(row) % 2 == 0 ? 0 : 0.5;
  const double cx = (std::floor(x / 8.0 + shift) + 0.5 - shift) * 8.0;
  const double d = len(x - cx, y - row * 5.0 + 1.5);
  return mix(c, rgb(0x0a3012), 0.3 * smooth(4.2, 6.0, d));
}

void paintDaySky(Canvas& cv) {
  const std::vector<Stop> sky{{0, rgb(0x2468c8)}, {0.55, rgb(0x5aa8ec)}, {1, rgb(0xb4e0f8)}};
  cv.shade({0, 0, kW, kH}, [&](int x, int y, C) {
    C c = ramp(sky, static_cast<double>(y) / kH);
    // Sunbeams fanning from the upper right.
    const double dx = x - 300.0, dy = y + 30.0;
    const double beam = smooth(0.55, 0.9, sinT((dx * 0.9 - dy * 0.45) / (len(dx, dy) + 1) * 3.2));
    return mix(c, rgb(0xe8f6ff), 0.13 * beam * (1 - clamp01(len(dx, dy) / 320)));
  });
  cv.glow(circle(296, 8, 16), {200, 0, kW, 110}, rgb(0xfff4c0), 70, 0.55);
  cv.fill(circle(296, 8, 16), {270, 0, kW, 30}, rgb(0xfffce8));
  // Heaps of cloud along the bottom and a few small ones higher up.
  struct Puff {
    double x, y, r;
  };
  std::vector<Puff> puffs;
  for (int i = 0; i < 22; ++i) {
    const double x = -10 + 16 * i + 8 * hash01(i, 0, 101);
    puffs.push_back({x, 168 - 18 * hash01(i, 1, 101), 16 + 12 * hash01(i, 2, 101)});
  }
  for (int i = 0; i < 3; ++i) {
    const double x = 30 + 110 * i + 20 * hash01(i, 3, 101);
    const double y = 32 + 40 * hash01(i, 4, 101);
    for (int k = 0; k < 4; ++k)
      puffs.push_back({x + 9 * k - 14, y - (k == 1 || k == 2 ? 5 : 0), 7.0 + (k == 1 ? 3 : 0)});
  }
  for (const Puff& p : puffs) {
    const Box b{static_cast<int>(p.x - p.r) - 2, static_cast<int>(p.y - p.r) - 2,
                static_cast<int>(p.x + p.r) + 3, static_cast<int>(p.y + p.r) + 3};
    cv.fill(circle(p.x, p.y, p.r), b, [=](double x, double y, double) {
      const Lit l = ellipsoidLight(x, y, p.x, p.y, p.r, p.r);
      const double wisp = fbm(x * 0.08, y * 0.08, 103, 3);
      return mix(rgb(0x9cb4d4), rgb(0xffffff), clamp01(0.25 + 0.8 * l.diffuse + 0.2 * (wisp - 0.5)));
    });
  }
}

// One wing; side -1 is the dragon's right (the viewer's left), 1 its left.
void paintWing(Canvas& cv, double side) {
  const auto X = [=](double dx) { return kMid + side * dx; };
  const double sx = 22, sy = 84;  // shoulder
  const double wx = 88, wy = 26;  // wrist
  const double tips[4][2] = {{146, 48}, {140, 92}, {116, 118}, {72, 116}};
  std::vector<double> membrane{X(sx), sy, X(wx), wy};
  for (const auto& t : tips) {
    membrane.push_back(X(t[0]));
    membrane.push_back(t[1]);
  }
  membrane.push_back(X(34));
  membrane.push_back(116);
  Sdf shape = polygon(membrane);
  // Scalloped trailing edge between the finger tips.
  for (int i = 0; i < 3; ++i) {
    const double cx = (tips[i][0] + tips[i + 1][0]) / 2, cy = (tips[i][1] + tips[i + 1][1]) / 2;
    const double r = 0.36 * len(tips[i][0] - tips[i + 1][0], tips[i][1] - tips[i + 1][1]);
    shape = subtract(shape, circle(X(cx + 0.55 * r * (cx - wx) / len(cx - wx, cy - wy)),
                                   cy + 0.55 * r * (cy - wy) / len(cx - wx, cy - wy), r));
  }
  const Box box = around(membrane, 4);
  cv.outlined(
      shape, box,
      [=](double x, double y, double) {
        const double dx = (x - X(wx)) * side, dy = y - wy;
        const double spread = clamp01(len(dx, dy) / 120);
        C c = mix(rgb(0xf8c860), rgb(0xd8602a), spread);
        // Veins radiating from the wrist.
        const double vein = smooth(0.82, 1, sinT(dy / (std::abs(dx) + 8) * 2.2));
        return mix(c, rgb(0xa03a18), 0.35 * vein * spread);
      },
      rgb(0x4a1808), 1.2);
  // The bones: the arm to the wrist, then a finger to each tip.
  const auto bone = [&](double ax, double ay, double bx, double by, double ra, double rb) {
    const Sdf b = taper(X(ax), ay, X(bx), by, ra, rb);
    cv.outlined(
        b, around({X(ax), ay, X(bx), by}, ra + 2),
        [](double x, double y, double) { return scales(clamp01(0.8 - (y - 20) / 120.0 + 0.0 * x)); }, kInk,
        1);
  };
  bone(sx, sy, wx, wy, 6, 4);
  for (const auto& t : tips) bone(wx, wy, t[0], t[1], 2.8, 1.2);
  // The claw on the wrist.
  cv.outlined(polygon({X(wx - 3), wy - 2, X(wx - 1), wy - 13, X(wx + 4), wy - 1}),
              around({X(wx), wy - 13, X(wx), wy}, 6), rgb(0xf4ecd0), kInk, 0.8);
}

void paintDragon(Canvas& cv) {
  paintWing(cv, -1);
  paintWing(cv, 1);
  // The tail curls away to the lower right and ends in a spade.
  const Sdf tail = curveStroke(kMid + 18, 132, 236, 182, 262, 132, 12, 3, 16);
  cv.outlined(
      tail, {160, 110, 290, kH},
      [](double x, double y, double d) {
        return scales(clamp01(0.35 - 0.06 * d - (y - 150) / 120.0 + (x - 200) / 600.0));
      },
      kInk, 1.3);
  cv.outlined(
      polygon({262, 136, 256, 124, 264, 110, 274, 124, 268, 136}), {250, 105, 280, 140},
      [](double x, double, double) { return mix(rgb(0xf8b850), rgb(0xc05a20), clamp01((x - 256) / 18)); },
      kInk, 1.1);
  // Feet.
  for (double side : {-1.0, 1.0}) {
    const double fx = kMid + side * 20;
    cv.outlined(
        ellipse(fx, 152, 11, 8), {static_cast<int>(fx) - 14, 140, static_cast<int>(fx) + 15, 164},
        [=](double x, double y, double) { return scales(ellipsoidLight(x, y, fx - 3, 148, 12, 9).diffuse); },
        kInk, 1.2);
    for (int k = -1; k <= 1; ++k) {
      const double cx = fx + 6 * k;
      cv.outlined(polygon({cx - 2.5, 157, cx, 164, cx + 2.5, 157}),
                  {static_cast<int>(cx) - 4, 154, static_cast<int>(cx) + 5, 166}, rgb(0xf4ecd0), kInk, 0.7);
    }
  }
  // The round body and its striped belly.
  cv.outlined(
      ellipse(kMid, 112, 36, 40), {120, 68, 198, 156},
      [](double x, double y, double) {
        const Lit l = ellipsoidLight(x, y, kMid - 6, 104, 40, 44);
        return scaled(scales(l.diffuse), x, y) + rgb(0xffffff) * (0.25 * l.gloss);
      },
      kInk, 1.5);
  cv.outlined(
      ellipse(kMid, 120, 22, 30), {134, 88, 184, 152},
      [](double x, double y, double) {
        C c = mix(rgb(0xfff0b0), rgb(0xd0a050), clamp01((x - kMid + 16) / 46 + (y - 100) / 100));
        const double stripe = smooth(0.8, 1, sinT((y - 92) / 9.0));
        return mix(c, rgb(0xb07a30), 0.45 * stripe);
      },
      rgb(0x6a4a18), 1);
  // Little arms with claws held before the belly.
  for (double side : {-1.0, 1.0}) {
    const double ax = kMid + side * 28, hx = kMid + side * 13;
    cv.outlined(
        taper(ax, 96, hx, 112, 6, 4.5), around({ax, 96, hx, 112}, 8),
        [](double x, double y, double) { return scales(clamp01(0.9 - (y - 90) / 30.0 + 0 * x)); }, kInk, 1);
    for (int k = 0; k < 2; ++k) {
      const double cx = hx - side * 2 + k * side * 4;
      cv.outlined(polygon({cx - 1.8, 114, cx, 120, cx + 1.8, 114}),
                  {static_cast<int>(cx) - 3, 112, static_cast<int>(cx) + 4, 122}, rgb(0xf4ecd0), kInk, 0.6);
    }
  }
  // The head: horns behind it, a row of spines on top.
  for (double side : {-1.0, 1.0}) {
    const Sdf horn = curveStroke(kMid + side * 16, 44, kMid + side * 30, 28, kMid + side * 26, 10, 6, 1, 10);
    cv.outlined(
        horn, {static_cast<int>(kMid) - 40, 2, static_cast<int>(kMid) + 41, 52},
        [=](double x, double y, double) {
          const double band = smooth(0.7, 1, sinT((y - 10) / 7.0));
          return mix(mix(rgb(0xfff8e0), rgb(0xb8a070), clamp01((x - kMid) * side / 34)), rgb(0x8a7450),
                     0.4 * band);
        },
        kInk, 1.1);
  }
  for (int i = -1; i <= 1; ++i) {
    const double px = kMid + 11 * i;
    const double h = i == 0 ? 12 : 8;
    cv.outlined(
        polygon({px - 5, 38, px, 38 - h, px + 5, 38}),
        {static_cast<int>(px) - 7, 20, static_cast<int>(px) + 8, 42},
        [](double, double y, double) { return mix(rgb(0xffc050), rgb(0xd05a20), clamp01((y - 24) / 16)); },
        kInk, 0.9);
  }
  const Sdf head = ellipse(kMid, 58, 32, 26);
  cv.outlined(
      head, {122, 28, 196, 88},
      [](double x, double y, double) {
        const Lit l = ellipsoidLight(x, y, kMid - 5, 52, 36, 30);
        return scaled(scales(l.diffuse), x + 200, y) + rgb(0xffffff) * (0.3 * l.gloss);
      },
      kInk, 1.5);
  // Snout, nostrils, grin and fangs.
  cv.outlined(
      ellipse(kMid, 72, 19, 11), {136, 58, 182, 86},
      [](double x, double y, double) { return scales(clamp01(0.85 - (y - 62) / 30.0 - (x - kMid) / 90.0)); },
      kInk, 1);
  for (double side : {-1.0, 1.0}) {
    cv.fill(ellipse(kMid + side * 6, 68, 2, 1.4), {150, 64, 168, 72}, rgb(0x08200c));
  }
  const Sdf smile = intersect(subtract(ellipse(kMid, 73, 14, 8), ellipse(kMid, 70, 14, 7)),
                              [](double, double y) { return 74 - y; });
  cv.fill(smile, {140, 70, 178, 84}, rgb(0x0c1a0a));
  for (double side : {-1.0, 1.0}) {
    const double fx = kMid + side * 8;
    cv.outlined(polygon({fx - 2, 78.5, fx, 83, fx + 2, 78.5}),
                {static_cast<int>(fx) - 4, 76, static_cast<int>(fx) + 4, 85}, rgb(0xffffff), rgb(0x303030),
                0.5);
  }
  // Freckles of darker scales on the cheeks.
  for (double side : {-1.0, 1.0}) {
    for (int k = 0; k < 3; ++k) {
      const double fx = kMid + side * (21 + 3 * k), fy = 64 + 2.5 * (k % 2);
      cv.fill(circle(fx, fy, 1.1),
              {static_cast<int>(fx) - 3, static_cast<int>(fy) - 3, static_cast<int>(fx) + 4,
               static_cast<int>(fy) + 4},
              rgb(0x0c4018), 0.7);
    }
  }
  // Big eyes with slit pupils and a glint.
  for (double side : {-1.0, 1.0}) {
    const double ex = kMid + side * 12, ey = 52;
    cv.outlined(
        ellipse(ex, ey, 8.5, 9.5), {static_cast<int>(ex) - 11, 40, static_cast<int>(ex) + 12, 64},
        [=](double x, double y, double) {
          return mix(rgb(0xffffff), rgb(0xb8c8c0), clamp01((y - ey + 4) / 14 + 0 * x));
        },
        kInk, 1.2);
    const double ix = ex + side * 1.5;
    cv.fill(circle(ix, ey + 1, 5.5), {static_cast<int>(ix) - 7, 44, static_cast<int>(ix) + 8, 60},
            [=](double, double y, double) {
              return mix(rgb(0xffd040), rgb(0xd06010), clamp01((y - ey + 4) / 10));
            });
    cv.fill(ellipse(ix, ey + 1, 1.5, 4.5), {static_cast<int>(ix) - 3, 44, static_cast<int>(ix) + 4, 58},
            rgb(0x100804));
    cv.fill(circle(ex - 2.5, ey - 3.5, 1.8), {static_cast<int>(ex) - 6, 44, static_cast<int>(ex) + 2, 52},
            rgb(0xffffff));
    // A brow ridge.
    cv.fill(capsule(ex - 6, ey - 12.5, ex + 6, ey - 13, 1.1),
            {static_cast<int>(ex) - 10, 34, static_cast<int>(ex) + 10, 44}, rgb(0x0c3418), 0.8);
  }
}

}  // namespace

Canvas paintGrell() {
  Canvas cv(kW, kH, {});
  paintDaySky(cv);
  paintDragon(cv);
  return cv;
}

}  // namespace tarnex::gen::art
