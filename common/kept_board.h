#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/coord.h"
#include "engine/math.h"

// A board in progress as it is kept between runs: what the player sees and
// has earned on it, so that the scene can be put back exactly. One line of
// printable text (it lives in the store beside the coins), versioned and
// bounded.
//
//   v1 L=<level> H=<hash of the level's targets> R=<rows> C=<cols>
//      G=<digits, row-major> Z=<1 once the letters were cleared>
//      T=<str>/<found>/<i.j,...>;...   the placed targets, in order
//      F=<target>/<i.j,...>;...        found trails as traced, in group order
//      B=<done>/<rrggbbaa>;...         labels, in order
//      D=<i.j>/<rrggbbaa>;...          digits not in their plain colour
//      S=<g.k>/<i.j>/<i.j>/<rrggbbaa>/<order>;...   shown segments
//      X=<testIndex>
struct KeptBoard {
  static constexpr int kVersion = 1;
  // Far above the largest board (about 8 KiB with every pool drawn).
  static constexpr std::size_t kMaxText = 16 * 1024;

  struct Target {
    std::string str;
    bool found = false;
    std::vector<Coord> cells;
  };
  struct Trail {
    int target = 0;
    std::vector<Coord> cells;
  };
  struct Label {
    bool done = false;
    eng::Color color;
  };
  struct CellColor {
    Coord cell;
    eng::Color color;
  };
  struct Segment {
    int group = 0;
    int index = 0;
    Coord from;
    Coord to;
    eng::Color color;
    int order = 0;
  };

  int level = 0;
  std::uint64_t listHash = 0;
  int rows = 0;
  int cols = 0;
  std::string digits;
  bool lettersCleared = false;
  std::vector<Target> targets;
  std::vector<Trail> trails;
  std::vector<Label> labels;
  std::vector<CellColor> colors;
  std::vector<Segment> segments;
  int testIndex = 0;

  std::string ToText() const;
  // False, with what is wrong in `why`, for text that does not read as a
  // board of this version.
  static bool FromText(std::string_view text, KeptBoard& out, std::string& why);

  // What the level being loaded looks like, to check a board against.
  struct Level {
    int level = 0;
    std::uint64_t listHash = 0;
    int rows = 0;
    int cols = 0;
    const std::vector<std::string>* targetStrs = nullptr;
    std::size_t labels = 0;
    std::vector<std::size_t> groupSizes;  // segments of each line group
    int maxPathLen = 16;
  };
  // "" when the board fits the level and holds together; else what is wrong.
  std::string Check(const Level& lv) const;

  static std::uint64_t HashList(const std::vector<std::string>& targetStrs);
};
