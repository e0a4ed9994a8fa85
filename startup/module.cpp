/*
 * Decides from the command line whether to run the show, open the setup form or do nothing, and
 * offers the cursor, sound and settings services around that. Main shows a form modally and ends
 * the program once it is unloaded. During the show, CheckUserActivity compares a reported position
 * with the stored one, and a change can lead through EndShow to the unload that lets Main go on.
 */
#include "startup/module.h"

#include <cctype>
#include <limits>

namespace tarnex {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool endsItem(char c) { return c == '\r' || c == '\n' || c == ','; }

}  // namespace

std::optional<Integer> parseSoundSetting(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t digitsFrom = i;
  long value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i] - '0');
    // 32768 must pass here because -32768 is valid; the sign is applied later, and the range check
    // then refuses +32768.
    if (value > 32768) return std::nullopt;  // out of the Integer range, however long
    ++i;
  }
  if (i == digitsFrom) return std::nullopt;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i < text.size() && !endsItem(text[i])) return std::nullopt;
  if (negative) value = -value;
  if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max()) {
    return std::nullopt;
  }
  return static_cast<Integer>(value);
}

Start decideStart(std::string_view cmdLine) {
  // "/s" gives Show, an empty line or "/c" gives Setup, and "/p 123", being longer than two
  // characters, gives Nothing.
  if (cmdLine.size() > 2) return Start::Nothing;
  for (char c : cmdLine) {
    if (std::tolower(static_cast<unsigned char>(c)) == 's') return Start::Show;
  }
  return Start::Setup;
}

void Module::Main() {
  if (host_.PrevInstance()) {
    host_.End();
    return;
  }
  CmdLine = host_.Command();
  switch (decideStart(CmdLine)) {
    case Start::Show:
      host_.ShowModal("frmSaver");
      break;
    case Start::Setup:
      host_.ShowModal("frmSetup");
      break;
    case Start::Nothing:
      break;
  }
  host_.End();
}

void Module::HideCursor() {
  while (host_.ShowCursor(0) >= 0) {
  }
}

void Module::RestoreCursor() {
  while (host_.ShowCursor(-1) < 0) {
  }
}

Integer Module::ReadSoundSetting() {
  // Each step stands alone: a step that fails is passed over and the next one runs.
  FileNum = std::to_string(drive_.FreeFile());
  if (const auto text = drive_.ReadPrefix(kSettingsPath, kMaxSettingsBytes)) {
    if (const auto value = parseSoundSetting(*text)) FileValue = *value;
  }
  // A failed read leaves FileValue as it was; a 0, stored or left from the start, becomes 1.
  if (FileValue == 0) FileValue = 1;
  return FileValue;
}

void Module::WriteSoundSetting(const Integer& Setting) {
  FileNum = std::to_string(drive_.FreeFile());
  // Written beside the old file and renamed over it, so a failed write keeps the old one.
  drive_.Replace(kSettingsPath, std::to_string(Setting) + "\r\n");
}

void Module::PlayCurrentSound() { host_.sndPlaySoundA(SoundName, SND_ASYNC); }

void Module::CheckUserActivity(const Single& X, const Single& Y) {
  if (X == LastX && Y == LastY) return;
  LastX = X;
  LastY = Y;
  const Integer keyOrButton = (LastX == -1) ? True : False;
  // The complement turns True (-1) into 0 and False into -1, so one move is forgiven while
  // FirstMove is True, and that uses it up.
  if ((static_cast<Integer>(~FirstMove) | keyOrButton) != 0) {
    EndShow();
  } else {
    FirstMove = False;
  }
}

void Module::EndShow() {
  SoundName = kExitSound;
  PlayCurrentSound();
  host_.Unload("frmSaver");
}

}  // namespace tarnex
