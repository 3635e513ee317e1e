#pragma once
// The difficulty curve of the level pack and the drawing of a level's
// numbers. Everything here is integer arithmetic on eng::Random, so one seed
// gives the same pack on every machine and library version.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/random.h"
#include "tools/lib/level_rules.h"

namespace levelpack {

// The seed the shipped pack was made with.
inline constexpr std::uint64_t kPackSeed = 20240611;

// Most digits one level may hold. Paths share cells only where their digits
// agree; with the longest targets laid first, the 110 cells take about 100
// target digits before the placement starts to need retries (measured with
// the level validator), so this keeps a margin.
inline constexpr int kDigitBudget = 88;

struct LevelShape {
  std::vector<int> lengths;  // digits per target, in file order
  bool breather = false;     // an easier level after a run of harder ones
};

// One integer from a few: a stable, well-mixed seed for (a, b, c).
inline std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0) {
  std::uint64_t x = a;
  for (std::uint64_t v : {b, c}) {
    x ^= v + 0x9E3779B97F4A7C15ull + (x << 6) + (x >> 2);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
  }
  return x;
}

namespace curve_detail {

struct Point {
  int level;
  int targets100;  // targets x 100
  int digits100;   // total digits x 100
};

// The trend; single levels vary around it. Rises fast at first (a player
// should feel progress within the first sessions), then steadily to 16
// targets, and holds the last levels near the digit budget.
inline constexpr Point kTrend[] = {
    {0, 300, 900},     {10, 400, 1400},   {25, 500, 2000},   {50, 600, 2600},   {100, 700, 3300},
    {200, 850, 4500},  {300, 1000, 5500}, {400, 1110, 6300}, {500, 1220, 6900}, {600, 1330, 7500},
    {700, 1430, 8000}, {800, 1520, 8400}, {900, 1580, 8600}, {950, 1600, 8700}, {1000, 1600, 8800},
};

// Longest entry allowed from a level on: short numbers first, eight digits
// (the label limit) from the second quarter.
inline constexpr int kMaxLenFrom[][2] = {{0, 3}, {4, 4}, {15, 5}, {40, 6}, {100, 7}, {200, kMaxDigits}};

inline int Lerp100(int level, int Point::*field) {
  const int n = static_cast<int>(sizeof(kTrend) / sizeof(kTrend[0]));
  if (level <= kTrend[0].level) return kTrend[0].*field;
  for (int k = 1; k < n; ++k) {
    const Point& a = kTrend[k - 1];
    const Point& b = kTrend[k];
    if (level <= b.level) {
      const int span = b.level - a.level;
      return a.*field + ((b.*field - a.*field) * (level - a.level)) / span;
    }
  }
  return kTrend[n - 1].*field;
}

// Rounds x / 100 to the nearest integer (halves up), for x >= 0.
inline int Round100(int x) { return (x + 50) / 100; }

}  // namespace curve_detail

inline int TrendTargets100(int level) { return curve_detail::Lerp100(level, &curve_detail::Point::targets100); }
inline int TrendDigits100(int level) { return curve_detail::Lerp100(level, &curve_detail::Point::digits100); }

inline int MaxLengthAt(int level) {
  int len = kMinDigits;
  for (const auto& step : curve_detail::kMaxLenFrom)
    if (level >= step[0]) len = step[1];
  return len;
}

