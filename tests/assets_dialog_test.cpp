// The dialogs' artwork as the executable embeds it: the two icons, the banner, the WAV
// player's chime and the version block, each read back with readers of its own.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "assets/assets.h"
#include "tests/assets_versionwalk.h"

namespace {

using tarnex::assets::Bytes;

// Little-endian, put together byte by byte, so the offset needs no alignment: the bytes 1A 01 give
// 0x1A + 0x01 * 256 = 282.
std::uint32_t u16(Bytes b, std::size_t at) { return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8)); }
std::uint32_t u32(Bytes b, std::size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }
// Bitmap heights are signed, and the sign tells the row order, so they are read through this and
// not through u32.
std::int32_t s32(Bytes b, std::size_t at) { return static_cast<std::int32_t>(u32(b, at)); }

// The system's standard 16 colours, in palette order, as R, G, B.
constexpr std::array<std::array<std::uint8_t, 3>, 16> kStandard16{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// ---------------------------------------------------------------------------------------------
// Icons

struct IconCase {
  const char* name;
  Bytes (*bytes)();
};
const IconCase kIcons[] = {{"setup", tarnex::assets::setupIcon}, {"version", tarnex::assets::versionIcon}};

// Reads one image of a 4-bit icon: its palette index and mask bit per pixel, top row first.
struct IconPixels {
  int size = 0;
  // One entry per pixel, row by row, so pixel (x, y) is at y * size + x; transparent runs in step
  // with it.
  std::vector<int> index;
  std::vector<bool> transparent;
};

// Returns nothing because the ASSERT macros need a void function. A failed one leaves only this
// helper, with out unfilled, so the caller has to ask HasFatalFailure before it uses the pixels.
void readIconImage(Bytes ico, std::size_t offset, std::size_t bytes, int size, IconPixels& out) {
  ASSERT_LE(offset + bytes, ico.size());
  ASSERT_EQ(u32(ico, offset), 40u) << "BITMAPINFOHEADER";
  EXPECT_EQ(s32(ico, offset + 4), size);
  EXPECT_EQ(s32(ico, offset + 8), 2 * size) << "an icon's height counts the image and its mask";
  EXPECT_EQ(u16(ico, offset + 12), 1u) << "planes";
  ASSERT_EQ(u16(ico, offset + 14), 4u) << "bits per pixel";
  EXPECT_EQ(u32(ico, offset + 16), 0u) << "no compression";
  const std::size_t palette = offset + 40;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::size_t e = palette + 4 * i;
    // Palette entries are stored blue, green, red and a zero byte, hence the reversed indices to
    // compare with the R, G, B table.
    EXPECT_EQ((std::array<std::uint8_t, 3>{ico[e + 2], ico[e + 1], ico[e]}), kStandard16[i])
        << "palette entry " << i;
    EXPECT_EQ(ico[e + 3], 0) << "palette entry " << i;
  }
  // Rows are padded to whole 32-bit words. At size 16 a picture row takes 64 bits, 8 bytes, and a
  // mask row 16 bits, padded to 4 bytes; at size 32 they take 16 and 4 bytes.
  const std::size_t xorStride = static_cast<std::size_t>(((size * 4 + 31) / 32) * 4);
  const std::size_t andStride = static_cast<std::size_t>(((size + 31) / 32) * 4);
  const std::size_t xorAt = palette + 16 * 4;
  const std::size_t andAt = xorAt + xorStride * static_cast<std::size_t>(size);
  // For size 16 the sum is 40 + 64 + 16 * 8 + 16 * 4 = 296 bytes, for size 32 it is 744. The exact
  // fit also keeps the pixel loop below inside this image.
  ASSERT_EQ(andAt + andStride * static_cast<std::size_t>(size), offset + bytes)
      << "image, mask and nothing else";
  out.size = size;
  for (int y = 0; y < size; ++y) {
    const std::size_t row = static_cast<std::size_t>(size - 1 - y);  // rows are stored bottom-up
    for (int x = 0; x < size; ++x) {
      const std::uint8_t pair = ico[xorAt + row * xorStride + static_cast<std::size_t>(x / 2)];
      // Two pixels share a byte, the left one in the high half: x = 5 is the low half of byte 2.
      out.index.push_back(x % 2 == 0 ? pair >> 4 : pair & 0xF);
      const std::uint8_t maskByte = ico[andAt + row * andStride + static_cast<std::size_t>(x / 8)];
      // The leftmost pixel is the highest bit of its mask byte: x = 10 is bit 0x20 of byte 1. A
      // set bit keeps the background.
      out.transparent.push_back((maskByte & (0x80 >> (x % 8))) != 0);
    }
  }
}

