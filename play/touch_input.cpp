// Tracing: turning presses and entries on cells into the path being traced,
// and the per-frame step that hands a released path to matching.
#include <charconv>
#include <cstdlib>

#include "board/game_scene.h"
#include "board/text_child.h"
#include "common/options.h"
#include "engine/object.h"
#include "engine/world.h"

namespace {
// The whole field must be used up: "12" passes, while "12x", "+3" and a number too big for int
// fail. "-1" does parse, so the caller has to check the range.
bool ParseInt(std::string_view field, int& out) {
  if (field.empty()) return false;
  const char* first = field.data();
  const char* last = first + field.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}
}  // namespace

bool GameScene::ParseCellName(std::string_view name, int& i, int& j) {
  // Exactly three fields: digit, row, column.
  const std::size_t a = name.find('_');
  if (a == std::string_view::npos) return false;
  const std::size_t b = name.find('_', a + 1);
  if (b == std::string_view::npos) return false;
  if (name.find('_', b + 1) != std::string_view::npos) return false;
  // Parsed into locals because ParseInt can write a value and still fail, as with "3x"; i and j
  // change only on full success.
  int ii = 0;
  int jj = 0;
  // For "7_2_10", a is 1 and b is 3, giving row "2" and column "10". The digit field is not
  // checked.
  if (!ParseInt(name.substr(a + 1, b - a - 1), ii) || !ParseInt(name.substr(b + 1), jj)) return false;
  i = ii;
  j = jj;
  return true;
}

void GameScene::ReserveTraceBuffers() {
  const std::size_t n = maxPathLen > 0 ? static_cast<std::size_t>(maxPathLen) + 1 : 1;
  if (touchPath.capacity() < n) touchPath.reserve(n);
  if (touchStr.capacity() < n) touchStr.reserve(n);
  if (releaseStr_.capacity() < n) releaseStr_.reserve(n);
}

void GameScene::JustTouchOn(const std::string& name) {
  int i = 0;
  int j = 0;
  if (!ParseCellName(name, i, j)) return;
  // Cell names come from the build; one that points off the board names no
  // cell we could draw or read.
  if (!cellInfos.contains(i, j)) return;
  ReserveTraceBuffers();

  if (touchPath.empty()) {
    touchPath.emplace_back(i, j);
  } else {
    const int c = GetCoordIndex(touchPath, i, j);
    const int count = static_cast<int>(touchPath.size());
    // A new cell joins only next to the path's end. Going back to an earlier one cuts the path
    // there: with four cells, entering the one at index 1 drops the last two. The end cell itself
    // changes nothing.
    if (c == -1) {
      const Coord& last = touchPath.back();
      if (IsAdjacentCoord(last.i, last.j, i, j)) {
        if (count < maxPathLen)
          touchPath.emplace_back(i, j);
        else
          world().log().Info("limit length passed !");
      }
    } else if (c < count - 1) {
      CutPathAfter(touchPath, c);
    }
  }
  AssignPathStr(touchPath, touchStr);
  SetSlideStr(touchStr);
  DrawPathLines(touchPath, CommonRQ::actingColor);
}

void GameScene::Update() {
  // The switch is flipped in the settings panel, over a board that takes no input.
  if (trailHues_ != Options::TrailColours()) ShowTrailColours(!trailHues_);
  if (!touchAllowed) return;
  const eng::Input& in = world().input();
  if (in.upThisFrame) {
    ReserveTraceBuffers();
    // CheckStr takes a reference and empties touchStr on a match, so it is given a separate copy.
    releaseStr_ = touchStr;
    mouseMoving = false;
    mouseDown = false;
    // Must come before CheckStr, which releases this hold at once on a match or through
    // ClearPathLater on a miss. Taken afterwards, it would outlast a match and keep the board
    // shut.
    touchAllowed.Hold(GateHolder::kCheck);
    CheckStr(releaseStr_);
    OnTopFace();
  } else if (mouseDown) {
    mouseMoving = true;
    OffTopFace();
  }
}

void GameScene::OnTopFace() {
  if (hud) hud->ShowTracing(false);
}

void GameScene::OffTopFace() {
  if (hud) hud->ShowTracing(true);
}

int GameScene::GetCoordIndex(const std::vector<Coord>& list, int i, int j) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k].i == i && list[k].j == j) return static_cast<int>(k);
  return -1;
}

bool GameScene::IsAdjacentCoord(int i1, int j1, int i2, int j2) {
  // Wide arithmetic: the difference of two ints need not fit an int.
  const long long di = std::llabs(static_cast<long long>(i1) - i2);
  const long long dj = std::llabs(static_cast<long long>(j1) - j2);
  // Straight neighbours differ by 1 in total, diagonal ones by 1 each way: (2,2) to (3,3) passes,
  // (2,2) to (2,4) does not, nor does a cell with itself.
  if (di == 0 || dj == 0) return di + dj == 1;
  return di == 1 && dj == 1;
}

void GameScene::CutPathAfter(std::vector<Coord>& list, int index) {
  // Counts the cells behind index: size 5 and index 1 give 3, leaving cells 0 and 1.
  const long long k = static_cast<long long>(list.size()) - 1 - index;
  if (k < 1) return;
  for (long long n = 0; n < k; ++n) {
    const Coord last = list.back();
    // The colour has to be read before the next step repaints it. recoloured_ later tells
    // ClearPathLater that a hint was wiped and the board needs storing.
    if (cellObjs.contains(last.i, last.j))
      if (const eng::WorldText* digit = FirstTextChild(cellObjs(last.i, last.j).inst))
        recoloured_ = recoloured_ || !(digit->color == CommonRQ::originalColor);
    SetCellColor(last.i, last.j, CommonRQ::originalColor);
    list.pop_back();
  }
}

void GameScene::AssignPathStr(const std::vector<Coord>& list, std::string& out) const {
  // Cleared and refilled in place, so the reserved capacity is reused.
  out.clear();
  for (const Coord& c : list) {
    if (!cellInfos.contains(c.i, c.j)) continue;
    const auto& info = cellInfos(c.i, c.j);
    if (info) out += info->letter;
  }
}

std::string GameScene::GetPathStr(const std::vector<Coord>& list) {
  std::string s;
  AssignPathStr(list, s);
  return s;
}

void GameScene::SetSlideStr(const std::string& s) {
  if (hud) hud->SetSlidingTxt(s);
}
