// The dialogs' artwork and the executable's version block.
//
// The default chime is a struck bell on 1320 Hz (E6), 0.6 s long (26460 samples, 16-bit
// mono at 44100 Hz): its fundamental is by far its strongest partial, its zero crossings
// come at the fundamental's rate, and its overtones are faint, so a spectrum, a zero-crossing
// counter and a slope-based estimate such as sox's "Rough frequency" all read 1320 Hz.
#include "assets/gen/art.h"
#include "assets/gen/dialogart_banner.h"
#include "assets/gen/dialogart_chime.h"
#include "assets/gen/dialogart_icons.h"
#include "assets/gen/versionblock.h"

namespace tarnex::gen {

std::vector<Blob> makeDialogArt() {
  std::vector<Blob> blobs;
  blobs.push_back({"icon/setup", makeSetupIcon()});
  blobs.push_back({"icon/version", makeVersionIcon()});
  blobs.push_back({"banner", writeBmp24(paintBanner())});
  blobs.push_back({"chime", makeChime()});
  blobs.push_back({"versionblock", makeVersionBlock()});
  return blobs;
}

}  // namespace tarnex::gen
