#pragma once
// Fakes of the platform for the start-up module: they record what the module asks for.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "startup/module.h"

namespace tarnex::testing {

class FakeHost : public ProgramHost {
 public:
  bool prevInstance = false;
  std::string commandLine;
  std::int32_t cursorCounter = 0;
  int cursorCalls = 0;
  std::vector<std::string> calls;   // "show frmSaver", "unload frmSaver", "end", "sound X"
  std::vector<std::string> played;  // names handed to the player
  std::function<void(std::string_view)> onShowModal;
  std::function<void(std::string_view)> onUnload;

  bool PrevInstance() override {
    calls.push_back("prev-instance");
    return prevInstance;
  }
  std::string Command() override {
    calls.push_back("command");
    return commandLine;
  }
  void ShowModal(std::string_view form) override {
    calls.push_back("show " + std::string(form));
    if (onShowModal) onShowModal(form);
  }
  void Unload(std::string_view form) override {
    calls.push_back("unload " + std::string(form));
    if (onUnload) onUnload(form);
  }
  void End() override { calls.push_back("end"); }
  std::int32_t ShowCursor(std::int32_t bShow) override {
    ++cursorCalls;
    cursorCounter += bShow != 0 ? 1 : -1;
    return cursorCounter;
  }
  std::int32_t sndPlaySoundA(const std::string& name, std::uint32_t flags) override {
    calls.push_back("sound " + name + " flags " + std::to_string(flags));
    played.push_back(name);
    return 1;
  }
};

// Drive C in memory; a file that is absent reads as missing, failWrites keeps it as it is.
class FakeDrive : public SettingsDrive {
 public:
  std::map<std::string, std::string> files;
  bool failWrites = false;
  std::vector<std::size_t> readSizes;

  Integer FreeFile() override { return 1; }
  std::optional<std::string> ReadPrefix(std::string_view path, std::size_t maxBytes) override {
    readSizes.push_back(maxBytes);
    auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second.substr(0, maxBytes);
  }
  bool Replace(std::string_view path, std::string_view contents) override {
    if (failWrites) return false;
    files[std::string(path)] = std::string(contents);
    return true;
  }
};

}  // namespace tarnex::testing
