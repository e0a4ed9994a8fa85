// The show's thirty pictures and the program's icon.
//
// The knight and the sorcerer are each painted twice, bare and with the figure (sword or
// bolt). The character picture is the bare painting; each section repeats the character
// picture's own colours, pixel for pixel, except where the figure runs, where it carries
// the painting with the figure. Since a section has a palette other than its character
// picture's, the colours that the character picture shows beneath the sections come from a
// part of its palette set aside for that region, and every section's palette holds those of
// them that it repeats, besides the figure's own.
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "assets/gen/art.h"
#include "assets/gen/showart_figures.h"
#include "assets/gen/showart_palette.h"
#include "assets/gen/showart_scenes.h"
#include "show/pictureset.h"

namespace tarnex::gen {

namespace {

using art::kOwnColours;

// Colours of a character picture reserved for the region beneath its sections: few enough that
// a section's palette keeps room for the figure's colours.
constexpr int kUnderSections = 150;

std::uint32_t pack(Rgb c) {
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Nearest-colour look-ups in one palette, remembered per colour.
class Mapper {
 public:
  explicit Mapper(const std::vector<Rgb>& colours) : colours_(colours) {}
  std::uint8_t operator()(Rgb c) {
    auto it = cache_.find(pack(c));
    if (it != cache_.end()) return it->second;
    const auto index = static_cast<std::uint8_t>(art::kFirstOwn + art::nearest(colours_, c));
    cache_.emplace(pack(c), index);
    return index;
  }

 private:
  const std::vector<Rgb>& colours_;
  std::unordered_map<std::uint32_t, std::uint8_t> cache_;
};

// A light ordered dither, which keeps the skies' long gradients from breaking into bands.
Rgb dithered(Rgb c, int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int offset = (2 * kBayer[y & 3][x & 3] - 15) / 5;  // -3 .. 3
  const auto ch = [offset](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::clamp(v + offset, 0, 255));
  };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

struct Picture {
  Indexed image;
  Palette256 palette;
};

Rgb colourAt(const Picture& p, int x, int y) { return p.palette[p.image.at(x, y)]; }

RgbImage rgbOf(const art::Canvas& cv) { return cv.toRgb(); }
Rgb pixel(const RgbImage& im, int x, int y) { return im.pixels[static_cast<std::size_t>(y * im.width + x)]; }

Picture plainPicture(const RgbImage& im) {
  const std::vector<Rgb> own = art::quantise(im.pixels, kOwnColours, {});
  Mapper map(own);
  Picture p{{im.width, im.height, {}}, art::assemble(own)};
  p.image.pixels.reserve(im.pixels.size());
  for (int y = 0; y < im.height; ++y) {
    for (int x = 0; x < im.width; ++x) p.image.pixels.push_back(map(dithered(pixel(im, x, y), x, y)));
  }
  return p;
}

// A character picture and its sections, from its paintings without and with the figure.
class FigureSet {
 public:
  FigureSet(Pic character, std::vector<Pic> sections, bool onePalette, bool (*envelope)(int, int))
      : character_(character), sections_(std::move(sections)), onePalette_(onePalette), envelope_(envelope) {}

  void make(const RgbImage& bare, const RgbImage& with, std::map<Pic, Picture>& out) const {
    const int w = bare.width, h = bare.height;
    std::vector<bool> under(static_cast<std::size_t>(w * h), false);   // beneath some section
    std::vector<bool> figure(static_cast<std::size_t>(w * h), false);  // where the figure runs
    for (Pic p : sections_) {
      forEachPixel(p, [&](int x, int y, int, int) { under[static_cast<std::size_t>(y * w + x)] = true; });
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * w + x);
        figure[i] = !(pixel(bare, x, y) == pixel(with, x, y));
        if (figure[i] && (!under[i] || !envelope_(x, y))) {
          throw std::logic_error(std::string("the figure of ") + info(character_).name + " strays at " +
                                 std::to_string(x) + "," + std::to_string(y));
        }
      }
    }

    // The character picture: one part of its palette for the region beneath the sections,
    // the rest for everything else, which may use both.
    std::vector<Rgb> beneath, elsewhere;
    for (std::size_t i = 0; i < bare.pixels.size(); ++i)
      (under[i] ? beneath : elsewhere).push_back(bare.pixels[i]);
    std::vector<Rgb> own = art::quantise(beneath, kUnderSections, {});
    const std::size_t reserved = own.size();
    const std::vector<Rgb> rest = art::quantise(elsewhere, kOwnColours - static_cast<int>(reserved), own);
    own.insert(own.end(), rest.begin(), rest.end());
    const std::vector<Rgb> reservedColours(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(reserved));
    Picture host{{w, h, {}}, art::assemble(own)};
    {
      Mapper inside(reservedColours), anywhere(own);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const Rgb c = dithered(pixel(bare, x, y), x, y);
          host.image.pixels.push_back(under[static_cast<std::size_t>(y * w + x)] ? inside(c) : anywhere(c));
        }
      }
    }

