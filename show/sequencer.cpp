// TEMPORARY placeholder until the chain lands: only the opening hold is armed.
#include "show/sequencer.h"

namespace tarnex {

Sequencer::Sequencer(ShowStage& stage, StepTimer& timer, Integer& shotCount, Integer& grellCount)
    : stage_(stage), timer_(timer), shotCount_(shotCount), grellCount_(grellCount) {
  timer_.onFire = [this] { fire(); };
}
Sequencer::~Sequencer() { DestroyTimers(); }
void Sequencer::Enable(TimerId t) { enable(t); }
void Sequencer::DestroyTimers() {
  destroyed_ = true;
  enabled_.fill(false);
  timer_.Cancel();
}
std::optional<TimerId> Sequencer::EnabledTimer() const {
  for (int i = 0; i < kTimerCount; ++i) {
    if (enabled_[static_cast<std::size_t>(i)]) return static_cast<TimerId>(i);
  }
  return std::nullopt;
}
int Sequencer::EnabledCount() const {
  int n = 0;
  for (bool e : enabled_) n += e ? 1 : 0;
  return n;
}
void Sequencer::fire() {}
void Sequencer::disable(TimerId t) { enabled_[static_cast<std::size_t>(t)] = false; }
void Sequencer::enable(TimerId t) {
  if (destroyed_) return;
  enabled_[static_cast<std::size_t>(t)] = true;
  enabledAtUs_ = timer_.NowUs();
  dueUs_ = enabledAtUs_ + 12000 * 1000;
  timer_.ArmAt(dueUs_);
  (void)stage_, (void)shotCount_, (void)grellCount_;
}

}  // namespace tarnex
