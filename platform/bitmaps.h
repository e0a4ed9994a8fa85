#pragma once
// Decodes the program's own bitmaps and icons straight into images, without Qt's image
// plug-ins: uncompressed Windows bitmaps of 4, 8 or 24 bits per pixel, and icon files whose
// images are such bitmaps with a transparency mask. Anything else gives a null image.
#include <QImage>
#include <cstdint>
#include <span>
#include <vector>

namespace tarnex::platform {

using ByteSpan = std::span<const std::uint8_t>;

// A BMP file: 14-byte file header, 40-byte information header, palette, pixel rows.
QImage DecodeBmp(ByteSpan file);
// Every image of an ICO file, each with its mask applied as transparency.
std::vector<QImage> DecodeIco(ByteSpan file);

}  // namespace tarnex::platform
