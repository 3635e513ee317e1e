#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Short interface sounds made from a few numbers instead of recorded files:
// 16-bit mono samples at kToneRate, the same on every run (a fixed noise
// seed, no clock). A front end can play them straight from memory, and a
// desktop tool writes the same samples as WAV files.
constexpr int kToneRate = 44100;

// A pitch that slides from startHz towards endHz, with a faint upper partial
// and a short noisy tick at the start: a click, a tap, a thud.
struct Sweep {
  double seconds;
  double startHz, endHz;  // the pitch falls from start to end...
  double sweepTau;        // ...with this time constant (s)
  double decayTau;        // loudness decay time constant (s)
  double overtone;        // level of a partial at 2.3x the pitch
  double noise;           // level of the short noisy transient at the start
  double peak;            // final peak level (1.0 = full scale)
};

// A bell-like note: a pitch with a faint octave, quick attack, exponential decay.
struct Note {
  double at;  // start (s)
  double hz;
  double decay;  // time constant (s)
  double level;
};

// Notes laid over one another at their start times.
struct Chime {
  double seconds;
  std::vector<Note> notes;
  double peak;
};

std::vector<std::int16_t> Synthesize(const Sweep& s);
std::vector<std::int16_t> Synthesize(const Chime& c);

// The samples as a plain PCM RIFF file (16-bit mono at kToneRate).
std::string WavBytes(const std::vector<std::int16_t>& samples);

}  // namespace eng
