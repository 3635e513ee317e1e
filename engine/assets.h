#pragma once
#include <optional>
#include <string>

namespace eng {

// Text assets by path under a root folder: "Data/lst_3" reads
// ROOT/Data/lst_3.txt. Paths that try to leave the root are refused.
class Assets {
 public:
  explicit Assets(std::string root) : root_(std::move(root)) {}
  std::optional<std::string> LoadText(const std::string& path) const;
  // Full file path of a text asset (for messages).
  std::string TextPath(const std::string& path) const;
  // Full path of a binary asset (fonts, sounds), given with its extension.
  std::string FilePath(const std::string& path) const;
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace eng
