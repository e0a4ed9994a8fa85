#pragma once
// File-format writers for the generator: Windows bitmaps, icons and WAV files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnex::gen {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
using Palette256 = std::array<Rgb, 256>;

// An 8-bit image: one palette index per pixel, rows top first.
struct Indexed {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height
  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A true-colour image, rows top first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Little-endian 16- and 32-bit values, as every format here stores them.
void put16(Bytes& b, std::uint32_t v);
void put32(Bytes& b, std::uint32_t v);

// The twenty static colours of the standard system palette: entries 0-9 and 246-255.
const std::array<Rgb, 20>& systemStaticColours();
// The standard 16-colour palette.
const std::array<Rgb, 16>& standard16Colours();

// 8 bits per pixel, 256-entry palette, pixel rows from byte 1078, bottom-up, padded to 4.
Bytes writeBmp8(const Indexed& image, const Palette256& palette);
// 24 bits per pixel, no palette, bottom-up, padded to 4.
Bytes writeBmp24(const RgbImage& image);

// One image of an icon file: palette indices plus a transparency mask (true = transparent).
struct IconImage {
  int size = 32;                     // width = height
  int bitsPerPixel = 8;              // 4 or 8
  std::vector<Rgb> palette;          // 16 or 256 entries
  std::vector<std::uint8_t> pixels;  // size * size indices, rows top first
  std::vector<bool> transparent;     // size * size
};
Bytes writeIco(const std::vector<IconImage>& images);

// 16-bit signed PCM, mono.
Bytes writeWav16(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace tarnex::gen
