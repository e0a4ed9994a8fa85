#pragma once
// The setup dialog's banner.
#include "assets/gen/writers.h"

namespace tarnex::gen {

constexpr int kBannerWidth = 282;
constexpr int kBannerHeight = 120;

// A painted evening lake in a gilt frame, under the title "PICTURE SCREEN SAVER":
// kBannerWidth x kBannerHeight, 24 bits per pixel.
RgbImage paintBanner();

}  // namespace tarnex::gen
