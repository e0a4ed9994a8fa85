/*
 * Paints by evaluating a shape's signed distance at pixel centres and turning it into coverage, an
 * outline or a glow on a canvas of double-precision colours. The shape functions return closures
 * that own their parameters, so shapes can be nested and outlive the arguments they were built
 * from. The fill, outline and glow methods run a shape over a box clipped to the canvas and pass
 * the result to blend or add. Each call works on what earlier calls left, so their order matters;
 * toRgb rounds to bytes only at the end.
 */
#include "assets/gen/showart_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/gen/hash.h"

namespace tarnex::gen::art {

C operator+(C a, C b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
C operator-(C a, C b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
C operator*(C a, double k) { return {a.r * k, a.g * k, a.b * k}; }
C mix(C a, C b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
C rgb(int hex) {
  return {static_cast<double>((hex >> 16) & 0xFF), static_cast<double>((hex >> 8) & 0xFF),
          static_cast<double>(hex & 0xFF)};
}

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// The two edges must differ, since their difference is the divisor. With e0 above e1 the curve
// falls instead: smooth(10, 0, 2) gives t = 0.8 and returns 0.896.
double smooth(double e0, double e1, double v) {
  const double t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
double sq(double v) { return v * v; }
double root(double v) { return v > 0 ? std::sqrt(v) : 0; }
double len(double x, double y) { return std::sqrt(x * x + y * y); }

double sinT(double turns) {
  // Reduce to [-0.5, 0.5) turns, then to [-0.25, 0.25] by symmetry, then a Taylor series.
  double t = turns - std::floor(turns + 0.5);
  // Sine is symmetric about the quarter turn, so 0.4 turns folds to 0.1. The smaller range keeps
  // the short series accurate.
  if (t > 0.25) t = 0.5 - t;
  if (t < -0.25) t = -0.5 - t;
  const double x = t * 6.283185307179586;
  const double x2 = x * x;
  double term = x;
  double sum = x;
  // Seven more terms reach x^15. With x at most pi/2, the first term left out is about 6e-12.
  for (int n = 1; n <= 7; ++n) {
    term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}
double cosT(double turns) { return sinT(turns + 0.25); }

// The row and seed are hashed before the column is mixed in, so swapping x and y gives a different
// value. Keeping the top 24 bits and dividing by 2^24 keeps the result below 1.
double hash01(int x, int y, int seed) {
  const std::uint32_t h = hash32(
      static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
      hash32(static_cast<std::uint32_t>(y) * 0x85EBCA77u ^ static_cast<std::uint32_t>(seed) * 0xC2B2AE3Du));
  return static_cast<double>(h >> 8) / 16777216.0;
}

double noise(double x, double y, int seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  // The cell comes from floor because a plain cast rounds toward zero: x = -0.3 must fall in cell
  // -1 with tx = 0.7, or the cells on both sides of zero would merge.
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const double tx = x - fx;
  const double ty = y - fy;
  // These weights have zero slope at both ends, so neighbouring cells join without a visible
  // crease.
  const double sx = tx * tx * (3 - 2 * tx);
  const double sy = ty * ty * (3 - 2 * ty);
  const double a = hash01(ix, iy, seed);
  const double b = hash01(ix + 1, iy, seed);
  const double c = hash01(ix, iy + 1, seed);
  const double d = hash01(ix + 1, iy + 1, seed);
  const double top = a + (b - a) * sx;
  const double bottom = c + (d - c) * sx;
  return top + (bottom - top) * sy;
}

// Dividing by the summed amplitudes keeps the result in the range of a single noise call, whatever
// the octave count. At least one octave is needed, or the division is 0 / 0.
double fbm(double x, double y, int seed, int octaves) {
  double sum = 0;
  double amp = 0.5;
  double total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += noise(x, y, seed + i * 101) * amp;
    total += amp;
    // A factor slightly off 2 and a shift keep the octaves' lattice lines from falling on top of
    // one another.
    x = x * 2.03 + 17.1;
    y = y * 2.03 + 5.3;
    amp *= 0.5;
  }
  return sum / total;
}

Canvas::Canvas(int width, int height, C fillColour)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width * height), fillColour) {}

// Points off the canvas are ignored and alpha is capped at 1, so callers can pass either without
// checking.
void Canvas::blend(int x, int y, C c, double alpha) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
  C& p = at(x, y);
  p = mix(p, c, alpha > 1 ? 1 : alpha);
}

// The sum is not capped: overlapping glows can push a channel past 255, and a later blend starts
// from that larger value.
void Canvas::add(int x, int y, C c, double k) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || k <= 0) return;
  C& p = at(x, y);
  p = p + c * k;
}

namespace {

// A box wholly off the canvas comes out with its start at or past its end, so the callers' loops
// do not run.
Box clip(Box b, int w, int h) {
  return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w), std::min(b.y1, h)};
}

}  // namespace

