#include "assets/gen/dialogart_chime.h"

#include "assets/gen/dialogart_maths.h"

namespace tarnex::gen {

namespace {

struct Partial {
  int hz;
  double amplitude;  // at the strike, relative to the fundamental
  double decay;      // seconds for the partial to fall to 1/e
};

// The fundamental rings longest; the faint overtones give the strike its brightness and
// die away first, so the tail is an almost pure tone. The partial 3 Hz above the
// fundamental beats against it and makes the tail shimmer. The overtones are too weak to
// add zero crossings or to pull a slope-based frequency estimate (RMS of the sample
// differences over RMS of the samples) more than a few hertz off the fundamental.
constexpr Partial kPartials[] = {
    {kChimeHz, 1.00, 0.20},
    {kChimeHz + 3, 0.18, 0.30},
    {2 * kChimeHz, 0.10, 0.06},
    {3 * kChimeHz, 0.03, 0.04},
};

constexpr double kPeak = 0.55 * 32767.0;  // leaves headroom for the sum of the partials
constexpr int kAttackSamples = 132;       // 3 ms: soft enough not to click
constexpr int kReleaseSamples = 1323;     // 30 ms fade to silence at the end

}  // namespace

Bytes makeChime() {
  struct Voice {
    std::uint32_t phase = 0;
    std::uint32_t step = 0;
    double level = 0;
    double fall = 0;  // the level's factor per sample
  };
  std::vector<Voice> voices;
  for (const Partial& p : kPartials) {
    Voice v;
    v.step = static_cast<std::uint32_t>(((static_cast<std::uint64_t>(p.hz) << 32) + kChimeSampleRate / 2) /
                                        static_cast<std::uint64_t>(kChimeSampleRate));
    v.level = p.amplitude;
    v.fall = expSmall(-1.0 / (p.decay * kChimeSampleRate));
    voices.push_back(v);
  }

  std::vector<std::int16_t> samples(kChimeSamples);
  for (int i = 0; i < kChimeSamples; ++i) {
    double s = 0;
    for (Voice& v : voices) {
      s += v.level * sinTurn(v.phase);
      v.phase += v.step;
      v.level *= v.fall;
    }
    double envelope = 1.0;
    if (i < kAttackSamples) envelope = smooth(static_cast<double>(i) / kAttackSamples);
    const int left = kChimeSamples - 1 - i;
    if (left < kReleaseSamples) envelope *= smooth(static_cast<double>(left) / kReleaseSamples);
    double value = s * envelope * kPeak;
    value = value < 0 ? value - 0.5 : value + 0.5;  // round half away from zero
    if (value > 32767.0) value = 32767.0;
    if (value < -32768.0) value = -32768.0;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value);
  }
  return writeWav16(samples, kChimeSampleRate);
}

}  // namespace tarnex::gen
