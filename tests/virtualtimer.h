#pragma once
// A StepTimer on a virtual clock: time moves only when the test says so, and a due timer
// fires exactly at its due moment.
#include <cstdint>
#include <optional>

#include "show/steptimer.h"

namespace tarnex::testing {

class VirtualTimer : public StepTimer {
 public:
  explicit VirtualTimer(int shortestPeriodMs = 1) : shortestPeriodMs_(shortestPeriodMs) {}

  std::int64_t NowUs() const override { return nowUs_; }
  void ArmAt(std::int64_t dueUs) override {
    dueUs_ = dueUs;
    ++armings_;
  }
  void Cancel() override { dueUs_.reset(); }
  int ShortestPeriodMs() const override { return shortestPeriodMs_; }

  std::optional<std::int64_t> Due() const { return dueUs_; }
  int Armings() const { return armings_; }

  // Fires the armed timer at its due moment; false when nothing is armed.
  bool FireNext() {
    if (!dueUs_) return false;
    if (*dueUs_ > nowUs_) nowUs_ = *dueUs_;
    dueUs_.reset();
    if (onFire) onFire();
    return true;
  }
  // Fires every timer that falls due up to untilUs, then stands at untilUs.
  void AdvanceTo(std::int64_t untilUs) {
    while (dueUs_ && *dueUs_ <= untilUs) FireNext();
    if (untilUs > nowUs_) nowUs_ = untilUs;
  }

 private:
  int shortestPeriodMs_;
  std::int64_t nowUs_ = 1'000'000;  // any start; the chain only ever counts from its enabling
  std::optional<std::int64_t> dueUs_;
  int armings_ = 0;
};

}  // namespace tarnex::testing
