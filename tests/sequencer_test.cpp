#include "show/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/virtualtimer.h"

namespace tarnex {
namespace {

using testing::VirtualTimer;

// The show's side of the chain: keeps the pictures' Visible flags and records every change
// and every sound step in the order in which they come.
class RecordingStage : public ShowStage {
 public:
  std::array<bool, kPictureCount> visible{};
  std::vector<std::string> changes;  // "show X", "hide X", "sound X.wav"

  void SetVisible(Pic p, bool v) override {
    visible[static_cast<std::size_t>(p)] = v;
    changes.push_back(std::string(v ? "show " : "hide ") + info(p).name);
  }
  void SoundStep(std::string_view soundName) override {
    changes.push_back("sound " + std::string(soundName));
  }
  bool IsVisible(Pic p) const { return visible[static_cast<std::size_t>(p)]; }
};

std::string NameOf(std::optional<TimerId> t) {
  if (!t) return "none";
  const int i = static_cast<int>(*t);
  if (i == 0) return "Timer202";
  if (i <= 57) return "Timer" + std::to_string(i);
  return "Timer" + std::to_string(200 + i - 58);
}

struct Fired {
  std::int64_t atUs;  // since the load enabled Timer202
  std::string timer;
  std::vector<std::string> changes;
};

// One show: the form's counters, a stage, a timer on a virtual clock and the chain on them.
struct Show {
  explicit Show(int shortestPeriodMs = 1, Integer shot = 0, Integer grell = 0)
      : timer(shortestPeriodMs), shotCount(shot), grellCount(grell) {}

  // The load's part: PirelPic visible, then Timer202 enabled as the last step.
  void Load() {
    stage.SetVisible(Pic::PirelPic, true);
    stage.changes.clear();
    startUs = timer.NowUs();
    chain.Enable(TimerId::Timer202);
  }
  Fired Step() {
    Fired f{0, NameOf(chain.EnabledTimer()), {}};
    stage.changes.clear();
    timer.FireNext();
    f.atUs = timer.NowUs() - startUs;
    f.changes = stage.changes;
    return f;
  }

