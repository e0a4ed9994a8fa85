/*
 * Finds colours along a list of stops and turns a quadratic curve into a stroke of changing width.
 */
#include "assets/gen/showart_scenes.h"

#include <algorithm>

namespace tarnex::gen::art {

// Needs at least one stop, sorted by position; t beyond either end takes the end colour.
C ramp(const std::vector<Stop>& stops, double t) {
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const double span = stops[i].at - stops[i - 1].at;
      return mix(stops[i - 1].colour, stops[i].colour, span > 0 ? (t - stops[i - 1].at) / span : 1);
    }
  }
  return stops.back().colour;
}

Sdf curveStroke(double x0, double y0, double x1, double y1, double x2, double y2, double r0, double r2,
                int segments) {
  std::vector<double> pts;
  // Both ends are included, so 12 segments give 13 points, stored as x, y pairs.
  for (int i = 0; i <= segments; ++i) {
    const double t = static_cast<double>(i) / segments;
    const double s = 1 - t;
    pts.push_back(s * s * x0 + 2 * s * t * x1 + t * t * x2);
    pts.push_back(s * s * y0 + 2 * s * t * y1 + t * t * y2);
  }
  return stroke(std::move(pts), r0, r2);
}

}  // namespace tarnex::gen::art