    // The sections.
    std::vector<std::vector<Pic>> groups;
    if (onePalette_) {
      groups.push_back(sections_);
    } else {
      for (Pic p : sections_) groups.push_back({p});
    }
    for (const std::vector<Pic>& group : groups) {
      // The character picture's colours that the group repeats, in its palette's order, and
      // the figure's pixels.
      std::vector<bool> repeated(reserved, false);
      std::vector<Rgb> figurePixels;
      for (Pic p : group) {
        forEachPixel(p, [&](int x, int y, int, int) {
          const std::size_t i = static_cast<std::size_t>(y * w + x);
          if (figure[i]) {
            figurePixels.push_back(pixel(with, x, y));
          } else {
            repeated[static_cast<std::size_t>(host.image.at(x, y) - art::kFirstOwn)] = true;
          }
        });
      }
      std::vector<Rgb> sectionOwn;
      std::map<std::uint32_t, std::uint8_t> exact;
      for (std::size_t k = 0; k < reserved; ++k) {
        if (!repeated[k]) continue;
        exact.emplace(pack(reservedColours[k]),
                      static_cast<std::uint8_t>(art::kFirstOwn + sectionOwn.size()));
        sectionOwn.push_back(reservedColours[k]);
      }
      const std::vector<Rgb> figureColours =
          art::quantise(figurePixels, kOwnColours - static_cast<int>(sectionOwn.size()), sectionOwn);
      sectionOwn.insert(sectionOwn.end(), figureColours.begin(), figureColours.end());
      Mapper map(sectionOwn);
      const Palette256 palette = art::assemble(sectionOwn);
      for (Pic p : group) {
        Picture section{{info(p).widthPx, info(p).heightPx, {}}, palette};
        section.image.pixels.assign(static_cast<std::size_t>(section.image.width * section.image.height), 0);
        forEachPixel(p, [&](int x, int y, int px, int py) {
          const std::size_t i = static_cast<std::size_t>(y * w + x);
          section.image.at(px, py) =
              figure[i] ? map(dithered(pixel(with, x, y), x, y)) : exact.at(pack(colourAt(host, x, y)));
        });
        out[p] = std::move(section);
      }
    }
    out[character_] = std::move(host);
  }

 private:
  // Calls f(x, y, px, py) for every pixel of the section: (x, y) in the character picture,
  // (px, py) in the section.
  template <typename F>
  static void forEachPixel(Pic section, F f) {
    const art::Offset o = art::sectionOffset(section);
    for (int py = 0; py < info(section).heightPx; ++py) {
      for (int px = 0; px < info(section).widthPx; ++px) f(o.x + px, o.y + py, px, py);
    }
  }

  Pic character_;
  std::vector<Pic> sections_;
  bool onePalette_;
  bool (*envelope_)(int, int);
};

std::vector<Pic> sectionsOf(Pic first, Pic last) {
  std::vector<Pic> v;
  for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) v.push_back(static_cast<Pic>(i));
  return v;
}

Bytes makeIcon() {
  std::vector<double> alpha;
  const RgbImage im = art::paintIcon(&alpha).toRgb();
  std::vector<Rgb> opaque;
  for (std::size_t i = 0; i < im.pixels.size(); ++i) {
    if (alpha[i] >= 0.5) opaque.push_back(im.pixels[i]);
  }
  const std::vector<Rgb> own = art::quantise(opaque, kOwnColours, {});
  const Palette256 palette = art::assemble(own);
  Mapper map(own);
  IconImage icon;
  icon.size = im.width;
  icon.bitsPerPixel = 8;
  icon.palette.assign(palette.begin(), palette.end());
  for (std::size_t i = 0; i < im.pixels.size(); ++i) {
    const bool clear = alpha[i] < 0.5;
    icon.pixels.push_back(clear ? 0 : map(im.pixels[i]));
    icon.transparent.push_back(clear);
  }
  return writeIco({icon});
}

}  // namespace

std::vector<Blob> makeShowArt() {
  std::map<Pic, Picture> pictures;
  {
    const art::Painting knight = art::paintPirel();
    FigureSet(Pic::PirelPic, sectionsOf(Pic::Sword01Pic, Pic::Sword17Pic), true, art::inSwordEnvelope)
        .make(rgbOf(knight.bare), rgbOf(knight.with), pictures);
  }
  {
    const art::Painting sorcerer = art::paintOskir();
    FigureSet(Pic::OskirPic, sectionsOf(Pic::Laser01Pic, Pic::Laser10Pic), false, art::inBoltEnvelope)
        .make(rgbOf(sorcerer.bare), rgbOf(sorcerer.with), pictures);
  }
  pictures[Pic::GrellPic] = plainPicture(rgbOf(art::paintGrell()));

  // Every palette but the sword's is a picture's own: no two may be the same.
  std::vector<Palette256> distinct;
  for (std::size_t i = 0; i < kPictureCount; ++i) {
    const Pic p = picAt(i);
    if (art::isSwordSection(p) && p != Pic::Sword01Pic) continue;
    for (const Palette256& other : distinct) {
      if (other == pictures.at(p).palette)
        throw std::logic_error(std::string("palette repeated in ") + info(p).name);
    }
    distinct.push_back(pictures.at(p).palette);
  }

  std::vector<Blob> blobs;
  for (std::size_t i = 0; i < kPictureCount; ++i) {
    const Pic p = picAt(i);
    const Picture& pic = pictures.at(p);
    if (pic.image.width != info(p).widthPx || pic.image.height != info(p).heightPx) {
      throw std::logic_error(std::string("wrong size for ") + info(p).name);
    }
    blobs.push_back({std::string("pic/") + info(p).name, writeBmp8(pic.image, pic.palette)});
  }
  blobs.push_back({"icon/program", makeIcon()});
  return blobs;
}

}  // namespace tarnex::gen
