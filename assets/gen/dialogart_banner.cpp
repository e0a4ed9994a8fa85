// The banner is painted in layers, back to front, in floating point, and quantised once
// at the end: sky, stars, sun, clouds, far and near mountains, forest, the lake with the
// scene's reflection and the sun's glitter, the title, and the frame.
#include "assets/gen/dialogart_banner.h"

#include <algorithm>
#include <cmath>

#include "assets/gen/dialogart_font.h"
#include "assets/gen/dialogart_maths.h"

namespace tarnex::gen {

namespace {

struct Col {
  double r, g, b;
};
Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Col operator*(Col a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Col mixCol(Col a, Col b, double t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }

constexpr int kW = kBannerWidth;
constexpr int kH = kBannerHeight;
constexpr int kFrame = 4;                      // the gilt frame's width
constexpr int kHorizon = 84;                   // the lake's far shore
constexpr double kSunX = 214.0, kSunY = 75.0;  // the sun sets between the peaks, right of centre
constexpr double kSunRadius = 10.5;

struct Canvas {
  std::vector<Col> px = std::vector<Col>(static_cast<std::size_t>(kW * kH), Col{0, 0, 0});
  Col& at(int x, int y) { return px[static_cast<std::size_t>(y * kW + x)]; }
  void blend(int x, int y, Col c, double alpha) {
    if (x < 0 || y < 0 || x >= kW || y >= kH || alpha <= 0) return;
    Col& p = at(x, y);
    p = mixCol(p, c, clamp01(alpha));
  }
};

int floorInt(double v) {
  const int i = static_cast<int>(v);
  return (v < i) ? i - 1 : i;
}

// Smooth 1-D value noise in [0, 1], and a sum of three octaves of it.
double noise(double x, std::uint32_t seed) {
  const int i = floorInt(x);
  const double f = x - i;
  return mix(hashUnit(i, 0, seed), hashUnit(i + 1, 0, seed), smooth(f));
}
double fbm(double x, std::uint32_t seed) {
  return (noise(x, seed) * 4 + noise(x * 2.03, seed + 1) * 2 + noise(x * 4.11, seed + 2)) / 7.0;
}

Col skyAt(double y) {
  struct Stop {
    double t;
    Col c;
  };
  constexpr Stop kStops[] = {
      {0.00, {10, 14, 48}},    {0.34, {34, 30, 94}},   {0.60, {104, 52, 120}},
      {0.80, {206, 100, 104}}, {0.93, {246, 150, 96}}, {1.00, {255, 188, 110}},
  };
  const double t = clamp01(y / kHorizon);
  for (std::size_t i = 1; i < std::size(kStops); ++i) {
    if (t <= kStops[i].t) {
      return mixCol(kStops[i - 1].c, kStops[i].c, (t - kStops[i - 1].t) / (kStops[i].t - kStops[i - 1].t));
    }
  }
  return kStops[std::size(kStops) - 1].c;
}

void paintSky(Canvas& c) {
  for (int y = 0; y < kHorizon; ++y) {
    for (int x = 0; x < kW; ++x) {
      Col s = skyAt(y + 0.5);
      // The sun's glow: warm light that falls off with the square of the distance.
      const double dx = (x + 0.5 - kSunX) / 1.6, dy = y + 0.5 - kSunY;
      const double glow = 1.0 / (1.0 + (dx * dx + dy * dy) / 900.0);
      s = s + Col{120, 70, 20} * (glow * glow);
      c.at(x, y) = s;
    }
  }
}

void paintStars(Canvas& c) {
  for (std::uint32_t i = 0; i < 90; ++i) {
    const int x = kFrame + static_cast<int>(hash32(i * 3 + 1) % (kW - 2 * kFrame));
    const int y = kFrame + static_cast<int>(hash32(i * 3 + 2) % 44);
    const double fade = 1.0 - static_cast<double>(y) / 50.0;  // stars drown in the glow lower down
    const double b = fade * (0.35 + 0.65 * static_cast<double>(hash32(i * 3 + 3) % 1000) / 1000.0);
    const Col starlight{235, 235, 255};
    c.blend(x, y, starlight, b);
    if (b > 0.75) {  // the brightest twinkle with four short rays
      c.blend(x - 1, y, starlight, b * 0.35);
      c.blend(x + 1, y, starlight, b * 0.35);
      c.blend(x, y - 1, starlight, b * 0.35);
      c.blend(x, y + 1, starlight, b * 0.35);
    }
  }
}

void paintSun(Canvas& c) {
  for (int y = 60; y < kHorizon; ++y) {
    for (int x = 190; x < 242; ++x) {
      const double dx = x + 0.5 - kSunX, dy = y + 0.5 - kSunY;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double cover = clamp01(kSunRadius + 0.5 - d);
      // Brighter at the centre, a deeper orange at the rim and low down near the haze.
      const Col core = mixCol(Col{255, 248, 214}, Col{255, 196, 120},
                              clamp01(d / kSunRadius) * 0.6 + clamp01((y - 72.0) / 12.0) * 0.4);
      c.blend(x, y, core, cover);
    }
  }
}

// Thin bands of cloud lit from below by the low sun.
void paintClouds(Canvas& c) {
  struct Band {
    double y, thickness, drift;
    std::uint32_t seed;
  };
  constexpr Band kBands[] = {
      {50, 2.2, 0.05, 11}, {60, 3.0, -0.04, 12}, {69, 2.6, 0.06, 13}, {76, 1.8, -0.03, 14}};
  for (const Band& band : kBands) {
    for (int y = static_cast<int>(band.y - 6); y <= static_cast<int>(band.y + 6); ++y) {
      for (int x = kFrame; x < kW - kFrame; ++x) {
        const double off = (y + 0.5 - band.y - band.drift * (x - 140)) / band.thickness;
        const double profile = 1.0 / (1.0 + off * off * off * off);
        const double density = smooth((fbm(x / 26.0, band.seed) - 0.42) * 3.2) * profile;
        if (density <= 0.01) continue;
        // Lit undersides face the sun: brighter and warmer towards it and lower down.
        const double nearSun = 1.0 / (1.0 + ((x - kSunX) / 70.0) * ((x - kSunX) / 70.0));
        const Col lit = mixCol(Col{150, 70, 120}, Col{255, 170, 130}, clamp01(0.25 + 0.75 * nearSun));
        const Col shade = Col{70, 40, 96};
        const Col cloud = mixCol(lit, shade, clamp01(-off * 0.5 + 0.3));
        c.blend(x, y, cloud, density * 0.85);
      }
    }
  }
}

double farRidge(int x) {
  // Lower towards the sun, so that it shows between the peaks.
  const double dip = 1.0 / (1.0 + ((x - kSunX) / 22.0) * ((x - kSunX) / 22.0));
  return kHorizon - 5 - (22 * fbm(x / 38.0, 21) + 5 * noise(x / 7.0, 22)) * (1.0 - 0.85 * dip);
}
double nearRidge(int x) {
  // A wooded hill rises at the left edge and a smaller one at the right.
  const double left = smooth((90.0 - x) / 86.0), right = smooth((x - 238.0) / 40.0);
  return kHorizon - 1 - 4 * fbm(x / 21.0, 31) - 16 * left - 9 * right;
}

void paintMountains(Canvas& c) {
  const Col haze = skyAt(kHorizon - 6);
  for (int x = 0; x < kW; ++x) {
    const double top = farRidge(x);
    // The ridge catches the light of the sun behind it, the more the nearer it is.
    const double rim = 1.0 / (1.0 + ((x - kSunX) / 60.0) * ((x - kSunX) / 60.0));
    for (int y = floorInt(top); y < kHorizon; ++y) {
      const double cover = clamp01(y + 1 - top);
      const double depth = clamp01((y - top) / 26.0);
      Col rock = mixCol(Col{100, 60, 116}, Col{150, 84, 128}, depth);  // mist gathers low down
      rock = mixCol(rock, haze, 0.22);
      // Gullies: faint streaks running down the slopes.
      rock = rock * (0.90 + 0.16 * noise(x / 2.3 + (y - top) * 0.35, 23));
      if (y - top < 2.0) rock = mixCol(rock, Col{250, 160, 120}, 0.7 * rim * (1.0 - (y - top) / 2.0));
      c.blend(x, y, rock, cover);
    }
  }
  for (int x = 0; x < kW; ++x) {
    const double top = nearRidge(x);
    for (int y = floorInt(top); y < kHorizon; ++y) {
      const double cover = clamp01(y + 1 - top);
      c.blend(x, y, mixCol(Col{46, 28, 62}, Col{62, 36, 70}, clamp01((y - top) / 10.0)), cover);
    }
  }
}

// Firs on the two hills: dark cones, each a little different in height and width. The
// first ones stand along the ridges, the rest further down the slopes, so the hills read
// as wooded. They share one colour, so the order in which they are drawn does not show.
void paintForest(Canvas& c) {
  const Col fir{20, 12, 32};
  for (int i = 0; i < 120; ++i) {
    const std::uint32_t h = hash32(static_cast<std::uint32_t>(i) + 500);
    const bool onLeft = i % 4 != 3;
    const int x = onLeft ? kFrame + static_cast<int>(h % 92) : 242 + static_cast<int>(h % 40);
    const double ridge = nearRidge(x);
    const double down = i < 64 ? 0.0 : static_cast<double>((h >> 4) % 100) / 100.0;  // 0: on the ridge
    const double base = ridge + 3 + (kHorizon - ridge) * down * 0.9;
    const double scale = (x < 140 ? 1.0 - x / 140.0 * 0.6 : 0.7) * (1.0 - 0.35 * down);
    const double height = 7 + static_cast<double>((h >> 8) % 9) * scale;
    const double halfWidth = height * 0.28;
    for (int y = floorInt(base - height); y < kHorizon && y < base; ++y) {
      const double t = (y + 0.5 - (base - height)) / height;  // 0 at the tip, 1 at the foot
      const double w = halfWidth * t + 0.3;
      for (int px = floorInt(x - w - 1); px <= x + w + 1; ++px) {
        const double edge = w + 0.5 - std::fabs(px + 0.5 - (x + 0.5));
        c.blend(px, y, fir, clamp01(edge));
      }
    }
  }
}

void paintLake(Canvas& c) {
  const Col deep{12, 16, 44};
  for (int y = kHorizon; y < kH; ++y) {
    const int k = y - kHorizon;  // rows below the shore
    const double depth = k / static_cast<double>(kH - kHorizon);
    // Ripples bend the reflection a little from row to row, more so near the viewer.
    const double wobble = (0.6 + 1.8 * depth) * sinTurn(static_cast<std::uint32_t>(k) * 0x2F000000u +
                                                        hash32(static_cast<std::uint32_t>(k)) % 0x10000000u);
    const int src = kHorizon - 1 - k;
    const double ripple = 1.0 + 0.10 * sinTurn(static_cast<std::uint32_t>(k) * 0x51000000u);
    for (int x = 0; x < kW; ++x) {
      int sx = x + static_cast<int>(wobble >= 0 ? wobble + 0.5 : wobble - 0.5);
      if (sx < 0) sx = 0;
      if (sx >= kW) sx = kW - 1;
      const Col reflected = c.at(sx, src >= 0 ? src : 0);
      Col water = mixCol(reflected * (0.70 * ripple), deep, 0.28 + 0.40 * depth);
      // Glitter: a column of broken bright strokes under the sun, widening towards the viewer.
      const double spread = 7.0 + 26.0 * depth;
      const double off = (x + 0.5 - kSunX) / spread;
      if (off > -1.0 && off < 1.0) {
        const double sparkle = hashUnit(floorInt((x + 0.5) / 3.0 + k * 0.7), k, 77);
        const double strength = (1.0 - off * off) * (1.0 - 0.55 * depth);
        if (sparkle > 0.45) water = mixCol(water, Col{255, 214, 150}, strength * (sparkle - 0.45) * 1.8);
      }
      c.at(x, y) = water;
    }
  }
  // The shore line: a thin dark edge where the land meets the water.
  for (int x = 0; x < kW; ++x) c.blend(x, kHorizon, Col{16, 10, 26}, 0.55);
}

// Draws a line of text as shaded tubes along the font's strokes: a soft drop shadow, a dark
// outline, then the tube, lit from the upper left with a specular glint.
void paintTitle(Canvas& c, std::string_view text, double top, double pitch, double radius, Col base,
                Col glint) {
  const std::vector<Stroke> strokes = textStrokes(text);
  const double width = textWidth(text) * pitch + 2 * radius;
  const double left = (kW - width) / 2.0 + radius;
  const double dotTop = top + radius;
  const int x0 = floorInt(left - radius - 3), x1 = floorInt(left + width + 3);
  const int y0 = floorInt(top - 3), y1 = floorInt(top + 6 * pitch + 2 * radius + 4);

  // Nearest distance from a point (in pixels) to the strokes, and the offset to that point.
  const auto nearest = [&](double px, double py, double& vx, double& vy) {
    double best = 1e9;
    for (const Stroke& s : strokes) {
      const double ax = left + s.x0 * pitch, ay = dotTop + s.y0 * pitch;
      const double bx = left + s.x1 * pitch, by = dotTop + s.y1 * pitch;
      const double ex = bx - ax, ey = by - ay;
      const double len2 = ex * ex + ey * ey;
      double t = len2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / len2 : 0.0;
      t = clamp01(t);
      const double dx = px - (ax + t * ex), dy = py - (ay + t * ey);
      const double d2 = dx * dx + dy * dy;
      if (d2 < best) {
        best = d2;
        vx = dx;
        vy = dy;
      }
    }
    return std::sqrt(best);
  };
  // Coverage of a pixel by the strokes widened to a radius, offset by (ox, oy): 4 x 4 samples.
  const auto coverage = [&](int x, int y, double r, double ox, double oy) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
      for (int sx = 0; sx < 4; ++sx) {
        double vx = 0, vy = 0;
        if (nearest(x + (sx + 0.5) / 4.0 - ox, y + (sy + 0.5) / 4.0 - oy, vx, vy) <= r) ++inside;
      }
    }
    return inside / 16.0;
  };

