#pragma once
#include <functional>
#include <optional>
#include <string>

namespace eng {

// Text assets by path under a root folder: "Data/lst_3" reads
// ROOT/Data/lst_3.txt. Paths that try to leave the root are refused, also
// through a link that points out of it; only regular files of a sane size
// are read.
// Binary assets (fonts, sounds) may live under a root of their own, so that
// a run can swap the level files and keep the shipped look and sound.
// The bytes come through a reader that the front end chooses: plain files on
// the desktop, a bundle where assets are not files.
class Assets {
 public:
  // Whole contents of the file at a full path, or nothing.
  using Reader = std::function<std::optional<std::string>(const std::string& path)>;

  explicit Assets(std::string root) : root_(root), fileRoot_(std::move(root)) {}
  Assets(std::string root, std::string fileRoot) : root_(std::move(root)), fileRoot_(std::move(fileRoot)) {}
  void SetReader(Reader reader) { reader_ = std::move(reader); }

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

  // A whole regular file of a sane size; `error` (when given) says what is wrong.
  static std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);

 private:
  std::optional<std::string> Read(const std::string& path, std::string* error) const;
  std::string root_;
  std::string fileRoot_;
  Reader reader_;
};

}  // namespace eng