void Canvas::shade(Box box, const std::function<C(int, int, C)>& f) {
  const Box b = clip(box, w_, h_);
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) at(x, y) = f(x, y, at(x, y));
  }
}

void Canvas::fill(const Sdf& shape, Box box, const Shader& shader, double opacity) {
  const Box b = clip(box, w_, h_);
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      const double d = shape(px, py);
      // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside; a
      // centre exactly on the edge gets 0.5.
      const double cover = clamp01(0.5 - d);
      if (cover <= 0) continue;
      blend(x, y, shader(px, py, d), cover * opacity);
    }
  }
}

void Canvas::fill(const Sdf& shape, Box box, C colour, double opacity) {
  fill(
      shape, box, [colour](double, double, double) { return colour; }, opacity);
}

void Canvas::outlined(const Sdf& shape, Box box, const Shader& inner, C line, double lineWidth) {
  // The line colour fades in across one pixel around depth lineWidth. For a width of 2, d = -2.5
  // is all inner colour, -2 is half and half, and -1.5 is all line.
  fill(shape, box,
       [&](double x, double y, double d) { return mix(inner(x, y, d), line, clamp01(d + lineWidth + 0.5)); });
}

void Canvas::outlined(const Sdf& shape, Box box, C inner, C line, double lineWidth) {
  outlined(
      shape, box, [inner](double, double, double) { return inner; }, line, lineWidth);
}

void Canvas::glow(const Sdf& shape, Box box, C colour, double radius, double strength) {
  const Box b = clip(box, w_, h_);
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      const double d = shape(x + 0.5, y + 0.5);
      double k = strength;
      // Testing against the radius first also avoids dividing by a zero radius. At half the radius
      // the glow has a quarter of its strength.
      if (d > 0) k = d >= radius ? 0 : strength * sq(1 - d / radius);
      add(x, y, colour, k);
    }
  }
}

RgbImage Canvas::toRgb() const {
  RgbImage im;
  im.width = w_;
  im.height = h_;
  im.pixels.reserve(px_.size());
  // Clamping comes before the cast because converting an out-of-range double to a byte is
  // undefined. Adding 0.5 rounds to nearest.
  const auto ch = [](double v) {
    if (v <= 0) return std::uint8_t{0};
    if (v >= 255) return std::uint8_t{255};
    return static_cast<std::uint8_t>(v + 0.5);
  };
  for (const C& c : px_) im.pixels.push_back({ch(c.r), ch(c.g), ch(c.b)});
  return im;
}

Sdf circle(double cx, double cy, double r) {
  return [=](double x, double y) { return len(x - cx, y - cy) - r; };
}

// An estimate of the distance, exact on the edge and for circles: with rx = ry = r it reduces to
// the distance from the centre minus r. Both radii must be non-zero.
Sdf ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double px = (x - cx) / rx;
    const double py = (y - cy) / ry;
    const double k0 = len(px, py);
    const double k1 = len(px / rx, py / ry);
    // At the exact centre the formula would be 0 / 0, so the smaller radius stands in as the
    // depth.
    if (k1 == 0) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
  };
}

namespace {

// Distance from p to segment ab and the position t (0..1) of the nearest point.
double segment(double px, double py, double ax, double ay, double bx, double by, double* t) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double l2 = dx * dx + dy * dy;
  // A segment of zero length is treated as the point a, so a capsule with equal ends draws a disc.
  double h = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
  h = clamp01(h);
  if (t) *t = h;
  return len(px - ax - dx * h, py - ay - dy * h);
}

}  // namespace

Sdf capsule(double ax, double ay, double bx, double by, double r) {
  return [=](double x, double y) { return segment(x, y, ax, ay, bx, by, nullptr) - r; };
}

Sdf taper(double ax, double ay, double bx, double by, double ra, double rb) {
  return [=](double x, double y) {
    double t = 0;
    const double d = segment(x, y, ax, ay, bx, by, &t);
    return d - (ra + (rb - ra) * t);
  };
}