  const double shadowShift = radius * 0.9 + 0.6;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x)
      c.blend(x, y, Col{8, 4, 16}, 0.55 * coverage(x, y, radius + 1.2, shadowShift, shadowShift));
  }
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) c.blend(x, y, Col{44, 22, 8}, coverage(x, y, radius + 1.0, 0, 0));
  }
  // The light: from the upper left and in front; the halfway vector gives the glint.
  const double lx = -0.45, ly = -0.62, lz = 0.64;
  const double hx = lx, hy = ly, hz = lz + 1.0;
  const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double cover = coverage(x, y, radius, 0, 0);
      if (cover <= 0) continue;
      double vx = 0, vy = 0;
      const double d = nearest(x + 0.5, y + 0.5, vx, vy);
      const double nx = d > 0 ? vx / radius : 0, ny = d > 0 ? vy / radius : 0;
      const double nz = std::sqrt(clamp01(1.0 - nx * nx - ny * ny));
      const double diffuse = clamp01(nx * lx + ny * ly + nz * lz);
      double shine = clamp01((nx * hx + ny * hy + nz * hz) / hn);
      for (int i = 0; i < 5; ++i) shine *= shine;  // to the 32nd power: a small hard glint
      const Col lit = base * (0.30 + 0.85 * diffuse) + glint * (0.9 * shine);
      c.blend(x, y, lit, cover);
    }
  }
}