TEST(DialogIcons, TwoFourBitImagesInTheStandardPaletteWithAMask) {
  for (const IconCase& c : kIcons) {
    SCOPED_TRACE(c.name);
    const Bytes ico = c.bytes();
    ASSERT_GE(ico.size(), 6u + 2 * 16);
    EXPECT_EQ(u16(ico, 0), 0u) << "reserved";
    EXPECT_EQ(u16(ico, 2), 1u) << "type: icon";
    ASSERT_EQ(u16(ico, 4), 2u) << "two images";
    const int sizes[] = {32, 16};
    // The first image must begin right behind the 6-byte header and the two 16-byte directory
    // entries, at 38. Each image then moves the expected offset to its own end, so gaps, overlaps
    // and a swapped order show up.
    std::size_t expectedOffset = 6 + 2 * 16;
    for (std::size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(sizes[i]);
      const std::size_t e = 6 + 16 * i;
      EXPECT_EQ(ico[e], sizes[i]) << "width";
      EXPECT_EQ(ico[e + 1], sizes[i]) << "height";
      EXPECT_EQ(ico[e + 2], 16) << "colour count";
      EXPECT_EQ(ico[e + 3], 0) << "reserved";
      EXPECT_EQ(u16(ico, e + 4), 1u) << "planes";
      EXPECT_EQ(u16(ico, e + 6), 4u) << "bits per pixel";
      const std::size_t bytes = u32(ico, e + 8);
      const std::size_t offset = u32(ico, e + 12);
      EXPECT_EQ(offset, expectedOffset) << "images follow one another";
      expectedOffset = offset + bytes;

      IconPixels px;
      readIconImage(ico, offset, bytes, sizes[i], px);
      // Without this a failed read would leave px empty, and the corner and middle checks below
      // would index past its end.
      if (HasFatalFailure()) return;
      const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * px.size + x); };
      int clear = 0;
      std::set<int> colours;
      for (std::size_t p = 0; p < px.index.size(); ++p) {
        if (px.transparent[p]) {
          ++clear;
          // Drawn by AND then XOR: a transparent pixel must XOR with black, or it tints the desktop.
          EXPECT_EQ(px.index[p], 0) << "colour under a transparent pixel " << p;
        } else {
          colours.insert(px.index[p]);
        }
      }
      EXPECT_GT(clear, 0) << "the mask is not all opaque";
      // Fewer than half of the pixels may be clear: under 512 of 1024 in the large image, under
      // 128 of 256 in the small one.
      EXPECT_LT(clear, sizes[i] * sizes[i] / 2) << "the picture covers most of the icon";
      EXPECT_GE(colours.size(), 5u) << "drawn in several of the sixteen colours";
      EXPECT_TRUE(px.transparent[at(0, 0)]) << "the top-left corner shows the background";
      // Looks two rows above the centre, at (16, 14) in the large image and (8, 6) in the small
      // one.
      EXPECT_FALSE(px.transparent[at(sizes[i] / 2, sizes[i] / 2 - 2)]) << "the middle is drawn";
    }
    EXPECT_EQ(expectedOffset, ico.size()) << "nothing after the last image";
  }
}

TEST(DialogIcons, EachDialogHasItsOwnIcon) {
  const Bytes a = tarnex::assets::setupIcon();
  const Bytes b = tarnex::assets::versionIcon();
  // The sizes are compared first, so std::equal runs only on equal lengths and cannot read past
  // the end of b.
  EXPECT_FALSE(a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()));
}

