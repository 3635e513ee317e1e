// Path drawing and digit colouring. Segments come from the pools the build
// made under lrGroup: drawing only moves, colours and hides them.
#include "board/game_scene.h"
#include "board/trail_hues.h"
#include "engine/object.h"
#include "play/hint_mark.h"

std::vector<eng::LineSegment*>* GameScene::GetGroupLines(int index) {
  // No group yet (before the build) or past the last one: callers skip.
  if (index < 0 || static_cast<std::size_t>(index) >= lineGroups.size()) return nullptr;
  return &lineGroups[static_cast<std::size_t>(index)].lines;
}

void GameScene::ClearGroupLines(std::vector<eng::LineSegment*>* lines) {
  if (!lines) return;
  for (eng::LineSegment* line : *lines)
    if (line) line->pointCount = 0;
}

void GameScene::SetLine(eng::LineSegment* line, eng::Vec2 from, eng::Vec2 to, eng::Color color) {
  if (!line) return;
  if (eng::Object* o = line->object()) o->SetActive(true);
  line->pointCount = 2;
  line->startColor = color;
  line->endColor = color;
  line->SetPosition(0, from);
  line->SetPosition(1, to);
}

void GameScene::DrawPathLines(const std::vector<Coord>& path, eng::Color color) {
  std::vector<eng::LineSegment*>* lines = GetGroupLines(lineGroupIndex);
  if (!lines) return;
  // Hide the whole group first, so a path cut back loses its tail.
  ClearGroupLines(lines);
  for (std::size_t k = 0; k + 1 < path.size() && k < lines->size(); ++k) {
    const Coord& a = path[k];
    const Coord& b = path[k + 1];
    if (!cellPositions.contains(a.i, a.j) || !cellPositions.contains(b.i, b.j)) continue;
    SetLine((*lines)[k], cellPositions(a.i, a.j), cellPositions(b.i, b.j), color);
  }
}

void GameScene::SetCellColor(int i, int j, eng::Color color) {
  if (!cellObjs.contains(i, j)) return;
  eng::Object* inst = cellObjs(i, j).inst;
  if (!inst) return;
  auto* digit = inst->GetInChildren<eng::WorldText>();
  if (!digit || digit->color == color) return;
  digit->color = color;
  if (auto* mark = inst->Get<HintMark>()) mark->Wake();
}

void GameScene::SetCellsColor(const std::vector<Coord>& list, eng::Color color) {
  for (const Coord& c : list) SetCellColor(c.i, c.j, color);
}

void GameScene::SetPathDone(const std::vector<Coord>& path, eng::Color color) {
  std::vector<eng::LineSegment*>* lines = GetGroupLines(lineGroupIndex);
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    if (lines && k < lines->size()) {
      if (eng::LineSegment* line = (*lines)[k]) {
        // Found paths sink below the one being traced in later groups.
        line->order -= 10;
        line->startColor = color;
        line->endColor = color;
      }
    }
    SetCellColor(path[k].i, path[k].j, CommonRQ::originalColor);
    SetCellColor(path[k + 1].i, path[k + 1].j, CommonRQ::originalColor);
  }
}

eng::Color GameScene::FoundTrailColour(int group) const {
  return TrailHue(static_cast<std::size_t>(group < 0 ? 0 : group), trailHues_);
}

void GameScene::ShowTrailColours(bool hues) {
  trailHues_ = hues;
  for (std::size_t g = 0; g < foundTrails.size(); ++g) {
    const std::vector<eng::LineSegment*>* lines = GetGroupLines(static_cast<int>(g));
    if (!lines) continue;
    const eng::Color colour = FoundTrailColour(static_cast<int>(g));
    for (eng::LineSegment* l : *lines)
      if (l && l->pointCount == 2 && IsTrailHue(l->startColor)) l->startColor = l->endColor = colour;
  }
}