// A gilt frame: a dark outer edge, a bright bevel lit from the upper left, a darker inner
// lip, and a faint shadow that the frame casts onto the picture.
void paintFrame(Canvas& c) {
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int e = std::min(std::min(x, y), std::min(kW - 1 - x, kH - 1 - y));  // distance from the edge
      if (e >= kFrame + 3) continue;
      if (e >= kFrame) {
        c.at(x, y) = c.at(x, y) * (0.55 + 0.15 * (e - kFrame));
        continue;
      }
      // The top and left sides face the light; at a corner the top or left side wins.
      const int top = y, left = x, right = kW - 1 - x, bottom = kH - 1 - y;
      const bool lit = (top == e && top <= right) || (left == e && left <= bottom);
      // Gold along the frame varies a little, like gilding.
      const double grain = 0.92 + 0.16 * hashUnit(x / 3, y / 3, 91);
      Col g;
      switch (e) {
        case 0:
          g = Col{58, 34, 10};
          break;
        case 1:
          g = lit ? Col{255, 226, 140} : Col{150, 100, 36};
          break;
        case 2:
          g = lit ? Col{226, 176, 78} : Col{186, 132, 48};
          break;
        default:
          g = Col{72, 44, 14};
          break;
      }
      c.at(x, y) = g * (e == 0 || e == 3 ? 1.0 : grain);
    }
  }
}

}  // namespace

RgbImage paintBanner() {
  Canvas c;
  paintSky(c);
  paintStars(c);
  paintSun(c);
  paintClouds(c);
  paintMountains(c);
  paintForest(c);
  paintLake(c);
  paintTitle(c, "PICTURE", 10.0, 4.0, 1.9, Col{222, 164, 56}, Col{255, 250, 225});
  paintTitle(c, "SCREEN SAVER", 46.0, 2.1, 1.05, Col{236, 226, 214}, Col{255, 255, 255});
  paintFrame(c);

  // Quantise with a 4 x 4 ordered dither, so that the long gradients show no bands.
  constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  RgbImage image;
  image.width = kW;
  image.height = kH;
  image.pixels.resize(static_cast<std::size_t>(kW * kH));
  const auto channel = [](double v, double dither) {
    v = v + dither;
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    return static_cast<std::uint8_t>(v);
  };
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double d = (kBayer[y % 4][x % 4] + 0.5) / 16.0;
      const Col p = c.at(x, y);
      image.at(x, y) = Rgb{channel(p.r, d), channel(p.g, d), channel(p.b, d)};
    }
  }
  return image;
}

}  // namespace tarnex::gen
