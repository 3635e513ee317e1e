#include "engine/assets.h"

#include <fstream>
#include <sstream>

namespace eng {

namespace {
// Asset paths are ours, but keep them inside the root all the same.
bool SafeRelative(const std::string& p) {
  if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    if (p.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

std::string Assets::TextPath(const std::string& path) const { return root_ + "/" + path + ".txt"; }

std::string Assets::FilePath(const std::string& path) const { return fileRoot_ + "/" + path; }

std::optional<std::string> Assets::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::string> Assets::LoadText(const std::string& path) const {
  if (!SafeRelative(path)) return std::nullopt;
  return Read(TextPath(path));
}

std::optional<std::string> Assets::LoadFile(const std::string& path) const {
  if (!SafeRelative(path)) return std::nullopt;
  return Read(FilePath(path));
}

}  // namespace eng