Sdf stroke(std::vector<double> xy, double r0, double r1) {
  struct Seg {
    double ax, ay, bx, by, ra, rb;
    double x0, y0, x1, y1;  // bounding box of the segment's line, for skipping far segments
  };
  std::vector<Seg> segs;
  const std::size_t n = xy.size() / 2;
  // The radius is spread by point number, not by length along the line: with three points the
  // middle one gets the average of r0 and r1. Fewer than two points leave no segments, and the
  // shape reads 48 everywhere.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double ta = static_cast<double>(i) / static_cast<double>(n - 1);
    const double tb = static_cast<double>(i + 1) / static_cast<double>(n - 1);
    Seg s{xy[2 * i],
          xy[2 * i + 1],
          xy[2 * i + 2],
          xy[2 * i + 3],
          r0 + (r1 - r0) * ta,
          r0 + (r1 - r0) * tb,
          0,
          0,
          0,
          0};
    s.x0 = std::min(s.ax, s.bx);
    s.x1 = std::max(s.ax, s.bx);
    s.y0 = std::min(s.ay, s.by);
    s.y1 = std::max(s.ay, s.by);
    segs.push_back(s);
  }
  return [segs = std::move(segs)](double x, double y) {
    // Distances beyond this are never needed (the widest glow is far narrower), so
    // segments farther away are skipped.
    double best = 48;
    for (const Seg& s : segs) {
      // The gap to the bounding box never exceeds the true distance to the line, so after taking
      // off the larger radius it is a lower bound, and skipping on it cannot change the minimum.
      const double gap = std::max(std::max(s.x0 - x, x - s.x1), std::max(s.y0 - y, y - s.y1));
      if (gap - std::max(s.ra, s.rb) >= best) continue;
      double t = 0;
      const double d = segment(x, y, s.ax, s.ay, s.bx, s.by, &t) - (s.ra + (s.rb - s.ra) * t);
      if (d < best) best = d;
    }
    return best;
  };
}

Sdf roundRect(double x0, double y0, double x1, double y1, double r) {
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2;
  // The rectangle is shrunk by r and the distance then reduced by r, which rounds the corners. r
  // should be at most half the shorter side.
  const double hx = (x1 - x0) / 2 - r;
  const double hy = (y1 - y0) / 2 - r;
  return [=](double x, double y) {
    const double qx = std::fabs(x - cx) - hx;
    const double qy = std::fabs(y - cy) - hy;
    const double outside = len(std::max(qx, 0.0), std::max(qy, 0.0));
    // Outside the shrunken rectangle only the first term counts; inside it is zero and the second
    // gives the negative distance to the nearest side.
    return outside + std::min(std::max(qx, qy), 0.0) - r;
  };
}

Sdf polygon(std::vector<double> xy) {
  return [pts = std::move(xy)](double x, double y) {
    const std::size_t n = pts.size() / 2;
    double best = 1e30;
    bool inside = false;
    // j starts at the last point, so the outline closes itself and the first point need not be
    // repeated.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const double xi = pts[2 * i], yi = pts[2 * i + 1];
      const double xj = pts[2 * j], yj = pts[2 * j + 1];
      best = std::min(best, segment(x, y, xj, yj, xi, yi, nullptr));
      // Each crossing of a ray toward +x flips the state, so doubly enclosed areas count as
      // outside. The one-sided comparison counts a shared corner once and skips level edges, which
      // would divide by zero.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Sdf unite(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::min(a(x, y), b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::max(a(x, y), b(x, y)); };
}
// Negating b swaps its inside and outside, so the result is the part of a that lies outside b.
Sdf subtract(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf grow(Sdf a, double by) {
  return [a = std::move(a), by](double x, double y) { return a(x, y) - by; };
}

// The extra 1 makes the upper bounds exclusive, as Box expects: a point at 10.2 with margin 2
// spans 8 to 14. The list must hold at least one point.
Box around(std::vector<double> xy, double margin) {
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
    x0 = std::min(x0, xy[i]);
    x1 = std::max(x1, xy[i]);
    y0 = std::min(y0, xy[i + 1]);
    y1 = std::max(y1, xy[i + 1]);
  }
  return {static_cast<int>(std::floor(x0 - margin)), static_cast<int>(std::floor(y0 - margin)),
          static_cast<int>(std::ceil(x1 + margin)) + 1, static_cast<int>(std::ceil(y1 + margin)) + 1};
}

Lit ellipsoidLight(double x, double y, double cx, double cy, double rx, double ry) {
  double nx = (x - cx) / rx;
  double ny = (y - cy) / ry;
  double r2 = nx * nx + ny * ny;
  // Points beyond the outline are pulled back to the rim, so anti-aliased edge pixels get the
  // rim's light and the square root below never sees a negative number.
  if (r2 > 1) {
    const double k = 1 / std::sqrt(r2);
    nx *= k;
    ny *= k;
    r2 = 1;
  }
  const double nz = std::sqrt(1 - r2);
  // Light from the upper left and in front; the half vector toward a viewer on +z.
  const double lx = -0.48, ly = -0.6, lz = 0.64;
  // The light vector has length 1, as does the normal, so the dot product is at most 1; surfaces
  // facing away are held at 0.
  const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
  const double hl = len(len(lx, ly), lz + 1);
  const double hx = lx / hl, hy = ly / hl, hz = (lz + 1) / hl;
  double s = std::max(0.0, nx * hx + ny * hy + nz * hz);
  for (int i = 0; i < 5; ++i) s *= s;  // s^32
  return {diffuse, s};
}

}  // namespace tarnex::gen::art
