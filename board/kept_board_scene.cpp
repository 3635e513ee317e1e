// The board in progress, kept between runs: taken from the scene when it is
// at rest, and put back when the scene loads the same level again.
#include "board/common_rq.h"
#include "board/game_scene.h"
#include "board/text_child.h"
#include "board/trail_hues.h"
#include "common/options.h"
#include "engine/object.h"
#include "engine/world.h"

std::optional<KeptBoard> GameScene::TakeKeptBoard(const std::vector<std::string>& targetStrs) {
  const std::optional<std::string> text = Progress::KeptBoard();
  if (!text) return std::nullopt;
  KeptBoard kb;
  std::string why;
  if (!KeptBoard::FromText(*text, kb, why)) {
    Progress::SetAsideKeptBoard(level, why);
    return std::nullopt;
  }
  // Another level's board (the index was stored by hand): this level starts
  // anew, and its first change replaces that board.
  if (kb.level != level) return std::nullopt;
  KeptBoard::Level lv;
  lv.level = level;
  lv.listHash = listHash_;
  lv.rows = rowCount;
  lv.cols = colCount;
  lv.targetStrs = &targetStrs;
  lv.labels = targetLabels.size();
  lv.maxPathLen = maxPathLen;
  if (lrGroup)
    for (eng::Object* group : lrGroup->children()) {
      std::size_t n = 0;
      for (eng::Object* piece : group->children()) n += piece->Get<eng::LineSegment>() ? 1 : 0;
      lv.groupSizes.push_back(n);
    }
  why = kb.Check(lv);
  if (!why.empty()) {
    Progress::SetAsideKeptBoard(level, why);
    return std::nullopt;
  }
  return kb;
}

void GameScene::RestoreTargets(const KeptBoard& kb) {
  targets.clear();
  for (const KeptBoard::Target& t : kb.targets) {
    targets.emplace_back(t.cells, t.str, t.found);
    for (const Coord& c : t.cells) occupied(c.i, c.j) = true;
  }
  for (int i = 0; i < rowCount; ++i)
    for (int j = 0; j < colCount; ++j)
      cellInfos(i, j)->letter.assign(1, kb.digits[static_cast<std::size_t>(i * colCount + j)]);
}

void GameScene::RestorePlay(const KeptBoard& kb) {
  for (std::size_t k = 0; k < targetLabels.size() && k < kb.labels.size(); ++k) {
    targetLabels[k].bDone = kb.labels[k].done;
    if (eng::WorldText* text = FirstTextChild(targetLabels[k].inst)) text->color = kb.labels[k].color;
  }
  for (const KeptBoard::CellColor& c : kb.colors) SetCellColor(c.cell.i, c.cell.j, c.color);
  for (const KeptBoard::Segment& g : kb.segments) {
    std::vector<eng::LineSegment*>* lines = GetGroupLines(g.group);
    if (!lines || static_cast<std::size_t>(g.index) >= lines->size()) continue;
    eng::LineSegment* seg = (*lines)[static_cast<std::size_t>(g.index)];
    SetLine(seg, cellPositions(g.from.i, g.from.j), cellPositions(g.to.i, g.to.j), g.color);
    if (seg) seg->order = g.order;
  }
  foundTrails.clear();
  for (const KeptBoard::Trail& t : kb.trails) foundTrails.push_back({t.target, t.cells});
  lineGroupIndex = static_cast<int>(foundTrails.size());
  testIndex = kb.testIndex;
  if (kb.lettersCleared) {
    ClearLetters();
    lettersCleared_ = true;
  }
  // The found trails come back in the plain colour: shown in the look the
  // switch asks for now.
  ShowTrailColours(Options::TrailColours());
}

bool GameScene::CellAt(eng::Vec2 p, Coord& out) const {
  for (int i = 0; i < cellPositions.rows(); ++i)
    for (int j = 0; j < cellPositions.cols(); ++j) {
      const eng::Vec2 c = cellPositions(i, j);
      if (c.x == p.x && c.y == p.y) {
        out = Coord(i, j);
        return true;
      }
    }
  return false;
}

KeptBoard GameScene::CaptureBoard() const {
  KeptBoard kb;
  kb.level = level;
  kb.listHash = listHash_;
  kb.rows = rowCount;
  kb.cols = colCount;
  kb.digits = shownDigits_;
  kb.lettersCleared = lettersCleared_;
  for (const TargetEntry& t : targets) kb.targets.push_back({t.str, t.found, t.sLst});
  for (const FoundTrail& t : foundTrails) kb.trails.push_back({t.target, t.cells});
  for (const TargetLabel& l : targetLabels) {
    const eng::WorldText* text = FirstTextChild(l.inst);
    kb.labels.push_back({l.bDone, text ? text->color : CommonRQ::originalColor});
  }
  for (int i = 0; i < cellObjs.rows(); ++i)
    for (int j = 0; j < cellObjs.cols(); ++j) {
      const eng::WorldText* digit = FirstTextChild(cellObjs(i, j).inst);
      if (digit && !(digit->color == CommonRQ::originalColor)) kb.colors.push_back({Coord(i, j), digit->color});
    }
  for (std::size_t g = 0; g < lineGroups.size(); ++g) {
    const std::vector<eng::LineSegment*>& lines = lineGroups[g].lines;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const eng::LineSegment* seg = lines[k];
      if (!seg || seg->pointCount != 2 || !seg->object()->activeInHierarchy()) continue;
      KeptBoard::Segment s;
      // Segments are only ever drawn between cell centres.
      if (!CellAt(seg->points[0], s.from) || !CellAt(seg->points[1], s.to)) continue;
      s.group = static_cast<int>(g);
      s.index = static_cast<int>(k);
      // What the board drew, not the look: a found trail is kept in the
      // plain colour whatever hue it shows.
      s.color = g < foundTrails.size() && IsTrailHue(seg->startColor) ? CommonRQ::lineDoneColor : seg->startColor;
      s.order = seg->order;
      kb.segments.push_back(s);
    }
  }
  kb.testIndex = testIndex;
  return kb;
}

std::optional<std::string> GameScene::KeptBoardNow() const {
  // Only a board at rest: no trace under way, no miss waiting to be cleared,
  // and a complete level is no longer kept.
  if (Inst != this || !built || touchAllowed.IsHeldBy(GateHolder::kLevelComplete) || !touchPath.empty())
    return std::nullopt;
  return CaptureBoard().ToText();
}
