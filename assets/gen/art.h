#pragma once
// The generator's pieces of artwork, each a named file's bytes.
#include <string>
#include <vector>

#include "assets/gen/writers.h"

namespace tarnex::gen {

struct Blob {
  std::string name;  // "pic/PirelPic", "icon/program", "icon/setup", "icon/version", "banner", "chime",
                     // "versionblock"
  Bytes bytes;
};

// The show's thirty pictures ("pic/<name>") and the program's icon ("icon/program").
std::vector<Blob> makeShowArt();
// The setup and version icons, the banner, the default chime and the version block.
std::vector<Blob> makeDialogArt();

}  // namespace tarnex::gen
