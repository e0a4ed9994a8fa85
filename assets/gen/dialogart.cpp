// TEMPORARY placeholder art: replaced by the real artwork.
#include "assets/gen/art.h"

namespace tarnex::gen {

std::vector<Blob> makeDialogArt() {
  std::vector<Blob> blobs;
  auto icon16 = [](int size) {
    IconImage im;
    im.size = size;
    im.bitsPerPixel = 4;
    im.palette.assign(standard16Colours().begin(), standard16Colours().end());
    im.pixels.assign(static_cast<std::size_t>(size * size), 9);
    im.transparent.assign(static_cast<std::size_t>(size * size), false);
    return im;
  };
  blobs.push_back({"icon/setup", writeIco({icon16(32), icon16(16)})});
  blobs.push_back({"icon/version", writeIco({icon16(32), icon16(16)})});
  RgbImage banner;
  banner.width = 282;
  banner.height = 120;
  banner.pixels.assign(282 * 120, Rgb{30, 60, 120});
  blobs.push_back({"banner", writeBmp24(banner)});
  std::vector<std::int16_t> samples(4410, 0);
  blobs.push_back({"chime", writeWav16(samples, 44100)});
  blobs.push_back({"versionblock", Bytes{0}});
  return blobs;
}

}  // namespace tarnex::gen
