#pragma once
// The WAV player's own chime, played when a named sound cannot be found or decoded.
#include "assets/gen/writers.h"

namespace tarnex::gen {

constexpr int kChimeSampleRate = 44100;
constexpr int kChimeHz = 1320;        // the struck note, E6: by far the strongest partial
constexpr int kChimeSamples = 26460;  // 0.6 s

// A bell-like strike on kChimeHz with a soft octave, a faint twelfth and a slow shimmer,
// decaying over 0.6 s: 16-bit signed PCM, mono, 44100 Hz (WAV file).
Bytes makeChime();

}  // namespace tarnex::gen
