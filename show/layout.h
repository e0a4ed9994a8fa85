#pragma once
// Places the show's pictures for the screen size. Every rule works in single-precision
// twips from fixed constants (each a picture's pixel size times 15) and reads back the
// positions of pictures it placed earlier in the same load.
#include "show/pictureset.h"
#include "startup/basic.h"

namespace tarnex {

// Where the layout puts and gets Left and Top. A get returns the value last put.
class PicturePositions {
 public:
  virtual ~PicturePositions() = default;
  virtual Single Left(Pic p) const = 0;
  virtual Single Top(Pic p) const = 0;
  virtual void SetLeft(Pic p, Single twips) = 0;
  virtual void SetTop(Pic p, Single twips) = 0;
};

// Divides the free width and height of the first character picture: it lies a third of its
// free space from the left and top edges, nearer the upper left than the centred third picture.
inline constexpr Integer K = 3;

// The first stretch of the load: the first character picture, the sword, the second
// character picture and the bolt, in that order.
void PlaceFirstPicturesAndFigures(PicturePositions& pos, double screenWidthTwips, double screenHeightTwips);
// The second stretch: the third character picture, centred.
void PlaceThirdPicture(PicturePositions& pos, double screenWidthTwips, double screenHeightTwips);

// Turns a twip position into a pixel position, one rule for every picture. Positions a
// whole number of pixels apart stay exactly that far apart: the boundary between two
// pixels sits a 1/256 pixel below the half, clear of the halves, thirds and sixths that the
// layout produces, so the last-bit differences of single-precision sums cannot split a pair.
int toPixels(Single twips, double twipsPerPixel);

}  // namespace tarnex
