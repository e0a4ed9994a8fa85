#pragma once
// The executable's version block: the version resource's data in the binary layout of the
// old platform (VS_VERSIONINFO). No procedure of the program reads it; it names the file,
// its version and its maker for anyone who inspects the executable.
#include "assets/gen/writers.h"

namespace tarnex::gen {

// The whole block: the root with the fixed file information (version 1.0.0.0, an
// application for 32-bit Windows), one German string table in the Unicode code page
// ("040704b0") and the matching translation entry.
Bytes makeVersionBlock();

}  // namespace tarnex::gen
