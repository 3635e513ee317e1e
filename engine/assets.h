#pragma once
#include <functional>
#include <optional>
#include <string>

namespace eng {

// Text assets by path under a root folder: "Data/lst_3" reads
// ROOT/Data/lst_3.txt. Paths that try to leave the root are refused.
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

  std::optional<std::string> LoadText(const std::string& path) const;
  // A binary asset's bytes, given with its extension ("config.ini").
  std::optional<std::string> LoadFile(const std::string& path) const;
  // Full file path of a text asset (for messages).
  std::string TextPath(const std::string& path) const;
  // Full path of a binary asset (fonts, sounds), given with its extension.
  std::string FilePath(const std::string& path) const;
  const std::string& root() const { return root_; }

  static std::optional<std::string> ReadFile(const std::string& path);

 private:
  std::optional<std::string> Read(const std::string& path) const { return reader_ ? reader_(path) : ReadFile(path); }
  std::string root_;
  std::string fileRoot_;
  Reader reader_;
};

}  // namespace eng
