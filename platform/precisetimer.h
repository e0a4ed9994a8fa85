#pragma once
// The show's step timer: one timerfd on CLOCK_MONOTONIC armed at an absolute deadline and
// watched by the event loop. The kernel wakes the loop at the deadline itself, so a step is
// late only by the dispatch delay, with no early wake-up, no polling and no spinning.
#include <QObject>
#include <memory>

#include "show/steptimer.h"

class QSocketNotifier;

namespace tarnex::platform {

class PreciseTimer : public StepTimer {
 public:
  PreciseTimer();
  ~PreciseTimer() override;
  PreciseTimer(const PreciseTimer&) = delete;
  PreciseTimer& operator=(const PreciseTimer&) = delete;

  std::int64_t NowUs() const override;
  void ArmAt(std::int64_t dueUs) override;
  void Cancel() override;
  int ShortestPeriodMs() const override { return s_shortestPeriodMs; }

  // About one display frame, so that each shortest step reaches the screen.
  static constexpr int kDefaultShortestPeriodMs = 16;
  static void SetShortestPeriodMs(int ms) { s_shortestPeriodMs = ms < 1 ? 1 : ms; }

 private:
  void fired();

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool armed_ = false;
  static inline int s_shortestPeriodMs = kDefaultShortestPeriodMs;
};

}  // namespace tarnex::platform
