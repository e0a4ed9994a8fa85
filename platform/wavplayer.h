#pragma once
// The system's WAV player: plays a file by bare name asynchronously. The name is looked for
// in the working directory, then in the executable's folder. A new sound cuts off one still
// playing; a name that is not found, or a file that cannot be decoded, plays the program's
// own short chime instead. Without an audio device or sound server nothing plays, nothing
// blocks, and the next call tries again.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnex::platform {

struct WavSound;  // platform/wavdecode.h

// Where the player's sounds go. Every call comes on the player's own thread, which runs an
// event loop, so a device that is slow or hangs never holds up the program.
class WavOutput {
 public:
  virtual ~WavOutput() = default;
  // Cuts off any sound still playing and starts this one; false when nothing can play now.
  // After true, finished runs once on the player's thread when the sound has ended (its last
  // sample played out, or the device gave up on it), unless Stop or the next Start comes first.
  virtual bool Start(std::shared_ptr<const WavSound> sound, std::function<void()> finished) = 0;
  // Cuts off the sound playing, if any.
  virtual void Stop() = 0;
};

class WavPlayer {
 public:
  // Plays through the system's default audio output.
  WavPlayer();
  // Plays through the given output: tests pass one that records what it is given.
  explicit WavPlayer(std::unique_ptr<WavOutput> output);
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
