/*
 * Answers level paths from one text that holds a level per line, and hands other paths to
 * Assets::ReadFile. LevelOf takes the number out of the path, and the returned closure loads the
 * pack on demand and looks up that line.
 */
#include "frontend/level_pack.h"

#include <memory>
#include <string_view>

namespace eng {

LevelPack::LevelPack(const std::string& text) {
  std::size_t start = 0;
  // A newline at the very end adds no extra line, but an empty line in between is kept, so that
  // later levels keep their numbers.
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

namespace {
// The level number of "Data/lst_N.txt" under root, written as the game
// writes it (no sign, no leading zero); nothing for any other path.
std::optional<std::size_t> LevelOf(std::string_view path, std::string_view root) {
  constexpr std::string_view kHead = "/Data/lst_";
  constexpr std::string_view kTail = ".txt";
  if (path.substr(0, root.size()) != root) return std::nullopt;
  path.remove_prefix(root.size());
  if (path.substr(0, kHead.size()) != kHead) return std::nullopt;
  path.remove_prefix(kHead.size());
  // The <= also turns away a name with no digits at all.
  if (path.size() <= kTail.size() || path.substr(path.size() - kTail.size()) != kTail) return std::nullopt;
  const std::string_view digits = path.substr(0, path.size() - kTail.size());
  // Nine digits at most keep n within 32 bits; "0" passes, "07" does not.
  if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::size_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}
}  // namespace

Assets::Reader LevelPackReader(std::string textRoot, std::string packPath) {
  struct State {
    std::string root;
    std::string path;
    std::optional<LevelPack> pack;
  };
  // Copies of the closure share this state, so a pack loaded through one serves them all.
  auto state = std::make_shared<State>();
  state->root = std::move(textRoot);
  state->path = std::move(packPath);
  return [state](const std::string& path) -> std::optional<std::string> {
    const std::optional<std::size_t> level = LevelOf(path, state->root);
    if (!level) return Assets::ReadFile(path);
    // Read once it is there: the page may write it after the game started.
    if (!state->pack)
      if (std::optional<std::string> text = Assets::ReadFile(state->path)) state->pack.emplace(*text);
    // A failed load is not remembered: the next level request tries again.
    if (!state->pack) return std::nullopt;
    return state->pack->Level(*level);
  };
}

}  // namespace eng
