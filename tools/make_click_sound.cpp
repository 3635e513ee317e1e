// Writes the game's short sounds as 44.1 kHz 16-bit mono WAV:
//   click.wav       the button click: a soft pop, 50 ms
//   cell_touch.wav  a light, high tick, 40 ms, quieter
//   touch.wav       a low, soft tap, 45 ms, quieter still
//   find.wav        a number found: two bright bell notes rising, 240 ms
//   miss.wav        a path that spells nothing: a low, soft falling thud, 150 ms
//   complete.wav    a level done: four notes climbing a major chord, 700 ms
//   coins.wav       the balance changes: two quick high pings, 200 ms
// The output is the same bytes on every run (fixed noise seed, no clock).
//
//   make_click_sound [OUTPUT_FOLDER]     (default: the shipped assets/sounds)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Recipe {
  const char* file;
  double seconds;
  double startHz, endHz;  // the pitch falls from start to end...
  double sweepTau;        // ...with this time constant (s)
  double decayTau;        // loudness decay time constant (s)
  double overtone;        // level of a partial at 2.3x the pitch
  double noise;           // level of the short noisy transient at the start
  double peak;            // final peak level (1.0 = full scale)
};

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
  std::uint32_t state_ = 0x2545F491u;
  double low_ = 0.0;
};

// Fades the last `fadeSeconds` to silence, so the end never clicks, and
// scales the whole to the given peak.
void FadeOutAndScale(std::vector<double>& out, double fadeSeconds, double wantedPeak) {
  const int n = static_cast<int>(out.size());
  const int fade = std::min(n, static_cast<int>(fadeSeconds * kRate));
  for (int k = 0; k < fade; ++k) {
    const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(k) / fade);
    out[static_cast<std::size_t>(n - 1 - k)] *= g;
  }
  double peak = 0.0;
  for (double v : out) peak = std::max(peak, std::fabs(v));
  if (peak > 0.0)
    for (double& v : out) v *= wantedPeak / peak;
}

std::vector<double> Synthesize(const Recipe& r) {
  const int n = static_cast<int>(std::lround(r.seconds * kRate));
  std::vector<double> out(static_cast<std::size_t>(n));
  Noise noise;
  double phase = 0.0;
  double phase2 = 0.0;
  for (int k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double hz = r.endHz + (r.startHz - r.endHz) * std::exp(-t / r.sweepTau);
    phase += 2 * kPi * hz / kRate;
    phase2 += 2 * kPi * hz * 2.3 / kRate;
    // A short raised-cosine attack: soft, yet still a click.
    const double attack = t < 0.0006 ? 0.5 - 0.5 * std::cos(kPi * t / 0.0006) : 1.0;
    const double body = std::sin(phase) * std::exp(-t / r.decayTau);
    const double upper = r.overtone * std::sin(phase2) * std::exp(-t / (r.decayTau * 0.45));
    const double tick = r.noise * noise.Next() * std::exp(-t / 0.0012);
    out[static_cast<std::size_t>(k)] = attack * (body + upper + tick);
  }
  FadeOutAndScale(out, 0.005, r.peak);
  return out;
}

// A few bell-like notes (a pitch with a faint upper partial, quick attack,
// exponential decay) laid over one another at their start times.
struct Note {
  double at;  // start (s)
  double hz;
  double decay;  // time constant (s)
  double level;
};

struct Chime {
  const char* file;
  double seconds;
  std::vector<Note> notes;
  double peak;
};

std::vector<double> Synthesize(const Chime& c) {
  const int n = static_cast<int>(std::lround(c.seconds * kRate));
  std::vector<double> out(static_cast<std::size_t>(n), 0.0);
  for (const Note& note : c.notes) {
    const int from = static_cast<int>(std::lround(note.at * kRate));
    for (int k = from; k < n; ++k) {
      const double t = static_cast<double>(k - from) / kRate;
      const double attack = t < 0.004 ? 0.5 - 0.5 * std::cos(kPi * t / 0.004) : 1.0;
      const double body =
          std::sin(2 * kPi * note.hz * t) + 0.18 * std::sin(2 * kPi * note.hz * 2.0 * t) * std::exp(-t / 0.03);
      out[static_cast<std::size_t>(k)] += note.level * attack * body * std::exp(-t / note.decay);
    }
  }
  FadeOutAndScale(out, 0.02, c.peak);
  return out;
}

void Put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, kRate);
  Put32(b, kRate * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (double v : samples) {
    const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    Put16(b, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(s))));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::fprintf(stderr, "usage: make_click_sound [OUTPUT_FOLDER]\n");
    return argc == 2 ? 0 : 2;
  }
  const std::string folder = argc == 2 ? argv[1] : std::string(NUMTRAIL_ASSETS_DIR) + "/sounds";
  const Recipe recipes[] = {
      {"click.wav", 0.050, 1150.0, 620.0, 0.006, 0.009, 0.22, 0.30, 0.50},
      {"cell_touch.wav", 0.040, 1900.0, 1550.0, 0.004, 0.006, 0.15, 0.15, 0.22},
      {"touch.wav", 0.045, 700.0, 460.0, 0.008, 0.010, 0.10, 0.10, 0.20},
      {"miss.wav", 0.150, 330.0, 150.0, 0.040, 0.035, 0.05, 0.05, 0.26},
  };
  const Chime chimes[] = {
      {"find.wav", 0.240, {{0.0, 987.8, 0.035, 0.8}, {0.07, 1318.5, 0.04, 1.0}}, 0.32},
      {"complete.wav",
       0.700,
       {{0.0, 1046.5, 0.08, 0.8}, {0.09, 1318.5, 0.08, 0.8}, {0.18, 1568.0, 0.09, 0.9}, {0.27, 2093.0, 0.11, 1.0}},
       0.34},
      {"coins.wav", 0.200, {{0.0, 1975.5, 0.03, 0.8}, {0.055, 2637.0, 0.035, 1.0}}, 0.24},
  };
  auto write = [&](const char* file, const std::vector<double>& samples) {
    const std::string path = folder + "/" + file;
    if (!WriteWav(path, samples)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
  };
  for (const Recipe& r : recipes)
    if (!write(r.file, Synthesize(r))) return 1;
  for (const Chime& c : chimes)
    if (!write(c.file, Synthesize(c))) return 1;
  return 0;
}
