// The WAV player: the decoder, the lookup of a bare name, what the player hands its output
// (against a recording output), the real output without a sound server, and, when one is
// there (PULSE_SERVER), what the sound server's sink hears.
#include "platform/wavplayer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/wavdecode.h"

namespace fs = std::filesystem;

namespace tarnex::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- WAV files built byte by byte ---------------------------------------------------------

void put16(Bytes& b, std::uint32_t v) {
  // Low byte first whatever the host's own order, as WAV files store numbers. The casts drop
  // higher bits, so 0x1234 is appended as 34 12.
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  // The low half goes first, which keeps the whole value little-endian: 0x12345600 comes out as 00
  // 56 34 12.
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putTag(Bytes& b, const char* tag) {
  // Exactly four characters are read and no terminator is written, so a tag must have at least
  // four: "fmt " needs its trailing space.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
Bytes first(Bytes b, std::size_t n) {
  // Works on a copy, so the caller's bytes stay whole. An n beyond the size would pad with zeros
  // instead of failing.
  b.resize(n);
  return b;
}
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One chunk: its id, its body, and the size its header gives (the body's unless told).
Bytes chunk(const char* id, const Bytes& body, std::optional<std::uint32_t> declared = {}, bool pad = true) {
  // A declared size changes the header alone; the body and the pad byte still follow the real
  // size. That is how a header can promise more than the file holds. The pad byte is not counted:
  // a 3-byte body has 3 in its header and takes 12 bytes in the file.
  Bytes b;
  putTag(b, id);
  put32(b, declared.value_or(static_cast<std::uint32_t>(body.size())));
  b.insert(b.end(), body.begin(), body.end());
  if (pad && body.size() % 2 == 1) b.push_back(0);
  return b;
}

// The size field covers the "WAVE" tag and the chunks but not the 8 bytes before them, hence the +
// 4. With no chunks the file is 12 bytes long and declares 4.
Bytes riff(const Bytes& chunks, std::optional<std::uint32_t> declared = {}) {
  Bytes b;
  putTag(b, "RIFF");
  put32(b, declared.value_or(static_cast<std::uint32_t>(chunks.size() + 4)));
  putTag(b, "WAVE");
  return cat(b, chunks);
}

// Writes the 16 bytes shared by the formats here and checks nothing, so the refusal cases can
// combine fields that contradict each other.
Bytes fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
              std::uint16_t bits) {
  Bytes b;
  put16(b, tag);
  put16(b, channels);
  put32(b, rate);
  // Bytes per second, worked out from the other fields: 44100 Hz with 4-byte frames gives 176400.
  put32(b, rate * blockAlign);
  put16(b, blockAlign);
  put16(b, bits);
  return b;
}

// Integer samples, tag 1. The bits are rounded up to whole bytes, so 12-bit mono gets a block
// align of 2 and 24-bit stereo one of 6.
Bytes pcmFmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  return fmtBody(1, channels, rate, static_cast<std::uint16_t>(channels * ((bits + 7) / 8)), bits);
}

// What follows the two-byte tag in the sub-format GUID that extensibleFmt writes. The tail is the
// same for integer and float samples; the tag alone tells them apart.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// A 40-byte body: the usual 16, then cbSize and the 22 bytes it counts (2 for the valid bits, 4
// for the mask, 16 for the GUID). Passing another cbSize changes the number written, not the bytes
// that follow, so the cbSize 0 case still carries a full extension. The block align comes from the
// container bits, not from the valid bits.
Bytes extensibleFmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t containerBits,
                    std::uint16_t validBits, std::uint16_t subTag, std::uint16_t cbSize = 22,
                    bool knownGuid = true) {
  Bytes b = fmtBody(0xFFFE, channels, rate, static_cast<std::uint16_t>(channels * containerBits / 8),
                    containerBits);
  put16(b, cbSize);
  put16(b, validBits);
  put32(b, channels == 2 ? 3 : 4);  // channel mask
  put16(b, subTag);
  b.insert(b.end(), std::begin(kGuidTail), std::end(kGuidTail));
  // Spoils the last GUID byte and leaves the tag readable, so a decoder that looked at the tag
  // alone would wrongly accept the file.
  if (!knownGuid) b.back() ^= 0xFF;
  return b;
}

// The plain layout, with honest sizes: a 12-byte RIFF header, fmt, then data. With a 16-byte fmt
// the samples start at byte 44.
Bytes wav(const Bytes& fmt, const Bytes& data) { return riff(cat(chunk("fmt ", fmt), chunk("data", data))); }

// Samples in the host's byte order, which is how the decoder is expected to hand them over. le16s
// and le32s build the file's side of a case, which is little-endian on every host.
template <typename T>
Bytes native(std::initializer_list<T> values) {
  Bytes b(values.size() * sizeof(T));
  std::size_t i = 0;
  for (T v : values) std::memcpy(&b[sizeof(T) * i++], &v, sizeof(T));
  return b;
}

// The cast to unsigned keeps the two's complement bits, so -16 is written as F0 FF.
Bytes le16s(std::initializer_list<std::int16_t> values) {
  Bytes b;
  for (std::int16_t v : values) put16(b, static_cast<std::uint16_t>(v));
  return b;
}

// Takes unsigned values so that float bit patterns and 0x80000000 can be listed without a
// narrowing error.
Bytes le32s(std::initializer_list<std::uint32_t> values) {
  Bytes b;
  for (std::uint32_t v : values) put32(b, v);
  return b;
}

// Copies the bits unchanged, which lets NaN and the infinities be put into a file as they are.
std::uint32_t floatBits(float f) { return std::bit_cast<std::uint32_t>(f); }

Bytes le64(double d) {
  // The 64-bit pattern is written low word first, and put32 then orders the bytes within each
  // word.
  const auto v = std::bit_cast<std::uint64_t>(d);
  Bytes b;
  put32(b, static_cast<std::uint32_t>(v));
  put32(b, static_cast<std::uint32_t>(v >> 32));
  return b;
}

