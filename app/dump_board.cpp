// The "board" section of the state dump.
#include "app/state_dump.h"
#include "board/game_scene.h"
#include "board/text_child.h"
#include "engine/world.h"

namespace {

// Writes only the value, so the caller must have written the key just before. The path (0,0),
// (1,1) becomes [[0,0],[1,1]], and an empty list becomes [].
void CoordList(eng::JsonWriter& j, const std::vector<Coord>& list) {
  j.BeginArray();
  for (const Coord& c : list) j.BeginArray().Int(c.i).Int(c.j).EndArray();
  j.EndArray();
}

// A cell without a text child yields fully transparent black, which keeps the colour matrix the
// same shape as the grid.
eng::Color DigitColor(const BoardCell& cell) {
  const eng::WorldText* t = FirstTextChild(cell.inst);
  return t ? t->color : eng::Color{0, 0, 0, 0};
}

// Positions of cells and slots pass through the camera and come out as screen points, while
// cellSize, the grid's top and bottom and the scales are written as the scene holds them. The two
// kinds must not be compared directly.
void DumpLayout(const GameScene& gs, const eng::Camera& cam, eng::JsonWriter& j) {
  j.Key("layout").BeginObject();
  j.Key("cellSize").Number(gs.cellSize);
  j.Key("gridTopY").Number(gs.gridTopY);
  j.Key("gridBottomY").Number(gs.gridBottomY);
  j.Key("scaleX").Number(gs.labelScaleX);
  j.Key("scaleY").Number(gs.labelScaleY);
  j.Key("cells").BeginArray();
  for (int i = 0; i < gs.cellPositions.rows(); ++i) {
    j.BeginArray();
    for (int jj = 0; jj < gs.cellPositions.cols(); ++jj) j.Point(cam.WorldToScreen(gs.cellPositions(i, jj)));
    j.EndArray();
  }
  j.EndArray();
  j.Key("slots").BeginArray();
  for (const auto& row : gs.labelSlots) {
    j.BeginArray();
    for (const eng::Vec2& p : row) j.Point(cam.WorldToScreen(p));
    j.EndArray();
  }
  j.EndArray();
  j.Key("labelSprites").BeginArray();
  for (const eng::Template& t : gs.pArrPrefab) j.BeginArray().Number(t.spriteWidth).Number(t.spriteHeight).EndArray();
  j.EndArray();
  j.Key("bgSprite")
      .BeginArray()
      .Number(gs.bgSearchingPrefab.spriteWidth)
      .Number(gs.bgSearchingPrefab.spriteHeight)
      .EndArray();
  j.EndObject();
}

// The digits row by row ("." for an empty cell) and each digit's colour.
void DumpGrid(const GameScene& gs, eng::JsonWriter& j) {
  j.Key("grid").BeginArray();
  std::string row;
  for (int i = 0; i < gs.cellInfos.rows(); ++i) {
    row.clear();
    for (int jj = 0; jj < gs.cellInfos.cols(); ++jj) {
      const CellInfo* info = gs.cellInfos(i, jj).get();
      // A null cell and a cell with an empty letter look the same here: "4", an empty cell and "8"
      // give "4.8". A character's offset equals its column only while each letter is one character
      // long.
      row += (info && !info->letter.empty()) ? info->letter : std::string(".");
    }
    j.String(row);
  }
  j.EndArray();

  j.Key("digitColors").BeginArray();
  for (int i = 0; i < gs.cellObjs.rows(); ++i) {
    j.BeginArray();
    for (int jj = 0; jj < gs.cellObjs.cols(); ++jj) j.Rgba(DigitColor(gs.cellObjs(i, jj)));
    j.EndArray();
  }
  j.EndArray();
}

// The targets placed on the board, then the labels of every target.
void DumpTargets(const GameScene& gs, eng::JsonWriter& j) {
  j.Key("targets").BeginArray();
  for (const TargetEntry& t : gs.targets) {
    j.BeginObject();
    j.Key("str").String(t.str);
    j.Key("found").Bool(t.found);
    // The key is left open on purpose: CoordList supplies its value.
    j.Key("cells");
    CoordList(j, t.sLst);
    j.EndObject();
  }
  j.EndArray();

  j.Key("labels").BeginArray();
  for (const TargetLabel& l : gs.targetLabels) {
    // A label that has lost its text child still gets an entry, with an empty string and a
    // transparent colour, so indices keep matching targetLabels.
    const eng::WorldText* text = FirstTextChild(l.inst);
    j.BeginObject();
    j.Key("text").String(text ? text->text : std::string());
    j.Key("done").Bool(l.bDone);
    j.Key("color").Rgba(text ? text->color : eng::Color{0, 0, 0, 0});
    j.EndObject();
  }
  j.EndArray();
}

// The trace under way and the board's progress counters.
void DumpTouch(const GameScene& gs, eng::JsonWriter& j) {
  j.Key("touchPath");
  CoordList(j, gs.touchPath);
  j.Key("touchStr").String(gs.touchStr);
  j.Key("touchAllowed").Bool(gs.GetTouchAllowedState());
  j.Key("mouseDown").Bool(gs.mouseDown);
  j.Key("mouseMoving").Bool(gs.mouseMoving);
  j.Key("lineGroupIndex").Int(gs.lineGroupIndex);
  j.Key("testIndex").Int(gs.testIndex);
}

// Shown segments only: an active object with two points.
void DumpLines(const GameScene& gs, const eng::Camera& cam, eng::JsonWriter& j) {
  j.Key("lines").BeginArray();
  for (const GameScene::LineGroup& group : gs.lineGroups) {
    // A group with nothing shown still writes an empty array, so the outer index stays the group's
    // index in lineGroups.
    j.BeginArray();
    for (std::size_t k = 0; k < group.lines.size(); ++k) {
      const eng::LineSegment* seg = group.lines[k];
      // The null test must stay first, since the later ones read through the pointer. The points
      // are read further down only because exactly two are known to be set.
      if (!seg || seg->pointCount != 2 || !seg->object()->activeInHierarchy()) continue;
      j.BeginObject();
      // Skipped segments leave gaps, so the position in the group is written out: if only segments
      // 0 and 2 are shown, the array has two entries with k 0 and 2.
      j.Key("k").Int(static_cast<long long>(k));
      j.Key("from").Point(cam.WorldToScreen(seg->points[0]));
      j.Key("to").Point(cam.WorldToScreen(seg->points[1]));
      j.Key("color").Rgba(seg->startColor);
      j.Key("order").Int(seg->order);
      j.EndObject();
    }
    j.EndArray();
  }
  j.EndArray();
}

}  // namespace

void DumpBoard(eng::World& world, eng::JsonWriter& j) {
  // Written before the checks, so that either null or the object below follows as its value.
  j.Key("board");
  const GameScene* gs = GameScene::Inst;
  // The scene object can exist before its board does; until built is set the dump gives null
  // instead of reading half-made grids.
  if (!gs || !gs->built) {
    j.Null();
    return;
  }
  const eng::Camera& cam = world.camera();
  j.BeginObject();
  j.Key("level").Int(gs->level);
  j.Key("rows").Int(gs->rowCount);
  j.Key("cols").Int(gs->colCount);
  j.Key("bigScreen").Bool(gs->bigScreen);
  DumpGrid(*gs, j);
  DumpTargets(*gs, j);
  DumpTouch(*gs, j);
  DumpLines(*gs, cam, j);
  DumpLayout(*gs, cam, j);
  j.EndObject();
}
