/*
 * Turns the bytes of BMP and ICO files into QImages. Both decoders use readDib to check the
 * information header and load the palette, then readColours to copy the pixel rows; DecodeIco goes
 * on to clear the pixels its mask marks. Offsets and sizes come from the file itself, so they are
 * checked against the span's length before the bytes are read.
 */
#include "platform/bitmaps.h"

#include <optional>

namespace tarnex::platform {

namespace {

// Little-endian whatever the host, with no alignment needed; the caller must have checked that the
// bytes exist.
std::uint32_t u16(ByteSpan b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t u32(ByteSpan b, std::size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }
std::int32_t s32(ByteSpan b, std::size_t at) { return static_cast<std::int32_t>(u32(b, at)); }

// Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 = 4
// units, or 16 bytes.
std::size_t stride(std::int64_t width, std::uint32_t bpp) {
  return static_cast<std::size_t>(((width * bpp + 31) / 32) * 4);
}

struct Dib {
  std::int32_t width = 0;
  std::int32_t height = 0;  // rows of the colour part
  std::uint32_t bpp = 0;
  std::vector<QRgb> palette;
  std::size_t pixelsAt = 0;  // offset of the first (bottom) row in the span
};

// Reads a BITMAPINFOHEADER and its palette at `at`; rowsGiven is the header's height (twice
// the image's for an icon's image, which carries its mask after the colour rows).
std::optional<Dib> readDib(ByteSpan b, std::size_t at, bool icon) {
  if (at + 40 > b.size() || u32(b, at) != 40) return std::nullopt;
  Dib d;
  d.width = s32(b, at + 4);
  const std::int32_t rows = s32(b, at + 8);
  d.bpp = u16(b, at + 14);
  if (u16(b, at + 12) != 1 || u32(b, at + 16) != 0) return std::nullopt;  // one plane, no compression
  // Negative heights, which mark top-down rows, are refused too, so readColours can count on
  // bottom-up order.
  if (d.width <= 0 || d.width > 8192 || rows <= 0 || rows > 16384) return std::nullopt;
  if (d.bpp != 4 && d.bpp != 8 && d.bpp != 24) return std::nullopt;
  d.height = icon ? rows / 2 : rows;
  if (d.height <= 0) return std::nullopt;
  std::size_t colours = 0;
  if (d.bpp <= 8) {
    colours = u32(b, at + 32);
    // Zero means a full palette: at 4 bits that is 16 entries, 64 bytes before the pixels.
    if (colours == 0 || colours > (1u << d.bpp)) colours = 1u << d.bpp;
  }
  const std::size_t paletteAt = at + 40;
  if (paletteAt + colours * 4 > b.size()) return std::nullopt;
  for (std::size_t i = 0; i < colours; ++i) {
    const std::size_t e = paletteAt + i * 4;
    d.palette.push_back(qRgb(b[e + 2], b[e + 1], b[e]));
  }
  // Missing entries become black, so any pixel value is a valid index; pixelsAt still counts just
  // the stored ones.
  d.palette.resize(d.bpp <= 8 ? (1u << d.bpp) : 0, qRgb(0, 0, 0));
  d.pixelsAt = paletteAt + colours * 4;
  return d;
}

// The colour rows of a DIB into an RGB32 image; nullopt when the rows do not fit the span.
std::optional<QImage> readColours(ByteSpan b, const Dib& d) {
  const std::size_t rowBytes = stride(d.width, d.bpp);
  if (d.pixelsAt + rowBytes * static_cast<std::size_t>(d.height) > b.size()) return std::nullopt;
  QImage image(d.width, d.height, QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  for (int y = 0; y < d.height; ++y) {
    const std::uint8_t* row = b.data() + d.pixelsAt + rowBytes * static_cast<std::size_t>(d.height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < d.width; ++x) {
      switch (d.bpp) {
        case 24:
          out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        case 8:
          out[x] = d.palette[row[x]];
          break;
        default:  // 4
          // The left pixel is in the high half: byte 0xA3 gives 10, then 3.
          out[x] = d.palette[(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2]) & 0xF];
          break;
      }
    }
  }
  return image;
}

}  // namespace

QImage DecodeBmp(ByteSpan file) {
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return {};
  const auto dib = readDib(file, 14, false);
  if (!dib) return {};
  Dib d = *dib;
  // The file header says where the pixels start, which need not be right after the palette;
  // readColours checks the new offset.
  d.pixelsAt = u32(file, 10);
  const auto image = readColours(file, d);
  return image ? *image : QImage();
}

std::vector<QImage> DecodeIco(ByteSpan file) {
  std::vector<QImage> images;
  if (file.size() < 6 || u16(file, 0) != 0 || u16(file, 2) != 1) return images;
  const std::size_t count = u16(file, 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    if (entry + 16 > file.size()) break;
    const std::size_t at = u32(file, entry + 12);
    const auto dib = readDib(file, at, true);
    // A bad image is skipped, so positions in the result can differ from those in the directory.
    if (!dib) continue;
    const auto colours = readColours(file, *dib);
    if (!colours) continue;
    const std::size_t maskAt =
        dib->pixelsAt + stride(dib->width, dib->bpp) * static_cast<std::size_t>(dib->height);
    const std::size_t maskRow = stride(dib->width, 1);
    if (maskAt + maskRow * static_cast<std::size_t>(dib->height) > file.size()) continue;
    QImage image = colours->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < dib->height; ++y) {
      const std::uint8_t* mask =
          file.data() + maskAt + maskRow * static_cast<std::size_t>(dib->height - 1 - y);
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < dib->width; ++x) {
        // The leftmost pixel is the top bit: x = 10 reads byte 1, bit 5. A set bit makes the pixel
        // transparent.
        if ((mask[x / 8] >> (7 - x % 8)) & 1) out[x] = qRgba(0, 0, 0, 0);
      }
    }
    images.push_back(std::move(image));
  }
  return images;
}

}  // namespace tarnex::platform
