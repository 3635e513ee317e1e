// Writes the game's short sounds (common/interface_sounds.h) as 44.1 kHz
// 16-bit mono WAV files for the desktop; the page renders the same samples
// itself. The output is the same bytes on every run.
//
//   make_click_sound [OUTPUT_FOLDER]     (default: the shipped assets/sounds)
#include <cstdio>
#include <fstream>
#include <string>

#include "common/interface_sounds.h"
#include "engine/tone_synth.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::fprintf(stderr, "usage: make_click_sound [OUTPUT_FOLDER]\n");
    return argc == 2 ? 0 : 2;
  }
  const std::string folder = argc == 2 ? argv[1] : std::string(NUMTRAIL_ASSETS_DIR) + "/sounds";
  for (std::string_view name : InterfaceSounds::Names()) {
    std::vector<std::int16_t> pcm;
    InterfaceSounds::Render(name, pcm);
    const std::string bytes = eng::WavBytes(pcm);
    const std::string path = folder + "/" + std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("wrote %s\n", path.c_str());
  }
  return 0;
}
