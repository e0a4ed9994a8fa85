#pragma once
// The show's chain as data: one row for each of the sixty timers, in chain order, with
// the timer's design interval, its handler's statements in the order in which they run,
// and its successor. The sequencer works through this table; it knows no step by name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "show/pictureset.h"
#include "show/sequencer.h"

namespace tarnex {

// The show form's two loop counters.
enum class Counter : std::uint8_t { ShotCount, GrellCount };

enum class Op : std::uint8_t {
  Show,         // makes pic visible
  Hide,         // makes pic invisible
  DisableSelf,  // disables the timer whose handler runs
  Enable,       // enables timer
  Sound,        // the sound step: hands sound to the stage
  Reset,        // sets counter to 0
  CountUp,      // adds 1 to counter; over 2: enables timer and runs the sound step sound,
                // otherwise enables loopTimer
};

struct Statement {
  Op op = Op::DisableSelf;
  Pic pic = Pic::PirelPic;
  TimerId timer = TimerId::Timer202;
  TimerId loopTimer = TimerId::Timer202;
  const char* sound = nullptr;
  Counter counter = Counter::ShotCount;
};

constexpr Statement show(Pic p) { return {.op = Op::Show, .pic = p}; }
constexpr Statement hide(Pic p) { return {.op = Op::Hide, .pic = p}; }
constexpr Statement disableSelf() { return {.op = Op::DisableSelf}; }
constexpr Statement enable(TimerId t) { return {.op = Op::Enable, .timer = t}; }
constexpr Statement sound(const char* name) { return {.op = Op::Sound, .sound = name}; }
constexpr Statement setToZero(Counter c) { return {.op = Op::Reset, .counter = c}; }
// Adds 1 to c; when the sum is greater than 2 enables overTwo and runs the sound step
// overTwoSound, otherwise enables again, which starts the loop once more.
constexpr Statement countUp(Counter c, TimerId overTwo, const char* overTwoSound, TimerId again) {
  return {.op = Op::CountUp, .timer = overTwo, .loopTimer = again, .sound = overTwoSound, .counter = c};
}

// A handler's statements in their order; Timer1 has the most, six.
inline constexpr std::size_t kMaxStatements = 6;
class Statements {
 public:
  constexpr Statements(std::initializer_list<Statement> list) {
    for (const Statement& s : list) items_[size_++] = s;
  }
  constexpr const Statement* begin() const { return items_.data(); }
  constexpr const Statement* end() const { return items_.data() + size_; }
  constexpr std::size_t size() const { return size_; }

 private:
  std::array<Statement, kMaxStatements> items_{};
  std::size_t size_ = 0;
};

struct Step {
  TimerId timer;
  int intervalMs;  // design interval, whole milliseconds
  Statements statements;
  TimerId next;  // the timer it enables; for a counted loop, the one it enables when the loop is over
};

// Indexed by TimerId: row i is the step of TimerId(i), and each row's successor is the row after it.
const std::array<Step, kTimerCount>& StepTable();
inline const Step& StepOf(TimerId t) { return StepTable()[static_cast<std::size_t>(t)]; }

// "Timer202", "Timer1" ... "Timer57", "Timer200", "Timer201".
std::string_view TimerName(TimerId t);

}  // namespace tarnex
