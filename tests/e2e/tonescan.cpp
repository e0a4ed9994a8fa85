// tonescan FILE RATE FREQ [FREQ...]
// Reads a capture of 16-bit signed little-endian mono samples at RATE and, for every 100 ms
// window (50 ms apart) that is not silent, prints its start in milliseconds and the one given
// frequency that carries most of the window's energy, or "other" when none of them does.
// The share of a frequency is measured with a Hann-windowed Goertzel filter tuned exactly to
// it, so a pure tone at that frequency scores close to 1 and a tone 100 Hz away close to 0.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr double kSilentRms = 0.005;  // about -46 dBFS: the null sink's silence is exact zeros
constexpr double kDominantShare = 0.5;

double share(const std::vector<double>& w, double freq, double rate, double energy) {
  const double omega = 2.0 * std::numbers::pi * freq / rate;
  const double coeff = 2.0 * std::cos(omega);
  double s1 = 0;
  double s2 = 0;
  for (double x : w) {
    const double s0 = x + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // A sine at freq under a Hann window: |X|^2 = (A N / 4)^2, energy = A^2 / 2 * 3N / 8.
  return 3.0 * power / (static_cast<double>(w.size()) * energy);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tonescan FILE RATE FREQ [FREQ...]\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (f == nullptr) return 2;
  const double rate = std::atof(argv[2]);
  std::vector<double> freqs;
  for (int i = 3; i < argc; ++i) freqs.push_back(std::atof(argv[i]));

  std::vector<double> samples;
  std::int16_t buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, sizeof buf[0], 4096, f)) > 0) {
    for (std::size_t i = 0; i < n; ++i) samples.push_back(buf[i] / 32768.0);
  }
  std::fclose(f);

  const std::size_t size = static_cast<std::size_t>(rate / 10);
  const std::size_t hop = size / 2;
  std::vector<double> hann(size);
  for (std::size_t i = 0; i < size; ++i) {
    hann[i] =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size));
  }
  std::vector<double> w(size);
  for (std::size_t start = 0; start + size <= samples.size(); start += hop) {
    double plain = 0;
    double energy = 0;
    for (std::size_t i = 0; i < size; ++i) {
      plain += samples[start + i] * samples[start + i];
      w[i] = samples[start + i] * hann[i];
      energy += w[i] * w[i];
    }
    if (std::sqrt(plain / static_cast<double>(size)) < kSilentRms) continue;
    double best = 0;
    double bestFreq = 0;
    for (double fr : freqs) {
      const double s = share(w, fr, rate, energy);
      if (s > best) {
        best = s;
        bestFreq = fr;
      }
    }
    const long ms = std::lround(static_cast<double>(start) * 1000.0 / rate);
    if (best >= kDominantShare) {
      std::printf("%ld %g\n", ms, bestFreq);
    } else {
      std::printf("%ld other\n", ms);
    }
  }
  return 0;
}
