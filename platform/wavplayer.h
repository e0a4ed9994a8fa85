#pragma once
// The system's WAV player: plays a file by bare name asynchronously. The name is looked for
// in the working directory, then in the executable's folder. A new sound cuts off one still
// playing; a name that is not found, or a file that cannot be decoded, plays the program's
// own short chime instead. Without an audio device or sound server nothing plays, nothing
// blocks, and the next call tries again.
#include <memory>
#include <optional>
#include <string>

namespace tarnex::platform {

class WavPlayer {
 public:
  WavPlayer();
  ~WavPlayer();
  WavPlayer(const WavPlayer&) = delete;
  WavPlayer& operator=(const WavPlayer&) = delete;

  // Starts the sound and returns at once. True when the named file was found and decoded.
  bool Play(const std::string& bareName);
  // True while a sound is still being played out.
  bool IsPlaying() const;

  // The file that a bare name stands for, or nullopt: names with a folder part are never found.
  static std::optional<std::string> Find(const std::string& bareName);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnex::platform
