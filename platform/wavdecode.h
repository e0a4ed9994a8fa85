#pragma once
// WAV files decoded for playing: the file's frames in an encoding that the sound server takes
// as it is. The decoder trusts nothing in the file: every size is checked against the bytes
// that are there, and a file it cannot play whole is refused rather than played in part.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tarnex::platform {

// The largest file that is read at all: several minutes of CD-quality sound, far more than
// any sound of the program, while a larger file cannot make the player hold much memory.
constexpr std::size_t kMaxWavFileBytes = 16u << 20;

// Rates outside this range are no sound that a person would play; the upper bound is the
// highest rate the sound server accepts.
constexpr std::uint32_t kMinWavRate = 1000;
constexpr std::uint32_t kMaxWavRate = 384000;
// Eight channels is 7.1 sound, the most that the system's channel layouts describe.
constexpr int kMaxWavChannels = 8;

// The encodings a decoded sound is in: native byte order, interleaved frames.
enum class WavEncoding {
  UInt8,    // 8-bit files, as they are
  Int16,    // 16-bit files, and narrower samples in 16-bit containers
  Int32,    // 24- and 32-bit integer files, each sample in the top bits of 32
  Float32,  // floating-point files, every sample finite and within -1 .. 1
};

struct WavSound {
  WavEncoding encoding = WavEncoding::Int16;
  int channels = 0;
  std::uint32_t sampleRate = 0;
  std::vector<std::uint8_t> data;  // whole frames only, never empty

  std::size_t BytesPerSample() const;
  std::size_t FrameCount() const {
    return data.size() / (BytesPerSample() * static_cast<std::size_t>(channels));
  }
  // The time the sound takes to play, rounded down to a microsecond.
  std::int64_t DurationUs() const;
};

// Where the frames of a WAV file lie and how they are stored, found from its headers alone.
struct WavLayout {
  bool isFloat = false;
  int channels = 0;
  std::uint32_t sampleRate = 0;
  std::size_t containerBytes = 0;  // bytes of one sample in the file
  std::uint64_t dataOffset = 0;
  std::size_t dataBytes = 0;  // whole frames only, at least one
};

// Reads into out what the file holds at offset, and says how many bytes that was.
using WavReadAt = std::function<std::size_t(std::uint64_t offset, std::span<std::uint8_t> out)>;

// More chunks than this before the data is no sound file: walking them stays cheap.
constexpr int kMaxWavChunks = 1000;

// Reads the headers of a WAV file (RIFF "WAVE" with a "fmt " and a "data" chunk) of fileSize
// bytes: integer PCM of 1 to 32 bits, IEEE float of 32 or 64 bits, plain or in the extensible
// layout, 1 to 8 channels. Anything else, a data chunk that runs past the end of the file,
// or one without a single whole frame, gives nullopt.
std::optional<WavLayout> ReadWavLayout(const WavReadAt& readAt, std::uint64_t fileSize);

// The sound of the frames that a layout describes (its dataBytes, read from the file).
WavSound DecodeWavFrames(const WavLayout& layout, std::vector<std::uint8_t> frames);

// A whole WAV file in memory: its layout and its frames.
std::optional<WavSound> DecodeWav(std::span<const std::uint8_t> file);

}  // namespace tarnex::platform
