// The shipped interface sounds: real, short, soft, clean at both ends, and
// exactly what the committed maker produces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/interface_sounds.h"
#include "engine/tone_synth.h"
#include "tests/support/run_script.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty vector, not an error, so callers have to catch that
// case themselves. Binary mode keeps the bytes free of newline translation.
std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Little-endian, with no bounds check: the caller makes sure the bytes exist. Bytes 0x44, 0xAC
// give 0xAC44 = 44100.
unsigned U16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

struct Wave {
  unsigned format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::vector<int> samples;
};

// A plain PCM RIFF file: "fmt " then "data".
bool ParseWave(const std::vector<unsigned char>& b, Wave& w) {
  // 44 bytes is the least that holds the 12-byte RIFF header, a 16-byte "fmt " chunk and a "data"
  // chunk, each chunk with its 8-byte header. The size is tested first because the tag comparisons
  // read fixed offsets.
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return false;
  // The RIFF length leaves out its own 8 leading bytes; a truncated file or one with stray bytes
  // at the end fails here.
  if (U32(b, 4) + 8 != b.size()) return false;
  std::size_t at = 12;
  bool haveFmt = false;
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const std::uint32_t len = U32(b, at + 4);
    // A chunk must end within the file, which keeps the sample loop below inside the buffer.
    if (at + 8 + len > b.size()) return false;
    if (id == "fmt ") {
      w.format = U16(b, at + 8);
      w.channels = U16(b, at + 10);
      w.rate = U32(b, at + 12);
      w.bits = U16(b, at + 22);
      haveFmt = true;
    } else if (id == "data" && haveFmt && w.bits == 16) {
      // The cast restores the sign: 0xFFFF becomes -1. An odd last byte is dropped.
      for (std::size_t k = 0; k + 1 < len; k += 2) w.samples.push_back(static_cast<std::int16_t>(U16(b, at + 8 + k)));
      return true;
    }
    // Chunks start at even offsets, so an odd length is followed by a pad byte: length 5 advances
    // 8 + 5 + 1 = 14.
    at += 8 + len + (len & 1);
  }
  return false;
}

struct Asset {
  const char* file;
  // A fraction of full scale, 32767.
  double maxPeak;  // the touch sounds are quieter than the click
  double minMs, maxMs;
};
const Asset kAssets[] = {{"click.wav", 0.6, 35, 65},   {"cell_touch.wav", 0.35, 35, 65},
                         {"touch.wav", 0.35, 35, 65},  {"find.wav", 0.4, 150, 350},
                         {"miss.wav", 0.35, 80, 200},  {"complete.wav", 0.4, 400, 800},
                         {"coins.wav", 0.35, 100, 250}};

std::string Shipped(const char* file) { return std::string(NUMTRAIL_SOURCE_DIR) + "/assets/sounds/" + file; }

TEST(SoundAssets, AreShortSoftCleanPcm) {
  for (const Asset& a : kAssets) {
    SCOPED_TRACE(a.file);
    Wave w;
    ASSERT_TRUE(ParseWave(ReadBytes(Shipped(a.file)), w));
    EXPECT_EQ(w.format, 1u);
    EXPECT_EQ(w.channels, 1u);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16u);
    // Holds for one channel, where each sample is one frame: 2205 samples at 44100 Hz last 50 ms.
    const double ms = w.samples.size() * 1000.0 / w.rate;
    EXPECT_GE(ms, a.minMs);
    EXPECT_LE(ms, a.maxMs);
    int peak = 0;
    double energy = 0;
    for (int s : w.samples) {
      peak = std::max(peak, std::abs(s));
      energy += static_cast<double>(s) * s;
    }
    EXPECT_GT(peak, 0.1 * 32767) << "not silence";
    EXPECT_LE(peak, a.maxPeak * 32767) << "soft, with headroom";
    // The RMS floor, about 328, refuses a file whose peak is only a lone spike in silence.
    EXPECT_GT(std::sqrt(energy / w.samples.size()), 0.01 * 32767);
    // No step at either end (a step is itself an audible click).
    EXPECT_LE(std::abs(w.samples.front()), 200);
    EXPECT_LE(std::abs(w.samples.back()), 50);
    // The sound dies away: the last fifth is far quieter than the first.
    auto rms = [&](std::size_t from, std::size_t to) {
      double e = 0;
      for (std::size_t k = from; k < to; ++k) e += static_cast<double>(w.samples[k]) * w.samples[k];
      return std::sqrt(e / static_cast<double>(to - from));
    };
    const std::size_t n = w.samples.size();
    // For 2205 samples this compares 1764..2204 with 0..440.
    EXPECT_LT(rms(n * 4 / 5, n), 0.1 * rms(0, n / 5));
  }
}

// The page plays the recipes' samples straight from memory and the desktop
// the shipped files: both must be the same sound, sample for sample.
TEST(SoundAssets, RecipesRenderTheShippedFiles) {
  // Catches a recipe added without a row in kAssets, which the loop would never visit.
  ASSERT_EQ(InterfaceSounds::Names().size(), std::size(kAssets));
  for (const Asset& a : kAssets) {
    SCOPED_TRACE(a.file);
    std::vector<std::int16_t> pcm;
    ASSERT_TRUE(InterfaceSounds::Render(a.file, pcm));
    const std::string wav = eng::WavBytes(pcm);
    EXPECT_TRUE(std::vector<unsigned char>(wav.begin(), wav.end()) == ReadBytes(Shipped(a.file)))
        << "regenerate the shipped sounds with make_click_sound";
  }
  // Names must match in full, extension included.
  std::vector<std::int16_t> none{1, 2};
  EXPECT_FALSE(InterfaceSounds::Render("nope.wav", none));
  EXPECT_FALSE(InterfaceSounds::Render("click", none));
}

TEST(SoundAssets, MatchWhatTheMakerWritesToday) {
  const std::string maker = (fs::path(NUMTRAIL_BINARY).parent_path() / "make_click_sound").string();
  if (!fs::exists(maker)) GTEST_SKIP() << "make_click_sound is not built in this build folder";
  const std::string out = MakeTempDir();
  // The quotes keep paths with spaces whole.
  ASSERT_EQ(std::system(("\"" + maker + "\" \"" + out + "\" > /dev/null").c_str()), 0);
  for (const Asset& a : kAssets) {
    SCOPED_TRACE(a.file);
    const auto made = ReadBytes(out + "/" + a.file);
    // Without this, two unreadable files would compare equal, both being empty.
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == ReadBytes(Shipped(a.file))) << "regenerate the shipped sounds with make_click_sound";
  }
}

}  // namespace
