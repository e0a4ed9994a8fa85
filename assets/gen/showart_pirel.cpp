// The knight: a full-plate warrior with a crimson plume and cape on a hill at sunset.
#include <algorithm>

#include "assets/gen/showart_figures.h"
#include "assets/gen/showart_scenes.h"

namespace tarnex::gen::art {

namespace {

// Canvas size in pixels. The ridges fill columns down to kH, and shapes that run on below it, such
// as the last belly plate ending at 381, are given boxes that stop there.
constexpr int kW = 422;
constexpr int kH = 378;

// The sword's axis and its hilt, shared by the fist that holds it.
constexpr double kAxis = kSwordAxis;
constexpr double kGuardTop = kSwordGuardTop;
constexpr double kGuardBottom = kSwordGuardBottom;
// The fist takes 40 rows of a grip that paintSword carries on to 344, so leather still shows below
// the hand. paintFist spaces its finger plates to fit these rows.
constexpr double kFistTop = 288;
constexpr double kFistBottom = 328;

const C kInk = rgb(0x15101e);

// Turns light into metal: diffuse picks a place on a dark-to-pale ramp, warmth mixes in up to 18
// percent of sunset orange, and gloss is added last so that the highlights keep their own colour.
C steel(Lit l, double warmth) {
  C c =
      ramp({{0, rgb(0x1e2432)}, {0.35, rgb(0x4a5670)}, {0.7, rgb(0x8f9db6)}, {1, rgb(0xdce6f4)}}, l.diffuse);
  c = mix(c, rgb(0xf0a070), 0.18 * warmth);
  return c + rgb(0xfff4e0) * (0.85 * l.gloss);
}

// Has to be the first painter on a canvas, because its first pass sets each pixel without regard
// to what was there.
void paintSky(Canvas& cv) {
  const std::vector<Stop> sky{{0, rgb(0x121634)},    {0.22, rgb(0x262a5c)}, {0.42, rgb(0x5c4682)},
                              {0.58, rgb(0xb0607e)}, {0.68, rgb(0xe88a66)}, {0.76, rgb(0xfcc282)},
                              {1, rgb(0xffe0a0)}};
  cv.shade({0, 0, kW, kH}, [&](int x, int y, C) {
    C c = ramp(sky, static_cast<double>(y) / kH);
    // Stars in the dark top of the sky.
    const double fade = 1 - smooth(20, 120, y);
    const double h = hash01(x, y, 7);
    // Only hashes above 0.9965 make a star, and the excess sets its brightness: 0.99825 gives half
    // strength, before the fade that removes stars towards row 120.
    if (h > 0.9965) c = mix(c, rgb(0xfff8e8), fade * (h - 0.9965) / 0.0035);
    return c;
  });
  // The sun, low on the left, with a wide warm halo.
  const double sx = 62, sy = 250;
  cv.glow(circle(sx, sy, 24), {0, 110, 230, 340}, rgb(0xff9a50), 110, 0.35);
  cv.glow(circle(sx, sy, 24), {0, 170, 140, 320}, rgb(0xffd890), 40, 0.5);
  // The disc goes on after both halos so that its near-white centre and yellow rim are not tinted
  // by them.
  cv.fill(circle(sx, sy, 24), {30, 220, 95, 285}, [&](double x, double y, double) {
    return mix(rgb(0xfffbe8), rgb(0xffd47a), clamp01(len(x - sx, y - sy) / 24));
  });
  // Long clouds lit from below by the sun.
  cv.shade({0, 40, kW, 236}, [&](int x, int y, C under) {
    // Brings the clouds to nothing at rows 40 and 236, the limits of the shaded box, so that no
    // hard edge shows there.
    const double band = smooth(40, 90, y) * (1 - smooth(190, 236, y));
    // The noise runs 7.5 times faster down the picture than across it, which draws the clouds out
    // into long flat streaks.
    const double n = fbm(x * 0.010 + 3, y * 0.075, 11, 5);
    const double dens = smooth(0.5, 0.68, n) * band;
    if (dens <= 0) return under;
    // Light grows down to row 220 and fades with distance from the sun, reaching zero 420 pixels
    // away; the added 0.25 keeps distant clouds from losing all of it.
    const double lit = clamp01((y - 60) / 160.0) * (1 - clamp01(len(x - sx, y - sy) / 420)) + 0.25;
    const double under_side = smooth(0.5, 0.66, fbm(x * 0.010 + 3, (y - 3) * 0.075, 11, 5));
    C cloud = mix(rgb(0x3e3264), rgb(0xf2a07c), clamp01(lit + 0.4 * (dens - under_side)));
    return mix(under, cloud, 0.85 * dens);
  });
}

// A ridge of mountains: the column's top edge at x, anti-aliased, painted by `col`.
template <typename Ridge, typename Col>
void paintRidge(Canvas& cv, Ridge ridge, Col col) {
  // Each column is filled from its crest to the bottom of the canvas, so ridges must be painted
  // from far to near, each covering the foot of the one behind.
  for (int x = 0; x < kW; ++x) {
    const double top = ridge(x + 0.5);
    // Starts a row early, which is harmless as its cover is zero. With top at 214.3, row 213 gets
    // 0, row 214 gets 0.7 and row 215 gets 1.
    for (int y = std::max(0, static_cast<int>(top) - 1); y < kH; ++y) {
      const double cover = clamp01(y + 1 - top);
      // The depth handed to `col` is slightly negative on a partly covered crest row, -0.3 in that
      // example, so colour functions must accept values below zero.
      cv.blend(x, y, col(x, y, y - top), cover);
    }
  }
}

// Works from the horizon forward: far range, nearer range, castle, then the knight's hill and its
// grass. Changing the order would let a distant ridge bury what stands in front of it.
void paintLand(Canvas& cv) {
  // Far range in haze.
  paintRidge(
      cv,
      [](double x) {
        // Smaller y is higher, so the last term lifts the range, by up to 20 pixels between x 260
        // and 300.
        return 214 + 46 * fbm(x * 0.012, 3.5, 21, 4) - 20 * smooth(150, 260, x) * smooth(420, 300, x);
      },
      [](int x, int y, double depth) {
        C c = mix(rgb(0x8a5c86), rgb(0xc27a80), smooth(0, 60, depth));
        return mix(c, rgb(0x6e4a78), 0.25 * fbm(x * 0.05, y * 0.05, 23, 3));
      });
  // Nearer range, darker, with lit slopes toward the sun.
  paintRidge(
      cv, [](double x) { return 250 + 34 * fbm(x * 0.02 + 9, 1.5, 31, 4); },
      [](int x, int y, double depth) {
        const double slope = fbm(x * 0.03, y * 0.03, 33, 3);
        C c = mix(rgb(0x4a3458), rgb(0x2e2240), smooth(0, 70, depth));
        // Lit patches appear only where the slope noise passes 0.55, and they die out 40 pixels
        // below the crest.
        return mix(c, rgb(0x8a4a5a), 0.35 * smooth(0.55, 0.75, slope) * (1 - smooth(0, 40, depth)));
      });
  // A castle on the far right hill, windows lit.
  const C castle = rgb(0x2a1e3c);
  // Two towers and a lower wall that overlaps both, so no gap opens between them. Their colour is
  // close to the deep tone of the range behind, which hides their feet.
  const std::vector<Sdf> towers{roundRect(362, 238, 376, 282, 1), roundRect(392, 230, 408, 282, 1),
                                roundRect(372, 252, 396, 282, 0.5)};
  for (const Sdf& t : towers) cv.fill(t, {355, 220, 415, 290}, castle);
  // Each roof is two pixels wider than its tower on either side, which gives it eaves.
  cv.fill(polygon({360, 240, 369, 224, 378, 240}), {355, 218, 382, 242}, castle);
  cv.fill(polygon({390, 232, 400, 212, 410, 232}), {386, 208, 414, 234}, castle);
  // Battlements four pixels wide with gaps of two. They reach down to 253, one row into the wall
  // that starts at 252, so they join it.
  for (int i = 0; i < 4; ++i)
    cv.fill(roundRect(372 + 6 * i, 248, 376 + 6 * i, 253, 0.5), {370, 246, 400, 255}, castle);
  const C lamp = rgb(0xffc060);
  // Windows come after the walls, roofs and battlements, which would otherwise paint over them.
  cv.fill(roundRect(367, 250, 370, 255, 0.5), {365, 248, 372, 257}, lamp, 0.9);
  cv.fill(roundRect(398, 244, 401, 249, 0.5), {396, 242, 403, 251}, lamp, 0.9);
  cv.fill(roundRect(382, 262, 385, 267, 0.5), {380, 260, 387, 269}, lamp, 0.8);
  cv.glow(circle(384, 260, 2), {370, 240, 410, 280}, rgb(0xff9040), 12, 0.12);
  // The knight's own hill, grass catching the last light along its crest.
  paintRidge(
      cv, [](double x) { return 300 + 22 * fbm(x * 0.013 + 4, 8.5, 41, 3) - 14 * smooth(0, 200, x); },
      [](int x, int y, double depth) {
        const double g = fbm(x * 0.09, y * 0.3, 43, 3);
        C c = mix(rgb(0x3c4a2a), rgb(0x18221a), smooth(0, 60, depth));
        c = mix(c, rgb(0x0c140e), 0.5 * smooth(0.45, 0.8, g));
        return mix(c, rgb(0xd09050), 0.6 * (1 - smooth(0, 4, depth)));
      });
  // Tufts of grass on the crest.
  for (int i = 0; i < 70; ++i) {
    // The random shift of up to 8 exceeds the spacing of 6, so tufts bunch and overlap instead of
    // standing in a visible row.
    const double x = 6 * i + 8 * hash01(i, 1, 45);
    // Repeats the crest formula of the hill's ridge above, and the two must be changed together or
    // the grass will float or sink. The extra 2 roots each tuft just below the edge.
    const double base = 300 + 22 * fbm(x * 0.013 + 4, 8.5, 41, 3) - 14 * smooth(0, 200, x) + 2;
    const double tip = base - 5 - 7 * hash01(i, 2, 45);
    const double lean = 4 * (hash01(i, 3, 45) - 0.5);
    cv.fill(taper(x, base, x + lean, tip, 1.1, 0.2),
            {static_cast<int>(x) - 8, static_cast<int>(tip) - 2, static_cast<int>(x) + 8,
             static_cast<int>(base) + 2},
            rgb(0x202c1c));
  }
}

// Painted before the torso, which covers its middle and leaves the flared sides showing.
void paintCape(Canvas& cv) {
  const Sdf cape = grow(polygon({100, 192, 206, 192, 262, 378, 30, 378}), 3);
  cv.outlined(
      cape, {20, 180, 275, kH},
      [](double x, double y, double) {
        // sinT counts in whole turns, so folds repeat every 34 pixels. The y term slants them:
        // from row 192 to 378 a fold drifts about 24 pixels to the left.
        const double fold = sinT(x / 34.0 + y / 260.0);
        const double t = clamp01(0.5 + 0.5 * fold);
        C c = ramp({{0, rgb(0x3c0a14)}, {0.5, rgb(0x7e1824)}, {1, rgb(0xb83040)}}, t);
        return mix(c, rgb(0x2a0610), 0.35 * smooth(240, 378, y));
      },
      kInk, 1.2);
}

// Layers the plate, its border, the belly lames with their rivets, and finally the emblem; each
// lies on the one before, so the order matters.
void paintTorso(Canvas& cv) {
  const Sdf chest = grow(polygon({104, 196, 200, 196, 228, 236, 220, 378, 84, 378, 76, 236}), 4);
  cv.outlined(
      chest, {60, 180, 240, kH},
      [](double x, double y, double) {
        const double nx = (x - 152) / 84;
        // Light falls from left to right round the chest's curve. At row 200 it is 0.93 at nx -1,
        // 0.78 on the centre line and clamped to 0 at nx 1.
        Lit l{clamp01(0.78 - 0.5 * nx - 0.35 * nx * nx - 0.0015 * (y - 200)), 0};
        // A highlight centred near x 117, about 10 pixels to either side.
        const double stripe = 1 - smooth(0, 0.12, std::abs(nx + 0.42));
        l.gloss = 0.6 * stripe * (1 - smooth(200, 360, y));
        C c = steel(l, clamp01(-nx));
        // The central ridge: lit on its left, shadowed on its right.
        if (x > 149 && x < 155) c = mix(c, x < 152 ? rgb(0xcad6ea) : rgb(0x2a3244), 0.6);
        return c;
      },
      kInk, 1.5);
  // An engraved border following the plate's edge.
  cv.fill(subtract(grow(chest, -6), grow(chest, -7.4)), {60, 180, 240, 330}, rgb(0x1e2434), 0.45);
  // Starts exactly where the dark line above ends, so the pair reads as one engraved groove with a
  // lit inner lip.
  cv.fill(subtract(grow(chest, -7.4), grow(chest, -8.4)), {60, 180, 240, 330}, rgb(0xf0f4ff), 0.3);
  // Lames across the belly.
  for (int i = 0; i < 3; ++i) {
    // Lames are 21 rows tall but only 19 apart, so each laps two rows over the one above. Each is
    // also two pixels wider on both sides, following the flare of the body.
    const double top = 322 + 19 * i;
    cv.outlined(
        roundRect(86 - 2 * i, top, 222 + 2 * i, top + 21, 4), {70, 310, 240, kH},
        [&](double x, double y, double) {
          const double nx = (x - 152) / 90;
          const double ny = (y - top - 10) / 11;
          return steel({clamp01(0.72 - 0.45 * nx - 0.3 * ny - 0.25 * nx * nx),
                        0.5 * smooth(0.7, 1, 1 - std::abs(ny + 0.5))},
                       0.3);
        },
        kInk, 1.3);
    for (int r = 0; r < 2; ++r) {
      // Rivets move outward by the same two pixels per lame and so keep their distance from its
      // ends.
      const double rx = r == 0 ? 98 - 2 * i : 206 + 2 * i;
      cv.fill(
          circle(rx, top + 10, 2.2),
          {static_cast<int>(rx) - 4, static_cast<int>(top) + 6, static_cast<int>(rx) + 4,
           static_cast<int>(top) + 14},
          [&](double x, double y, double) { return steel(ellipsoidLight(x, y, rx, top + 10, 2.2, 2.2), 0); });
    }
  }
  // The emblem on the chest: a gold eight-rayed star in a ring.
  const double ex = 152, ey = 262;
  const C gold = rgb(0xd8a040);
  cv.fill(circle(ex, ey, 22), {125, 235, 180, 290}, rgb(0x2a2436), 0.55);
  cv.fill(subtract(circle(ex, ey, 21), circle(ex, ey, 17)), {125, 235, 180, 290},
          [&](double, double y, double) { return mix(gold, rgb(0x6a4010), clamp01((y - ey + 20) / 40)); });
  std::vector<double> star;
  for (int i = 0; i < 16; ++i) {
    // Even points are rays and odd ones the notches between them. Multiples of four give the long
    // upright and level rays, the other even points the shorter diagonals.
    const double r = i % 2 == 0 ? (i % 4 == 0 ? 15 : 10) : 4;
    star.push_back(ex + r * sinT(i / 16.0));
    // Subtracting makes the first ray point up, since y grows downward: i 0 gives (152, 247) and i
    // 2 gives about (159, 255).
    star.push_back(ey - r * cosT(i / 16.0));
  }
  cv.outlined(
      polygon(star), {130, 240, 175, 285},
      [&](double x, double y, double) {
        return mix(rgb(0xffe6a0), rgb(0xa0681c), clamp01((x - ex + y - ey + 14) / 28));
      },
      rgb(0x4a2a08), 0.8);
}

// Three overlapping shoulder plates, drawn from the lowest up so that each laps over the one
// beneath. `side` is -1 or 1 and pushes the lower plates outward: on the left shoulder at 88 their
// centres are 78, 83 and 88.
void paintPauldron(Canvas& cv, double cx, double cy, double side) {
  for (int i = 2; i >= 0; --i) {
    const double y = cy + 13 * i;
    const double rx = 44 - 4 * i;
    const double ry = 28 - 4 * i;
    const double x = cx + side * 5 * i;
    cv.outlined(
        ellipse(x, y, rx, ry),
        {static_cast<int>(x - rx) - 3, static_cast<int>(y - ry) - 3, static_cast<int>(x + rx) + 3,
         static_cast<int>(y + ry) + 3},
        [=](double px, double py, double) {
          return steel(ellipsoidLight(px, py, x - 6, y - 4, rx, ry), 0.4);
        },
        kInk, 1.4);
  }
  // Rivets along the top plate's rim.
  for (int i = 0; i < 5; ++i) {
    const double t = (i - 2) / 2.5;
    const double rx = cx + 34 * t;
    // The parabola bends the rivet row like the plate's lower edge: 16 below the centre in the
    // middle, 9.6 at the ends, where t is 0.8.
    const double ry = cy + 16 - 10 * t * t;
    cv.fill(circle(rx, ry, 2),
            {static_cast<int>(rx) - 3, static_cast<int>(ry) - 3, static_cast<int>(rx) + 4,
             static_cast<int>(ry) + 4},
            [=](double px, double py, double) { return steel(ellipsoidLight(px, py, rx, ry, 2, 2), 0); });
  }
}

// Builds up from the neck: gorget, plume, helmet shell, then the fittings on its face. The shell
// has to follow the plume, because it hides the feathers' roots.
void paintHelmet(Canvas& cv) {
  const double cx = 152, cy = 112;
  // The gorget, partly under the helmet's chin: two overlapping neck plates.
  for (int i = 1; i >= 0; --i) {
    // The lower, wider neck plate is drawn first and the upper one laps over it.
    const double gy = 172 + 10 * i;
    const double rx = 42 + 8 * i;
    cv.outlined(
        ellipse(cx, gy, rx, 11), {95, 155, 210, 200},
        [=](double x, double y, double) {
          return steel(ellipsoidLight(x, y, cx - 8, gy - 5, rx + 4, 14), 0.5);
        },
        kInk, 1.3);
  }
  // The plume: a mass of crimson feathers sweeping back from the crest, streaked along
  // each feather's shaft.
  struct Feather {
    // Root, control point and tip of a quadratic curve, then the radius at the root; curveStroke
    // narrows it to 3 at the tip.
    double x0, y0, mx, my, ex, ey, r0;
  };
  std::vector<Feather> feathers;
  for (int i = 0; i < 9; ++i) {
    // Runs from 0 for the topmost feather, whose tip is far back near row 36, to 1 for the lowest,
    // which droops to row 116 or below.
    const double k = i / 8.0;
    const double jitter = hash01(i, 0, 51);
    feathers.push_back({cx - 4 + 5 * k, 60 - 3 * k, 110 - 24 * k + 8 * jitter, 4 + 18 * k,
                        30 + 26 * k - 12 * jitter, 36 + 80 * k + 8 * hash01(i, 1, 51),
                        9 + 3 * hash01(i, 2, 51)});
  }
  Sdf mass = curveStroke(feathers[0].x0, feathers[0].y0, feathers[0].mx, feathers[0].my, feathers[0].ex,
                         feathers[0].ey, feathers[0].r0, 3, 12);
  for (std::size_t i = 1; i < feathers.size(); ++i) {
    const Feather& f = feathers[i];
    // Joining the feathers into one shape lets the ink line follow the whole plume instead of
    // ringing every feather.
    mass = unite(mass, curveStroke(f.x0, f.y0, f.mx, f.my, f.ex, f.ey, f.r0, 3, 12));
  }
  cv.outlined(
      mass, {10, 0, 175, 135},
      [=](double, double y, double d) {
        // The distance is negative inside the shape, so t goes from 0 at the plume's edge to 1 at
        // nine pixels in.
        const double t = clamp01(-d / 9);
        C c = mix(rgb(0x6a0c18), rgb(0xd83848), t);
        c = mix(c, rgb(0xff9a72), 0.45 * smooth(0.4, 1, t) * (1 - clamp01((y - 10) / 70)));
        return mix(c, rgb(0x3a0610), 0.35 * clamp01((y - 40) / 80));
      },
      rgb(0x240308), 1.1);
  for (const Feather& f : feathers) {
    // A quadratic curve stays within the triangle of its three points, so their box bounds it. The
    // margin of 6 also holds the sheen, raised by 3 with a radius of 1.4.
    const Box near = around({f.x0, f.y0, f.mx, f.my, f.ex, f.ey}, 6);
    const Sdf shaft = curveStroke(f.x0, f.y0, f.mx, f.my, f.ex, f.ey, 0.9, 0.4, 12);
    cv.fill(shaft, near, rgb(0x4a0612), 0.55);
    const Sdf sheen = curveStroke(f.x0, f.y0 - 3, f.mx, f.my - 3, f.ex - 1, f.ey - 3, 1.4, 0.3, 12);
    // Clipped to a slightly shrunken plume so that the sheen stays off the outline.
    cv.fill(intersect(sheen, grow(mass, -1.5)), near, rgb(0xff8a7a), 0.35);
  }
  const Sdf helm = unite(circle(cx, 104, 50), roundRect(cx - 48, 104, cx + 48, 172, 16));
  cv.outlined(
      helm, {95, 48, 210, 180},
      [=](double x, double y, double) { return steel(ellipsoidLight(x, y, cx - 4, cy - 8, 62, 78), 0.6); },
      kInk, 2);
  // The crest fin.
  cv.outlined(
      roundRect(cx - 3.5, 54, cx + 3.5, 110, 3), {140, 50, 165, 115},
      [=](double x, double y, double) {
        // A hard change of light at the centre line gives the fin two flat faces; gloss is kept to
        // the left one and ends at row 104.
        return steel({x < cx ? 0.95 : 0.35, x < cx - 1 ? 0.4 * (1 - clamp01((y - 54) / 50)) : 0}, 0.4);
      },
      kInk, 1);
  // The brow band with rivets, and the visor slit beneath it.
  cv.outlined(
      roundRect(cx - 50, 108, cx + 50, 118, 4), {95, 104, 210, 122},
      [=](double x, double y, double) {
        return steel({clamp01(0.85 - 0.6 * (x - cx + 20) / 70 - 0.05 * (y - 108)),
                      0.4 * (1 - clamp01(std::abs(y - 110) / 2))},
                     0.5);
      },
      kInk, 1.2);
  for (int i = 0; i < 7; ++i) {
    const double rx = cx - 42 + 14 * i;
    cv.fill(circle(rx, 113, 1.6), {static_cast<int>(rx) - 3, 110, static_cast<int>(rx) + 3, 117},
            [=](double x, double y, double) { return steel(ellipsoidLight(x, y, rx, 113, 1.6, 1.6), 0); });
  }
  // Kept as a shape because the eyes are cut to it below.
  const Sdf slit = roundRect(cx - 40, 122, cx + 40, 131, 4);
  cv.fill(slit, {105, 118, 200, 135}, rgb(0x07060c));
  // Eyes glowing faintly blue inside the slit.
  for (double ex : {cx - 17.0, cx + 17.0}) {
    cv.glow(intersect(ellipse(ex, 126.5, 6, 2), slit),
            {static_cast<int>(ex) - 14, 119, static_cast<int>(ex) + 14, 134}, rgb(0x60c0ff), 7, 0.9);
  }
  // The face ridge below the slit and breathing holes.
  cv.fill(roundRect(cx - 1.8, 131, cx + 1.8, 170, 1.5), {145, 128, 160, 172}, rgb(0xb8c4d8), 0.7);
  cv.fill(roundRect(cx + 1.8, 131, cx + 3.2, 170, 0.7), {150, 128, 160, 172}, rgb(0x262c3a), 0.7);
  for (int row = 0; row < 3; ++row) {
    // Rows of four, three and two holes share their first column, forming a stepped triangle on
    // the right cheek.
    for (int col = 0; col < 4 - row; ++col) {
      const double hx = cx + 12 + 7 * col;
      const double hy = 142 + 8 * row;
      cv.fill(circle(hx, hy, 1.7),
              {static_cast<int>(hx) - 3, static_cast<int>(hy) - 3, static_cast<int>(hx) + 4,
               static_cast<int>(hy) + 4},
              rgb(0x0a0a12));
    }
  }
}

// Runs after the torso and before the pauldrons, which cap the upper ends of both arms.
void paintArms(Canvas& cv) {
  // Left arm hangs down behind the cape's edge.
  cv.outlined(
      taper(84, 230, 66, 350, 19, 16), {40, 200, 110, kH},
      [](double x, double y, double) {
        // Warmth is 0.8 here and 0.3 or less on the right arm, which lies further from the sun.
        return steel(
            {clamp01(0.85 - (x - 60) / 50.0 - 0.001 * (y - 230)), 0.5 * (1 - smooth(0, 5, std::abs(x - 70)))},
            0.8);
      },
      kInk, 1.5);
  // Its elbow cop.
  cv.outlined(
      ellipse(70, 304, 17, 12), {48, 288, 92, 320},
      [](double x, double y, double) { return steel(ellipsoidLight(x, y, 64, 298, 20, 14), 0.6); }, kInk,
      1.4);
  // Right arm reaches down to the lower right, where the hand holds the sword's grip.
  const Sdf upper = taper(222, 224, 262, 282, 18, 15);
  cv.outlined(
      upper, {195, 200, 285, 305},
      [](double x, double y, double) { return steel(ellipsoidLight(x, y, 236, 246, 34, 44), 0.3); }, kInk,
      1.5);
  // The forearm starts at (268, 292) and the upper arm ends at (262, 282). The round cop is
  // centred midway, at (265, 287), and painted after both to cover the joint.
  const Sdf fore = taper(268, 292, 322, 308, 15, 13);
  cv.outlined(
      fore, {250, 272, 335, 325},
      [](double x, double y, double) { return steel(ellipsoidLight(x, y, 292, 296, 40, 18), 0.2); }, kInk,
      1.5);
  // Elbow cop with its fan.
  cv.outlined(
      circle(265, 287, 14), {248, 270, 282, 304},
      [](double x, double y, double) { return steel(ellipsoidLight(x, y, 263, 285, 14, 14), 0.3); }, kInk,
      1.4);
  cv.outlined(
      polygon({252, 282, 262, 262, 268, 284}), {248, 258, 272, 290},
      [](double x, double y, double) {
        return steel({clamp01(0.9 - (x - 252) / 20.0 - (y - 262) / 50.0), 0}, 0.3);
      },
      kInk, 1.1);
  // The gauntlet's flared cuff.
  cv.outlined(
      polygon({304, 292, 322, 286, 322, 330, 304, 324}), {300, 282, 326, 334},
      [](double x, double y, double) {
        // The cuff widens from 32 to 44 rows towards the hand, and the fist is painted over it
        // later.
        return steel({clamp01(0.8 - (y - 286) / 50.0 - (x - 304) / 80.0), 0}, 0.2);
      },
      kInk, 1.3);
}

// Drawn on both pictures from the same constants, so the hand stays in the same place with or
// without the sword.
void paintFist(Canvas& cv) {
  const double x0 = kAxis - 19, x1 = kAxis + 18;
  cv.outlined(
      roundRect(x0, kFistTop, x1, kFistBottom, 9), {315, 282, 365, 334},
      [=](double x, double y, double) { return steel(ellipsoidLight(x, y, kAxis - 6, 300, 26, 30), 0.2); },
      kInk, 1.5);
  // Four finger plates wrapped round the grip.
  for (int i = 0; i < 4; ++i) {
    // Plate centres fall at 295, 304, 313 and 322. With a radius of 4.2 that leaves 0.6 between
    // plates and keeps them all inside the fist.
    const double yc = kFistTop + 7 + 9 * i;
    cv.outlined(
        capsule(kAxis - 8, yc, kAxis + 13, yc, 4.2),
        {static_cast<int>(kAxis) - 15, static_cast<int>(yc) - 6, static_cast<int>(kAxis) + 19,
         static_cast<int>(yc) + 6},
        [=](double x, double y, double) {
          return steel(ellipsoidLight(x, y, kAxis - 2, yc - 1, 16, 4.2), 0.2);
        },
        kInk, 1);
  }
  // The thumb over the top finger.
  cv.outlined(
      capsule(kAxis - 15, kFistTop + 10, kAxis + 2, kFistTop + 3, 4.5), {315, 282, 346, 302},
      [=](double x, double y, double) {
        return steel(ellipsoidLight(x, y, kAxis - 8, kFistTop + 4, 12, 5), 0.2);
      },
      kInk, 1);
}

// Paints blade, runes, grip and pommel before the crossguard, which covers the ends of blade and
// grip where they run two pixels under it.
void paintSword(Canvas& cv) {
  const double tipY = 3;
  const double baseY = kGuardTop + 2;
  // Used for shading only; the polygon below sets the outline, so keep their widths in step: 10.5
  // at row 46 and 13 at the base. Near the point it is a curve, giving about 7.9 at row 24.5.
  const auto halfWidth = [=](double y) {
    if (y < 46) return 10.5 * clamp01((y - tipY) / (46 - tipY)) * (2 - clamp01((y - tipY) / (46 - tipY)));
    return 10.5 + 2.5 * (y - 46) / (baseY - 46);
  };
  const Sdf blade = polygon({kAxis - 13, baseY, kAxis - 10.5, 46, kAxis - 6, 20, kAxis, tipY, kAxis + 6, 20,
                             kAxis + 10.5, 46, kAxis + 13, baseY});
  // A cool halo around the blade.
  cv.glow(blade, {300, 0, 380, 252}, rgb(0x80c8ff), 9, 0.12);
  const std::vector<Stop> reflect{
      {0, rgb(0xffd8a0)}, {0.35, rgb(0xe08878)}, {0.7, rgb(0x6a5490)}, {1, rgb(0x303a6c)}};
  cv.outlined(
      blade, {320, 0, 360, 254},
      [&](double x, double y, double) {
        // The width is zero at the tip, and the floor of 0.5 prevents a division by zero there.
        const double hw = std::max(halfWidth(y), 0.5);
        const double u = (x - kAxis) / hw;  // -1 at the left edge, 1 at the right
        const double sky = clamp01(y / baseY);
        // The ramp is read backwards, from blue at the point to warm orange at the guard, as the
        // sky behind it changes.
        C c = ramp(reflect, 1 - sky);
        // The left face is pale and the right one dark, which makes the blade look ridged along
        // its axis.
        const C face = u < 0 ? mix(rgb(0xe8f0fa), c, 0.35) : mix(rgb(0x5a6680), c, 0.45);
        c = mix(c, face, 0.75);
        // The fuller: a dark groove with a lit lower lip, from the guard to near the point.
        if (y > 60 && std::abs(u) < 0.2) c = mix(c, rgb(0x2e3850), 0.7 * (1 - std::abs(u) / 0.2));
        if (y > 60 && u > 0.2 && u < 0.32) c = mix(c, rgb(0xf4f8ff), 0.5);
        // Bright cutting edges.
        if (std::abs(u) > 0.82) c = mix(c, rgb(0xffffff), 0.55 * smooth(0.82, 1, std::abs(u)));
        // A soft shimmer running down the blade.
        return c + rgb(0xffffff) * (0.12 * smooth(0.6, 1, sinT(y / 90.0 + 0.1)));
      },
      rgb(0x1a2034), 1.1);
  // Runes glowing along the fuller.
  for (int i = 0; i < 6; ++i) {
    const double y = 90 + 26 * i;
    const double w = 2.5 + 1.5 * hash01(i, 0, 61);
    const Sdf rune =
        unite(capsule(kAxis - w, y, kAxis + w, y + 5, 0.7), capsule(kAxis, y - 3, kAxis, y + 8, 0.7));
    cv.glow(rune,
            {static_cast<int>(kAxis) - 9, static_cast<int>(y) - 9, static_cast<int>(kAxis) + 10,
             static_cast<int>(y) + 17},
            rgb(0x70d8ff), 3.5, 0.55);
  }
  // Grip wrapped in leather, then the pommel.
  cv.outlined(
      roundRect(kAxis - 7, kGuardBottom - 2, kAxis + 7, 344, 3), {325, 255, 355, 348},
      [&](double x, double y, double) {
        // The leather bands repeat every 7 rows and slant by 0.8 of a row per pixel across the
        // grip.
        const double wrap = smooth(0.55, 0.85, sinT((y + (x - kAxis) * 0.8) / 7.0));
        C c = mix(rgb(0x5a3420), rgb(0x2a160c), clamp01((x - kAxis + 7) / 14));
        return mix(c, rgb(0x9a6838), 0.5 * wrap);
      },
      kInk, 1.2);
  const C goldDark = rgb(0x6a3c0c), goldMid = rgb(0xc88a2c), goldLight = rgb(0xffe9a8);
  const auto gold = [&](Lit l) {
    // The gold counterpart of steel, used for pommel, crossguard and the setting of the red stone.
    return ramp({{0, goldDark}, {0.6, goldMid}, {1, goldLight}}, l.diffuse) + rgb(0xffffff) * (0.8 * l.gloss);
  };
  cv.outlined(
      circle(kAxis, kSwordPommelY, 11), {325, 338, 355, 366},
      [&](double x, double y, double) { return gold(ellipsoidLight(x, y, kAxis, kSwordPommelY, 11, 11)); },
      kInk, 1.3);
  cv.fill(circle(kAxis, kSwordPommelY, 4), {333, 346, 347, 359}, [&](double x, double y, double) {
    const Lit l = ellipsoidLight(x, y, kAxis, kSwordPommelY, 4, 4);
    return ramp({{0, rgb(0x101850)}, {1, rgb(0x4070ff)}}, l.diffuse) + rgb(0xffffff) * l.gloss;
  });
  // The crossguard: a gold bar with curled ends and a red stone.
  const Sdf guard =
      unite(roundRect(kAxis - 46, kGuardTop, kAxis + 46, kGuardBottom, 5),
            unite(circle(kAxis - 48, kGuardTop + 2, 6.5), circle(kAxis + 48, kGuardTop + 2, 6.5)));
  cv.outlined(
      guard, {280, 238, 400, 268},
      [&](double x, double y, double) {
        // Runs from about -1 to 1 down the bar, with the gloss strongest a little above its
        // middle.
        const double ny = (y - (kGuardTop + kGuardBottom) / 2) / 7;
        Lit l{clamp01(0.75 - 0.5 * ny - 0.002 * (x - kAxis)), 0.7 * smooth(0.6, 1, 1 - std::abs(ny + 0.45))};
        return gold(l);
      },
      kInk, 1.3);
  cv.outlined(
      ellipse(kAxis, (kGuardTop + kGuardBottom) / 2, 9, 8.5), {328, 244, 352, 267},
      [&](double x, double y, double) {
        return gold(ellipsoidLight(x, y, kAxis, (kGuardTop + kGuardBottom) / 2, 9, 8.5));
      },
      kInk, 1);
  // Smaller than the gold oval beneath, which stays visible as a rim.
  cv.fill(circle(kAxis, (kGuardTop + kGuardBottom) / 2, 4.5), {333, 249, 347, 262},
          [&](double x, double y, double) {
            const Lit l = ellipsoidLight(x, y, kAxis, (kGuardTop + kGuardBottom) / 2, 4.5, 4.5);
            return ramp({{0, rgb(0x4a0410)}, {1, rgb(0xff4060)}}, l.diffuse) + rgb(0xffffff) * l.gloss;
          });
  // A glint at the point.
  const double gx = kAxis, gy = 12;
  cv.glow(circle(gx, gy, 1), {320, 0, 360, 34}, rgb(0xfff0d0), 9, 0.7);
  // The cross is 15 pixels to each side but only 11 upward, so its top stays on the canvas, at row
  // 1.
  cv.glow(unite(capsule(gx - 15, gy, gx + 15, gy, 0.4), capsule(gx, gy - 11, gx, gy + 15, 0.4)),
          {320, 0, 360, 34}, rgb(0xffffff), 2.2, 0.9);
}

}  // namespace

// Paints from back to front. Both pictures share everything up to the helmet, and they differ only
// by what paintSword adds to the copy.
Painting paintPirel() {
  Canvas cv(kW, kH, {});
  paintSky(cv);
  paintLand(cv);
  paintCape(cv);
  paintTorso(cv);
  paintArms(cv);
  paintPauldron(cv, 88, 202, -1);
  paintPauldron(cv, 216, 202, 1);
  paintHelmet(cv);
  // Copied before a fist is drawn: the sword must go under the fist in one picture and be absent
  // from the other.
  Canvas with = cv;
  paintSword(with);
  // The fist closes over the sword's grip.
  paintFist(with);
  paintFist(cv);
  return {std::move(cv), std::move(with)};
}

}  // namespace tarnex::gen::art