  RecordingStage stage;
  VirtualTimer timer;
  Integer shotCount;
  Integer grellCount;
  Sequencer chain{stage, timer, shotCount, grellCount};
  std::int64_t startUs = 0;
};

// The step table: when each step fires within a cycle on the design intervals (ms after the
// enabling of Timer202) and what it changes, in the order of its statements. The bolt steps
// and the two steps of the third picture fire more than once a cycle; the steps that close
// a counted loop do more on their last firing.
struct Row {
  const char* timer;
  std::vector<int> atMs;
  std::vector<std::string> changes;
};
const std::vector<Row> kStepTable = {
    {"Timer202", {12000}, {}},
    {"Timer1", {12050}, {"sound Pirel02.wav", "show Sword01Pic"}},
    {"Timer2", {12100}, {"show Sword02Pic"}},
    {"Timer3", {12150}, {"show Sword03Pic"}},
    {"Timer4", {12200}, {"show Sword04Pic"}},
    {"Timer5", {12250}, {"show Sword05Pic"}},
    {"Timer6", {12300}, {"show Sword06Pic"}},
    {"Timer7", {12350}, {"show Sword07Pic"}},
    {"Timer8", {12400}, {"show Sword08Pic"}},
    {"Timer9", {12450}, {"show Sword09Pic"}},
    {"Timer10", {12500}, {"show Sword10Pic"}},
    {"Timer11", {12550}, {"show Sword11Pic"}},
    {"Timer12", {12600}, {"show Sword12Pic"}},
    {"Timer13", {12650}, {"show Sword13Pic"}},
    {"Timer14", {12700}, {"show Sword14Pic"}},
    {"Timer15", {12750}, {"show Sword15Pic"}},
    {"Timer16", {12800}, {"show Sword16Pic"}},
    {"Timer17", {12850}, {"show Sword17Pic", "sound Pirel03.wav"}},
    {"Timer18", {20850}, {"sound Pirel04.wav", "hide Sword17Pic"}},
    {"Timer19", {20900}, {"hide Sword16Pic"}},
    {"Timer20", {20950}, {"hide Sword15Pic"}},
    {"Timer21", {21000}, {"hide Sword14Pic"}},
    {"Timer22", {21050}, {"hide Sword13Pic"}},
    {"Timer23", {21100}, {"hide Sword12Pic"}},
    {"Timer24", {21150}, {"hide Sword12Pic"}},
    {"Timer25", {21200}, {"hide Sword12Pic"}},
    {"Timer26", {21250}, {"hide Sword11Pic"}},
    {"Timer27", {21300}, {"hide Sword10Pic"}},
    {"Timer28", {21350}, {"hide Sword09Pic"}},
    {"Timer29", {21400}, {"hide Sword08Pic"}},
    {"Timer30", {21450}, {"hide Sword07Pic"}},
    {"Timer31", {21500}, {"hide Sword06Pic"}},
    {"Timer32", {21550}, {"hide Sword06Pic"}},
    {"Timer33", {21600}, {"hide Sword05Pic"}},
    {"Timer34", {21650}, {"hide Sword04Pic"}},
    {"Timer35", {21700}, {"hide Sword03Pic"}},
    {"Timer36", {21750}, {"hide Sword02Pic"}},
    {"Timer37", {21800}, {"hide Sword01Pic"}},
    {"Timer38", {27800}, {"hide PirelPic"}},
    {"Timer39", {27850}, {"show OskirPic", "sound Oskir01.wav"}},
    {"Timer40", {32850}, {}},
    {"Timer41", {32851, 32866, 32881}, {"sound Oskir02.wav", "show Laser01Pic"}},
    {"Timer42", {32852, 32867, 32882}, {"show Laser02Pic"}},
    {"Timer43", {32853, 32868, 32883}, {"show Laser03Pic"}},
    {"Timer44", {32854, 32869, 32884}, {"show Laser04Pic"}},
    {"Timer45", {32855, 32870, 32885}, {"show Laser05Pic", "hide Laser01Pic"}},
    {"Timer46", {32856, 32871, 32886}, {"show Laser06Pic", "hide Laser02Pic"}},
    {"Timer47", {32857, 32872, 32887}, {"show Laser07Pic", "hide Laser03Pic"}},
    {"Timer48", {32858, 32873, 32888}, {"show Laser08Pic", "hide Laser04Pic"}},
    {"Timer49", {32859, 32874, 32889}, {"show Laser09Pic", "hide Laser05Pic"}},
    {"Timer50", {32860, 32875, 32890}, {"show Laser10Pic", "hide Laser06Pic"}},
    {"Timer51", {32861, 32876, 32891}, {"hide Laser07Pic"}},
    {"Timer52", {32862, 32877, 32892}, {"hide Laser08Pic"}},
    {"Timer53", {32863, 32878, 32893}, {"hide Laser08Pic"}},
    {"Timer54", {32864, 32879, 32894}, {"hide Laser09Pic"}},
    {"Timer55", {32865, 32880}, {"hide Laser10Pic"}},
    {"Timer55", {32895}, {"hide Laser10Pic", "sound Oskir03.wav"}},
    {"Timer56", {38895, 47895, 56895}, {"hide OskirPic", "show GrellPic", "sound Grell01.wav"}},
    {"Timer57", {41895, 50895}, {}},
    {"Timer57", {59895}, {"sound Grell02.wav"}},
    {"Timer200", {68895}, {"hide GrellPic"}},
    {"Timer201", {68995}, {"show PirelPic", "sound Pirel01.wav"}},
};
constexpr int kCycleMs = 68995;
constexpr int kStepsPerCycle = 94;

struct Expected {
  int atMs;
  std::string timer;
  std::vector<std::string> changes;
};
// The table's firings in the order of their moments: one cycle.
std::vector<Expected> OneCycle() {
  std::vector<Expected> out;
  for (const Row& r : kStepTable) {
    for (int at : r.atMs) out.push_back({at, r.timer, r.changes});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Expected& a, const Expected& b) { return a.atMs < b.atMs; });
  return out;
}

TEST(StepTable, TranscriptionHoldsOneWholeCycle) {
  const std::vector<Expected> cycle = OneCycle();
  ASSERT_EQ(cycle.size(), static_cast<std::size_t>(kStepsPerCycle));
  EXPECT_EQ(cycle.back().atMs, kCycleMs);
}

// With a shortest period of 1 ms every step lasts its design interval.
TEST(Sequencer, TwoCyclesFollowTheStepTable) {
  const std::vector<Expected> cycle = OneCycle();
  Show show;
  show.Load();
  EXPECT_EQ(show.chain.EnabledTimer(), TimerId::Timer202);
  for (int i = 0; i < 2 * kStepsPerCycle; ++i) {
    const Expected& e = cycle[static_cast<std::size_t>(i % kStepsPerCycle)];
    const std::int64_t atMs = e.atMs + std::int64_t{kCycleMs} * (i / kStepsPerCycle);
    const Fired f = show.Step();
    SCOPED_TRACE("firing " + std::to_string(i) + ", expected " + e.timer + " at " + std::to_string(atMs) +
                 " ms");
    ASSERT_EQ(f.timer, e.timer);
    ASSERT_EQ(f.atUs, atMs * 1000);
    ASSERT_EQ(f.changes, e.changes);
    ASSERT_EQ(show.chain.EnabledCount(), 1);
  }
  // The third cycle starts where the first did, a cycle later.
  EXPECT_EQ(show.chain.EnabledTimer(), TimerId::Timer202);
  EXPECT_EQ(show.chain.EnabledAtUs() - show.startUs, std::int64_t{2} * kCycleMs * 1000);
  EXPECT_EQ(show.chain.DueUs() - show.chain.EnabledAtUs(), 12000 * 1000);
}

// A step shorter than the timer's shortest period lasts that period; the order stays.
TEST(Sequencer, ShortestPeriodStretchesShortStepsOnly) {
  const std::vector<Expected> cycle = OneCycle();
  for (int period : {16, 60}) {
    SCOPED_TRACE("shortest period " + std::to_string(period) + " ms");
    Show show(period);
    show.Load();
    std::int64_t expectedUs = 0;
    int previousMs = 0;
    for (int i = 0; i < 2 * kStepsPerCycle; ++i) {
      const Expected& e = cycle[static_cast<std::size_t>(i % kStepsPerCycle)];
      const int designMs = e.atMs - (i % kStepsPerCycle == 0 ? 0 : previousMs);
      previousMs = e.atMs;
      expectedUs += std::int64_t{std::max(designMs, period)} * 1000;
      const Fired f = show.Step();
      ASSERT_EQ(f.timer, e.timer) << "firing " << i;
      ASSERT_EQ(f.changes, e.changes) << "firing " << i;
      ASSERT_EQ(f.atUs, expectedUs) << "firing " << i << " (" << e.timer << ")";
    }
    if (period == 16) {
      // Forty-five bolt steps a cycle, each 15 ms longer than designed.
      EXPECT_EQ(expectedUs, std::int64_t{2} * (kCycleMs + 45 * 15) * 1000);
    }
    EXPECT_EQ(show.chain.EnabledTimer(), TimerId::Timer202);
  }
}

// The sound table: each sound step, where it stands and when it runs within a cycle.
TEST(Sequencer, NineSoundStepsAtTheirMoments) {
  const struct {
    const char* sound;
    const char* step;
    std::vector<int> atMs;
  } kSounds[] = {
      {"Pirel02.wav", "Timer1", {12050}},
      {"Pirel03.wav", "Timer17", {12850}},
      {"Pirel04.wav", "Timer18", {20850}},
      {"Oskir01.wav", "Timer39", {27850}},
      {"Oskir02.wav", "Timer41", {32851, 32866, 32881}},
      {"Oskir03.wav", "Timer55", {32895}},
      {"Grell01.wav", "Timer56", {38895, 47895, 56895}},
      {"Grell02.wav", "Timer57", {59895}},
      {"Pirel01.wav", "Timer201", {68995}},
  };
  std::map<std::string, std::vector<std::pair<std::string, std::int64_t>>> expected;
  for (const auto& s : kSounds) {
    for (int cycle = 0; cycle < 2; ++cycle) {
      for (int at : s.atMs)
        expected[s.sound].push_back({s.step, (at + std::int64_t{cycle} * kCycleMs) * 1000});
    }
  }
  Show show;
  show.Load();
  std::map<std::string, std::vector<std::pair<std::string, std::int64_t>>> heard;
  for (int i = 0; i < 2 * kStepsPerCycle; ++i) {
    const Fired f = show.Step();
    for (const std::string& c : f.changes) {
      if (c.rfind("sound ", 0) == 0) heard[c.substr(6)].push_back({f.timer, f.atUs});
    }
  }
  EXPECT_EQ(heard, expected);
}

// Runs one cycle of a show and counts its bolt runs and its third-picture passes.
struct CycleCount {
  int boltRuns = 0;
  int passes = 0;
};
CycleCount RunOneCycle(Show& show) {
  CycleCount n;
  for (int i = 0; i < kStepsPerCycle; ++i) {
    const Fired f = show.Step();
    if (f.timer == "Timer41") ++n.boltRuns;
    if (f.timer == "Timer56") ++n.passes;
  }
  EXPECT_EQ(show.chain.EnabledTimer(), TimerId::Timer202);
  return n;
}

// Stopping a show anywhere and starting another on the same counters gives a whole cycle:
// Timer1 resets both counters before either loop reads them.
TEST(Sequencer, ShowStartedAgainHasThreeRunsAndThreePasses) {
  const struct {
    const char* name;
    TimerId stopWhenEnabled;
    Integer shotAtStop;
    Integer grellAtStop;
  } kStops[] = {
      {"during the third bolt run", TimerId::Timer45, 2, 0},
      {"after the second bolt run", TimerId::Timer41, 2, 0},
      {"during the second pass", TimerId::Timer57, 3, 1},
      {"during the third pass", TimerId::Timer56, 3, 2},
      {"in the last hold", TimerId::Timer200, 3, 3},
  };
  for (const auto& c : kStops) {
    SCOPED_TRACE(c.name);
    Integer shotCount = 0;
    Integer grellCount = 0;
    {
      RecordingStage stage;
      VirtualTimer timer;
      Sequencer first(stage, timer, shotCount, grellCount);
      first.Enable(TimerId::Timer202);
      while (!(first.EnabledTimer() == c.stopWhenEnabled && shotCount == c.shotAtStop &&
               grellCount == c.grellAtStop)) {
        ASSERT_TRUE(timer.FireNext());
        ASSERT_LT(timer.NowUs(), 1'000'000 + std::int64_t{kCycleMs} * 1000);
      }
      first.DestroyTimers();
    }
    EXPECT_EQ(shotCount, c.shotAtStop);
    EXPECT_EQ(grellCount, c.grellAtStop);

    Show again(1, shotCount, grellCount);
    again.Load();
    const CycleCount n = RunOneCycle(again);
    EXPECT_EQ(n.boltRuns, 3);
    EXPECT_EQ(n.passes, 3);
    EXPECT_EQ(again.shotCount, 3);
    EXPECT_EQ(again.grellCount, 3);
    EXPECT_EQ(again.chain.EnabledAtUs() - again.startUs, std::int64_t{kCycleMs} * 1000);
  }
}

// Before Timer1 no step touches the counters.
TEST(Sequencer, ShowEndedBeforeTimer1LeavesTheCounters) {
  for (bool timer202Fired : {false, true}) {
    SCOPED_TRACE(timer202Fired ? "Timer1 armed" : "Timer202 armed");
    Show show(1, 2, 1);
    show.Load();
    show.timer.AdvanceTo(show.startUs + 11'999'000);
    if (timer202Fired) {
      EXPECT_EQ(show.Step().timer, "Timer202");
      show.timer.AdvanceTo(show.startUs + 12'049'000);
      EXPECT_EQ(show.chain.EnabledTimer(), TimerId::Timer1);
    }
    show.chain.DestroyTimers();
    show.timer.AdvanceTo(show.startUs + std::int64_t{10} * kCycleMs * 1000);
    EXPECT_EQ(show.shotCount, 2);
    EXPECT_EQ(show.grellCount, 1);
  }
}

bool AnyVisible(const RecordingStage& stage, Pic first, Pic last) {
  for (int p = static_cast<int>(first); p <= static_cast<int>(last); ++p) {
    if (stage.IsVisible(static_cast<Pic>(p))) return true;
  }
  return false;
}

// What the screen and the chain must hold between any two events, over many cycles.
TEST(Sequencer, InvariantsHoldOverThousandsOfCycles) {
  constexpr int kCycles = 3000;
  for (int period : {1, 16}) {
    SCOPED_TRACE("shortest period " + std::to_string(period) + " ms");
    Show show(period);
    show.Load();
    const std::int64_t cycleUs = (kCycleMs + (period - 1) * 45) * std::int64_t{1000};
    for (int cycle = 0; cycle < kCycles; ++cycle) {
      // Each cycle starts as the load ends: PirelPic alone, Timer202 just enabled.
      ASSERT_EQ(show.chain.EnabledTimer(), TimerId::Timer202) << "cycle " << cycle;
      ASSERT_EQ(show.chain.EnabledAtUs() - show.startUs, cycle * cycleUs) << "cycle " << cycle;
      ASSERT_TRUE(show.stage.IsVisible(Pic::PirelPic)) << "cycle " << cycle;
      ASSERT_FALSE(AnyVisible(show.stage, Pic::Sword01Pic, Pic::GrellPic)) << "cycle " << cycle;
      for (int i = 0; i < kStepsPerCycle; ++i) {
        ASSERT_TRUE(show.timer.FireNext()) << "the chain stopped, cycle " << cycle << " step " << i;
        const RecordingStage& s = show.stage;
        const int characters = int{s.IsVisible(Pic::PirelPic)} + int{s.IsVisible(Pic::OskirPic)} +
                               int{s.IsVisible(Pic::GrellPic)};
        ASSERT_EQ(show.chain.EnabledCount(), 1) << "cycle " << cycle << " step " << i;
        ASSERT_TRUE(show.timer.Due().has_value()) << "cycle " << cycle << " step " << i;
        ASSERT_LE(characters, 1) << "cycle " << cycle << " step " << i;
        ASSERT_TRUE(!AnyVisible(s, Pic::Sword01Pic, Pic::Sword17Pic) || s.IsVisible(Pic::PirelPic))
            << "cycle " << cycle << " step " << i;
        ASSERT_TRUE(!AnyVisible(s, Pic::Laser01Pic, Pic::Laser10Pic) || s.IsVisible(Pic::OskirPic))
            << "cycle " << cycle << " step " << i;
      }
      show.stage.changes.clear();
    }
    EXPECT_EQ(show.shotCount, 3);
    EXPECT_EQ(show.grellCount, 3);
  }
}

// A StepTimer whose firing moment the test chooses, so that it can fire late.
class ManualTimer : public StepTimer {
 public:
  std::int64_t NowUs() const override { return nowUs; }
  void ArmAt(std::int64_t dueUs) override { due = dueUs; }
  void Cancel() override { due.reset(); }
  int ShortestPeriodMs() const override { return 1; }
  // Fires the armed timer lateUs after its due moment.
  void FireLate(std::int64_t lateUs) {
    ASSERT_TRUE(due.has_value());
    nowUs = *due + lateUs;
    due.reset();
    onFire();
  }
  std::int64_t nowUs = 5'000'000;
  std::optional<std::int64_t> due;
};

TEST(Sequencer, IntervalCountsFromTheRealHandlerMoment) {
  RecordingStage stage;
  ManualTimer timer;
  Integer shot = 0;
  Integer grell = 0;
  Sequencer chain(stage, timer, shot, grell);
  const std::int64_t startUs = timer.nowUs;
  chain.Enable(TimerId::Timer202);
  EXPECT_EQ(chain.EnabledAtUs(), startUs);
  ASSERT_EQ(timer.due, startUs + 12'000'000);

  timer.FireLate(7'000);  // Timer202, 7 ms late
  EXPECT_EQ(chain.EnabledTimer(), TimerId::Timer1);
  EXPECT_EQ(chain.EnabledAtUs(), startUs + 12'007'000);
  EXPECT_EQ(timer.due, startUs + 12'057'000);
  EXPECT_EQ(chain.DueUs(), startUs + 12'057'000);

  // Every further step 3 ms late: the lateness adds up over the cycle.
  for (int i = 1; i < kStepsPerCycle; ++i) timer.FireLate(3'000);
  EXPECT_EQ(chain.EnabledTimer(), TimerId::Timer202);
  EXPECT_EQ(chain.EnabledAtUs(), startUs + (kCycleMs + 7 + 93 * 3) * std::int64_t{1000});
}

TEST(Sequencer, NoStepAfterDestroyTimers) {
  for (int firedBefore : {0, 5, 45, 60, 90}) {
    SCOPED_TRACE(std::to_string(firedBefore) + " steps before");
    Show show;
    show.Load();
    for (int i = 0; i < firedBefore; ++i) show.Step();
    const std::array<bool, kPictureCount> visibleBefore = show.stage.visible;
    const Integer shotBefore = show.shotCount;
    const Integer grellBefore = show.grellCount;

    show.chain.DestroyTimers();
    EXPECT_EQ(show.chain.EnabledCount(), 0);
    EXPECT_EQ(show.chain.EnabledTimer(), std::nullopt);
    EXPECT_FALSE(show.timer.Due().has_value());

    // A firing that was already on its way, a later enable and a long wait run nothing.
    show.stage.changes.clear();
    const int armings = show.timer.Armings();
    show.timer.onFire();
    show.chain.Enable(TimerId::Timer1);
    show.timer.AdvanceTo(show.timer.NowUs() + std::int64_t{3} * kCycleMs * 1000);
    EXPECT_TRUE(show.stage.changes.empty());
    EXPECT_EQ(show.stage.visible, visibleBefore);
    EXPECT_EQ(show.timer.Armings(), armings);
    EXPECT_FALSE(show.timer.Due().has_value());
    EXPECT_EQ(show.chain.EnabledCount(), 0);
    EXPECT_EQ(show.shotCount, shotBefore);
    EXPECT_EQ(show.grellCount, grellBefore);
  }
}

// The form makes a new sequencer at every load; one that goes leaves the timer's callback
// to the one that follows it, and takes its own callback with it.
TEST(Sequencer, ALeavingSequencerTakesOnlyItsOwnCallback) {
  RecordingStage stage;
  VirtualTimer timer;
  Integer shot = 0;
  Integer grell = 0;
  auto first = std::make_unique<Sequencer>(stage, timer, shot, grell);
  auto second = std::make_unique<Sequencer>(stage, timer, shot, grell);
  first.reset();
  second->Enable(TimerId::Timer202);
  ASSERT_TRUE(timer.FireNext());
  EXPECT_EQ(second->EnabledTimer(), TimerId::Timer1);
  second.reset();
  EXPECT_FALSE(timer.Due().has_value());
  EXPECT_FALSE(static_cast<bool>(timer.onFire));
}

}  // namespace
}  // namespace tarnex
