#include "show/sequencer.h"

#include <algorithm>

#include "show/steptable.h"

namespace tarnex {
namespace {

// What the timer calls when it fires; a type of its own, so that a sequencer can tell its
// own callback from that of a later sequencer on the same timer.
struct FireStep {
  Sequencer* sequencer;
  void (Sequencer::*fire)();
  void operator()() const { (sequencer->*fire)(); }
};

Integer& counterOf(Counter c, Integer& shotCount, Integer& grellCount) {
  return c == Counter::ShotCount ? shotCount : grellCount;
}

}  // namespace

Sequencer::Sequencer(ShowStage& stage, StepTimer& timer, Integer& shotCount, Integer& grellCount)
    : stage_(stage), timer_(timer), shotCount_(shotCount), grellCount_(grellCount) {
  timer_.onFire = FireStep{this, &Sequencer::fire};
}

Sequencer::~Sequencer() {
  DestroyTimers();
  const FireStep* own = timer_.onFire.target<FireStep>();
  if (own != nullptr && own->sequencer == this) timer_.onFire = nullptr;
}

void Sequencer::Enable(TimerId t) { enable(t); }

void Sequencer::DestroyTimers() {
  destroyed_ = true;
  enabled_.fill(false);
  timer_.Cancel();
}

std::optional<TimerId> Sequencer::EnabledTimer() const {
  const auto it = std::find(enabled_.begin(), enabled_.end(), true);
  if (it == enabled_.end()) return std::nullopt;
  return static_cast<TimerId>(it - enabled_.begin());
}

int Sequencer::EnabledCount() const {
  return static_cast<int>(std::count(enabled_.begin(), enabled_.end(), true));
}

// The enabled timer's interval has elapsed: its handler runs all its statements, in order,
// before anything else happens. A firing after the controls are gone, or with no timer
// enabled, runs nothing.
void Sequencer::fire() {
  if (destroyed_) return;
  const std::optional<TimerId> self = EnabledTimer();
  if (!self) return;
  for (const Statement& s : StepOf(*self).statements) {
    switch (s.op) {
      case Op::Show:
        stage_.SetVisible(s.pic, true);
        break;
      case Op::Hide:
        stage_.SetVisible(s.pic, false);
        break;
      case Op::DisableSelf:
        disable(*self);
        break;
      case Op::Enable:
        enable(s.timer);
        break;
      case Op::Sound:
        stage_.SoundStep(s.sound);
        break;
      case Op::Reset:
        counterOf(s.counter, shotCount_, grellCount_) = 0;
        break;
      case Op::CountUp: {
        Integer& c = counterOf(s.counter, shotCount_, grellCount_);
        c = static_cast<Integer>(c + 1);
        if (c > 2) {
          enable(s.timer);
          stage_.SoundStep(s.sound);
        } else {
          enable(s.loopTimer);
        }
        break;
      }
    }
  }
}

void Sequencer::disable(TimerId t) {
  enabled_[static_cast<std::size_t>(t)] = false;
  timer_.Cancel();
}

// A full interval from now, the moment of the enabling; an interval below the timer's
// shortest period lasts that period.
void Sequencer::enable(TimerId t) {
  if (destroyed_) return;
  enabled_[static_cast<std::size_t>(t)] = true;
  enabledAtUs_ = timer_.NowUs();
  const int ms = std::max(StepOf(t).intervalMs, timer_.ShortestPeriodMs());
  dueUs_ = enabledAtUs_ + std::int64_t{ms} * 1000;
  timer_.ArmAt(dueUs_);
}

}  // namespace tarnex