// A 16-bit mono sine, as a WAV file.
Bytes toneWav(double hz, double seconds, std::uint32_t rate = 48000, double amplitude = 0.5) {
  Bytes data;
  // Rounded to the nearest frame so that a product a hair below a whole number loses none: 0.01 s
  // at 8000 Hz is 80 frames, 0.03 s at 48000 Hz is 1440. Later tests rely on these counts.
  const auto n = static_cast<std::size_t>(std::lround(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    const double v = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    // The amplitude must stay within 1, or the value would no longer fit 16 bits. The default of
    // 0.5 peaks near 16384.
    put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
  }
  return wav(pcmFmt(1, rate, 16), data);
}

void writeFile(const fs::path& p, const Bytes& bytes) {
  // An earlier file of the same name is emptied first. The stream closes when the function
  // returns, so the bytes are written out before a player opens the file.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- The decoder ----------------------------------------------------------------------------

TEST(WavDecode, DecodesEachFormatToItsSamples) {
  // The LIST body has 3 bytes, so a pad byte follows it. A decoder that skipped just the 3 would
  // look for the data header one byte too early.
  const Bytes fmtThenList = riff(cat(cat(chunk("fmt ", pcmFmt(1, 8000, 16)), chunk("LIST", {'a', 'b', 'c'})),
                                     chunk("data", le16s({7, -7}))));
  // Here the samples come before their format is known, so the decoder has to remember where they
  // are and read on.
  const Bytes dataThenFmt = riff(cat(chunk("data", le16s({7, -7})), chunk("fmt ", pcmFmt(1, 8000, 16))));
  // Each file is paired with the exact bytes it must decode to. The 24-bit sample 56 34 12 moves
  // up to 0x12345600, and 00 00 80 becomes INT32_MIN. Among the floats 1.5 is clamped to 1, while
  // NaN and minus infinity turn into 0. In the extensible case 0xFFFFFF00 is simply -256, since
  // the valid bits already sit at the top of the container.
  const struct {
    const char* name;
    Bytes file;
    WavEncoding encoding;
    int channels;
    std::uint32_t rate;
    Bytes samples;
  } kCases[] = {
      {"8-bit mono, unsigned as it is",
       wav(pcmFmt(1, 11025, 8), {0x00, 0x80, 0xFF}),
       WavEncoding::UInt8,
       1,
       11025,
       {0x00, 0x80, 0xFF}},
      {"16-bit stereo", wav(pcmFmt(2, 44100, 16), le16s({1, -1, 32767, -32768})), WavEncoding::Int16, 2,
       44100, native<std::int16_t>({1, -1, 32767, -32768})},
      {"24-bit mono, in the top bits of 32", wav(pcmFmt(1, 48000, 24), {0x56, 0x34, 0x12, 0x00, 0x00, 0x80}),
       WavEncoding::Int32, 1, 48000, native<std::int32_t>({0x12345600, INT32_MIN})},
      {"32-bit stereo", wav(pcmFmt(2, 96000, 32), le32s({0x7FFFFFFF, 0x80000000})), WavEncoding::Int32, 2,
       96000, native<std::int32_t>({INT32_MAX, INT32_MIN})},
      {"12-bit samples in 16-bit containers", wav(pcmFmt(1, 22050, 12), le16s({0x7FF0, -16})),
       WavEncoding::Int16, 1, 22050, native<std::int16_t>({0x7FF0, -16})},
      {"32-bit float, made finite and within -1..1",
       wav(fmtBody(3, 1, 44100, 4, 32),
           le32s({floatBits(-0.25f), floatBits(1.5f), floatBits(NAN), floatBits(-INFINITY)})),
       WavEncoding::Float32, 1, 44100, native<float>({-0.25f, 1.0f, 0.0f, 0.0f})},
      {"64-bit float", wav(fmtBody(3, 1, 44100, 8, 64), cat(le64(0.5), le64(-2.0))), WavEncoding::Float32, 1,
       44100, native<float>({0.5f, -1.0f})},
      {"extensible: 24 valid bits in 32",
       wav(extensibleFmt(2, 48000, 32, 24, 1), le32s({0x12345600, 0xFFFFFF00})), WavEncoding::Int32, 2, 48000,
       native<std::int32_t>({0x12345600, -256})},
      {"extensible: 32-bit float", wav(extensibleFmt(1, 48000, 32, 32, 3), le32s({floatBits(0.75f)})),
       WavEncoding::Float32, 1, 48000, native<float>({0.75f})},
      {"eight channels", wav(pcmFmt(8, 48000, 16), le16s({1, 2, 3, 4, 5, 6, 7, 8})), WavEncoding::Int16, 8,
       48000, native<std::int16_t>({1, 2, 3, 4, 5, 6, 7, 8})},
      {"an odd-sized chunk and its pad byte before the data", fmtThenList, WavEncoding::Int16, 1, 8000,
       native<std::int16_t>({7, -7})},
      {"data before fmt", dataThenFmt, WavEncoding::Int16, 1, 8000, native<std::int16_t>({7, -7})},
      {"RIFF size left at 0 by a recorder",
       riff(cat(chunk("fmt ", pcmFmt(1, 8000, 16)), chunk("data", le16s({5}))), 0), WavEncoding::Int16, 1,
       8000, native<std::int16_t>({5})},
      {"an odd data size: the partial frame is dropped", wav(pcmFmt(1, 8000, 16), {0x01, 0x00, 0x02}),
       WavEncoding::Int16, 1, 8000, native<std::int16_t>({1})},
      {"a chunk after the data that runs past the end",
       riff(cat(cat(chunk("fmt ", pcmFmt(1, 8000, 16)), chunk("data", le16s({3}))),
                chunk("LIST", {1, 2}, 1000))),
       WavEncoding::Int16, 1, 8000, native<std::int16_t>({3})},
      {"fmt with extra bytes", wav(cat(pcmFmt(1, 8000, 16), {0, 0}), le16s({9})), WavEncoding::Int16, 1, 8000,
       native<std::int16_t>({9})},
  };
  for (const auto& c : kCases) {
    const std::optional<WavSound> s = DecodeWav(c.file);
    // Fatal, because the lines below dereference the result. The field checks are not, so one run
    // shows every field that differs.
    ASSERT_TRUE(s.has_value()) << c.name;
    EXPECT_EQ(s->encoding, c.encoding) << c.name;
    EXPECT_EQ(s->channels, c.channels) << c.name;
    EXPECT_EQ(s->sampleRate, c.rate) << c.name;
    EXPECT_EQ(s->data, c.samples) << c.name;
  }
}

TEST(WavDecode, RefusesWhatItCannotPlayWhole) {
  const Bytes data = le16s({1, 2, 3, 4});
  // A file that is valid apart from the fourth byte of its tag, so the refusal can come from the
  // tag alone.
  Bytes riffx = wav(pcmFmt(1, 8000, 16), data);
  riffx[3] = 'X';
  Bytes manyChunks = chunk("fmt ", pcmFmt(1, 8000, 16));
  // With fmt in front, the data chunk added below comes after kMaxWavChunks + 1 others. The file
  // is otherwise sound; its chunk count is what gets it refused.
  for (int i = 0; i < kMaxWavChunks; ++i) manyChunks = cat(manyChunks, chunk("junk", {}));
  // Most cases break one thing in a file that would otherwise decode, often by the smallest step:
  // 8 bytes of data declared as 9, or a rate one outside the range. The sizes 0xFFFFFFFF and
  // 0xFFFFFF00 matter for another reason: added to an offset in 32 bits they would wrap round and
  // seem to fit.
  const struct {
    const char* name;
    Bytes file;
  } kCases[] = {
      {"empty", {}},
      {"only a RIFF header", riff({})},
      {"big-endian RIFX", riffx},
      {"not WAVE", cat(Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, chunk("data", data))},
      {"no fmt", riff(chunk("data", data))},
      {"no data", riff(chunk("fmt ", pcmFmt(1, 8000, 16)))},
      {"zero-length data", wav(pcmFmt(1, 8000, 16), {})},
      {"less data than one frame", wav(pcmFmt(2, 8000, 16), {1, 2})},
      {"data declared past the end", riff(cat(chunk("fmt ", pcmFmt(1, 8000, 16)), chunk("data", data, 9)))},
      {"data declared 4 GiB", riff(cat(chunk("fmt ", pcmFmt(1, 8000, 16)), chunk("data", data, 0xFFFFFFFF)))},
      {"fmt declared past the end", riff(chunk("fmt ", pcmFmt(1, 8000, 16), 0xFFFFFF00))},
      {"fmt of 14 bytes", wav(first(pcmFmt(1, 8000, 16), 14), data)},
      {"a chunk header cut short", cat(riff(chunk("fmt ", pcmFmt(1, 8000, 16))), {'d', 'a', 't', 'a', 8})},
      {"no channels", wav(fmtBody(1, 0, 8000, 2, 16), data)},
      {"nine channels", wav(pcmFmt(9, 8000, 16), Bytes(18 * 2, 0))},
      {"rate 0", wav(pcmFmt(1, 0, 16), data)},
      {"rate 999", wav(pcmFmt(1, 999, 16), data)},
      {"rate 384001", wav(pcmFmt(1, 384001, 16), data)},
      {"block align 0", wav(fmtBody(1, 1, 8000, 0, 16), data)},
      {"block align not a whole number of samples", wav(fmtBody(1, 2, 8000, 3, 16), data)},
      {"block align that does not fit the bits", wav(fmtBody(1, 1, 8000, 4, 16), data)},
      {"0 bits", wav(fmtBody(1, 1, 8000, 1, 0), data)},
      {"40 bits", wav(fmtBody(1, 1, 8000, 5, 40), Bytes(10, 0))},
      {"16-bit float", wav(fmtBody(3, 1, 8000, 2, 16), data)},
      {"ADPCM", wav(fmtBody(2, 1, 8000, 256, 4), Bytes(256, 0))},
      {"MPEG layer 3", wav(fmtBody(0x55, 1, 8000, 1, 0), data)},
      {"extensible, cbSize 0", wav(extensibleFmt(1, 8000, 16, 16, 1, 0), data)},
      {"extensible, fmt cut to 24 bytes", wav(first(extensibleFmt(1, 8000, 16, 16, 1), 24), data)},
      {"extensible, unknown sub-format", wav(extensibleFmt(1, 8000, 16, 16, 1, 22, false), data)},
      {"extensible, A-law inside", wav(extensibleFmt(1, 8000, 16, 16, 6), data)},
      {"extensible, more valid bits than the container", wav(extensibleFmt(1, 8000, 16, 24, 1), data)},
      {"extensible, container of 12 bits", wav(extensibleFmt(1, 8000, 12, 12, 1), data)},
      {"more chunks before the data than a sound file has", riff(cat(manyChunks, chunk("data", data)))},
  };
  for (const auto& c : kCases) EXPECT_FALSE(DecodeWav(c.file).has_value()) << c.name;
}

TEST(WavDecode, FileCutShortIsRefusedUntilItsDataIsWhole) {
  // Data last: every cut before the end loses samples. A chunk after the data: a cut inside
  // it leaves the data whole.
  const Bytes dataLast = toneWav(440, 0.01, 8000);
  // The file has 204 bytes, 44 of headers and 160 of samples, and its data size stays at 160
  // however short the cut. Even the loss of one last byte must therefore be refused.
  for (std::size_t n = 0; n < dataLast.size(); ++n) {
    EXPECT_FALSE(DecodeWav(std::span(dataLast).first(n)).has_value()) << "cut to " << n << " bytes";
  }
  EXPECT_TRUE(DecodeWav(dataLast).has_value());

  const Bytes trailer = cat(dataLast, chunk("LIST", Bytes(20, 'x')));
  // Starts at the cut exactly behind the data, so the trailing chunk's own 8-byte header is also
  // seen incomplete. The RIFF size still counts the first file alone and must not get in the way.
  for (std::size_t n = dataLast.size(); n <= trailer.size(); ++n) {
    const std::optional<WavSound> s = DecodeWav(std::span(trailer).first(n));
    ASSERT_TRUE(s.has_value()) << "cut to " << n << " bytes";
    EXPECT_EQ(s->FrameCount(), 80u);
  }
}

TEST(WavDecode, DurationFollowsFramesAndRate) {
  // Stereo 16-bit frames take 4 bytes, so this is 44100 frames, exactly one second.
  const std::optional<WavSound> s = DecodeWav(wav(pcmFmt(2, 44100, 16), Bytes(44100 * 4, 0)));
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->FrameCount(), 44100u);
  EXPECT_EQ(s->DurationUs(), 1000000);
  const std::optional<WavSound> odd = DecodeWav(wav(pcmFmt(1, 48000, 24), Bytes(3 * 7, 0)));
  ASSERT_TRUE(odd.has_value());
  // The division truncates: 7 frames at 48000 Hz last 145.83 µs and are reported as 145.
  EXPECT_EQ(odd->DurationUs(), 7 * 1000000 / 48000);
}

// What any decoded sound must satisfy, whatever file it came from.
void expectSane(const WavSound& s, std::size_t fileSize, const std::string& what) {
  // These checks come first because the channel count is a divisor further down. A fatal failure
  // leaves just this helper, so the caller has to ask for it before going on.
  ASSERT_GE(s.channels, 1) << what;
  ASSERT_LE(s.channels, kMaxWavChannels) << what;
  EXPECT_GE(s.sampleRate, kMinWavRate) << what;
  EXPECT_LE(s.sampleRate, kMaxWavRate) << what;
  ASSERT_FALSE(s.data.empty()) << what;
  // The data must hold whole frames, with no partial one left at the end.
  EXPECT_EQ(s.data.size() % (s.BytesPerSample() * static_cast<std::size_t>(s.channels)), 0u) << what;
  // Memory stays in proportion to the file: at most 4 bytes for every 3 read.
  EXPECT_LE(s.data.size(), fileSize * 4 / 3) << what;
  if (s.encoding == WavEncoding::Float32) {
    // Steps through the bytes one float at a time and copies each out, since the vector holds
    // plain bytes and reading them through a float pointer would break the aliasing rules.
    for (std::size_t i = 0; i + 4 <= s.data.size(); i += 4) {
      float f;
      std::memcpy(&f, &s.data[i], 4);
      ASSERT_TRUE(std::isfinite(f) && f >= -1.0f && f <= 1.0f) << what << " sample " << i / 4;
    }
  }
}

TEST(WavDecode, SurvivesRandomAndMangledFiles) {
  // The seed is fixed and this generator's sequence is set by the C++ standard, so the round named
  // in a failure can be run again with the same bytes.
  std::mt19937 rng(20240611);
  auto byte = [&] { return static_cast<std::uint8_t>(rng()); };
  // Gives an index from 0 to n - 1; n must not be 0, as it is a divisor.
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const char* ids[] = {"fmt ", "data", "LIST", "fact", "junk"};
  // Sizes at and just below the lengths of the fmt bodies built above (15 and 16, 39 and 40), and
  // values near the top of 32 bits, where adding an offset would wrap.
  const std::uint32_t sizes[] = {0, 1, 2, 15, 16, 18, 39, 40, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFF0};

  // One seed for each of four paths through the decoder: 16-bit, 24-bit, double and extensible.
  // The bytes 0x7F make doubles that are finite but far beyond the range of a float, so the
  // clamping is exercised too.
  const std::vector<Bytes> seeds = {
      toneWav(440, 0.005, 8000),
      wav(pcmFmt(2, 44100, 24), Bytes(60, 0x11)),
      wav(fmtBody(3, 1, 44100, 8, 64), Bytes(64, 0x7F)),
      wav(extensibleFmt(2, 48000, 32, 24, 1), Bytes(64, 0x80)),
  };
  // The three kinds take turns, which gives each about 6667 of the rounds.
  for (int round = 0; round < 20000; ++round) {
    Bytes file;
    const int kind = round % 3;
    if (kind == 0) {
      // A valid file with bytes of its headers changed, and maybe cut short.
      file = seeds[pick(seeds.size())];
      // One to four bytes change within the first 60. That reaches to the end of the longest fmt
      // chunk among the seeds: 12 bytes of RIFF header, 8 of chunk header and 40 of body.
      for (int k = 1 + static_cast<int>(pick(4)); k > 0; --k)
        file[pick(std::min<std::size_t>(file.size(), 60))] = byte();
      // One file in three is then cut to a length between nothing and the whole.
      if (pick(3) == 0) file.resize(pick(file.size() + 1));
    } else if (kind == 1) {
      // Chunks of random ids, declared sizes and bodies.
      Bytes chunks;
      for (int k = static_cast<int>(pick(5)); k > 0; --k) {
        // Half the chunks keep their true size, and half leave out the pad byte an odd body should
        // have, so the decoder may land in the middle of a chunk and has to cope with what it
        // finds there.
        Bytes body(pick(48));
        for (auto& b : body) b = byte();
        std::optional<std::uint32_t> declared;
        if (pick(2) == 0) declared = sizes[pick(std::size(sizes))];
        chunks = cat(chunks, chunk(ids[pick(std::size(ids))], body, declared, pick(2) == 0));
      }
      file = riff(chunks,
                  pick(2) == 0 ? std::optional<std::uint32_t>(sizes[pick(std::size(sizes))]) : std::nullopt);
    } else {
      // Noise after a RIFF header.
      file = riff({});
      for (std::size_t k = pick(200); k > 0; --k) file.push_back(byte());
    }
    // A refusal is a fine outcome for a mangled file. What must not happen is a crash or an
    // accepted sound that breaks the rules in expectSane.
    if (const std::optional<WavSound> s = DecodeWav(file)) {
      expectSane(*s, file.size(), "round " + std::to_string(round));
      // Without this the loop would go on after a fatal failure in the helper and could repeat it
      // for thousands of rounds.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// ---- Finding a bare name --------------------------------------------------------------------

// Each test works in a fresh folder that is the working directory while it runs.
class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char tmpl[] = "/tmp/tarnex-wavplayer-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    previous_ = fs::current_path();
    // The working directory belongs to the whole process, so two of these tests cannot run side by
    // side in threads of one process.
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Steps out of the folder before deleting it, so the process is not left standing in a
    // directory that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(dir_);
    // Removing a file that is already gone is no error here, so a test may delete it earlier
    // itself.
    for (const fs::path& p : alsoRemove_) fs::remove(p);
  }
  // Linux's link to the running binary, which gives its folder whatever the working directory is.
  static fs::path exeFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

  fs::path dir_;
  fs::path previous_;
  // Files a test puts outside dir_, such as next to the executable, where removing dir_ does not
  // reach them.
  std::vector<fs::path> alsoRemove_;
};

using WavFind = InTempFolder;

TEST_F(WavFind, WorkingFolderComesBeforeTheExecutablesFolder) {
  // The process id keeps two runs of this binary at the same time from using the same file in the
  // executable's folder.
  const std::string name = "wavplayer-find-" + std::to_string(::getpid()) + ".wav";
  EXPECT_FALSE(WavPlayer::Find(name).has_value()) << "in neither folder";

  const fs::path inExe = exeFolder() / name;
  // Noted before the file is written, so TearDown removes it however the test ends.
  alsoRemove_.push_back(inExe);
  // One byte is no WAV file, but Find is expected to look at the name and the kind of file, not at
  // the contents.
  writeFile(inExe, {1});
  EXPECT_EQ(WavPlayer::Find(name), inExe.string()) << "in the executable's folder only";

  writeFile(dir_ / name, {1});
  EXPECT_EQ(WavPlayer::Find(name), (dir_ / name).string()) << "in both: the working folder wins";

  fs::remove(inExe);
  EXPECT_EQ(WavPlayer::Find(name), (dir_ / name).string()) << "in the working folder only";
}

TEST_F(WavFind, OnlyPlainNamesOfRegularFiles) {
  fs::create_directories(dir_ / "sub");
  writeFile(dir_ / "sub" / "inner.wav", {1});
  writeFile(dir_ / "sub\\inner.wav", {1});  // a name with a backslash is still refused
  writeFile(dir_ / "plain.wav", {1});
  fs::create_directory(dir_ / "folder.wav");
  // Opening a pipe to read would block until a writer came, so it has to be turned down by its
  // type before it is opened.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.wav").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "plain.wav", dir_ / "link.wav");

  EXPECT_EQ(WavPlayer::Find("plain.wav"), (dir_ / "plain.wav").string());
  EXPECT_EQ(WavPlayer::Find("link.wav"), (dir_ / "link.wav").string()) << "a link to a regular file";
  // The length is given because a string built from the literal alone would end at the NUL: 9
  // characters, the NUL and the x make 11.
  const std::string withNul("plain.wav\0x", 11);  // the system would see "plain.wav"
  // Several of these names lead to a real file, among them sub/inner.wav, ./plain.wav and the
  // absolute path. Their refusal therefore comes from the form of the name and not from a missing
  // file.
  for (const std::string& bad :
       {std::string(), std::string("."), std::string(".."), std::string("sub/inner.wav"),
        std::string("sub\\inner.wav"), std::string("./plain.wav"), (dir_ / "plain.wav").string(),
        std::string("../plain.wav"), std::string("sub/"), withNul, std::string("folder.wav"),
        std::string("pipe.wav"), std::string("missing.wav")}) {
    EXPECT_FALSE(WavPlayer::Find(bad).has_value()) << '"' << bad << '"';
  }
}

// ---- The player against a recording output -----------------------------------------------

// What the recording output saw, shared with the test; it outlives the output.
struct OutputLog {
  // Start and Stop write the fields below while holding this, and waitFor evaluates its condition
  // under it.
  std::mutex mutex;
  std::condition_variable changed;
  // Sharing ownership keeps each sound alive for comparison even after the player has dropped it.
  std::vector<std::shared_ptr<const WavSound>> started;
  // A failed start adds an empty function, so the indexes here stay in step with those of started.
  std::vector<std::function<void()>> finishers;  // one per start, to end that sound with
  int stops = 0;
  bool failStarts = false;
  bool destroyed = false;
  bool destroyedOnPlayerThread = false;
  QThread* playerThread = nullptr;
  // Made by the first Start and deleted by the output's destructor; null before and after.
  QObject* context = nullptr;  // on the player's thread

  // Waits (as a guard against a hang, not a timing check) until pred holds.
  template <typename Pred>
  bool waitFor(Pred pred) {
    std::unique_lock<std::mutex> lock(mutex);
    // On a timeout this returns what pred says at that moment. pred runs with the mutex held, so
    // it must not lock it again.
    return changed.wait_for(lock, std::chrono::seconds(10), pred);
  }
};

// Stands in for the device but never ends a sound by itself: it keeps the finisher, and the sound
// counts as playing until the test calls it. That puts the order of late and timely ends in the
// test's hands.
class RecordingOutput : public WavOutput {
 public:
  explicit RecordingOutput(std::shared_ptr<OutputLog> log) : log_(std::move(log)) {}
  ~RecordingOutput() override {
    // Null when nothing was ever started, which delete accepts.
    delete log_->context;
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->destroyed = true;
    // Stays false when there was no Start, because playerThread is then still null.
    log_->destroyedOnPlayerThread = QThread::currentThread() == log_->playerThread;
    log_->context = nullptr;
    log_->changed.notify_all();
  }
  bool Start(std::shared_ptr<const WavSound> sound, std::function<void()> finished) override {
    std::lock_guard<std::mutex> lock(log_->mutex);
    // Created here and not in the constructor, which runs on the test's thread. A QObject belongs
    // to the thread that makes it, and finishStart needs one on the player's thread.
    if (!log_->context) log_->context = new QObject;
    log_->playerThread = QThread::currentThread();
    log_->started.push_back(sound);
    log_->finishers.push_back(log_->failStarts ? std::function<void()>() : std::move(finished));
    // Wakes the test while Start is still running, so the player may not yet have acted on the
    // result when waitForStarts returns.
    log_->changed.notify_all();
    return !log_->failStarts;
  }
  // Does not call the finisher of the sound it stops, which leaves a test free to report that end
  // late.
  void Stop() override {
    std::lock_guard<std::mutex> lock(log_->mutex);
    ++log_->stops;
    log_->changed.notify_all();
  }

 private:
  std::shared_ptr<OutputLog> log_;
};

class PlayerTest : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    log_ = std::make_shared<OutputLog>();
    // The output moves into the player, and the log stays shared with it, so the test can still
    // read the log once the output is gone.
    player_ = std::make_unique<WavPlayer>(std::make_unique<RecordingOutput>(log_));
    // Decoded straight from the asset, to compare with what the output is handed when a name
    // cannot be played.
    chime_ = DecodeWav(assets::defaultChimeWav());
    ASSERT_TRUE(chime_.has_value()) << "the program's chime must be a WAV file the player can decode";
  }
  void TearDown() override {
    // The player goes before the folder it reads from. A test that has already reset it loses
    // nothing, as a second reset does nothing.
    player_.reset();
    InTempFolder::TearDown();
  }

  bool waitForStarts(std::size_t n) {
    // Counts at least n, not exactly n, so a start beyond the expected one cannot make the wait
    // hang.
    return log_->waitFor([&] { return log_->started.size() >= n; });
  }
  // Ends the sound of the given start, on the player's thread, as the device would.
  void finishStart(std::size_t i) {
    std::function<void()> f;
    QObject* context = nullptr;
    {
      // The finisher and the context are copied out and the lock released before the call. The
      // player's thread may need this mutex for Start or Stop, and holding it during a blocking
      // call could deadlock both threads.
      std::lock_guard<std::mutex> lock(log_->mutex);
      ASSERT_LT(i, log_->finishers.size());
      f = log_->finishers[i];
      context = log_->context;
    }
    ASSERT_TRUE(f) << "start " << i << " has no finisher";
    // Returns once the finisher has run on the player's thread, so a test may check IsPlaying on
    // the next line. It relies on that thread running an event loop, and would deadlock if called
    // from that same thread.
    QMetaObject::invokeMethod(context, f, Qt::BlockingQueuedConnection);
  }
  static bool sameSound(const WavSound& a, const WavSound& b) {
    // Compares contents, not addresses, because the player decodes its own copy.
    return a.encoding == b.encoding && a.channels == b.channels && a.sampleRate == b.sampleRate &&
           a.data == b.data;
  }

  std::shared_ptr<OutputLog> log_;
  std::unique_ptr<WavPlayer> player_;
  std::optional<WavSound> chime_;
};

