#pragma once
#include <cstdint>

namespace eng {

// The platform random source: uniform integers in [min, max). Seeded once per
// run (from --seed, or from entropy); the game itself never seeds it.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(std::uint64_t seed);
  static std::uint64_t EntropySeed();
  // Uniform in [min, max); returns min when max <= min.
  int Range(int min, int max);

 private:
  std::uint64_t Next();
  std::uint64_t s_[4]{};
};

}  // namespace eng
