#pragma once
// A small painter for the show's artwork: a true-colour canvas in doubles, shapes given as
// signed distance functions (negative inside), anti-aliased by their distance, and value
// noise for texture. Only + - * / and sqrt are used on doubles, all in a fixed order, so
// every build paints the same pixels.
#include <functional>
#include <vector>

#include "assets/gen/writers.h"

namespace tarnex::gen::art {

// A colour with channels 0..255 (values outside are clamped when the canvas is read).
struct C {
  double r = 0, g = 0, b = 0;
};
C operator+(C a, C b);
C operator-(C a, C b);
C operator*(C a, double k);
C mix(C a, C b, double t);  // t = 0 gives a, 1 gives b
C rgb(int hex);             // 0xRRGGBB

double clamp01(double v);
double smooth(double e0, double e1, double v);  // smoothstep
double sq(double v);
double root(double v);  // sqrt of max(v, 0)
double len(double x, double y);
// sin and cos of an angle in turns (1 = full circle), by a fixed polynomial.
double sinT(double turns);
double cosT(double turns);

// Value noise in 0..1 on an integer lattice, smoothly interpolated; fbm sums octaves.
double noise(double x, double y, int seed);
double fbm(double x, double y, int seed, int octaves);
// A hash of lattice points in 0..1, for scattering stars and the like.
double hash01(int x, int y, int seed);

using Sdf = std::function<double(double, double)>;
// Colour at a pixel centre; d is the shape's distance there (negative inside).
using Shader = std::function<C(double x, double y, double d)>;

struct Box {
  int x0, y0, x1, y1;  // inclusive-exclusive
};

class Canvas {
 public:
  Canvas(int width, int height, C fill);
  int width() const { return w_; }
  int height() const { return h_; }
  C& at(int x, int y) { return px_[static_cast<std::size_t>(y * w_ + x)]; }
  C get(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }
  void blend(int x, int y, C c, double alpha);
  void add(int x, int y, C c, double k);  // light added on top, for glows
  // Every pixel of the box, with its colour from the shader and full opacity.
  void shade(Box box, const std::function<C(int x, int y, C under)>& f);
  // The shape, anti-aliased along its edge; opacity scales the whole shape.
  void fill(const Sdf& shape, Box box, const Shader& shader, double opacity = 1.0);
  void fill(const Sdf& shape, Box box, C colour, double opacity = 1.0);
  // A shape with an outline of the given width inside its edge.
  void outlined(const Sdf& shape, Box box, const Shader& inner, C line, double lineWidth);
  void outlined(const Sdf& shape, Box box, C inner, C line, double lineWidth);
  // Additive glow: k(d) = strength * (1 - d / radius)^2 outside and strength inside.
  void glow(const Sdf& shape, Box box, C colour, double radius, double strength);
  RgbImage toRgb() const;

 private:
  int w_, h_;
  std::vector<C> px_;
};

// Shapes.
Sdf circle(double cx, double cy, double r);
Sdf ellipse(double cx, double cy, double rx, double ry);
Sdf capsule(double ax, double ay, double bx, double by, double r);
// A capsule whose radius runs from ra at a to rb at b.
Sdf taper(double ax, double ay, double bx, double by, double ra, double rb);
// A line through the points (x0, y0, x1, y1, ...) whose radius runs from r0 at the first
// point to r1 at the last. Its distance is exact up to 48 pixels; beyond, it reads 48.
Sdf stroke(std::vector<double> xy, double r0, double r1);
Sdf roundRect(double x0, double y0, double x1, double y1, double r);
Sdf polygon(std::vector<double> xy);  // x0, y0, x1, y1, ...
Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf grow(Sdf a, double by);

// The bounding box of points, grown by a margin.
Box around(std::vector<double> xy, double margin);

// Lambert and a gloss spot of an ellipsoid lit from the upper left; returns
// (diffuse 0..1, gloss 0..1).
struct Lit {
  double diffuse, gloss;
};
Lit ellipsoidLight(double x, double y, double cx, double cy, double rx, double ry);

}  // namespace tarnex::gen::art