// Spreads `digits` over `count` targets of kMinDigits..maxLen: every target
// gets a random weight, and each extra digit goes to a target drawn by
// weight, so one level mixes short and long numbers. Longest first: the
// build lays the targets in file order, and long walks need the open grid
// (late long targets make retries common near the budget).
inline std::vector<int> SpreadDigits(int count, int digits, int maxLen, eng::Random& rng) {
  std::vector<int> lengths(static_cast<std::size_t>(count), kMinDigits);
  std::vector<int> weight(static_cast<std::size_t>(count));
  for (int& w : weight) w = rng.Range(1, 5);
  int extra = std::clamp(digits, count * kMinDigits, count * maxLen) - count * kMinDigits;
  while (extra > 0) {
    int total = 0;
    for (int k = 0; k < count; ++k)
      if (lengths[static_cast<std::size_t>(k)] < maxLen) total += weight[static_cast<std::size_t>(k)];
    int pick = rng.Range(0, total);
    for (int k = 0; k < count; ++k) {
      if (lengths[static_cast<std::size_t>(k)] >= maxLen) continue;
      pick -= weight[static_cast<std::size_t>(k)];
      if (pick < 0) {
        ++lengths[static_cast<std::size_t>(k)];
        break;
      }
    }
    --extra;
  }
  std::sort(lengths.begin(), lengths.end(), [](int a, int b) { return a > b; });
  return lengths;
}

// The shapes of all levels, drawn in order from one seed (breathers depend
// on the levels before them).
inline std::vector<LevelShape> PlanCurve(std::uint64_t seed) {
  using curve_detail::Round100;
  eng::Random rng(MixSeed(seed, 0xC0FFEE));
  std::vector<LevelShape> shapes(static_cast<std::size_t>(kLevelCount));
  constexpr int kFirstBreather = 12;
  constexpr int kDenseTail = 25;  // the last levels are all dense, no breathers
  int nextBreather = kFirstBreather + rng.Range(0, 5);
  for (int level = 0; level < kLevelCount; ++level) {
    LevelShape& shape = shapes[static_cast<std::size_t>(level)];
    const int maxLen = MaxLengthAt(level);
    // Variation grows in over the first levels so that the start stays gentle.
    const int amp = std::min(level, 30);  // of 30
    int targets100 = TrendTargets100(level) + amp * rng.Range(-120, 121) / 30;
    int digits100 = TrendDigits100(level) * (1000 + amp * rng.Range(-110, 111) / 30) / 1000;
    if (level == nextBreather && level < kLevelCount - kDenseTail) {
      shape.breather = true;
      // A breather takes back a share of the progress: fewer and shorter.
      const int keep = rng.Range(60, 79);  // percent
      targets100 = targets100 * keep / 100;
      digits100 = digits100 * (keep - 6) / 100;
      nextBreather = level + rng.Range(7, 15);
    }
    if (level >= kLevelCount - kDenseTail) {
      targets100 = std::max(targets100, 1550);
      digits100 = std::max(digits100, 8400);
    }
    const int count = std::clamp(Round100(std::max(targets100, 0)), kMinTargets, kMaxTargets);
    const int digits = std::clamp(Round100(std::max(digits100, 0)), count * kMinDigits, kDigitBudget);
    shape.lengths = SpreadDigits(count, digits, maxLen, rng);
  }
  return shapes;
}

// A random number of `length` digits that fits with `others`; no leading 0,
// so that a label reads as a number.
inline std::string DrawNumber(int length, const std::vector<std::string>& others, eng::Random& rng) {
  for (;;) {
    std::string s(static_cast<std::size_t>(length), '0');
    s[0] = static_cast<char>('1' + rng.Range(0, 9));
    for (int k = 1; k < length; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>('0' + rng.Range(0, 10));
    if (FitsWith(s, others)) return s;
  }
}

// Candidate `attempt` for a level of this shape: the numbers only; each
// attempt draws from its own seed, so candidates do not depend on each other.
inline std::vector<std::string> DrawLevel(const LevelShape& shape, std::uint64_t seed, int level, int attempt) {
  eng::Random rng(MixSeed(seed, static_cast<std::uint64_t>(level) + 1, static_cast<std::uint64_t>(attempt) + 1));
  std::vector<std::string> targets;
  targets.reserve(shape.lengths.size());
  for (int len : shape.lengths) targets.push_back(DrawNumber(len, targets, rng));
  return targets;
}

}  // namespace levelpack