TEST(DialogIcons, QtReadsBothImagesWithTransparency) {
  for (const IconCase& c : kIcons) {
    SCOPED_TRACE(c.name);
    const Bytes ico = c.bytes();
    // The byte array holds a copy of the icon, and the buffer only points to that array, so data
    // has to outlive both buffer and reader.
    QByteArray data(reinterpret_cast<const char*>(ico.data()), static_cast<qsizetype>(ico.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), 2) << reader.errorString().toStdString();
    std::set<int> sizes;
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(reader.jumpToImage(i));
      const QImage image = reader.read();
      ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
      EXPECT_EQ(image.width(), image.height());
      sizes.insert(image.width());
      ASSERT_TRUE(image.hasAlphaChannel());
      EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
      EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2 - 2)), 255);
    }
    // Collecting the widths in a set leaves the order of the images open but demands both sizes;
    // two images of the same size would leave one entry.
    EXPECT_EQ(sizes, (std::set<int>{16, 32}));
  }
}

// ---------------------------------------------------------------------------------------------
// Banner

TEST(SetupBanner, UncompressedBottomUp24BitBitmapOf282x120) {
  const Bytes bmp = tarnex::assets::bannerBmp();
  constexpr std::size_t kStride = 848;  // 282 * 3 = 846 bytes, padded to a multiple of four
  // 54 + 848 * 120 = 101814 bytes. This has to be fatal, since the checks below read at fixed
  // offsets.
  ASSERT_EQ(bmp.size(), 54 + kStride * 120);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(u32(bmp, 2), bmp.size()) << "file size";
  EXPECT_EQ(u32(bmp, 6), 0u) << "reserved";
  EXPECT_EQ(u32(bmp, 10), 54u) << "pixels right after the headers: no palette";
  EXPECT_EQ(u32(bmp, 14), 40u) << "BITMAPINFOHEADER";
  EXPECT_EQ(s32(bmp, 18), 282);
  EXPECT_EQ(s32(bmp, 22), 120) << "positive height: rows stored bottom-up";
  EXPECT_EQ(u16(bmp, 26), 1u) << "planes";
  EXPECT_EQ(u16(bmp, 28), 24u) << "bits per pixel";
  EXPECT_EQ(u32(bmp, 30), 0u) << "no compression";
  EXPECT_EQ(u32(bmp, 34), kStride * 120) << "image size";
  EXPECT_EQ(u32(bmp, 46), 0u) << "no palette entries";
  for (std::size_t row = 0; row < 120; ++row) {
    // The two padding bytes follow the 846 pixel bytes of a row; for the first stored row they are
    // at 900 and 901.
    const std::size_t pad = 54 + row * kStride + 846;
    EXPECT_EQ(bmp[pad], 0) << "row " << row;
    EXPECT_EQ(bmp[pad + 1], 0) << "row " << row;
  }
}

TEST(SetupBanner, QtDecodesItRowForRow) {
  const Bytes bmp = tarnex::assets::bannerBmp();
  const QImage image =
      QImage::fromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP");
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.width(), 282);
  ASSERT_EQ(image.height(), 120);
  std::set<QRgb> colours;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 282; ++x) {
      const QRgb p = image.pixel(x, y);
      colours.insert(p);
      // The file's last row is the picture's top row; pixels are stored blue, green, red.
      const std::size_t at = 54 + static_cast<std::size_t>(119 - y) * 848 + static_cast<std::size_t>(x) * 3;
      // Compares a scattered sample with the raw bytes. Within a row the condition holds for one x
      // in every 97, so each row of 282 pixels gets two or three checks, at columns that shift
      // from row to row. The colour count still takes in every pixel.
      if ((x * 7 + y * 13) % 97 == 0) {
        ASSERT_EQ(qBlue(p), bmp[at]) << x << "," << y;
        ASSERT_EQ(qGreen(p), bmp[at + 1]) << x << "," << y;
        ASSERT_EQ(qRed(p), bmp[at + 2]) << x << "," << y;
      }
    }
  }
  EXPECT_GT(colours.size(), 2000u) << "painted with gradients, not flat fills";
}

// ---------------------------------------------------------------------------------------------
// Chime

struct Wav {
  // The zeros stay when there is no format chunk, so the format checks of the test fail then.
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<double> samples;
};

