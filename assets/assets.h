#pragma once
// The program's own artwork and resources, made by the generator in assets/gen and
// compiled into the executable. Every span stays valid for the whole run.
#include <cstdint>
#include <span>

#include "show/pictureset.h"

namespace tarnex::assets {

using Bytes = std::span<const std::uint8_t>;

// The show's pictures: 8-bit Windows bitmaps (BMP files).
Bytes pictureBmp(Pic p);
// The program's icon, also the show form's: one 32 x 32 image, 8 bits per pixel (ICO file).
Bytes programIcon();
// The setup dialog's icon (a computer monitor) and the version box's (an information
// sign): 32 x 32 and 16 x 16, 4 bits per pixel (ICO files).
Bytes setupIcon();
Bytes versionIcon();
// The setup dialog's banner: 282 x 120, 24 bits per pixel (BMP file).
Bytes bannerBmp();
// The short chime the WAV player plays when a named sound cannot be played (WAV file).
Bytes defaultChimeWav();
// The version block in the binary version-resource layout (VS_VERSIONINFO).
Bytes versionBlock();

}  // namespace tarnex::assets
