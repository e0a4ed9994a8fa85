#include "platform/wavdecode.h"

#include <algorithm>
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
std::optional<WavLayout> readFormat(std::span<const std::uint8_t> fmt) {
  if (fmt.size() < 16) return std::nullopt;
  const std::uint8_t* p = fmt.data();
  WavLayout l;
  std::uint16_t tag = le16(p);
  l.channels = le16(p + 2);
  l.sampleRate = le32(p + 4);
  const std::uint16_t blockAlign = le16(p + 12);
  const std::uint16_t bits = le16(p + 14);
  if (l.channels < 1 || l.channels > kMaxWavChannels) return std::nullopt;
  if (l.sampleRate < kMinWavRate || l.sampleRate > kMaxWavRate) return std::nullopt;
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

}  // namespace

WavSound DecodeWavFrames(const WavLayout& l, std::vector<std::uint8_t> frames) {
  frames.resize(frames.size() - frames.size() % (l.containerBytes * static_cast<std::size_t>(l.channels)));
  WavSound s;
  s.channels = l.channels;
  s.sampleRate = l.sampleRate;
  const std::size_t samples = frames.size() / l.containerBytes;
  const std::uint8_t* in = frames.data();
  // Samples that the server takes as they are stay where they were read.
  constexpr bool kLittle = std::endian::native == std::endian::little;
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
      s.data = std::move(frames);
      break;
    case 2:
      s.encoding = WavEncoding::Int16;
      if constexpr (kLittle) {
        s.data = std::move(frames);
      } else {
        s.data.resize(samples * 2);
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
      if constexpr (kLittle) {
        s.data = std::move(frames);
      } else {
        s.data.resize(samples * 4);
        for (std::size_t i = 0; i < samples; ++i)
          putNative(&s.data[i * 4], static_cast<std::int32_t>(le32(in + i * 4)));
      }
      break;
  }
  return s;
}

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

std::optional<WavLayout> ReadWavLayout(const WavReadAt& readAt, std::uint64_t fileSize) {
  std::uint8_t head[12];
  if (fileSize < 12 || readAt(0, head) != 12 || !tagIs(head, "RIFF") || !tagIs(head + 8, "WAVE")) {
    return std::nullopt;
  }
  // The size in the RIFF header is not trusted: programs that write as they record often
  // leave it 0 or wrong. The chunks are walked to the end of the file instead.
  std::optional<WavLayout> format;
  std::optional<std::uint64_t> dataOffset;
  std::uint64_t dataSize = 0;
  std::uint64_t at = 12;
  for (int chunks = 0; fileSize - at >= 8 && !(format && dataOffset) && chunks < kMaxWavChunks; ++chunks) {
    if (readAt(at, std::span(head, 8)) != 8) return std::nullopt;
    const std::uint64_t size = le32(head + 4);
    const std::uint64_t body = at + 8;
    if (size > fileSize - body) break;  // a chunk that runs past the end: the file is cut short
    if (tagIs(head, "fmt ") && !format) {
      // Only the first 40 bytes of the format mean anything here.
      std::uint8_t fmt[40];
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof fmt));
      if (readAt(body, std::span(fmt, n)) != n) return std::nullopt;
      format = readFormat(std::span(fmt, n));
      if (!format) return std::nullopt;
    }
    if (tagIs(head, "data") && !dataOffset) {
      dataOffset = body;
      dataSize = size;
    }
    // Chunks start at even offsets: an odd-sized chunk is followed by one pad byte.
    at = body + size + (size & 1);
    if (at > fileSize) break;
  }
  if (!format || !dataOffset) return std::nullopt;
  const std::size_t frameBytes = format->containerBytes * static_cast<std::size_t>(format->channels);
  const std::uint64_t frames = dataSize / frameBytes;
  if (frames == 0) return std::nullopt;
  format->dataOffset = *dataOffset;
  format->dataBytes = static_cast<std::size_t>(frames * frameBytes);
  return format;
}

std::optional<WavSound> DecodeWav(std::span<const std::uint8_t> file) {
  const WavReadAt fromMemory = [file](std::uint64_t offset, std::span<std::uint8_t> out) -> std::size_t {
    if (offset >= file.size()) return 0;
    const std::size_t n = std::min<std::size_t>(out.size(), file.size() - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), file.data() + offset, n);
    return n;
  };
  const std::optional<WavLayout> layout = ReadWavLayout(fromMemory, file.size());
  if (!layout) return std::nullopt;
  const auto frames = file.subspan(static_cast<std::size_t>(layout->dataOffset), layout->dataBytes);
  return DecodeWavFrames(*layout, std::vector<std::uint8_t>(frames.begin(), frames.end()));
}

}  // namespace tarnex::platform
