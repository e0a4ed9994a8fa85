#include "show/layout.h"

#include <cmath>

namespace tarnex {

namespace {

// Blade heights in twips, from Sword02Pic up to Sword17Pic.
constexpr Integer kBladeHeights[16] = {195, 225, 270, 195, 210, 210, 240, 240,
                                       225, 210, 210, 210, 240, 225, 210, 285};
// Bolt strip widths in twips, from Laser02Pic leftward to Laser10Pic.
constexpr Integer kStripWidths[9] = {180, 180, 180, 195, 195, 180, 180, 180, 285};

Single s(Integer v) { return static_cast<Single>(v); }

}  // namespace

void PlaceFirstPicturesAndFigures(PicturePositions& pos, double screenWidthTwips, double screenHeightTwips) {
  const Single screenW = static_cast<Single>(screenWidthTwips);
  const Single screenH = static_cast<Single>(screenHeightTwips);

  // The first character picture.
  pos.SetTop(Pic::PirelPic, (screenH - s(5670)) / s(K));
  pos.SetLeft(Pic::PirelPic, (screenW - s(6330)) / s(K));

  // The sword: the hilt in the lower right corner, the blade pieces stacked on it.
  pos.SetTop(Pic::Sword01Pic, (pos.Top(Pic::PirelPic) + s(5670)) - s(2070));
  pos.SetLeft(Pic::Sword01Pic, (pos.Left(Pic::PirelPic) + s(6330)) - s(2475));
  for (int n = 2; n <= 17; ++n) {
    const Pic piece = swordPiece(n);
    pos.SetTop(piece, pos.Top(swordPiece(n - 1)) - s(kBladeHeights[n - 2]));
    const Integer width = piece == Pic::Sword08Pic ? 2460 : 2475;
    pos.SetLeft(piece, (pos.Left(Pic::PirelPic) + s(6330)) - s(width));
  }

  // The second character picture, five sixths toward the lower right.
  pos.SetTop(Pic::OskirPic, static_cast<Single>(static_cast<double>(screenH - s(4755)) / 1.2));
  pos.SetLeft(Pic::OskirPic, static_cast<Single>(static_cast<double>(screenW - s(6330)) / 1.2));

  // The bolt: the first piece in the upper right corner, the strips leftward from it.
  pos.SetTop(Pic::Laser01Pic, pos.Top(Pic::OskirPic));
  pos.SetLeft(Pic::Laser01Pic, (pos.Left(Pic::OskirPic) + s(6330)) - s(2460));
  for (int n = 2; n <= 10; ++n) {
    pos.SetTop(boltPiece(n), pos.Top(Pic::OskirPic));
    pos.SetLeft(boltPiece(n), pos.Left(boltPiece(n - 1)) - s(kStripWidths[n - 2]));
  }
}

void PlaceThirdPicture(PicturePositions& pos, double screenWidthTwips, double screenHeightTwips) {
  const Single screenW = static_cast<Single>(screenWidthTwips);
  const Single screenH = static_cast<Single>(screenHeightTwips);
  pos.SetTop(Pic::GrellPic, (screenH - s(2790)) / s(2));
  pos.SetLeft(Pic::GrellPic, (screenW - s(4755)) / s(2));
}

int toPixels(Single twips, double twipsPerPixel) {
  return static_cast<int>(std::floor(static_cast<double>(twips) / twipsPerPixel + 0.5 + 1.0 / 256.0));
}

}  // namespace tarnex
