// A frame's draw list: every active object's sprites, texts and line
// segments sorted into drawing order, then the interface over them, each
// drawn with its look (a held button pressed).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/drawn_look.h"
#include "engine/world.h"

namespace eng {

namespace {

// Sorted by layer, then by the order of lines within a layer they were
// lifted into, then by creation.
struct Keyed {
  std::int64_t order;
  std::size_t seq;
  DrawItem item;
};

struct SortKey {
  std::int64_t order;
  std::size_t seq;  // the item's place in the list of keyed items
};

std::int64_t Key(int layer, int within) { return static_cast<std::int64_t>(layer) * (std::int64_t{1} << 32) + within; }

DrawItem SpriteItem(const Sprite& sp, Vec2 c, Vec2 s, float ppu) {
  DrawItem d;
  d.kind = DrawItem::Kind::Shape;
  d.a = c;
  d.w = sp.width / 100.0f * s.x * ppu;
  d.h = sp.height / 100.0f * s.y * ppu;
  d.radius = sp.cornerRadius / 100.0f * std::min(s.x, s.y) * ppu;
  d.shape = sp.shape;
  d.color = sp.color;
  d.color2 = sp.outline;
  d.outlineWidth = sp.outlineWidth / 100.0f * std::min(s.x, s.y) * ppu;
  return d;
}

DrawItem WorldTextItem(const WorldText& t, Vec2 c, Vec2 s, float ppu) {
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.a = c;
  d.text = t.text;
  d.size = t.size / 100.0f * s.y * ppu;
  d.bold = t.bold;
  d.color = t.color;
  return d;
}

// A line from a to b in screen pixels, widths in pixels.
DrawItem LineItem(const LineSegment& l, Vec2 a, Vec2 b, float widthScale) {
  DrawItem d;
  d.kind = DrawItem::Kind::Line;
  d.a = a;
  d.b = b;
  d.wa = l.startWidth * widthScale;
  d.wb = l.endWidth * widthScale;
  d.color = l.startColor;
  d.color2 = l.endColor;
  d.roundCaps = l.roundCaps;
  return d;
}

// The light or dark edge drawn beneath a line.
DrawItem EdgeOf(const DrawItem& d, float edge) {
  DrawItem e = d;
  e.wa = d.wa * (1.0f + 2.0f * edge);
  e.wb = d.wb * (1.0f + 2.0f * edge);
  e.color = LineEdgeColor(d.color);
  e.color2 = LineEdgeColor(d.color2);
  return e;
}

// A world line segment, with its edge beneath it when it has one.
void AddWorldLine(const LineSegment& l, const Camera& camera, const DrawnLook& look, std::vector<Keyed>& out,
                  std::size_t& seq) {
  const float ppu = camera.PixelsPerUnit();
  DrawItem d = LineItem(l, camera.WorldToScreen(l.points[0]), camera.WorldToScreen(l.points[1]), ppu);
  ApplyLook(d, look);
  const bool lifted = l.drawAbove != LineSegment::kOwnOrder;
  const int layer = lifted ? l.drawAbove * 4 + 1 : l.order * 4;
  const int within = lifted ? l.order * 4 : 0;
  if (l.edge > 0.0f) {
    // Under every line of its layer: lines side by side keep their edges.
    const DrawItem e = EdgeOf(d, l.edge);
    out.push_back(lifted ? Keyed{Key(layer, within - 2), seq++, e} : Keyed{Key(layer - 2, 0), seq++, e});
  }
  out.push_back({Key(layer, within), seq++, d});
}

// An interface element: its rect, its line, its text, in that order.
void AddUiItems(const Object* o, const DrawnLook& look, DrawList& out) {
  const Vec2 s = o->lossyScale();
  const Vec2 c = o->position();
  if (const UiRect* r = o->uiRect()) {
    DrawItem d;
    d.kind = DrawItem::Kind::Shape;
    d.a = c;
    d.w = r->width * s.x;
    d.h = r->height * s.y;
    d.radius = r->cornerRadius * std::min(s.x, s.y);
    d.shape = r->shape;
    d.color = r->color;
    d.color2 = r->outline;
    d.outlineWidth = r->outlineWidth;
    ApplyLook(d, look);
    if (d.color.a > 0 || d.color2.a > 0) out.items.push_back(d);
  }
  if (const LineSegment* l = UiLine(o); l && l->pointCount >= 2) {
    DrawItem d = LineItem(*l, l->points[0], l->points[1], 1.0f);
    ApplyLook(d, look);
    if (l->edge > 0.0f) out.items.push_back(EdgeOf(d, l->edge));
    out.items.push_back(d);
  }
  if (const UiText* t = o->uiText(); t && !t->text.empty()) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.a = c;
    d.text = t->text;
    d.size = t->size * s.y;
    d.bold = t->bold;
    d.color = t->color;
    d.align = t->align;
    d.wrapWidth = t->wrapWidth * s.x;
    ApplyLook(d, look);
    if (look.plain || d.color.a > 0) out.items.push_back(d);
  }
}

}  // namespace

void World::BuildDrawList(DrawList& out) const {
  out.items.clear();
  out.screenW = static_cast<float>(screen_.width);
  out.screenH = static_cast<float>(screen_.height);
  const float ppu = camera_.PixelsPerUnit();
  static thread_local std::vector<Keyed> world;
  world.clear();
  std::size_t seq = 0;
  for (const auto& up : objects_) {
    const Object* o = up.get();
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    const Vec2 s = o->lossyScale();
    const Vec2 c = camera_.WorldToScreen(o->position());
    const DrawnLook look = LookOf(o, nullptr, &camera_);
    for (const auto& comp : o->components()) {
      const ComponentKind kind = comp->kind();
      if (kind == ComponentKind::Sprite) {
        const auto* sp = static_cast<const Sprite*>(comp.get());
        DrawItem d = SpriteItem(*sp, c, s, ppu);
        ApplyLook(d, look);
        world.push_back({Key(sp->order * 4, 0), seq++, d});
      } else if (kind == ComponentKind::WorldText) {
        const auto* t = static_cast<const WorldText*>(comp.get());
        if (t->text.empty()) continue;
        DrawItem d = WorldTextItem(*t, c, s, ppu);
        ApplyLook(d, look);
        world.push_back({Key(t->order * 4, 0), seq++, d});
      } else if (kind == ComponentKind::LineSegment) {
        const auto* l = static_cast<const LineSegment*>(comp.get());
        if (l->pointCount >= 2 && !l->screenSpace) AddWorldLine(*l, camera_, look, world, seq);
      }
    }
  }
  // Equal orders keep creation order; sort (unlike stable_sort) needs no
  // buffer. The keys are sorted, not the items: an item is many times a key's size.
  static thread_local std::vector<SortKey> keys;
  keys.clear();
  for (const Keyed& k : world) keys.push_back(SortKey{k.order, k.seq});
  std::sort(keys.begin(), keys.end(),
            [](const SortKey& a, const SortKey& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
  for (const SortKey& k : keys) out.items.push_back(world[k.seq].item);
  const Object* pressed = PressedButtonShown();
  ForEachUiInOrder([&](const Object* o, int) { AddUiItems(o, LookOf(o, pressed, nullptr), out); });
}

}  // namespace eng
