// TEMPORARY placeholder until the player lands.
#include "platform/wavplayer.h"

namespace tarnex::platform {
struct WavPlayer::Impl {};
WavPlayer::WavPlayer() : impl_(std::make_unique<Impl>()) {}
WavPlayer::~WavPlayer() = default;
bool WavPlayer::Play(const std::string& bareName) { return Find(bareName).has_value(); }
bool WavPlayer::IsPlaying() const { return false; }
std::optional<std::string> WavPlayer::Find(const std::string&) { return std::nullopt; }
}  // namespace tarnex::platform
