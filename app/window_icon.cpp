#include "app/window_icon.h"

#include "ui/ui_kit.h"

namespace {

eng::DrawItem Shape(eng::Vec2 c, float w, float h, float radius, eng::Color color) {
  eng::DrawItem d;
  d.kind = eng::DrawItem::Kind::Shape;
  d.a = c;
  d.w = w;
  d.h = h;
  d.radius = radius;
  d.color = color;
  return d;
}

}  // namespace

eng::DrawList AppIcon(int size, float artShare) {
  namespace pal = ui::palette;
  eng::DrawList list;
  list.screenW = static_cast<float>(size);
  list.screenH = static_cast<float>(size);
  // The art is laid out on a square of side s centred in the icon.
  const float s = static_cast<float>(size) * artShare;
  const float mid = static_cast<float>(size) * 0.5f;
  list.clear = pal::background;
  // Two by two cells, the trail running from the lower left to the upper
  // right and on to the lower right, as a found number does.
  const float pitch = s * 0.42f;
  const float cell = pitch * 0.86f;
  auto at = [&](int i, int j) { return eng::Vec2{mid + (j - 0.5f) * pitch, mid - (i - 0.5f) * pitch}; };
  const eng::Vec2 trail[] = {at(1, 0), at(0, 1), at(1, 1)};
  for (int k = 0; k + 1 < 3; ++k) {
    eng::DrawItem l;
    l.kind = eng::DrawItem::Kind::Line;
    l.a = trail[k];
    l.b = trail[k + 1];
    l.wa = l.wb = s * 0.16f;
    l.color = l.color2 = pal::trail;
    list.items.push_back(l);
  }
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) list.items.push_back(Shape(at(i, j), cell, cell, cell * 0.24f, {96, 118, 170, 110}));
  for (const eng::Vec2& c : trail) list.items.push_back(Shape(c, s * 0.09f, s * 0.09f, s * 0.045f, pal::text));
  return list;
}
