/*
 * Holds the recipes of the short sounds in two tables, sweeps and chimes, and synthesizes one when
 * asked for it by name. Names and Render walk the same tables, so a listed name can be rendered.
 * Samples are not cached here: each successful Render runs the synthesizer again.
 */
#include "common/interface_sounds.h"

#include "engine/tone_synth.h"

namespace InterfaceSounds {

namespace {

struct SweepSound {
  std::string_view name;
  eng::Sweep sweep;
};
struct ChimeSound {
  std::string_view name;
  eng::Chime chime;
};

const SweepSound kSweeps[] = {
    {"click.wav", {0.050, 1150.0, 620.0, 0.006, 0.009, 0.22, 0.30, 0.50}},
    {"cell_touch.wav", {0.040, 1900.0, 1550.0, 0.004, 0.006, 0.15, 0.15, 0.22}},
    {"touch.wav", {0.045, 700.0, 460.0, 0.008, 0.010, 0.10, 0.10, 0.20}},
    {"miss.wav", {0.150, 330.0, 150.0, 0.040, 0.035, 0.05, 0.05, 0.26}},
};

// k must lie from 0 to kChimeCount - 1. The table is built at the first call.
const ChimeSound& Chime(int k) {
  static const ChimeSound kChimes[] = {
      {"find.wav", {0.240, {{0.0, 987.8, 0.035, 0.8}, {0.07, 1318.5, 0.04, 1.0}}, 0.32}},
      {"complete.wav",
       {0.700,
        {{0.0, 1046.5, 0.08, 0.8}, {0.09, 1318.5, 0.08, 0.8}, {0.18, 1568.0, 0.09, 0.9}, {0.27, 2093.0, 0.11, 1.0}},
        0.34}},
      {"coins.wav", {0.200, {{0.0, 1975.5, 0.03, 0.8}, {0.055, 2637.0, 0.035, 1.0}}, 0.24}},
  };
  return kChimes[k];
}
// Must match the number of entries in kChimes; a chime beyond it is neither listed nor rendered.
constexpr int kChimeCount = 3;

}  // namespace

const std::vector<std::string_view>& Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const SweepSound& s : kSweeps) out.push_back(s.name);
    for (int k = 0; k < kChimeCount; ++k) out.push_back(Chime(k).name);
    return out;
  }();
  return names;
}

// An unknown name leaves `out` as it was.
bool Render(std::string_view name, std::vector<std::int16_t>& out) {
  for (const SweepSound& s : kSweeps)
    if (s.name == name) {
      out = eng::Synthesize(s.sweep);
      return true;
    }
  for (int k = 0; k < kChimeCount; ++k)
    if (Chime(k).name == name) {
      out = eng::Synthesize(Chime(k).chime);
      return true;
    }
  return false;
}

}  // namespace InterfaceSounds
