#pragma once
// The show's thirty pictures: names, bitmap sizes in pixels and stacking order. The order
// of the enumeration is the order in which the layout places them.
#include <array>
#include <cstddef>

namespace tarnex {

// clang-format off
enum class Pic : int {
  PirelPic,
  Sword01Pic, Sword02Pic, Sword03Pic, Sword04Pic, Sword05Pic, Sword06Pic, Sword07Pic,
  Sword08Pic, Sword09Pic, Sword10Pic, Sword11Pic, Sword12Pic, Sword13Pic, Sword14Pic,
  Sword15Pic, Sword16Pic, Sword17Pic,
  OskirPic,
  Laser01Pic, Laser02Pic, Laser03Pic, Laser04Pic, Laser05Pic, Laser06Pic, Laser07Pic,
  Laser08Pic, Laser09Pic, Laser10Pic,
  GrellPic,
};

inline constexpr std::size_t kPictureCount = 30;

struct PictureInfo {
  const char* name;
  int widthPx;
  int heightPx;
  int stack;  // position in the stacking order, 1 = topmost
};

// Indexed by Pic.
inline constexpr std::array<PictureInfo, kPictureCount> kPictures{{
    {"PirelPic", 422, 378, 30},
    {"Sword01Pic", 165, 138, 29},
    {"Sword02Pic", 165, 13, 28},
    {"Sword03Pic", 165, 15, 27},
    {"Sword04Pic", 165, 18, 26},
    {"Sword05Pic", 165, 13, 25},
    {"Sword06Pic", 165, 14, 24},
    {"Sword07Pic", 165, 14, 23},
    {"Sword08Pic", 164, 16, 22},
    {"Sword09Pic", 165, 16, 21},
    {"Sword10Pic", 165, 15, 20},
    {"Sword11Pic", 165, 14, 19},
    {"Sword12Pic", 165, 14, 18},
    {"Sword13Pic", 165, 14, 17},
    {"Sword14Pic", 165, 16, 16},
    {"Sword15Pic", 165, 15, 15},
    {"Sword16Pic", 165, 14, 14},
    {"Sword17Pic", 165, 19, 13},
    {"OskirPic", 422, 317, 12},
    {"Laser01Pic", 164, 135, 11},
    {"Laser02Pic", 12, 117, 10},
    {"Laser03Pic", 12, 107, 9},
    {"Laser04Pic", 12, 95, 8},
    {"Laser05Pic", 13, 83, 7},
    {"Laser06Pic", 13, 68, 6},
    {"Laser07Pic", 12, 56, 5},
    {"Laser08Pic", 12, 43, 4},
    {"Laser09Pic", 12, 32, 3},
    {"Laser10Pic", 19, 22, 2},
    {"GrellPic", 317, 186, 1},
}};

// clang-format on

constexpr const PictureInfo& info(Pic p) { return kPictures[static_cast<std::size_t>(p)]; }
constexpr Pic picAt(std::size_t i) { return static_cast<Pic>(i); }
constexpr Pic swordPiece(int n) {
  return static_cast<Pic>(static_cast<int>(Pic::Sword01Pic) + n - 1);
}  // n = 1..17
constexpr Pic boltPiece(int n) {
  return static_cast<Pic>(static_cast<int>(Pic::Laser01Pic) + n - 1);
}  // n = 1..10

}  // namespace tarnex
