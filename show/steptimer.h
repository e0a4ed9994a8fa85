#pragma once
// The one timer that the show's chain runs on. The platform's timer counts against a
// monotonic clock; tests bring a virtual clock.
#include <cstdint>
#include <functional>

namespace tarnex {

class StepTimer {
 public:
  virtual ~StepTimer() = default;
  // Microseconds on a monotonic clock.
  virtual std::int64_t NowUs() const = 0;
  // Fires onFire once at dueUs (or at once, when dueUs has passed). Replaces an earlier arming.
  virtual void ArmAt(std::int64_t dueUs) = 0;
  virtual void Cancel() = 0;
  // An interval shorter than this fires after this many milliseconds.
  virtual int ShortestPeriodMs() const = 0;

  std::function<void()> onFire;
};

}  // namespace tarnex
