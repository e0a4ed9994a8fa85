/*
 * Keeps the registered forms as plain pointers, so they must outlive their use here, and drives
 * showing, unloading and program end through them, the instance lock and the sound player.
 * Termination signals take a detour through a pipe: the handler writes a byte, a socket notifier
 * wakes the event loop, and the loaded forms are then asked to close. Ending discards the forms
 * before the lock is released.
 */
#include "platform/runtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>

namespace tarnex::platform {

namespace {
int g_signalWriteFd = -1;

void onTerminationSignal(int) {
  if (g_signalWriteFd >= 0) {
    const char byte = 1;
    // Signal context allows only async-signal-safe calls such as write, so no Qt code runs here.
    [[maybe_unused]] const ssize_t n = ::write(g_signalWriteFd, &byte, 1);
  }
}
}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ' ';
    line += args[i];
  }
  return line;
}

Runtime::Runtime(std::vector<std::string> args) : args_(std::move(args)) {}

Runtime::~Runtime() {
  // The notifier goes first because it watches a descriptor closed below.
  signalNotifier_.reset();
  if (g_signalWriteFd == signalFds_[1]) g_signalWriteFd = -1;
  for (int fd : signalFds_) {
    if (fd >= 0) ::close(fd);
  }
}

void Runtime::Register(Form& form) { forms_.push_back(&form); }

Form* Runtime::FindForm(std::string_view name) const {
  for (Form* f : forms_) {
    if (f->Name() == name) return f;
  }
  return nullptr;
}

bool Runtime::PrevInstance() { return !lock_.Acquire(); }

void Runtime::ShowModal(std::string_view formName) {
  if (Form* f = FindForm(formName)) f->Show(true);
}

void Runtime::Unload(std::string_view formName) {
  if (Form* f = FindForm(formName)) f->Unload();
}

void Runtime::End() {
  if (ended_) return;
  // Set before the forms are discarded, so a nested call to End returns at once.
  ended_ = true;
  Form::QuitAllModalLoops();
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->Discard();
  lock_.Release();
}

std::int32_t Runtime::sndPlaySoundA(const std::string& soundName, std::uint32_t flags) {
  (void)flags;  // every sound of the program is asynchronous
  return player_.Play(soundName) ? 1 : 0;
}

void Runtime::CloseRequestFromSystem() {
  // The last registered form that is loaded lies on top; close from the top down.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    if ((*it)->IsLoaded()) (*it)->RequestClose();
  }
}

void Runtime::WatchTerminationSignals() {
  if (::pipe2(signalFds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_signalWriteFd = signalFds_[1];
  auto* notifier = new QSocketNotifier(signalFds_[0], QSocketNotifier::Read);
  signalNotifier_.reset(notifier);
  QObject::connect(notifier, &QSocketNotifier::activated, [this] {
    char buf[16];
    // The read end is non-blocking, so this empties the pipe and stops; signals that arrived
    // together become one close request.
    while (::read(signalFds_[0], buf, sizeof buf) > 0) {
    }
    if (lingerLoop_ != nullptr) lingerLoop_->quit();  // ended already: stop waiting for the sound
    CloseRequestFromSystem();
  });
  struct sigaction sa {};
  sa.sa_handler = onTerminationSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

void Runtime::LetSoundFinish(int maxMs) {
  QElapsedTimer waited;
  waited.start();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Tested every 20 ms, so the wait can overrun maxMs by about one interval.
    if (!player_.IsPlaying() || waited.elapsed() >= maxMs) loop.quit();
  });
  if (!player_.IsPlaying()) return;
  poll.start();
  // Lets the signal notifier cut the wait short; cleared after exec because the loop lives on this
  // stack frame.
  lingerLoop_ = &loop;
  loop.exec();
  lingerLoop_ = nullptr;
}

}  // namespace tarnex::platform
