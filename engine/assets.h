#pragma once
#include <optional>
#include <string>

#include "engine/file_reader.h"

namespace eng {

// Text assets by path under a root folder: "Data/lst_3" reads
// ROOT/Data/lst_3.txt. Paths that try to leave the root are refused, also
// through a link that points out of it; only regular files of a sane size
// are read.
// Binary assets (fonts, sounds) may live under a root of their own, so that
// a run can swap the level files and keep the shipped look and sound.
// The bytes come through a reader that the front end chooses (plain files on
// the desktop, the page's bundle); without one nothing is read.
class Assets {
 public:
  explicit Assets(std::string root) : root_(root), fileRoot_(std::move(root)) {}
  Assets(std::string root, std::string fileRoot) : root_(std::move(root)), fileRoot_(std::move(fileRoot)) {}
  // Not owned; it outlives the assets.
  void SetReader(const FileReader* reader) { reader_ = reader; }

  // The text, or nothing with `error` (when given) saying what is wrong,
  // the full file path included.
  std::optional<std::string> LoadText(const std::string& path, std::string* error = nullptr) const;
  // A binary asset's bytes, given with its extension ("config.ini").
  std::optional<std::string> LoadFile(const std::string& path, std::string* error = nullptr) const;
  // Full file path of a text asset (for messages).
  std::string TextPath(const std::string& path) const;
  // Full path of a binary asset (fonts, sounds), given with its extension.
  std::string FilePath(const std::string& path) const;
  const std::string& root() const { return root_; }

 private:
  std::optional<std::string> Read(const std::string& path, std::string* error) const;
  std::string root_;
  std::string fileRoot_;
  const FileReader* reader_ = nullptr;
};

}  // namespace eng
