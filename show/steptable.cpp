#include "show/steptable.h"

namespace tarnex {
namespace {

using enum Pic;
using enum TimerId;
using enum Counter;

// The show's chain, in chain order. Each step disables itself once, shows or hides at most
// two pictures, runs at most one sound step and, after its self-disable, enables exactly one
// other timer on each of its paths, so at most one step is armed at any moment. A step's
// interval counts from the moment its predecessor enabled it.
// clang-format off
constexpr std::array<Step, kTimerCount> kSteps{{
  //  timer    interval  statements, in order                                                       next
  { Timer202, 12000, { disableSelf(), enable(Timer1) },                                               Timer1 },
  { Timer1,      50, { setToZero(ShotCount), setToZero(GrellCount), sound("Pirel02.wav"), show(Sword01Pic),
                       disableSelf(), enable(Timer2) },                                               Timer2 },
  // The sword grows upward, one piece a step.
  { Timer2,      50, { show(Sword02Pic), disableSelf(), enable(Timer3) },                             Timer3 },
  { Timer3,      50, { show(Sword03Pic), disableSelf(), enable(Timer4) },                             Timer4 },
  { Timer4,      50, { show(Sword04Pic), disableSelf(), enable(Timer5) },                             Timer5 },
  { Timer5,      50, { show(Sword05Pic), disableSelf(), enable(Timer6) },                             Timer6 },
  { Timer6,      50, { show(Sword06Pic), disableSelf(), enable(Timer7) },                             Timer7 },
  { Timer7,      50, { show(Sword07Pic), disableSelf(), enable(Timer8) },                             Timer8 },
  { Timer8,      50, { show(Sword08Pic), disableSelf(), enable(Timer9) },                             Timer9 },
  { Timer9,      50, { show(Sword09Pic), disableSelf(), enable(Timer10) },                            Timer10 },
  { Timer10,     50, { show(Sword10Pic), disableSelf(), enable(Timer11) },                            Timer11 },
  { Timer11,     50, { show(Sword11Pic), disableSelf(), enable(Timer12) },                            Timer12 },
  { Timer12,     50, { show(Sword12Pic), disableSelf(), enable(Timer13) },                            Timer13 },
  { Timer13,     50, { show(Sword13Pic), disableSelf(), enable(Timer14) },                            Timer14 },
  { Timer14,     50, { show(Sword14Pic), disableSelf(), enable(Timer15) },                            Timer15 },
  { Timer15,     50, { show(Sword15Pic), disableSelf(), enable(Timer16) },                            Timer16 },
  { Timer16,     50, { show(Sword16Pic), disableSelf(), enable(Timer17) },                            Timer17 },
  { Timer17,     50, { show(Sword17Pic), disableSelf(), enable(Timer18), sound("Pirel03.wav") },      Timer18 },
  // The whole sword holds, then goes from the top down. The repeated hides of Sword12Pic
  // and Sword06Pic change nothing on the screen and keep the pieces below them a step longer.
  { Timer18,   8000, { sound("Pirel04.wav"), hide(Sword17Pic), disableSelf(), enable(Timer19) },      Timer19 },
  { Timer19,     50, { hide(Sword16Pic), disableSelf(), enable(Timer20) },                            Timer20 },
  { Timer20,     50, { hide(Sword15Pic), disableSelf(), enable(Timer21) },                            Timer21 },
  { Timer21,     50, { hide(Sword14Pic), disableSelf(), enable(Timer22) },                            Timer22 },
  { Timer22,     50, { hide(Sword13Pic), disableSelf(), enable(Timer23) },                            Timer23 },
  { Timer23,     50, { hide(Sword12Pic), disableSelf(), enable(Timer24) },                            Timer24 },
  { Timer24,     50, { hide(Sword12Pic), disableSelf(), enable(Timer25) },                            Timer25 },
  { Timer25,     50, { hide(Sword12Pic), disableSelf(), enable(Timer26) },                            Timer26 },
  { Timer26,     50, { hide(Sword11Pic), disableSelf(), enable(Timer27) },                            Timer27 },
  { Timer27,     50, { hide(Sword10Pic), disableSelf(), enable(Timer28) },                            Timer28 },
  { Timer28,     50, { hide(Sword09Pic), disableSelf(), enable(Timer29) },                            Timer29 },
  { Timer29,     50, { hide(Sword08Pic), disableSelf(), enable(Timer30) },                            Timer30 },
  { Timer30,     50, { hide(Sword07Pic), disableSelf(), enable(Timer31) },                            Timer31 },
  { Timer31,     50, { hide(Sword06Pic), disableSelf(), enable(Timer32) },                            Timer32 },
  { Timer32,     50, { hide(Sword06Pic), disableSelf(), enable(Timer33) },                            Timer33 },
  { Timer33,     50, { hide(Sword05Pic), disableSelf(), enable(Timer34) },                            Timer34 },
  { Timer34,     50, { hide(Sword04Pic), disableSelf(), enable(Timer35) },                            Timer35 },
  { Timer35,     50, { hide(Sword03Pic), disableSelf(), enable(Timer36) },                            Timer36 },
  { Timer36,     50, { hide(Sword02Pic), disableSelf(), enable(Timer37) },                            Timer37 },
  { Timer37,     50, { hide(Sword01Pic), disableSelf(), enable(Timer38) },                            Timer38 },
  { Timer38,   6000, { hide(PirelPic), disableSelf(), enable(Timer39) },                              Timer39 },
  { Timer39,     50, { show(OskirPic), disableSelf(), enable(Timer40), sound("Oskir01.wav") },        Timer40 },
  { Timer40,   5000, { disableSelf(), enable(Timer41) },                                              Timer41 },
  // One bolt run: a window of at most four pieces moves along the bolt and drains off.
  { Timer41,      1, { sound("Oskir02.wav"), show(Laser01Pic), disableSelf(), enable(Timer42) },      Timer42 },
  { Timer42,      1, { show(Laser02Pic), disableSelf(), enable(Timer43) },                            Timer43 },
  { Timer43,      1, { show(Laser03Pic), disableSelf(), enable(Timer44) },                            Timer44 },
  { Timer44,      1, { show(Laser04Pic), disableSelf(), enable(Timer45) },                            Timer45 },
  { Timer45,      1, { show(Laser05Pic), hide(Laser01Pic), disableSelf(), enable(Timer46) },          Timer46 },
  { Timer46,      1, { show(Laser06Pic), hide(Laser02Pic), disableSelf(), enable(Timer47) },          Timer47 },
  { Timer47,      1, { show(Laser07Pic), hide(Laser03Pic), disableSelf(), enable(Timer48) },          Timer48 },
  { Timer48,      1, { show(Laser08Pic), hide(Laser04Pic), disableSelf(), enable(Timer49) },          Timer49 },
  { Timer49,      1, { show(Laser09Pic), hide(Laser05Pic), disableSelf(), enable(Timer50) },          Timer50 },
  { Timer50,      1, { show(Laser10Pic), hide(Laser06Pic), disableSelf(), enable(Timer51) },          Timer51 },
  { Timer51,      1, { hide(Laser07Pic), disableSelf(), enable(Timer52) },                            Timer52 },
  { Timer52,      1, { hide(Laser08Pic), disableSelf(), enable(Timer53) },                            Timer53 },
  { Timer53,      1, { hide(Laser08Pic), disableSelf(), enable(Timer54) },                            Timer54 },
  { Timer54,      1, { hide(Laser09Pic), disableSelf(), enable(Timer55) },                            Timer55 },
  // Three bolt runs, then on.
  { Timer55,      1, { hide(Laser10Pic), disableSelf(),
                       countUp(ShotCount, Timer56, "Oskir03.wav", /*again:*/ Timer41) },              Timer56 },
  // Three passes of the third picture, then on.
  { Timer56,   6000, { hide(OskirPic), show(GrellPic), disableSelf(), enable(Timer57),
                       sound("Grell01.wav") },                                                        Timer57 },
  { Timer57,   3000, { disableSelf(),
                       countUp(GrellCount, Timer200, "Grell02.wav", /*again:*/ Timer56) },            Timer200 },
  { Timer200,  9000, { hide(GrellPic), disableSelf(), enable(Timer201) },                             Timer201 },
  // Back to the state at the end of the load.
  { Timer201,   100, { show(PirelPic), sound("Pirel01.wav"), disableSelf(), enable(Timer202) },       Timer202 },
}};
// clang-format on

// The step rule, checked on the table when the program is built.
constexpr bool FollowsTheStepRule(const Step& step) {
  int disables = 0;
  int enables = 0;
  int pictures = 0;
  int sounds = 0;
  for (const Statement& s : step.statements) {
    switch (s.op) {
      case Op::Show:
      case Op::Hide:
        ++pictures;
        break;
      case Op::DisableSelf:
        ++disables;
        break;
      case Op::Enable:
        // After the self-disable, never the timer itself, and the row's successor.
        if (disables != 1 || s.timer == step.timer || s.timer != step.next) return false;
        ++enables;
        break;
      case Op::CountUp:
        // One enable on each path, both after the self-disable and neither the timer itself.
        if (disables != 1 || s.timer == step.timer || s.loopTimer == step.timer || s.timer != step.next ||
            s.sound == nullptr)
          return false;
        ++enables;
        ++sounds;
        break;
      case Op::Sound:
        if (s.sound == nullptr) return false;
        ++sounds;
        break;
      case Op::Reset:
        break;
    }
  }
  return disables == 1 && enables == 1 && pictures <= 2 && sounds <= 1 && step.intervalMs > 0;
}

constexpr bool IsTheChain() {
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    if (kSteps[i].timer != static_cast<TimerId>(i)) return false;
    if (kSteps[i].next != static_cast<TimerId>((i + 1) % kSteps.size())) return false;
    if (!FollowsTheStepRule(kSteps[i])) return false;
  }
  return true;
}
static_assert(IsTheChain(), "every row is its timer's, follows the step rule and hands over to the next row");

constexpr std::array<std::string_view, kTimerCount> kTimerNames{
    "Timer202", "Timer1",  "Timer2",  "Timer3",  "Timer4",   "Timer5",   "Timer6",  "Timer7",  "Timer8",
    "Timer9",   "Timer10", "Timer11", "Timer12", "Timer13",  "Timer14",  "Timer15", "Timer16", "Timer17",
    "Timer18",  "Timer19", "Timer20", "Timer21", "Timer22",  "Timer23",  "Timer24", "Timer25", "Timer26",
    "Timer27",  "Timer28", "Timer29", "Timer30", "Timer31",  "Timer32",  "Timer33", "Timer34", "Timer35",
    "Timer36",  "Timer37", "Timer38", "Timer39", "Timer40",  "Timer41",  "Timer42", "Timer43", "Timer44",
    "Timer45",  "Timer46", "Timer47", "Timer48", "Timer49",  "Timer50",  "Timer51", "Timer52", "Timer53",
    "Timer54",  "Timer55", "Timer56", "Timer57", "Timer200", "Timer201",
};

}  // namespace

const std::array<Step, kTimerCount>& StepTable() { return kSteps; }

std::string_view TimerName(TimerId t) { return kTimerNames[static_cast<std::size_t>(t)]; }

}  // namespace tarnex
