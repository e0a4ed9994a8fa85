#pragma once
// Where the sections of the sword and the bolt lie inside their character pictures, worked
// out from the pictures' sizes alone: the sword's sections stand on one another from the lower
// right corner of PirelPic up to its top edge, flush right; the bolt's sections run leftward
// from the upper right corner of OskirPic, hanging from its top edge.
#include "show/pictureset.h"

namespace tarnex::gen::art {

struct Offset {
  int x, y;
  bool operator==(const Offset&) const = default;
};

constexpr bool isSwordSection(Pic p) { return p >= Pic::Sword01Pic && p <= Pic::Sword17Pic; }
constexpr bool isBoltSection(Pic p) { return p >= Pic::Laser01Pic && p <= Pic::Laser10Pic; }
// Sword01Pic (n = 1) to Sword17Pic, Laser01Pic (n = 1) to Laser10Pic.
constexpr Pic swordSection(int n) { return static_cast<Pic>(static_cast<int>(Pic::Sword01Pic) + n - 1); }
constexpr Pic boltSection(int n) { return static_cast<Pic>(static_cast<int>(Pic::Laser01Pic) + n - 1); }

// The character picture that a section lies on.
constexpr Pic characterOf(Pic section) { return isSwordSection(section) ? Pic::PirelPic : Pic::OskirPic; }

// The section's upper left corner in its character picture's pixels.
constexpr Offset sectionOffset(Pic section) {
  const PictureInfo& host = info(characterOf(section));
  const PictureInfo& own = info(section);
  if (isSwordSection(section)) {
    int stacked = 0;  // heights of this section and those beneath it
    for (Pic p = Pic::Sword01Pic; p <= section; p = static_cast<Pic>(static_cast<int>(p) + 1))
      stacked += info(p).heightPx;
    return {host.widthPx - own.widthPx, host.heightPx - stacked};
  }
  int run = 0;  // widths of this section and those to its right
  for (Pic p = Pic::Laser01Pic; p <= section; p = static_cast<Pic>(static_cast<int>(p) + 1))
    run += info(p).widthPx;
  return {host.widthPx - run, 0};
}

// Is the point (in the character picture's pixels) inside the given section's box?
constexpr bool inSection(Pic section, int x, int y) {
  const Offset o = sectionOffset(section);
  return x >= o.x && y >= o.y && x < o.x + info(section).widthPx && y < o.y + info(section).heightPx;
}

// The sword stands upright in PirelPic on this axis, its point near the top edge and its
// crossguard just above the fist that holds it.
inline constexpr double kSwordAxis = 339.5;
inline constexpr double kSwordGuardTop = 249;
inline constexpr double kSwordGuardBottom = 262;
inline constexpr double kSwordPommelY = 352;

// The sword with its halo, glint and hilt lies inside this outline (PirelPic's pixels).
constexpr bool inSwordEnvelope(int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  const double dx = px > kSwordAxis ? px - kSwordAxis : kSwordAxis - px;
  if (py < kSwordGuardTop - 8) return dx <= 24;
  return dx <= 57 && py <= kSwordPommelY + 16;
}

// The bolt leaves the staff's crystal in OskirPic and runs leftward along a curve that
// bends up to the top edge: a quadratic from the crystal through a control point.
struct BoltCurve {
  double x0, y0, cx, cy, x1, y1;
  double px(double t) const { return (1 - t) * (1 - t) * x0 + 2 * t * (1 - t) * cx + t * t * x1; }
  double py(double t) const { return (1 - t) * (1 - t) * y0 + 2 * t * (1 - t) * cy + t * t * y1; }
};
inline constexpr BoltCurve kBolt{376, 98, 262, 104, 156, -2};
// How far the bolt's glow reaches from its path: widest at the crystal, narrowing toward the
// far end so that it fades out within the last strip.
inline constexpr double kBoltReachStart = 19;
inline constexpr double kBoltReachEnd = 10;
inline constexpr double kFlareReach = 34;  // how far the crystal's flare reaches from its centre

// The bolt with its glow and the crystal's flare lies inside this outline (OskirPic's pixels).
inline bool inBoltEnvelope(int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  if ((px - kBolt.x0) * (px - kBolt.x0) + (py - kBolt.y0) * (py - kBolt.y0) <= kFlareReach * kFlareReach)
    return true;
  constexpr int kSteps = 96;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    const double reach = kBoltReachStart + (kBoltReachEnd - kBoltReachStart) * t;
    const double dx = px - kBolt.px(t), dy = py - kBolt.py(t);
    if (dx * dx + dy * dy <= reach * reach) return true;
  }
  return false;
}

}  // namespace tarnex::gen::art
