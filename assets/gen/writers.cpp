/*
 * Builds whole bitmap, icon and WAV files in memory as byte vectors, with a header of computed
 * sizes ahead of the data it describes. The number fields go through put16 and put32, so the byte
 * order doesn't depend on the host. The bitmap writers can work out their sizes from the
 * dimensions alone, while the icon writer first builds each image body and then a directory from
 * the finished lengths. Source images hold the top row first and are turned over as they are
 * written.
 */
#include "assets/gen/writers.h"

namespace tarnex::gen {

namespace {

// Copies exactly four characters and no terminator, so a shorter tag must be filled with blanks,
// as "fmt " is.
void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Rounds a row up to whole 32-bit units. Five pixels at 24 bits are 120 bits: (120 + 31) / 32 = 4
// units, so 16 bytes, of which 15 hold pixels.
std::uint32_t rowBytes(int width, int bitsPerPixel) {
  return static_cast<std::uint32_t>(((width * bitsPerPixel + 31) / 32) * 4);
}

// BITMAPINFOHEADER
void putInfoHeader(Bytes& b, int width, int height, int bpp, std::uint32_t imageSize, std::uint32_t colours) {
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(width));
  // A positive height declares the rows bottom-up, which is why the writers loop from the last row
  // to the first.
  put32(b, static_cast<std::uint32_t>(height));
  put16(b, 1);
  put16(b, static_cast<std::uint32_t>(bpp));
  put32(b, 0);  // no compression
  put32(b, imageSize);
  put32(b, 0);  // resolution: none given
  put32(b, 0);
  // Zero here means the full palette for a depth of 4 or 8 bits, and no palette at 24 bits.
  put32(b, colours);
  put32(b, colours);
}

}  // namespace

// Bits above the low 16 are dropped silently.
void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Index 0-9 is the palette entry itself; index i from 10 on belongs to entry i + 236, so the cream
// colour at index 10 is entry 246.
const std::array<Rgb, 20>& systemStaticColours() {
  static const std::array<Rgb, 20> colours{{
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
  }};
  return colours;
}

// The static colours without their four extra ones (indices 8 to 11 there), in the same order.
const std::array<Rgb, 16>& standard16Colours() {
  static const std::array<Rgb, 16> colours{{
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
  return colours;
}

Bytes writeBmp8(const Indexed& image, const Palette256& palette) {
  const std::uint32_t stride = rowBytes(image.width, 8);
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(image.height);
  // File header, info header and 256 four-byte palette entries: 14 + 40 + 1024 = 1078.
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  Bytes b;
  b.reserve(offset + imageSize);
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + imageSize);
  put32(b, 0);
  put32(b, offset);
  putInfoHeader(b, image.width, image.height, 8, imageSize, 256);
  for (const Rgb& c : palette) {
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) b.push_back(image.at(x, y));
    // Fills the row up to the stride: a width of 5 has a stride of 8 and gets three zeros.
    for (std::uint32_t pad = static_cast<std::uint32_t>(image.width); pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

Bytes writeBmp24(const RgbImage& image) {
  const std::uint32_t stride = rowBytes(image.width, 24);
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(image.height);
  const std::uint32_t offset = 14 + 40;
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + imageSize);
  put32(b, 0);
  put32(b, offset);
  putInfoHeader(b, image.width, image.height, 24, imageSize, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    // Counts the bytes written in this row, three per pixel, so that the loop after the pixels
    // knows how much padding is left.
    std::uint32_t n = 0;
    for (int x = 0; x < image.width; ++x, n += 3) {
      const Rgb c = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
    for (; n < stride; ++n) b.push_back(0);
  }
  return b;
}

Bytes writeIco(const std::vector<IconImage>& images) {
  std::vector<Bytes> bodies;
  for (const IconImage& im : images) {
    Bytes body;
    const std::uint32_t xorStride = rowBytes(im.size, im.bitsPerPixel);
    const std::uint32_t andStride = rowBytes(im.size, 1);
    // Colour rows plus mask rows: 32 x 32 at 8 bits gives (32 + 4) * 32 = 1152 bytes.
    const std::uint32_t size = (xorStride + andStride) * static_cast<std::uint32_t>(im.size);
    // An icon's header gives double the height, because the colour rows and the mask rows count as
    // one image.
    putInfoHeader(body, im.size, im.size * 2, im.bitsPerPixel, size, 0);
    // The header states no colour count, so a reader expects a full palette; fewer than 16 or 256
    // entries would shift the pixel data.
    for (const Rgb& c : im.palette) {
      body.push_back(c.b);
      body.push_back(c.g);
      body.push_back(c.r);
      body.push_back(0);
    }
    for (int y = im.size - 1; y >= 0; --y) {
      Bytes row(xorStride, 0);
      for (int x = 0; x < im.size; ++x) {
        const std::uint8_t v = im.pixels[static_cast<std::size_t>(y * im.size + x)];
        if (im.bitsPerPixel == 8) {
          row[static_cast<std::size_t>(x)] = v;
        } else {
          // Any depth other than 8 is packed as 4 bits, the left pixel in the high half: indices 3
          // and 10 become 0x3A.
          row[static_cast<std::size_t>(x / 2)] |=
              static_cast<std::uint8_t>(x % 2 == 0 ? (v & 0xF) << 4 : (v & 0xF));
        }
      }
      body.insert(body.end(), row.begin(), row.end());
    }
    for (int y = im.size - 1; y >= 0; --y) {
      Bytes row(andStride, 0);
      for (int x = 0; x < im.size; ++x) {
        if (im.transparent[static_cast<std::size_t>(y * im.size + x)]) {
          // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. A set bit marks a
          // transparent pixel.
          row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
      body.insert(body.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(body));
  }
  Bytes b;
  put16(b, 0);
  put16(b, 1);
  put16(b, static_cast<std::uint32_t>(images.size()));
  // The first body follows the 6-byte header and one 16-byte entry per image, at 38 for two
  // images.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& im = images[i];
    // A size of 256 wraps to 0 in the byte, which is how the format writes 256.
    b.push_back(static_cast<std::uint8_t>(im.size));
    b.push_back(static_cast<std::uint8_t>(im.size));
    b.push_back(static_cast<std::uint8_t>(im.bitsPerPixel == 4 ? 16 : 0));
    b.push_back(0);
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(im.bitsPerPixel));
    put32(b, static_cast<std::uint32_t>(bodies[i].size()));
    put32(b, offset);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  // Must keep the order of the directory, whose offsets were added up in it.
  for (const Bytes& body : bodies) b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes writeWav16(const std::vector<std::int16_t>& samples, int sampleRate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes b;
  putTag(b, "RIFF");
  // Counts everything after this field: "WAVE" 4, the format chunk 24, the data chunk's header 8,
  // then the samples.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: one channel of two bytes per sample.
  put32(b, static_cast<std::uint32_t>(sampleRate * 2));
  put16(b, 2);
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
  return b;
}

}  // namespace tarnex::gen
