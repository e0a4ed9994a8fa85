#include "platform/wavdecode.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace tarnex::platform {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The common tail of the sub-format GUIDs in the extensible layout; the first two bytes
// carry the plain format tag.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// What the "fmt " chunk says, reduced to what decoding needs.
struct Layout {
  bool isFloat = false;
  int channels = 0;
  std::uint32_t rate = 0;
  std::size_t containerBytes = 0;  // bytes of one sample in the file
};

std::optional<Layout> readFormat(std::span<const std::uint8_t> fmt) {
  if (fmt.size() < 16) return std::nullopt;
  const std::uint8_t* p = fmt.data();
  Layout l;
  std::uint16_t tag = le16(p);
  l.channels = le16(p + 2);
  l.rate = le32(p + 4);
  const std::uint16_t blockAlign = le16(p + 12);
  const std::uint16_t bits = le16(p + 14);
  if (l.channels < 1 || l.channels > kMaxWavChannels) return std::nullopt;
  if (l.rate < kMinWavRate || l.rate > kMaxWavRate) return std::nullopt;
  if (blockAlign == 0 || blockAlign % l.channels != 0) return std::nullopt;
  l.containerBytes = blockAlign / static_cast<std::size_t>(l.channels);

  // The sample's size in whole bytes, and how many of its bits carry the sound. Narrower
  // samples lie in the top bits of their bytes, so the whole container is read either way.
  const std::size_t sampleBytes = (bits + 7u) / 8u;
  std::uint16_t validBits = bits;
  if (tag == kFormatExtensible) {
    if (fmt.size() < 40 || le16(p + 16) < 22) return std::nullopt;
    if (std::memcmp(p + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) return std::nullopt;
    tag = le16(p + 24);
    if (bits % 8 != 0) return std::nullopt;
    if (le16(p + 18) != 0) validBits = le16(p + 18);
    if (validBits > bits) return std::nullopt;
  }
  if (validBits == 0 || sampleBytes != l.containerBytes) return std::nullopt;
  if (tag == kFormatPcm) {
    if (l.containerBytes > 4) return std::nullopt;
    return l;
  }
  if (tag == kFormatFloat) {
    // Floats are whole: a 32- or 64-bit IEEE value, no narrower valid part.
    if ((bits != 32 && bits != 64) || validBits != bits) return std::nullopt;
    l.isFloat = true;
    return l;
  }
  return std::nullopt;
}

template <typename T>
void putNative(std::uint8_t* out, T v) {
  std::memcpy(out, &v, sizeof v);
}

float finiteUnit(double v) {
  if (!std::isfinite(v)) return 0.0f;
  if (v > 1.0) return 1.0f;
  if (v < -1.0) return -1.0f;
  return static_cast<float>(v);
}

WavSound convert(const Layout& l, std::span<const std::uint8_t> frames) {
  WavSound s;
  s.channels = l.channels;
  s.sampleRate = l.rate;
  const std::size_t samples = frames.size() / l.containerBytes;
  const std::uint8_t* in = frames.data();
  if (l.isFloat) {
    s.encoding = WavEncoding::Float32;
    s.data.resize(samples * 4);
    for (std::size_t i = 0; i < samples; ++i, in += l.containerBytes) {
      double v;
      if (l.containerBytes == 4) {
        v = static_cast<double>(std::bit_cast<float>(le32(in)));
      } else {
        const std::uint64_t bits64 = le32(in) | (static_cast<std::uint64_t>(le32(in + 4)) << 32);
        v = std::bit_cast<double>(bits64);
      }
      putNative(&s.data[i * 4], finiteUnit(v));
    }
    return s;
  }
  switch (l.containerBytes) {
    case 1:
      s.encoding = WavEncoding::UInt8;
      s.data.assign(frames.begin(), frames.end());
      break;
    case 2:
      s.encoding = WavEncoding::Int16;
      s.data.resize(samples * 2);
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(s.data.data(), in, samples * 2);
      } else {
        for (std::size_t i = 0; i < samples; ++i)
          putNative(&s.data[i * 2], static_cast<std::int16_t>(le16(in + i * 2)));
      }
      break;
    case 3:
      s.encoding = WavEncoding::Int32;
      s.data.resize(samples * 4);
      for (std::size_t i = 0; i < samples; ++i, in += 3) {
        const std::uint32_t top = (static_cast<std::uint32_t>(in[0]) << 8) |
                                  (static_cast<std::uint32_t>(in[1]) << 16) |
                                  (static_cast<std::uint32_t>(in[2]) << 24);
        putNative(&s.data[i * 4], static_cast<std::int32_t>(top));
      }
      break;
    default:
      s.encoding = WavEncoding::Int32;
      s.data.resize(samples * 4);
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(s.data.data(), in, samples * 4);
      } else {
        for (std::size_t i = 0; i < samples; ++i)
          putNative(&s.data[i * 4], static_cast<std::int32_t>(le32(in + i * 4)));
      }
      break;
  }
  return s;
}

}  // namespace

std::size_t WavSound::BytesPerSample() const {
  switch (encoding) {
    case WavEncoding::UInt8:
      return 1;
    case WavEncoding::Int16:
      return 2;
    case WavEncoding::Int32:
    case WavEncoding::Float32:
      return 4;
  }
  return 1;
}

std::int64_t WavSound::DurationUs() const {
  if (sampleRate == 0) return 0;
  return static_cast<std::int64_t>(FrameCount()) * 1000000 / static_cast<std::int64_t>(sampleRate);
}

std::optional<WavSound> DecodeWav(std::span<const std::uint8_t> file) {
  if (file.size() < 12 || !tagIs(file.data(), "RIFF") || !tagIs(file.data() + 8, "WAVE")) return std::nullopt;
  // The size in the RIFF header is not trusted: programs that write as they record often
  // leave it 0 or wrong. The chunks are walked to the end of the file instead.
  std::optional<std::span<const std::uint8_t>> fmt;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t at = 12;
  while (file.size() - at >= 8 && !(fmt && data)) {
    const std::uint8_t* head = file.data() + at;
    const std::size_t size = le32(head + 4);
    const std::size_t body = at + 8;
    if (size > file.size() - body) break;  // a chunk that runs past the end: the file is cut short
    if (tagIs(head, "fmt ") && !fmt) fmt = file.subspan(body, size);
    if (tagIs(head, "data") && !data) data = file.subspan(body, size);
    // Chunks start at even offsets: an odd-sized chunk is followed by one pad byte.
    at = body + size + (size & 1);
    if (at > file.size()) break;
  }
  if (!fmt || !data) return std::nullopt;
  const std::optional<Layout> layout = readFormat(*fmt);
  if (!layout) return std::nullopt;
  const std::size_t frameBytes = layout->containerBytes * static_cast<std::size_t>(layout->channels);
  const std::size_t frames = data->size() / frameBytes;
  if (frames == 0) return std::nullopt;
  return convert(*layout, data->first(frames * frameBytes));
}

}  // namespace tarnex::platform
