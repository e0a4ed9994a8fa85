#pragma once
// The show's chain of sixty one-shot timers, Timer1 to Timer57 and Timer200 to Timer202,
// worked through by one scheduler on one StepTimer. Each step disables itself, shows or
// hides at most two pictures, runs at most one sound step and enables exactly one
// successor, so at most one timer is enabled at any moment. An enabled timer's interval
// counts from the moment it was enabled; an interval shorter than the timer's shortest
// period lasts that period.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "show/pictureset.h"
#include "show/steptimer.h"
#include "startup/basic.h"

namespace tarnex {

// What the chain acts on.
class ShowStage {
 public:
  virtual ~ShowStage() = default;
  virtual void SetVisible(Pic p, bool visible) = 0;
  // Stores the name in SoundName and plays it when the show's sound flag is -1.
  virtual void SoundStep(std::string_view soundName) = 0;
};

// The sixty timers in chain order of their first firing.
enum class TimerId : int {
  Timer202,
  Timer1,
  Timer2,
  Timer3,
  Timer4,
  Timer5,
  Timer6,
  Timer7,
  Timer8,
  Timer9,
  Timer10,
  Timer11,
  Timer12,
  Timer13,
  Timer14,
  Timer15,
  Timer16,
  Timer17,
  Timer18,
  Timer19,
  Timer20,
  Timer21,
  Timer22,
  Timer23,
  Timer24,
  Timer25,
  Timer26,
  Timer27,
  Timer28,
  Timer29,
  Timer30,
  Timer31,
  Timer32,
  Timer33,
  Timer34,
  Timer35,
  Timer36,
  Timer37,
  Timer38,
  Timer39,
  Timer40,
  Timer41,
  Timer42,
  Timer43,
  Timer44,
  Timer45,
  Timer46,
  Timer47,
  Timer48,
  Timer49,
  Timer50,
  Timer51,
  Timer52,
  Timer53,
  Timer54,
  Timer55,
  Timer56,
  Timer57,
  Timer200,
  Timer201,
};
inline constexpr int kTimerCount = 60;

class Sequencer {
 public:
  // ShotCount and GrellCount are the show form's own counters, which outlive the sequencer.
  Sequencer(ShowStage& stage, StepTimer& timer, Integer& shotCount, Integer& grellCount);
  ~Sequencer();
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  // Enables a timer from outside the chain: the load enables Timer202 as its last step.
  void Enable(TimerId t);
  // The controls are destroyed: every timer disabled, nothing pending, no step runs again.
  void DestroyTimers();

  std::optional<TimerId> EnabledTimer() const;
  int EnabledCount() const;
  // When the enabled timer was enabled and when it is due, on the timer's clock.
  std::int64_t EnabledAtUs() const { return enabledAtUs_; }
  std::int64_t DueUs() const { return dueUs_; }

 private:
  void fire();
  void disable(TimerId t);
  void enable(TimerId t);

  ShowStage& stage_;
  StepTimer& timer_;
  Integer& shotCount_;
  Integer& grellCount_;
  std::array<bool, kTimerCount> enabled_{};
  std::int64_t enabledAtUs_ = 0;
  std::int64_t dueUs_ = 0;
  bool destroyed_ = false;
};

}  // namespace tarnex
