// TEMPORARY placeholder art: replaced by the real artwork.
#include "assets/gen/art.h"
#include "show/pictureset.h"

namespace tarnex::gen {

std::vector<Blob> makeShowArt() {
  std::vector<Blob> blobs;
  Palette256 pal{};
  for (int i = 0; i < 256; ++i) pal[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 80, static_cast<std::uint8_t>(255 - i)};
  for (const auto& info : kPictures) {
    Indexed im;
    im.width = info.widthPx;
    im.height = info.heightPx;
    im.pixels.assign(static_cast<std::size_t>(im.width * im.height), static_cast<std::uint8_t>(20 + info.stack * 7));
    blobs.push_back({std::string("pic/") + info.name, writeBmp8(im, pal)});
  }
  IconImage icon;
  icon.size = 32;
  icon.bitsPerPixel = 8;
  icon.palette.assign(pal.begin(), pal.end());
  icon.pixels.assign(32 * 32, 100);
  icon.transparent.assign(32 * 32, false);
  blobs.push_back({"icon/program", writeIco({icon})});
  return blobs;
}

}  // namespace tarnex::gen
