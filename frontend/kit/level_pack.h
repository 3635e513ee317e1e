#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_reader.h"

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

// A file reader that answers TEXT_ROOT/Data/lst_N.txt from the pack at
// packPath (read at the first such request that finds it; it may come after
// the start) and hands every other path to the reader beneath. A level the
// pack lacks, or a pack not there, fails that level's read alone, as a
// missing file would.
class LevelPackReader : public FileReader {
 public:
  LevelPackReader(const FileReader& files, std::string textRoot, std::string packPath)
      : files_(files), root_(std::move(textRoot)), packPath_(std::move(packPath)) {}
  FileRead Read(const std::string& path, std::size_t maxBytes = kMaxReadBytes) const override;
  std::string Resolve(const std::string& path) const override;

 private:
  std::optional<std::size_t> LevelOf(const std::string& path) const;
  const FileReader& files_;
  std::string root_;
  std::string packPath_;
  mutable std::optional<LevelPack> pack_;
};

}  // namespace eng