// Walks the chunks behind the 12-byte RIFF header, reading the format and the 16-bit samples and
// skipping chunks of other kinds. It uses EXPECT throughout because a function that returns a
// value cannot use ASSERT, so it goes on after a mismatch.
Wav readWav(Bytes b) {
  Wav w;
  EXPECT_TRUE(std::equal(b.begin(), b.begin() + 4, "RIFF"));
  // The RIFF size leaves out the 8 bytes of its own tag and size field.
  EXPECT_EQ(u32(b, 4), b.size() - 8) << "RIFF size";
  EXPECT_TRUE(std::equal(b.begin() + 8, b.begin() + 12, "WAVE"));
  std::size_t p = 12;
  bool haveFormat = false;
  while (p + 8 <= b.size()) {
    const std::string id(reinterpret_cast<const char*>(b.data() + p), 4);
    const std::size_t size = u32(b, p + 4);
    EXPECT_LE(p + 8 + size, b.size()) << id;
    if (id == "fmt ") {
      w.format = static_cast<int>(u16(b, p + 8));
      w.channels = static_cast<int>(u16(b, p + 10));
      w.rate = static_cast<int>(u32(b, p + 12));
      // Mono 16-bit sound has two bytes per sample, so 44100 samples a second make 88200 bytes.
      EXPECT_EQ(u32(b, p + 16), static_cast<std::uint32_t>(w.rate * 2)) << "byte rate";
      EXPECT_EQ(u16(b, p + 20), 2u) << "block align";
      w.bits = static_cast<int>(u16(b, p + 22));
      haveFormat = true;
    } else if (id == "data") {
      EXPECT_TRUE(haveFormat) << "format before data";
      EXPECT_EQ(size % 2, 0u);
      for (std::size_t i = 0; i + 1 < size; i += 2)
        w.samples.push_back(static_cast<std::int16_t>(u16(b, p + 8 + i)));
    }
    // Chunks start at even offsets, and the pad byte is not counted in the size: a 5-byte chunk
    // moves p on by 8 + 5 + 1 = 14.
    p += 8 + size + (size & 1);
  }
  EXPECT_EQ(p, b.size()) << "chunks fill the file";
  return w;
}

// The strength of one frequency in a stretch of samples (Goertzel).
double power(const std::vector<double>& s, std::size_t from, std::size_t count, double hz, int rate) {
  // The angle the tone advances per sample; 1320 Hz at 44100 gives about 0.188 radians.
  const double w = 2.0 * 3.14159265358979323846 * hz / rate;
  const double k = 2.0 * std::cos(w);
  double a = 0, b = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    // Only the last two values of the recurrence are kept, a the newer and b the older, so no
    // spectrum has to be stored.
    const double c = s[i] + k * a - b;
    b = a;
    a = c;
  }
  // The squared magnitude, not scaled by count: results compare only between stretches of the same
  // length.
  return a * a + b * b - k * a * b;
}

TEST(DefaultChime, ShortMonoPcm16At44100) {
  const Wav w = readWav(tarnex::assets::defaultChimeWav());
  EXPECT_EQ(w.format, 1) << "integer PCM";
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 44100);
  EXPECT_EQ(w.bits, 16);
  const double seconds = static_cast<double>(w.samples.size()) / 44100.0;
  // At this rate the limits stand for 17640 and 35280 samples.
  EXPECT_GE(seconds, 0.4);
  EXPECT_LE(seconds, 0.8);
  double peak = 0;
  for (double v : w.samples) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 8000) << "clearly audible";
  EXPECT_LT(peak, 32767) << "not clipped";
  // Starts and ends at silence, so it neither clicks on nor clicks off.
  ASSERT_GT(w.samples.size(), 10u);
  EXPECT_LT(std::fabs(w.samples.front()), 200);
  EXPECT_LT(std::fabs(w.samples.back()), 200);
}

