#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"

namespace eng {

// The level files as one text, for front ends whose assets are not files:
// line N holds the first line of Data/lst_N.txt (the only line the game
// reads), so one file read once stands for the whole folder. The build
// writes it (frontend/web/make_levels.mjs).
class LevelPack {
 public:
  explicit LevelPack(const std::string& text);
  // The level's line, or nothing when the pack has no such level.
  std::optional<std::string> Level(std::size_t n) const;
  std::size_t size() const { return lines_.size(); }

 private:
  std::vector<std::string> lines_;
};

// An asset reader that answers TEXT_ROOT/Data/lst_N.txt from the pack at
// packPath (read at the first such request that finds it; it may come after
// the start) and reads every other path as a file. A level the pack lacks, or a pack that cannot be read, fails that
// level's read alone, as a missing file would.
Assets::Reader LevelPackReader(std::string textRoot, std::string packPath);

}  // namespace eng
