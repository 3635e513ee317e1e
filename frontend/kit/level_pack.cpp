#include "frontend/kit/level_pack.h"

#include <cerrno>
#include <string_view>

namespace eng {

LevelPack::LevelPack(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines_.emplace_back(text, start, end - start);
    start = end + 1;
  }
}

std::optional<std::string> LevelPack::Level(std::size_t n) const {
  if (n >= lines_.size()) return std::nullopt;
  return lines_[n];
}

// The level number of ROOT/Data/lst_N.txt, written as the game writes it
// (no sign, no leading zero); nothing for any other path.
std::optional<std::size_t> LevelPackReader::LevelOf(const std::string& full) const {
  constexpr std::string_view kHead = "/Data/lst_";
  constexpr std::string_view kTail = ".txt";
  std::string_view path = full;
  if (path.substr(0, root_.size()) != root_) return std::nullopt;
  path.remove_prefix(root_.size());
  if (path.substr(0, kHead.size()) != kHead) return std::nullopt;
  path.remove_prefix(kHead.size());
  if (path.size() <= kTail.size() || path.substr(path.size() - kTail.size()) != kTail) return std::nullopt;
  const std::string_view digits = path.substr(0, path.size() - kTail.size());
  if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::size_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

FileRead LevelPackReader::Read(const std::string& path, std::size_t maxBytes) const {
  const std::optional<std::size_t> level = LevelOf(path);
  if (!level) return files_.Read(path, maxBytes);
  // Read once it is there: the page may write it after the game started.
  if (!pack_) {
    FileRead whole = files_.Read(packPath_);
    if (whole.ok) pack_.emplace(whole.text);
  }
  FileRead r;
  std::optional<std::string> line = pack_ ? pack_->Level(*level) : std::nullopt;
  if (!line) {
    r.error = pack_ ? "no such level in the levels file" : "the levels file is not there";
    r.errorNumber = ENOENT;
    return r;
  }
  r.ok = true;
  r.text = std::move(*line);
  return r;
}

// A level is where the pack says it is: under the root as the reader
// beneath resolves it.
std::string LevelPackReader::Resolve(const std::string& path) const {
  if (!LevelOf(path)) return files_.Resolve(path);
  const std::string root = files_.Resolve(root_);
  return root.empty() ? std::string() : root + path.substr(root_.size());
}

}  // namespace eng
