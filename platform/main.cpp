// The program's entry: the forms runtime starts, the forms are made, and Main runs.
#include <QApplication>
#include <string>
#include <vector>

#include "dialogs/frmsetup.h"
#include "dialogs/frmversion.h"
#include "platform/drivec.h"
#include "platform/precisetimer.h"
#include "platform/runtime.h"
#include "show/frmsaver.h"
#include "startup/module.h"

int main(int argc, char** argv) {
  // The command line as given, before Qt takes its own options out of argv.
  std::vector<std::string> args(argv + 1, argv + argc);

  // Qt's own event dispatcher: the show wakes only for its steps, and each wake-up costs
  // less than through GLib's main loop, which nothing in the program needs.
  if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  tarnex::platform::Runtime runtime(std::move(args));
  tarnex::platform::DriveC driveC;
  tarnex::Module module(runtime, driveC);
  tarnex::frmSetup setup(module, runtime);
  runtime.Register(setup);
  tarnex::frmVersion version;
  runtime.Register(version);
  tarnex::frmSaver saver(module, [] { return std::make_unique<tarnex::platform::PreciseTimer>(); });
  runtime.Register(saver);
  runtime.WatchTerminationSignals();

  module.Main();

  // Every window is gone and the lock released; a sound still playing may finish.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  runtime.LetSoundFinish(10000);
  return 0;
}
