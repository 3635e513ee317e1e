/*
 * Computes sounds from the numbers of a Sweep or a Chime and packs samples as WAV bytes. Both
 * Synthesize overloads mix in doubles at whatever level the sum reaches, then pass the buffer to
 * FadeOutAndScale, which fades the end, sets the peak and rounds. Phases and noise state are
 * locals of one call, so equal input gives equal samples.
 */
#include "engine/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Deterministic noise: xorshift, one-pole low-passed so the transient is a
// soft tick rather than a hiss.
class Noise {
 public:
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    const double white = static_cast<double>(state_) / 4294967295.0 * 2.0 - 1.0;
    low_ += 0.45 * (white - low_);
    return low_;
  }

 private:
  // Must start nonzero: from zero the shifts and xors give zero for ever.
  std::uint32_t state_ = 0x2545F491u;
  double low_ = 0.0;
};

// Fades the last `fadeSeconds` to silence, so the end never clicks, scales
// the whole to the given peak and rounds it to 16 bits.
std::vector<std::int16_t> FadeOutAndScale(std::vector<double>& out, double fadeSeconds, double wantedPeak) {
  const int n = static_cast<int>(out.size());
  // The min keeps a sound shorter than its fade in range; 0.005 s gives 220 samples.
  const int fade = std::min(n, static_cast<int>(fadeSeconds * kToneRate));
  for (int k = 0; k < fade; ++k) {
    // k counts back from the end, so the last sample gets gain 0.
    const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(k) / fade);
    out[static_cast<std::size_t>(n - 1 - k)] *= g;
  }
  // Measured after the fade, so a loud tail that was faded cannot hold the level down; silence
  // skips the division by zero.
  double peak = 0.0;
  for (double v : out) peak = std::max(peak, std::fabs(v));
  if (peak > 0.0)
    for (double& v : out) v *= wantedPeak / peak;
  std::vector<std::int16_t> pcm;
  pcm.reserve(out.size());
  for (double v : out) pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
  return pcm;
}

void Put16(std::string& b, unsigned v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}

}  // namespace

std::vector<std::int16_t> Synthesize(const Sweep& r) {
  const int n = static_cast<int>(std::lround(r.seconds * kToneRate));
  std::vector<double> out(static_cast<std::size_t>(n));
  Noise noise;
  double phase = 0.0;
  double phase2 = 0.0;
  for (int k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kToneRate;
    const double hz = r.endHz + (r.startHz - r.endHz) * std::exp(-t / r.sweepTau);
    // Summed step by step because the pitch moves: the sine of 2 * pi * hz * t with a changing hz
    // would sound at a wrong pitch.
    phase += 2 * kPi * hz / kToneRate;
    phase2 += 2 * kPi * hz * 2.3 / kToneRate;
    // A short raised-cosine attack: soft, yet still a click.
    const double attack = t < 0.0006 ? 0.5 - 0.5 * std::cos(kPi * t / 0.0006) : 1.0;
    const double body = std::sin(phase) * std::exp(-t / r.decayTau);
    const double upper = r.overtone * std::sin(phase2) * std::exp(-t / (r.decayTau * 0.45));
    const double tick = r.noise * noise.Next() * std::exp(-t / 0.0012);
    out[static_cast<std::size_t>(k)] = attack * (body + upper + tick);
  }
  return FadeOutAndScale(out, 0.005, r.peak);
}

std::vector<std::int16_t> Synthesize(const Chime& c) {
  const int n = static_cast<int>(std::lround(c.seconds * kToneRate));
  std::vector<double> out(static_cast<std::size_t>(n), 0.0);
  for (const Note& note : c.notes) {
    // A note starting past the end adds nothing; one still ringing there is cut under the fade.
    const int from = static_cast<int>(std::lround(note.at * kToneRate));
    for (int k = from; k < n; ++k) {
      const double t = static_cast<double>(k - from) / kToneRate;
      const double attack = t < 0.004 ? 0.5 - 0.5 * std::cos(kPi * t / 0.004) : 1.0;
      const double body =
          std::sin(2 * kPi * note.hz * t) + 0.18 * std::sin(2 * kPi * note.hz * 2.0 * t) * std::exp(-t / 0.03);
      out[static_cast<std::size_t>(k)] += note.level * attack * body * std::exp(-t / note.decay);
    }
  }
  return FadeOutAndScale(out, 0.02, c.peak);
}

std::string WavBytes(const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string b = "RIFF";
  // The size counts all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
  // the data header. 100 samples give 200 data bytes and 236 here.
  Put32(b, 36 + dataBytes);
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, kToneRate);
  Put32(b, kToneRate * 2);
  Put16(b, 2);
  Put16(b, 16);
  b += "data";
  Put32(b, dataBytes);
  // The cast keeps the two's-complement bits: -1 is written as FF FF.
  for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
  return b;
}

}  // namespace eng