TEST(DefaultChime, DominantFrequencyIs1320Hz) {
  const Wav w = readWav(tarnex::assets::defaultChimeWav());
  // Also keeps the unsigned subtraction in the list of starting points from wrapping round.
  ASSERT_GE(w.samples.size(), 8192u);
  // The spectrum's peak, 100 Hz to 8 kHz in 5 Hz steps, over the strike and over the tail.
  for (std::size_t from : {std::size_t{0}, w.samples.size() - 8192}) {
    // Starting below zero lets the first frequency become the best so far. A window of 8192
    // samples lasts about 0.19 s and separates tones some 5 Hz apart, which suits the step.
    double bestHz = 0, best = -1;
    for (double hz = 100; hz <= 8000; hz += 5) {
      const double p = power(w.samples, from, 8192, hz, w.rate);
      if (p > best) {
        best = p;
        bestHz = hz;
      }
    }
    // 1320 lies on the 5 Hz grid, so the tolerance admits just that step and its two neighbours.
    EXPECT_NEAR(bestHz, 1320, 5) << "from sample " << from;
  }
  // A zero-crossing counter (what a rough frequency meter uses) hears the same note.
  int crossings = 0;
  for (std::size_t i = 1; i < w.samples.size(); ++i) {
    if ((w.samples[i - 1] < 0) != (w.samples[i] < 0)) ++crossings;
  }
  // A tone crosses zero twice per cycle, hence the halving: 1320 crossings in half a second are
  // 660 cycles, or 1320 Hz. The tolerance of 13 is about one percent.
  const double crossingHz = crossings / 2.0 / (static_cast<double>(w.samples.size()) / w.rate);
  EXPECT_NEAR(crossingHz, 1320, 13);
  // So does an estimate from the signal's slope (RMS of the differences over RMS of the
  // samples), which weighs overtones by their frequency: the overtones are faint enough.
  double sum2 = 0, delta2 = 0;
  for (std::size_t i = 1; i < w.samples.size(); ++i) {
    sum2 += w.samples[i] * w.samples[i];
    delta2 += (w.samples[i] - w.samples[i - 1]) * (w.samples[i] - w.samples[i - 1]);
  }
  // For a sine the ratio of the two RMS values is 2 * sin(w / 2), close to the angle w per sample,
  // which the rate turns into hertz. At 1320 Hz this reads about 1318, well within the tolerance.
  const double slopeHz = std::sqrt(delta2 / sum2) * w.rate / (2.0 * 3.14159265358979323846);
  EXPECT_NEAR(slopeHz, 1320, 13);
}

// ---------------------------------------------------------------------------------------------
// Version block

TEST(VersionBlock, EveryFieldStringAndTheTranslation) {
  tarnex::testing::expectProgramVersionBlock(tarnex::assets::versionBlock());
}

// The reader used above must reject broken blocks, or its pass would mean nothing.
TEST(VersionBlock, TheReaderRejectsBrokenLayouts) {
  const Bytes good = tarnex::assets::versionBlock();
  struct Break {
    const char* what;
    void (*apply)(std::vector<std::uint8_t>&);
  };
  // Each entry spoils one rule. The root's 6-byte header and 32-byte key end at 38, padding fills
  // up to 40, and the 52 bytes of fixed information end at 92, where StringFileInfo begins with
  // its wLength; its wType follows at 96.
  const Break kBreaks[] = {
      {"root wLength beyond the data",
       [](std::vector<std::uint8_t>& b) { b[0] = static_cast<std::uint8_t>(b[0] + 4); }},
      {"block cut short", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 4); }},
      {"padding after the root's key not zero", [](std::vector<std::uint8_t>& b) { b[38] = 1; }},
      {"StringFileInfo's wLength two bytes short",
       [](std::vector<std::uint8_t>& b) { b[92] = static_cast<std::uint8_t>(b[92] - 2); }},
      {"wType of StringFileInfo 2", [](std::vector<std::uint8_t>& b) { b[96] = 2; }},
  };
  for (const Break& k : kBreaks) {
    // A fresh copy for each case, so the breaks do not add up and a rejection belongs to the one
    // named.
    std::vector<std::uint8_t> broken(good.begin(), good.end());
    k.apply(broken);
    tarnex::testing::VersionWalker w(broken);
    EXPECT_THROW(w.root(), std::runtime_error) << k.what;
  }
}

}  // namespace
