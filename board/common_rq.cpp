#include "board/common_rq.h"

#include "board/text_child.h"
#include "engine/world.h"

// Layout arithmetic is single precision, one rounding per operation, in the
// order the layout was designed with: every product that feeds a sum gets its
// own statement so that no compiler fuses the two.

Grid<eng::Vec2> CommonRQ::GetGridInfo2DPos(int rows, int cols, float topY, float bottomY, float widthRatio,
                                           float& cellSize, float& gridBottomY) {
  eng::World& world = eng::World::Current();
  const eng::Camera& cam = world.camera();
  const float W = static_cast<float>(world.screen().width);
  const float fRows = static_cast<float>(rows);
  const float fCols = static_cast<float>(cols);

  Grid<eng::Vec2> positions(rows, cols);
  const float avail = topY - bottomY;
  const float wide = W * widthRatio;
  float cell = wide / fCols;
  float h = cell * fRows;
  if (h > avail) {
    // Height-bound: the pitch is reckoned over half a column more than the
    // grid has, which leaves it some slack at the sides.
    cell = avail / (fCols + 0.5f);
    h = cell * fRows;
  }
  cellSize = cell;

  const float spare = avail - h;
  const float half = spare * -0.5f;
  const float drop = half * 0.15f;
  float y = topY + drop;
  const float gridW = cell * fCols;
  const float margin = (W - gridW) * 0.5f;
  const float halfCell = cell * 0.5f;
  const float x0 = margin - halfCell;
  for (int i = 0; i < rows; ++i) {
    float x = x0;
    for (int j = 0; j < cols; ++j) {
      x = x + cell;
      positions(i, j) = cam.ScreenToWorld({x, y});
    }
    y = y - cell;
  }
  gridBottomY = y;
  return positions;
}

eng::Object* CommonRQ::InstGO(const eng::Template& tmpl, eng::Vec2 position, float size, int order) {
  eng::Object* obj = eng::World::Current().Instantiate(tmpl, position);
  if (!obj) return nullptr;
  const float s = size / tmpl.spriteWidth;
  obj->localScale = {s, s};
  if (auto* sprite = obj->Get<eng::Sprite>()) sprite->order = order;
  return obj;
}

eng::Object* CommonRQ::InstGO(const eng::Template& tmpl, eng::Vec2 position, float size, const std::string& text,
                              int order) {
  eng::Object* obj = InstGO(tmpl, position, size, order);
  if (eng::WorldText* t = FirstTextChild(obj)) t->text = text;
  return obj;
}
