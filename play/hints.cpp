// Hints, and the developer reveal and reset.
#include "board/game_scene.h"
#include "common/common.h"
#include "engine/object.h"

namespace {
eng::WorldText* LabelText(const TargetLabel& label) {
  return label.inst ? label.inst->GetInChildren<eng::WorldText>() : nullptr;
}
}  // namespace

// A hint recolours without setting found, so the same target can be picked again by a later hint.
void GameScene::ShowHint() {
  const std::vector<int> candidates = GetUnfoundIndices();
  if (candidates.empty()) return;
  // The candidates are indices into targets, hence the double lookup: with {1, 4, 5}, k = 2 gives
  // target 5. RndInt is handed the size as its upper bound and has to leave it out.
  const int k = Common::RndInt(0, static_cast<int>(candidates.size()));
  const TargetEntry& t = targets[static_cast<std::size_t>(candidates[static_cast<std::size_t>(k)])];
  // The placed cells, even where the digits could be traced elsewhere too.
  SetCellsColor(t.sLst, CommonRQ::colorHint);
  SetLabelsColor(t.str, CommonRQ::colorHint);
  // Not kept here: a bought hint is kept with its price (Progress::SpendOnHint),
  // a free one by its caller (Progress::KeepBoard).
}

std::vector<int> GameScene::GetUnfoundIndices() const {
  std::vector<int> out;
  for (std::size_t k = 0; k < targets.size(); ++k)
    if (!targets[k].found) out.push_back(static_cast<int>(k));
  return out;
}

// Labels are matched by their digits, so undone duplicates all take the colour. Done labels are
// passed over, or a hint would undo the dimming from SetLabelsDone.
void GameScene::SetLabelsColor(const std::string& s, eng::Color color) {
  for (TargetLabel& label : targetLabels) {
    if (label.bDone) continue;
    eng::WorldText* text = LabelText(label);
    if (text && text->text == s) text->color = color;
  }
}

// Unlike ShowHint, this colours a single label, leaves the cells alone and stores the board
// itself.
void GameScene::ShowAHint() {
  std::vector<std::size_t> candidates;
  for (std::size_t k = 0; k < targetLabels.size(); ++k)
    if (!targetLabels[k].bDone) candidates.push_back(k);
  if (candidates.empty()) return;
  const int k = Common::RndInt(0, static_cast<int>(candidates.size()));
  if (eng::WorldText* text = LabelText(targetLabels[candidates[static_cast<std::size_t>(k)]]))
    text->color = CommonRQ::colorHint;
  Progress::KeepBoard();
}

void GameScene::BtnTest() {
  if (testIndex < 0 || static_cast<std::size_t>(testIndex) >= targets.size()) return;
  // The group numbered like the target, not the one being traced into.
  std::vector<eng::LineSegment*>* lines = GetGroupLines(testIndex);
  const TargetEntry& t = targets[static_cast<std::size_t>(testIndex)];
  const std::vector<Coord>& path = t.sLst;
  if (lines) {
    // Four cells need three segments, so k stops one short of the path, and also at the group's
    // last pooled segment.
    for (std::size_t k = 0; k + 1 < path.size() && k < lines->size(); ++k) {
      const Coord& a = path[k];
      const Coord& b = path[k + 1];
      if (!cellPositions.contains(a.i, a.j) || !cellPositions.contains(b.i, b.j)) continue;
      SetLine((*lines)[k], cellPositions(a.i, a.j), cellPositions(b.i, b.j), CommonRQ::slideColor);
    }
  }
  SetCellsColor(path, CommonRQ::foundColor);
  // Marks the labels done but leaves the target's found flag alone, so IsAllFound still waits for
  // it to be traced.
  SetLabelsDone(t.str);
  ++testIndex;
  Progress::KeepBoard();
}

void GameScene::Reset() {
  for (int i = 0; i < rowCount; ++i)
    for (int j = 0; j < colCount; ++j)
      if (cellInfos.contains(i, j) && cellInfos(i, j)) cellInfos(i, j)->letter.clear();
  // Before the build the letters are emptied without setting the flag or storing anything.
  if (!built) return;
  lettersCleared_ = true;
  Progress::KeepBoard();
}
