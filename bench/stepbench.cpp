// The show's step timing, measured on the real show form and the real step timer.
//
// Runs frmSaver through Main as the "/s" start does, on a wrapper around the platform's
// PreciseTimer that records, for every step of the chain that fires, the moment it was due
// and the moment it fired. Once Timer202 has been enabled for the second time (one whole
// cycle), it asks the program to close, as the system does, and prints the figures.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/drivec.h"
#include "platform/precisetimer.h"
#include "platform/runtime.h"
#include "show/frmsaver.h"
#include "startup/module.h"

namespace {

struct Firing {
  std::int64_t enabledUs;
  std::int64_t dueUs;
  std::int64_t firedUs;
};

struct Record {
  std::vector<std::int64_t> timer202EnabledUs;
  std::vector<Firing> firings;  // the steps of the first whole cycle, in order
  std::function<void()> onCycleDone;
};

// A StepTimer that hands everything to the platform's timer and notes what passes.
class RecordingTimer : public tarnex::StepTimer {
 public:
  RecordingTimer(Record& record, const tarnex::frmSaver& saver) : record_(record), saver_(saver) {
    inner_.onFire = [this] { fired(); };
  }
  std::int64_t NowUs() const override { return inner_.NowUs(); }
  void ArmAt(std::int64_t dueUs) override {
    const tarnex::Sequencer* chain = saver_.Chain();
    if (chain != nullptr && chain->EnabledTimer() == tarnex::TimerId::Timer202) {
      record_.timer202EnabledUs.push_back(chain->EnabledAtUs());
      if (record_.timer202EnabledUs.size() == 2 && record_.onCycleDone) {
        QTimer::singleShot(0, record_.onCycleDone);
      }
    }
    inner_.ArmAt(dueUs);
  }
  void Cancel() override { inner_.Cancel(); }
  int ShortestPeriodMs() const override { return inner_.ShortestPeriodMs(); }

 private:
  void fired() {
    const std::int64_t now = inner_.NowUs();
    const tarnex::Sequencer* chain = saver_.Chain();
    if (chain != nullptr && chain->EnabledTimer() && record_.timer202EnabledUs.size() == 1) {
      record_.firings.push_back({chain->EnabledAtUs(), chain->DueUs(), now});
    }
    if (onFire) onFire();
  }

  tarnex::platform::PreciseTimer inner_;
  Record& record_;
  const tarnex::frmSaver& saver_;
};

double percentile(std::vector<std::int64_t> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return static_cast<double>(v[i]);
}

}  // namespace

int main(int argc, char** argv) {
  // A safety limit: the program is closed after this many seconds even without a whole cycle.
  const int limitSeconds = argc > 1 ? std::atoi(argv[1]) : 150;

  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  tarnex::platform::Runtime runtime({"/s"});
  tarnex::platform::DriveC driveC;
  tarnex::Module module(runtime, driveC);
  Record record;
  std::unique_ptr<tarnex::frmSaver> saver;
  saver = std::make_unique<tarnex::frmSaver>(
      module, [&] { return std::make_unique<RecordingTimer>(record, *saver); });
  runtime.Register(*saver);
  record.onCycleDone = [&] { runtime.CloseRequestFromSystem(); };
  QTimer::singleShot(limitSeconds * 1000, [&] { runtime.CloseRequestFromSystem(); });

  module.Main();

  const auto& f = record.firings;
  std::vector<std::int64_t> lateness;
  std::int64_t nominalUs = 0;
  for (const Firing& x : f) {
    lateness.push_back(x.firedUs - x.dueUs);
    nominalUs += x.dueUs - x.enabledUs;
  }
  const tarnex::platform::PreciseTimer probe;
  std::printf("shortest timer period: %d ms\n", probe.ShortestPeriodMs());
  std::printf("steps fired in the cycle: %zu\n", f.size());
  if (record.timer202EnabledUs.size() < 2) {
    std::printf("cycle: not completed within %d s\n", limitSeconds);
    return 1;
  }
  const std::int64_t cycleUs = record.timer202EnabledUs[1] - record.timer202EnabledUs[0];
  std::printf("cycle length: %.3f ms real, %.3f ms nominal (sum of the steps' intervals), %+.4f %%\n",
              static_cast<double>(cycleUs) / 1000.0, static_cast<double>(nominalUs) / 1000.0,
              100.0 * static_cast<double>(cycleUs - nominalUs) / static_cast<double>(nominalUs));
  std::printf("step lateness: median %.0f us, p99 %.0f us, max %.0f us\n", percentile(lateness, 0.5),
              percentile(lateness, 0.99), percentile(lateness, 1.0));
  // From a step's firing to its enabling of the next step: the time its statements before
  // that enabling take, which the cycle gains on top of the lateness.
  std::vector<std::int64_t> handover;
  std::int64_t handoverSum = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::int64_t next = i + 1 < f.size() ? f[i + 1].enabledUs : record.timer202EnabledUs[1];
    handover.push_back(next - f[i].firedUs);
    handoverSum += handover.back();
  }
  std::int64_t latenessSum = 0;
  for (std::int64_t l : lateness) latenessSum += l;
  std::printf("firing to next enabling: median %.0f us, p99 %.0f us, max %.0f us\n",
              percentile(handover, 0.5), percentile(handover, 0.99), percentile(handover, 1.0));
  std::printf("cycle excess: %.3f ms = lateness %.3f ms + firing to next enabling %.3f ms\n",
              static_cast<double>(cycleUs - nominalUs) / 1000.0, static_cast<double>(latenessSum) / 1000.0,
              static_cast<double>(handoverSum) / 1000.0);
  return 0;
}
