#pragma once
// The forms runtime as the start-up module sees it: forms addressed by name, the
// previous-instance query, the command line, program end, the pointer's display counter
// and the WAV player.
#include <map>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/instance.h"
#include "platform/pointer.h"
#include "platform/wavplayer.h"
#include "startup/module.h"

class QEventLoop;

namespace tarnex::platform {

// The arguments after the program's name joined by single blanks ("/p 1234").
std::string JoinCommandLine(const std::vector<std::string>& args);

class Runtime : public ProgramHost {
 public:
  explicit Runtime(std::vector<std::string> args);
  ~Runtime() override;

  void Register(Form& form);
  Form* FindForm(std::string_view name) const;

  bool PrevInstance() override;
  std::string Command() override { return JoinCommandLine(args_); }
  void ShowModal(std::string_view formName) override;
  void Unload(std::string_view formName) override;
  void End() override;
  std::int32_t ShowCursor(std::int32_t bShow) override { return pointer_.ShowCursor(bShow); }
  std::int32_t sndPlaySoundA(const std::string& soundName, std::uint32_t flags) override;

  // A close request from the system: every loaded form is closed, the last loaded first.
  void CloseRequestFromSystem();
  // Turns SIGTERM, SIGINT and SIGHUP into a close request handled on the event loop.
  void WatchTerminationSignals();
  // After the program has ended: lets a sound still playing go on to its end, at most
  // maxMs, with no window and no lock left.
  void LetSoundFinish(int maxMs);

  PointerCounter& Pointer() { return pointer_; }
  WavPlayer& Player() { return player_; }
  bool Ended() const { return ended_; }

 private:
  std::vector<std::string> args_;
  std::vector<Form*> forms_;
  InstanceLock lock_;
  PointerCounter pointer_;
  WavPlayer player_;
  bool ended_ = false;
  QEventLoop* lingerLoop_ = nullptr;
  int signalFds_[2] = {-1, -1};
  std::unique_ptr<QObject> signalNotifier_;
};

}  // namespace tarnex::platform
