#pragma once
// Drive C: a path "c:\NAME" is the file NAME in $XDG_CONFIG_HOME/tarnex-picture-saver/drive_c
// ($XDG_CONFIG_HOME defaulting to ~/.config). The folder is made when a file is written.
#include <optional>
#include <string>
#include <string_view>

#include "startup/module.h"

namespace tarnex::platform {

class DriveC : public SettingsDrive {
 public:
  // The folder that stands for the root of drive C.
  static std::string Root();
  // The local path for "c:\NAME", or nullopt when the name is not one plain file name in
  // the root (no folders, no "..", nothing but a name): no other path can be reached.
  static std::optional<std::string> LocalPath(std::string_view dosPath);

  Integer FreeFile() override { return 1; }  // every file is closed in the procedure that opens it
  std::optional<std::string> ReadPrefix(std::string_view dosPath, std::size_t maxBytes) override;
  bool Replace(std::string_view dosPath, std::string_view contents) override;
};

}  // namespace tarnex::platform
