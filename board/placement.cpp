// Laying the level's targets into the grid as random 8-connected walks.
#include <algorithm>
#include <cctype>

#include "board/game_scene.h"
#include "common/common.h"
#include "engine/world.h"

namespace {
// Places each target string on a random path through neighbouring cells. For each string,
// PlaceTargets gathers possible start cells, grows a walk from one, tests it against the digits
// already on the board in both directions, and writes the string when it fits. Letters in
// cellInfos carry over from one target to the next, while occupied describes just the current
// walk. The first string that finds no path ends the run, and PlaceWithRetries then clears targets
// and letters before trying again.
const std::string kWildcard = "_";

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

void GameScene::PlaceTargets(const std::vector<std::string>& targetStrs) {
  eng::Log& log = world().log();
  const int limit = rowCount * colCount;
  std::vector<Coord>& path = walkScratch;
  for (const std::string& s : targetStrs) {
    bool placed = false;
    // An empty target has no first digit to start from and can never be
    // traced; the level reader drops such entries, so this is only a guard.
    if (!s.empty()) {
      const std::string first(1, s[0]);
      std::vector<Coord> starts = GetStartCells(first);
      Common::MessLst(starts, 0.6f);
      const int length = static_cast<int>(s.size());
      // Each sweep tries every start once with fresh random walks, so a 5 x 4 grid allows up to 21
      // sweeps per string.
      for (int sweep = 0; sweep <= limit && !placed; ++sweep) {
        for (const Coord& c : starts) {
          // Marks from the previous walk would block cells for this one. Crossing earlier targets
          // is allowed here and judged by CanPlace.
          ClearOccupied();
          GrowPathInto(c.i, c.j, length, path);
          if (static_cast<int>(path.size()) < length) continue;
          if (CanPlace(path, s)) {
            placed = true;
            break;
          }
          // The same cells may fit backwards: for "123" a walk reading "_21" fails, but reversed
          // it reads "12_" and fits.
          ReversePath(path);
          if (CanPlace(path, s)) {
            placed = true;
            break;
          }
        }
      }
    }
    if (!placed) {
      log.Info("Cannot find a path !");
      log.Info("Stop finding !");
      return;
    }
    // Written before the next string is tried, so that later targets see these digits and can
    // share their cells.
    WriteTarget(path, s);
    targets.emplace_back(path, s, false);
  }
}

std::vector<Coord> GameScene::GetStartCells(const std::string& first) {
  std::vector<Coord> starts;
  starts.reserve(static_cast<std::size_t>(rowCount * colCount));
  for (int i = 0; i < rowCount; ++i)
    for (int j = 0; j < colCount; ++j) {
      const std::string& letter = cellInfos(i, j)->letter;
      if (letter == first || letter.empty()) starts.emplace_back(i, j);
    }
  return starts;
}

void GameScene::ClearOccupied() { std::fill(occupied.begin(), occupied.end(), false); }

std::vector<Coord> GameScene::GrowPath(int i, int j, int length) {
  std::vector<Coord> path;
  GrowPathInto(i, j, length, path);
  return path;
}

void GameScene::GrowPathInto(int i, int j, int length, std::vector<Coord>& path) {
  path.clear();
  path.emplace_back(i, j);
  occupied(i, j) = true;
  Coord neighbours[8];
  int count = CollectFreeNeighbours(i, j, neighbours);
  while (static_cast<int>(path.size()) < length) {
    if (count == 0) return;  // dead end: the attempt ends short
    // The index must stay below count, because entries past it are left over from earlier steps.
    const int k = Common::RndInt(0, count);
    const Coord next = neighbours[k];
    // Marked before the neighbours are collected, so the walk cannot visit a cell twice.
    occupied(next.i, next.j) = true;
    path.emplace_back(next.i, next.j);
    count = CollectFreeNeighbours(next.i, next.j, neighbours);
  }
}

std::vector<Coord> GameScene::GetFreeNeighbours(int i, int j) {
  Coord buf[8];
  const int n = CollectFreeNeighbours(i, j, buf);
  return std::vector<Coord>(buf, buf + n);
}

int GameScene::CollectFreeNeighbours(int i, int j, Coord (&out)[8]) {
  // The order decides which cell a given random index picks.
  static constexpr int kDi[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
  // Read in pairs with kDi: the first four steps share a side, the last four are diagonal.
  static constexpr int kDj[8] = {0, 0, -1, 1, -1, -1, 1, 1};
  int n = 0;
  for (int k = 0; k < 8; ++k) {
    const int ni = i + kDi[k];
    const int nj = j + kDj[k];
    if (IsFreeCell(ni, nj)) out[n++] = Coord(ni, nj);
  }
  return n;
}

// The bounds come first because Grid does not check them: with 4 columns, (1, -1) would read cell
// 3, the end of row 0.
bool GameScene::IsFreeCell(int i, int j) { return i >= 0 && i < rowCount && j >= 0 && j < colCount && !occupied(i, j); }

bool GameScene::CanPlace(const std::vector<Coord>& path, const std::string& target) {
  // Must start true, since BuildPathPattern only ever sets it to false.
  bool allFree = true;
  BuildPathPattern(path, allFree, patternScratch);
  if (allFree) return true;
  // A path along letters only is refused, even when they spell the target:
  // every placed target brings at least one new cell into use.
  if (patternScratch.find(kWildcard) != std::string::npos) return FitsPattern(target, patternScratch, kWildcard);
  return false;
}

std::string GameScene::GetPathPattern(const std::vector<Coord>& path, bool& allFree) {
  std::string pattern;
  BuildPathPattern(path, allFree, pattern);
  return pattern;
}

// Letters hold one character at most, so pattern position k stands for path cell k: an empty cell,
// a "4" and an empty cell give "_4_".
void GameScene::BuildPathPattern(const std::vector<Coord>& path, bool& allFree, std::string& out) {
  out.clear();
  for (const Coord& c : path) {
    const std::string& letter = cellInfos(c.i, c.j)->letter;
    if (!letter.empty()) {
      out += letter;
      allFree = false;
    } else {
      out += kWildcard;
    }
  }
}

bool GameScene::FitsPattern(const std::string& target, const std::string& pattern, const std::string& wildcard) {
  for (std::size_t k = 0; k < target.size(); ++k) {
    if (k >= pattern.size()) return false;  // a shorter pattern cannot hold the target
    const std::string_view p(&pattern[k], 1);
    if (p != wildcard && pattern[k] != target[k]) return false;
  }
  return true;
}

void GameScene::ReversePath(std::vector<Coord>& path) {
  // The Coord objects stay where they are; their values move.
  const std::size_t n = path.size();
  // With an odd length the middle cell stays put: five cells swap 0 with 4 and 1 with 3.
  for (std::size_t a = 0; a < n / 2; ++a) {
    Coord& x = path[a];
    Coord& y = path[n - 1 - a];
    std::swap(x.i, y.i);
    std::swap(x.j, y.j);
  }
}

void GameScene::WriteTarget(const std::vector<Coord>& path, const std::string& target) {
  for (std::size_t k = 0; k < path.size() && k < target.size(); ++k) {
    std::string& letter = cellInfos(path[k].i, path[k].j)->letter;
    // Replaces rather than appends, which keeps a shared cell at one character.
    letter.assign(1, Upper(target[k]));
  }
}
