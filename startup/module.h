#pragma once
// The start-up module: the start procedure Main, the settings file, the cursor and sound
// services, the rule that turns user activity into the end of the show, and the
// program-wide state they share. It needs no window: everything it asks of the platform
// goes through ProgramHost and SettingsDrive, which the real program takes from platform/
// and tests replace with fakes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "startup/basic.h"

namespace tarnex {

// What the module needs of the forms runtime and the system.
class ProgramHost {
 public:
  virtual ~ProgramHost() = default;
  // True when another copy of the program is running.
  virtual bool PrevInstance() = 0;
  // The argument text after the program's name, the arguments joined by single blanks.
  virtual std::string Command() = 0;
  // Loads the named form and shows it modally; returns once that form has been unloaded.
  virtual void ShowModal(std::string_view formName) = 0;
  // Unloads the named form: its unload handler runs, then window and controls are destroyed.
  virtual void Unload(std::string_view formName) = 0;
  // Ends the program: every window goes; no unload handler runs.
  virtual void End() = 0;
  // The pointer's display counter: moves it one up (bShow != 0) or down, returns the new value.
  virtual std::int32_t ShowCursor(std::int32_t bShow) = 0;
  // Plays a WAV file by bare name; flags 1 = asynchronous. The result is a success flag.
  virtual std::int32_t sndPlaySoundA(const std::string& soundName, std::uint32_t flags) = 0;
};

// Text files on drive C, as the settings file needs them.
class SettingsDrive {
 public:
  virtual ~SettingsDrive() = default;
  // The next free file number.
  virtual Integer FreeFile() = 0;
  // At most maxBytes from the start of the file at dosPath ("c:\NAME"); nullopt when the
  // file is missing or is not a readable regular file. Never blocks on a device or pipe.
  virtual std::optional<std::string> ReadPrefix(std::string_view dosPath, std::size_t maxBytes) = 0;
  // Replaces the whole file with contents, or leaves the previous file whole on failure.
  virtual bool Replace(std::string_view dosPath, std::string_view contents) = 0;
};

inline constexpr const char* kSettingsPath = "c:\\DRAV01.ini";
inline constexpr const char* kExitSound = "Pirel05.wav";
inline constexpr std::uint32_t SND_ASYNC = 1;
// One short line; a first item longer than this is not a setting.
inline constexpr std::size_t kMaxSettingsBytes = 256;

// The first item of the settings file as an Integer: optional blanks, an optional sign,
// decimal digits within the Integer range, optional blanks, then the end of the item
// (end of line, a comma or the end of the text). Anything else is a failed read.
std::optional<Integer> parseSoundSetting(std::string_view firstBytes);

// What Main decides from the command line once no other copy runs.
enum class Start { Nothing, Show, Setup };
Start decideStart(std::string_view cmdLine);

class Module {
 public:
  Module(ProgramHost& host, SettingsDrive& drive) : host_(host), drive_(drive) {}

  void Main();
  void HideCursor();
  void RestoreCursor();
  Integer ReadSoundSetting();
  void WriteSoundSetting(const Integer& Setting);
  void PlayCurrentSound();
  void CheckUserActivity(const Single& X, const Single& Y);
  void EndShow();

  // Program-wide state: numbers at 0 and strings empty at the start, never reset.
  Integer FirstMove = 0;
  Single LastX = 0;
  Single LastY = 0;
  std::string SoundName;
  std::string CmdLine;
  std::string FileNum;
  Integer SettingValue = 0;
  Integer FileValue = 0;

 private:
  ProgramHost& host_;
  SettingsDrive& drive_;
};

}  // namespace tarnex