TEST_F(PlayerTest, NamedFileIsPlayedAsDecodedUntilItHasPlayedOut) {
  const Bytes file = toneWav(1000, 0.05);
  writeFile(dir_ / "Pirel01.wav", file);
  EXPECT_TRUE(player_->Play("Pirel01.wav"));
  EXPECT_TRUE(player_->IsPlaying()) << "playing from the moment Play returns";
  ASSERT_TRUE(waitForStarts(1));
  EXPECT_TRUE(sameSound(*log_->started[0], *DecodeWav(file)));
  EXPECT_TRUE(player_->IsPlaying()) << "still playing while the output plays it";
  finishStart(0);
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(PlayerTest, NameThatCannotBePlayedFallsBackToTheChime) {
  fs::create_directory(dir_ / "folder.wav");
  writeFile(dir_ / "garbage.wav", Bytes(1000, 0x5A));
  Bytes truncated = toneWav(440, 0.1);
  // Takes off the last sample but leaves the header as it was, so the file declares 2 bytes more
  // than it has.
  truncated.resize(truncated.size() - 2);
  writeFile(dir_ / "truncated.wav", truncated);
  writeFile(dir_ / "empty-data.wav", wav(pcmFmt(1, 8000, 16), {}));
  // Larger than the player loads, though a valid file: the chime.
  Bytes huge = wav(pcmFmt(1, 48000, 16), Bytes(kMaxWavFileBytes, 0));
  // The samples alone reach the limit, and the 44 header bytes take the file past it.
  ASSERT_GT(huge.size(), kMaxWavFileBytes);
  writeFile(dir_ / "huge.wav", huge);

  std::size_t starts = 0;
  for (const char* name : {"missing.wav", "folder.wav", "garbage.wav", "truncated.wav", "empty-data.wav",
                           "huge.wav", "../missing.wav"}) {
    // False means that the named file does not play, not that nothing does: a start with the chime
    // must follow.
    EXPECT_FALSE(player_->Play(name)) << name;
    ASSERT_TRUE(waitForStarts(++starts)) << name;
    EXPECT_TRUE(sameSound(*log_->started.back(), *chime_)) << name << ": the chime plays";
    // Each chime is ended before the next name is tried, so every round begins with nothing
    // playing and back() is that round's own start.
    finishStart(starts - 1);
  }
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(PlayerTest, NewSoundCutsOffTheOneStillPlaying) {
  writeFile(dir_ / "long.wav", toneWav(440, 2.0));
  writeFile(dir_ / "short.wav", toneWav(880, 0.1));
  ASSERT_TRUE(player_->Play("long.wav"));
  ASSERT_TRUE(waitForStarts(1));
  ASSERT_TRUE(player_->Play("short.wav"));
  ASSERT_TRUE(waitForStarts(2));
  // 0.1 s at 48000 Hz is 4800 frames, against 96000 for the long sound, so the count tells which
  // one arrived.
  EXPECT_EQ(log_->started[1]->FrameCount(), 4800u) << "the output was handed the new sound";
  // The first sound's end, reported late, belongs to a sound that was cut off.
  finishStart(0);
  // Each end has to be matched to its own sound. A player that took any end as the end of playing
  // would report silence here, with the short sound still on.
  EXPECT_TRUE(player_->IsPlaying()) << "the new sound still plays";
  finishStart(1);
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(PlayerTest, ManyQuickPlaysEndWithTheLastOne) {
  writeFile(dir_ / "a.wav", toneWav(440, 0.01));
  writeFile(dir_ / "b.wav", toneWav(880, 0.02));
  writeFile(dir_ / "last.wav", toneWav(880, 0.03));
  // Nothing waits between these calls, so new sounds arrive while earlier ones are still on their
  // way to the player's thread. The lengths of 480, 960 and 1440 frames keep the three files
  // apart.
  for (int i = 0; i < 50; ++i) player_->Play(i % 2 == 0 ? "a.wav" : "b.wav");
  player_->Play("last.wav");
  // Sounds asked for before the player's thread took them may never reach the output; the
  // last one always does, and only its end ends the playing.
  ASSERT_TRUE(
      log_->waitFor([&] { return !log_->started.empty() && log_->started.back()->FrameCount() == 1440u; }));
  const std::size_t n = log_->started.size();
  // At most one start for each call: 50 from the loop and the last one.
  EXPECT_LE(n, 51u);
  // Reports the ends of the sounds that were cut off, none of which may stop the last. When just
  // one start got through, the loop does nothing.
  for (std::size_t i = 0; i + 1 < n; ++i) finishStart(i);
  EXPECT_TRUE(player_->IsPlaying());
  finishStart(n - 1);
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(PlayerTest, FailedStartLeavesNothingBehind) {
  writeFile(dir_ / "a.wav", toneWav(440, 0.05));
  log_->failStarts = true;
  EXPECT_TRUE(player_->Play("a.wav")) << "found and decoded, whether or not a device plays it";
  ASSERT_TRUE(waitForStarts(1));
  // The start is logged before the output returns false, so the player may need a moment to take
  // in the failure. This polls for up to about 5 s and leaves the verdict to the check below.
  for (int i = 0; i < 1000 && player_->IsPlaying(); ++i) QThread::msleep(5);
  EXPECT_FALSE(player_->IsPlaying()) << "nothing plays";

  {
    // The player's thread exists by now and reads this flag in Start, so the change is made under
    // the lock.
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->failStarts = false;
  }
  EXPECT_TRUE(player_->Play("a.wav"));
  ASSERT_TRUE(waitForStarts(2)) << "the next call tries the device again";
  EXPECT_TRUE(player_->IsPlaying());
  finishStart(1);
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(PlayerTest, OutputIsDestroyedOnThePlayersThread) {
  writeFile(dir_ / "a.wav", toneWav(440, 0.05));
  player_->Play("a.wav");
  ASSERT_TRUE(waitForStarts(1));
  player_.reset();
  // Checked without a wait: destroying the player must not return before its output is gone.
  EXPECT_TRUE(log_->destroyed);
  EXPECT_TRUE(log_->destroyedOnPlayerThread) << "where its audio objects live";
}

std::size_t threadCount() {
  // Linux lists one entry per thread in this directory. Counting needs no help from the player, so
  // a thread started anywhere inside it shows.
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

TEST(WavPlayerIdle, PlayerThatNeverPlayedStartsNoThread) {
  // The setup dialog never plays a sound: its run should cost nothing of the player's.
  auto log = std::make_shared<OutputLog>();
  // Compared with a count taken beforehand and not with 1, since the process may already have
  // other threads.
  const std::size_t before = threadCount();
  {
    WavPlayer player(std::make_unique<RecordingOutput>(log));
    EXPECT_EQ(threadCount(), before);
    EXPECT_FALSE(player.IsPlaying());
  }
  // The output must be destroyed even though no player thread was ever there to do it.
  EXPECT_TRUE(log->destroyed);
  EXPECT_TRUE(log->started.empty());
}

// ---- The real output ------------------------------------------------------------------------

// Run with PULSE_SERVER naming a socket that does not exist (the test list does so).
TEST(NoSoundServer, PlayReturnsAtOnceAndNothingStaysPlaying) {
  const char* server = std::getenv("PULSE_SERVER");
  // Skips unless the address is sure to fail, so the test never plays through a real sound server.
  if (!server || std::string(server).find("/nonexistent/") == std::string::npos) {
    GTEST_SKIP() << "needs PULSE_SERVER pointing at a socket under /nonexistent/";
  }
  // Makes and removes its own folder, because this plain test does not use the InTempFolder
  // fixture.
  char tmpl[] = "/tmp/tarnex-wavplayer-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  writeFile(dir / "tone.wav", toneWav(440, 0.2));
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  {
    // The inner scope ends the player while its working folder still exists.
    WavPlayer player;
    // Repeated so that a failure which left the player stuck, or still counted as playing, would
    // show in the next round.
    for (int round = 0; round < 3; ++round) {
      EXPECT_TRUE(player.Play("tone.wav")) << "found and decoded";
      // The chime takes the place of the tone, which may still be failing to start, so two sounds
      // go through the failure in quick succession.
      EXPECT_FALSE(player.Play("missing.wav"));
      for (int i = 0; i < 1000 && player.IsPlaying(); ++i) QThread::msleep(5);
      EXPECT_FALSE(player.IsPlaying()) << "round " << round << ": nothing can play, so nothing is playing";
    }
  }
  fs::current_path(previous);
  fs::remove_all(dir);
}

// ---- On the sound server --------------------------------------------------------------------

// Records the default sink's monitor as 16-bit mono at kCaptureRate.
class Capture {
 public:
  static constexpr int kCaptureRate = 48000;
  bool Start() {
    parec_.start("parec", {"-d", "@DEFAULT_MONITOR@", "--raw", "--format=s16le",
                           "--rate=" + QString::number(kCaptureRate), "--channels=1", "--latency-msec=10"});
    if (!parec_.waitForStarted(5000)) return false;
    // The monitor delivers a steady stream once it runs; wait for a fifth of a second of it.
    for (int i = 0; i < 1000 && bytes_.size() < kCaptureRate * 2 / 5; ++i) {
      parec_.waitForReadyRead(10);
      bytes_ += parec_.readAllStandardOutput();
    }
    return bytes_.size() >= kCaptureRate * 2 / 5;
  }
  void Poll() {
    // The test runs no event loop, so output is taken in during this wait. The wait also paces the
    // loops that call Poll, at up to 5 ms a turn.
    parec_.waitForReadyRead(5);
    bytes_ += parec_.readAllStandardOutput();
  }
  std::vector<double> Stop() {
    for (int i = 0; i < 20; ++i) Poll();  // what is still on its way from the monitor
    parec_.terminate();
    parec_.waitForFinished(5000);
    // Takes what arrived between the last Poll and the exit of parec.
    bytes_ += parec_.readAllStandardOutput();
    // Two bytes make a sample, and an odd byte at the end is dropped.
    std::vector<double> samples(static_cast<std::size_t>(bytes_.size() / 2));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      std::int16_t v;
      // Copies the s16le bytes as they are, so the host must be little-endian for the values to
      // come out right.
      std::memcpy(&v, bytes_.constData() + 2 * i, 2);
      samples[i] = v / 32768.0;
    }
    return samples;
  }
  ~Capture() {
    // Reached with parec still running when a test stops early on a failed assertion; without this
    // the recorder would be killed by QProcess's own cleanup at best.
    if (parec_.state() != QProcess::NotRunning) {
      parec_.kill();
      parec_.waitForFinished(5000);
    }
  }

 private:
  QProcess parec_;
  QByteArray bytes_;
};

// For each 20 ms window: the share of its energy at hz (Hann-windowed Goertzel), or -1 when
// the window is silent.
std::vector<double> toneShares(const std::vector<double>& s, double hz) {
  // 960 samples, which puts the frequency steps 50 Hz apart. The Hann window spreads a tone over
  // about 100 Hz to either side, so 440 and 1000 Hz do not run into each other.
  constexpr std::size_t kWindow = Capture::kCaptureRate / 50;
  std::vector<double> shares;
  // A last stretch shorter than a window is left out.
  for (std::size_t at = 0; at + kWindow <= s.size(); at += kWindow) {
    double energy = 0;
    double s1 = 0;
    double s2 = 0;
    const double coeff = 2 * std::cos(2 * std::numbers::pi * hz / Capture::kCaptureRate);
    for (std::size_t i = 0; i < kWindow; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kWindow);
      const double x = s[at + i] * w;
      // Taken from the samples before windowing, because the scaling below expects the plain mean
      // square.
      energy += s[at + i] * s[at + i];
      const double s0 = x + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    // A tone of amplitude 0.5 gives 0.125 here, far above the 1e-5 under which a window counts as
    // silent.
    energy /= kWindow;
    // The squared magnitude at hz, whatever the phase. For A = 0.5 and N = 960 it is 120 squared,
    // 14400, and 8 * 14400 / (960 * 960 * 0.125) is 1.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A sine of amplitude A gives |X|^2 = (A N / 4)^2 under a Hann window, and A^2 / 2 as the
    // mean square: their ratio, scaled to 1 for a pure tone at hz.
    shares.push_back(energy < 1e-5 ? -1.0 : 8.0 * power / (double(kWindow) * double(kWindow) * energy));
  }
  return shares;
}

int windowsOf(const std::vector<double>& shares) {
  // Counts the windows in which the tone holds more than half the energy. Silent windows, at -1,
  // fall out by themselves.
  return static_cast<int>(std::count_if(shares.begin(), shares.end(), [](double v) { return v > 0.5; }));
}

class SoundServer : public InTempFolder {
 protected:
  void SetUp() override {
    // Comes before the skip, because TearDown runs for a skipped test too and needs the saved
    // working directory.
    InTempFolder::SetUp();
    if (!std::getenv("PULSE_SERVER")) GTEST_SKIP() << "needs a sound server: PULSE_SERVER is not set";
  }
  static void waitUntilQuiet(const WavPlayer& p, Capture& c) {
    // Keeps draining the recorder while the sound plays. It gives up after 2000 polls without
    // failing, so a caller that depends on silence checks IsPlaying itself.
    for (int i = 0; i < 2000 && p.IsPlaying(); ++i) c.Poll();
  }
};

TEST_F(SoundServer, PlaysTheFileOnceAndThenNothing) {
  writeFile(dir_ / "tone.wav", toneWav(1000, 0.5));
  Capture capture;
  // Recording runs before Play is called, so the start of the tone is not missed.
  ASSERT_TRUE(capture.Start()) << "parec could not record the default sink's monitor";
  WavPlayer player;
  ASSERT_TRUE(player.Play("tone.wav"));
  waitUntilQuiet(player, capture);
  EXPECT_FALSE(player.IsPlaying());
  const std::vector<double> shares = toneShares(capture.Stop(), 1000);
  // Half a second is 25 windows; the first and last may be partly silent.
  EXPECT_GE(windowsOf(shares), 22) << "the tone is heard, whole";
  EXPECT_LE(windowsOf(shares), 26) << "once";

  // The close of the stream may reach the server a moment after the player has let go of it.
  QByteArray streams;
  // Asks up to 20 times with 50 ms between, and stops at the first empty list. If a stream is
  // still there at the end, its entry appears in the failure message.
  for (int i = 0; i < 20; ++i) {
    QProcess pactl;
    pactl.start("pactl", {"list", "short", "sink-inputs"});
    ASSERT_TRUE(pactl.waitForFinished(5000));
    streams = pactl.readAllStandardOutput().trimmed();
    if (streams.isEmpty()) break;
    QThread::msleep(50);
  }
  EXPECT_EQ(streams, QByteArray()) << "no stream stays open once the sound is over";
}

TEST_F(SoundServer, SecondSoundCutsOffTheFirst) {
  writeFile(dir_ / "long.wav", toneWav(440, 3.0));
  writeFile(dir_ / "short.wav", toneWav(1000, 0.3));
  Capture capture;
  ASSERT_TRUE(capture.Start()) << "parec could not record the default sink's monitor";
  WavPlayer player;
  ASSERT_TRUE(player.Play("long.wav"));
  // At most 40 waits of 5 ms, about 0.2 s, so the long sound is far from over when the second one
  // is asked for.
  for (int i = 0; i < 40; ++i) capture.Poll();  // a little of the long sound
  ASSERT_TRUE(player.Play("short.wav"));
  waitUntilQuiet(player, capture);
  const std::vector<double> samples = capture.Stop();
  const std::vector<double> low = toneShares(samples, 440);
  const std::vector<double> high = toneShares(samples, 1000);
  // 0.3 s fills 15 windows; a few may be lost at the edges.
  EXPECT_GE(windowsOf(high), 12) << "the second sound is heard";
  // Played to its end, the first sound would fill 150 windows.
  EXPECT_LT(windowsOf(low), 50) << "the first sound stops long before its 3 s are over";
  // Nothing of the first sound after the second has begun.
  const auto firstHigh =
      std::find_if(high.begin(), high.end(), [](double v) { return v > 0.5; }) - high.begin();
  // Begins one window later, as the window of the change may hold some of both sounds. Both lists
  // come from the same samples, so their indexes match. If the second sound was never heard the
  // loop does not run, and the count above reports it.
  for (std::size_t i = static_cast<std::size_t>(firstHigh) + 1; i < low.size(); ++i) {
    EXPECT_LT(low[i], 0.5) << "the first sound in window " << i << ", after the second began";
  }
}

}  // namespace
}  // namespace tarnex::platform

int main(int argc, char** argv) {
  // Created before the tests and kept until they are done, since the Qt event delivery and
  // processes they use expect an application object.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
