/*
 * Tests the start-up module against a recording host and an in-memory drive. Each case builds a
 * fresh Module on its own fakes, sets the fakes or the module's public fields, calls one entry
 * point and compares the host's call log, the files or the fields. Main, the cursor loops, the
 * sound setting, the exit sound and the rule that ends the show are covered. Some tests keep one
 * Module across several calls, because the last setting and the last reported position carry over.
 */
#include "startup/module.h"

#include <gtest/gtest.h>

#include "tests/fakes.h"

namespace tarnex {
namespace {

using testing::FakeDrive;
using testing::FakeHost;

// Length is tested as well as the letter: up to two characters give Show if one of them is s or S,
// otherwise Setup. Three or more give Nothing, so the trailing blank in "/s " is enough to stop
// the show.
TEST(StartDecision, FollowsTheLengthAndTheLetterS) {
  const struct {
    const char* cmdLine;
    Start expected;
  } kCases[] = {
      {"", Start::Setup},      {"s", Start::Show},      {"S", Start::Show},      {"/s", Start::Show},
      {"/S", Start::Show},     {"s/", Start::Show},     {"/c", Start::Setup},    {"c", Start::Setup},
      {"ab", Start::Setup},    {"/s ", Start::Nothing}, {"abc", Start::Nothing}, {"/p 1234", Start::Nothing},
      {"sss", Start::Nothing},
  };
  for (const auto& c : kCases) EXPECT_EQ(decideStart(c.cmdLine), c.expected) << '"' << c.cmdLine << '"';
}

TEST(Main, ShowsOneFormOrNoneThenEnds) {
  const struct {
    const char* cmdLine;
    std::vector<std::string> expected;
  } kCases[] = {
      {"/s", {"prev-instance", "command", "show frmSaver", "end"}},
      {"/S", {"prev-instance", "command", "show frmSaver", "end"}},
      {"", {"prev-instance", "command", "show frmSetup", "end"}},
      {"/c", {"prev-instance", "command", "show frmSetup", "end"}},
      {"/p 1234", {"prev-instance", "command", "end"}},
  };
  for (const auto& c : kCases) {
    FakeHost host;
    FakeDrive drive;
    Module m(host, drive);
    host.commandLine = c.cmdLine;
    m.Main();
    // The whole log is compared, so an extra form, a missing end or a changed order fails too.
    EXPECT_EQ(host.calls, c.expected) << '"' << c.cmdLine << '"';
    EXPECT_EQ(m.CmdLine, c.cmdLine) << "CmdLine keeps the line as read";
  }
}

TEST(Main, ASecondCopyEndsBeforeReadingTheCommandLine) {
  for (const char* line : {"/s", "", "/c", "abc"}) {
    FakeHost host;
    FakeDrive drive;
    Module m(host, drive);
    host.prevInstance = true;
    host.commandLine = line;
    m.Main();
    // The log has no "command" entry, so the line was never fetched and CmdLine stays empty.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"prev-instance", "end"})) << line;
    EXPECT_EQ(m.CmdLine, "");
  }
}

// Each call moves the counter by one, and the loop stops once it is negative (hide) or at least 0
// (restore). Hiding from 3 passes 2, 1, 0 and stops at -1 after 4 calls. At least one call is made
// even if the counter is already on the wanted side: hiding at -2 gives -3.
TEST(Cursor, HideAndRestoreStopAtTheFirstValueOnTheOtherSide) {
  const struct {
    std::int32_t start;
    bool hide;
    int expectedCalls;
    std::int32_t expectedCounter;
  } kCases[] = {
      {0, true, 1, -1},  {3, true, 4, -1}, {-2, true, 1, -3}, {-1, false, 1, 0},
      {-4, false, 4, 0}, {0, false, 1, 1}, {5, false, 1, 6},
  };
  for (const auto& c : kCases) {
    FakeHost host;
    FakeDrive drive;
    Module m(host, drive);
    host.cursorCounter = c.start;
    c.hide ? m.HideCursor() : m.RestoreCursor();
    EXPECT_EQ(host.cursorCalls, c.expectedCalls) << c.start << (c.hide ? " hide" : " restore");
    EXPECT_EQ(host.cursorCounter, c.expectedCounter) << c.start << (c.hide ? " hide" : " restore");
  }
}

// Blanks and tabs around the item are skipped, and a comma or line break ends it, so "2,7" gives 2
// while a leading empty line gives nothing. The whole item must be an integer from -32768 to
// 32767: "2abc", "2.5" and 32768 are refused, not cut or wrapped.
TEST(SettingParser, ReadsTheFirstItemAsAnInteger) {
  const struct {
    const char* text;
    std::optional<Integer> expected;
  } kCases[] = {
      {"1\r\n", 1},     {"2\r\n", 2},        {" 2 \r\n", 2}, {"2", 2},       {"\t2\t\n", 2},
      {"0\r\n", 0},     {"3\r\n", 3},        {"-1\r\n", -1}, {"+2\r\n", 2},  {"2,7\r\n", 2},
      {"32767", 32767}, {"-32768", -32768},  {"32768", {}},  {"-32769", {}}, {"99999999999999999999", {}},
      {"", {}},         {"\r\n2\r\n", {}},   {"abc", {}},    {"2abc", {}},   {"2.5", {}},
      {"- 2", {}},      {"\x89PNG\r\n", {}}, {" ", {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(parseSoundSetting(c.text), c.expected) << '"' << c.text << '"';
}

TEST(SettingsFile, ReadGivesTheStoredValueOrThePreviousOne) {
  const struct {
    std::optional<std::string> contents;  // nullopt: no file
    Integer expected;
  } kCases[] = {
      {"1\r\n", 1},
      {"2\r\n", 2},
      {" 2 \r\n", 2},
      {"0\r\n", 1},
      {"3\r\n", 3},
      {"-1\r\n", -1},
      {std::nullopt, 1},
      {"", 1},
      {"letters", 1},
      {"70000", 1},
      {std::string(100000, '7'), 1},
      {"2" + std::string(100000, ' '), 2},
  };
  for (const auto& c : kCases) {
    FakeHost host;
    FakeDrive drive;
    Module m(host, drive);
    if (c.contents) drive.files[kSettingsPath] = *c.contents;
    // A fresh module falls back to 1. A stored 0 also reads as 1, but other integers such as 3 and
    // -1 pass through unchanged.
    EXPECT_EQ(m.ReadSoundSetting(), c.expected) << (c.contents ? c.contents->substr(0, 20) : "(missing)");
    EXPECT_EQ(m.FileNum, "1");
    // The read must stay bounded however long the file is; the two 100000-character cases would
    // expose an unlimited one.
    for (std::size_t n : drive.readSizes) EXPECT_LE(n, kMaxSettingsBytes);
  }
}

TEST(SettingsFile, AFailedReadKeepsWhatTheLastReadGave) {
  FakeHost host;
  FakeDrive drive;
  Module m(host, drive);
  drive.files[kSettingsPath] = "2\r\n";
  EXPECT_EQ(m.ReadSoundSetting(), 2);
  drive.files.erase(kSettingsPath);
  EXPECT_EQ(m.ReadSoundSetting(), 2);
  drive.files[kSettingsPath] = "junk";
  EXPECT_EQ(m.ReadSoundSetting(), 2);
  drive.files[kSettingsPath] = "0";
  // Unlike a missing or unreadable value, 0 does not keep the previous 2: it turns into 1.
  EXPECT_EQ(m.ReadSoundSetting(), 1);
}

TEST(SettingsFile, WriteReplacesTheFileWithOneLine) {
  FakeHost host;
  FakeDrive drive;
  Module m(host, drive);
  drive.files[kSettingsPath] = "1\r\nsomething else\r\n";
  // Writes 2 and then 1, so the file holds "1\r\n" when the failing write of 2 is tried below.
  for (Integer v : {Integer{2}, Integer{1}}) {
    m.WriteSoundSetting(v);
    EXPECT_EQ(drive.files[kSettingsPath], std::to_string(v) + "\r\n");
    EXPECT_EQ(m.ReadSoundSetting(), v);
  }
  drive.failWrites = true;
  m.WriteSoundSetting(Integer{2});
  EXPECT_EQ(drive.files[kSettingsPath], "1\r\n") << "a failed write keeps the previous file";
}

TEST(Sound, PlaysTheStoredNameAsynchronously) {
  FakeHost host;
  FakeDrive drive;
  Module m(host, drive);
  m.SoundName = "Oskir02.wav";
  m.PlayCurrentSound();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"sound Oskir02.wav flags 1"}));
}

// One report of the show's input: a position in twips, or a key or button (-1, -1).
struct Report {
  Single x, y;
};
// Keys and buttons carry no position. They share this pair, which is also stored as the last
// position when one of them ends the show.
constexpr Report kKey{-1, -1};

// A report equal to the stored pair is ignored. A different one ends the show if it is a key or if
// a move has already armed it; otherwise it is stored and arms the show. With (0, 0) stored, (30,
// 45) arms and (45, 45) ends, while a key ends at once.
TEST(UserActivity, SequencesOfReportsEndTheShowAsTheRuleSays) {
  const struct {
    const char* name;
    Single lastX, lastY;  // the pair left by earlier shows of the run
    std::vector<Report> reports;
    int endsAfter;  // index of the report that ends the show, -1: it does not end
  } kCases[] = {
      {"a key ends a first show at once", 0, 0, {kKey}, 0},
      {"a button (also -1,-1) after a move", 0, 0, {{30, 45}, kKey}, 1},
      {"the first move only arms, the second ends", 0, 0, {{30, 45}, {45, 45}}, 1},
      {"a move of one pixel ends an armed show", 0, 0, {{30, 45}, {30, 60}}, 1},
      {"reports at the stored pair change nothing", 0, 0, {{0, 0}, {0, 0}, {15, 0}, {15, 0}, {15, 0}}, -1},
      {"top left corner at the first show is ignored", 0, 0, {{0, 0}, {15, 15}, {30, 15}}, 2},
      {"after a show ended by a key, keys do nothing", -1, -1, {kKey, kKey, kKey}, -1},
      {"after a key, a move arms, then a key ends", -1, -1, {kKey, {150, 150}, kKey}, 2},
      {"after a move ending, a key ends at once", 300, 600, {kKey}, 0},
      {"after a move ending, the same position is ignored",
       300,
       600,
       {{300, 600}, {300, 615}, {315, 615}},
       2},
      {"only X differs", 0, 0, {{15, 0}, {30, 0}}, 1},
  };
  for (const auto& c : kCases) {
    FakeHost host;
    FakeDrive drive;
    Module m(host, drive);
    m.LastX = c.lastX;
    m.LastY = c.lastY;
    m.FirstMove = True;  // the show's load
    int endedAt = -1;
    host.onUnload = [&](std::string_view form) {
      EXPECT_EQ(form, "frmSaver");
      EXPECT_EQ(m.SoundName, kExitSound) << "the exit sound is named before the unload";
    };
    for (std::size_t i = 0; i < c.reports.size() && endedAt < 0; ++i) {
      m.CheckUserActivity(c.reports[i].x, c.reports[i].y);
      // Ignored and arming reports make no host call, so the first logged call marks the ending
      // report.
      if (!host.calls.empty()) endedAt = static_cast<int>(i);
    }
    EXPECT_EQ(endedAt, c.endsAfter) << c.name;
    if (endedAt >= 0) {
      // The sound has to be started before the form is unloaded.
      EXPECT_EQ(host.calls, (std::vector<std::string>{"sound Pirel05.wav flags 1", "unload frmSaver"}))
          << c.name;
      // The ending report is stored as well, which is what the next show compares its first report
      // with.
      EXPECT_EQ(m.LastX, c.reports[static_cast<std::size_t>(endedAt)].x) << c.name;
    }
  }
}

TEST(UserActivity, TheStoredPairCarriesOverToTheNextShow) {
  FakeHost host;
  FakeDrive drive;
  Module m(host, drive);
  // First show: ended by a key.
  m.FirstMove = True;
  m.CheckUserActivity(-1, -1);
  ASSERT_EQ(host.played.size(), 1u);
  // Second show: keys are ignored until a position has been reported.
  m.FirstMove = True;
  // The first show left (-1, -1) stored, so these keys equal the stored pair and are ignored
  // although FirstMove is set again.
  m.CheckUserActivity(-1, -1);
  m.CheckUserActivity(-1, -1);
  EXPECT_EQ(host.played.size(), 1u);
  // Replaces the stored pair and clears FirstMove without a sound; from here a key differs again
  // and can end the show.
  m.CheckUserActivity(600, 450);
  EXPECT_EQ(m.FirstMove, False);
  EXPECT_EQ(host.played.size(), 1u);
  m.CheckUserActivity(-1, -1);
  EXPECT_EQ(host.played.size(), 2u);
  // Third show: ended by the key, so the pair is -1, -1 again.
  EXPECT_EQ(m.LastX, -1);
  EXPECT_EQ(m.LastY, -1);
}

}  // namespace
}  // namespace tarnex
