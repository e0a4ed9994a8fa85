#include "assets/gen/showart_palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace tarnex::gen::art {

namespace {

std::int64_t distance(const std::array<std::int64_t, 3>& a, Rgb b) {
  const std::int64_t dr = a[0] - b.r, dg = a[1] - b.g, db = a[2] - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

std::uint32_t pack(Rgb c) {
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

struct Sample {
  std::array<std::int64_t, 3> sum{};  // channel sums over the pixels of the sample
  std::int64_t count = 0;
  Rgb mean() const {
    return {static_cast<std::uint8_t>((sum[0] + count / 2) / count),
            static_cast<std::uint8_t>((sum[1] + count / 2) / count),
            static_cast<std::uint8_t>((sum[2] + count / 2) / count)};
  }
};

// The pixels in bins of 6 bits per channel: clustering works on bin means, which keeps it fast.
std::vector<Sample> bin(const std::vector<Rgb>& pixels) {
  std::map<std::uint32_t, Sample> bins;
  for (const Rgb& c : pixels) {
    Sample& s = bins[pack({static_cast<std::uint8_t>(c.r >> 2), static_cast<std::uint8_t>(c.g >> 2),
                           static_cast<std::uint8_t>(c.b >> 2)})];
    s.sum[0] += c.r;
    s.sum[1] += c.g;
    s.sum[2] += c.b;
    ++s.count;
  }
  std::vector<Sample> out;
  out.reserve(bins.size());
  for (const auto& [key, s] : bins) out.push_back(s);
  return out;
}

struct CutBox {
  std::vector<std::size_t> members;
  std::int64_t error = 0;  // pixel-weighted spread along the widest channel
  int channel = 0;
};

CutBox measure(std::vector<std::size_t> members, const std::vector<Sample>& samples) {
  CutBox box;
  box.members = std::move(members);
  std::array<std::int64_t, 3> lo{255, 255, 255}, hi{0, 0, 0};
  std::int64_t weight = 0;
  for (std::size_t i : box.members) {
    const Rgb m = samples[i].mean();
    const std::int64_t v[3] = {m.r, m.g, m.b};
    for (int k = 0; k < 3; ++k) {
      lo[static_cast<std::size_t>(k)] = std::min(lo[static_cast<std::size_t>(k)], v[k]);
      hi[static_cast<std::size_t>(k)] = std::max(hi[static_cast<std::size_t>(k)], v[k]);
    }
    weight += samples[i].count;
  }
  const std::int64_t scale[3] = {3, 4, 2};
  std::int64_t best = -1;
  for (int k = 0; k < 3; ++k) {
    const std::int64_t span = (hi[static_cast<std::size_t>(k)] - lo[static_cast<std::size_t>(k)]) * scale[k];
    if (span > best) {
      best = span;
      box.channel = k;
    }
  }
  // Large boxes of many pixels are split first; the square root of the weight keeps a big
  // flat sky from taking every colour.
  std::int64_t w = 1;
  while ((w + 1) * (w + 1) <= weight) ++w;
  box.error = box.members.size() < 2 ? -1 : best * best * w;
  return box;
}

}  // namespace

std::size_t nearest(const std::vector<Rgb>& colours, Rgb c) {
  if (colours.empty()) throw std::logic_error("nearest colour in an empty palette");
  const std::array<std::int64_t, 3> v{c.r, c.g, c.b};
  std::size_t best = 0;
  std::int64_t bestD = distance(v, colours[0]);
  for (std::size_t i = 1; i < colours.size() && bestD > 0; ++i) {
    const std::int64_t d = distance(v, colours[i]);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

std::vector<Rgb> quantise(const std::vector<Rgb>& pixels, int count, const std::vector<Rgb>& fixed) {
  if (count <= 0 || pixels.empty()) return {};
  {
    std::map<std::uint32_t, Rgb> distinct;
    for (const Rgb& c : pixels) distinct.emplace(pack(c), c);
    if (distinct.size() <= static_cast<std::size_t>(count)) {
      std::vector<Rgb> out;
      for (const auto& [key, c] : distinct) {
        if (std::find(fixed.begin(), fixed.end(), c) == fixed.end()) out.push_back(c);
      }
      return out;
    }
  }
  const std::vector<Sample> samples = bin(pixels);

  // Median cut.
  std::vector<CutBox> boxes;
  {
    std::vector<std::size_t> all(samples.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    boxes.push_back(measure(std::move(all), samples));
  }
  while (boxes.size() < static_cast<std::size_t>(count)) {
    std::size_t worst = 0;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
      if (boxes[i].error > boxes[worst].error) worst = i;
    }
    if (boxes[worst].error < 0) break;
    CutBox box = std::move(boxes[worst]);
    const int ch = box.channel;
    const auto key = [&](std::size_t i) {
      const Rgb m = samples[i].mean();
      return ch == 0 ? m.r : (ch == 1 ? m.g : m.b);
    };
    std::stable_sort(box.members.begin(), box.members.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::int64_t total = 0;
    for (std::size_t i : box.members) total += samples[i].count;
    std::int64_t run = 0;
    std::size_t cut = 1;
    for (std::size_t j = 0; j + 1 < box.members.size(); ++j) {
      run += samples[box.members[j]].count;
      cut = j + 1;
      if (2 * run >= total) break;
    }
    std::vector<std::size_t> lower(box.members.begin(),
                                   box.members.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<std::size_t> upper(box.members.begin() + static_cast<std::ptrdiff_t>(cut), box.members.end());
    boxes[worst] = measure(std::move(lower), samples);
    boxes.push_back(measure(std::move(upper), samples));
  }
  std::vector<Rgb> free;
  for (const CutBox& box : boxes) {
    Sample s;
    for (std::size_t i : box.members) {
      for (std::size_t k = 0; k < 3; ++k) s.sum[k] += samples[i].sum[k];
      s.count += samples[i].count;
    }
    free.push_back(s.mean());
  }

  // k-means rounds; the fixed colours attract samples but do not move.
  for (int round = 0; round < 6; ++round) {
    std::vector<Rgb> all = fixed;
    all.insert(all.end(), free.begin(), free.end());
    std::vector<Sample> acc(free.size());
    for (const Sample& s : samples) {
      const std::size_t k = nearest(all, s.mean());
      if (k < fixed.size()) continue;
      Sample& a = acc[k - fixed.size()];
      for (std::size_t c = 0; c < 3; ++c) a.sum[c] += s.sum[c];
      a.count += s.count;
    }
    for (std::size_t i = 0; i < free.size(); ++i) {
      if (acc[i].count > 0) free[i] = acc[i].mean();
    }
  }
  // Colours that coincide with a fixed one or with each other are dropped.
  std::vector<Rgb> out;
  for (const Rgb& c : free) {
    if (std::find(fixed.begin(), fixed.end(), c) == fixed.end() &&
        std::find(out.begin(), out.end(), c) == out.end()) {
      out.push_back(c);
    }
  }
  return out;
}

Palette256 assemble(const std::vector<Rgb>& own) {
  if (own.empty() || own.size() > static_cast<std::size_t>(kOwnColours)) {
    throw std::logic_error("a picture needs 1 to 236 colours of its own");
  }
  Palette256 pal{};
  const auto& statics = systemStaticColours();
  for (std::size_t i = 0; i < 10; ++i) {
    pal[i] = statics[i];
    pal[246 + i] = statics[10 + i];
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kOwnColours); ++i) {
    pal[static_cast<std::size_t>(kFirstOwn) + i] = i < own.size() ? own[i] : own.back();
  }
  return pal;
}

}  // namespace tarnex::gen::art
