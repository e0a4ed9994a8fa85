#pragma once
// The two dialogs' icons: ICO files with a 32 x 32 and a 16 x 16 image, each 4 bits per
// pixel in the standard 16 colours with a transparency mask.
#include "assets/gen/writers.h"

namespace tarnex::gen {

// The setup dialog's icon: a computer monitor showing a landscape picture.
Bytes makeSetupIcon();
// The version box's icon: an information sign, a letter i in a speech balloon.
Bytes makeVersionIcon();

}  // namespace tarnex::gen
