// The world's part of a frame: every active object's sprites, texts and
// line segments, sorted into drawing order.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/world.h"

namespace eng {

namespace {

// The edge of a line: a light halo round a dark colour, a deep shade of a
// bright one.
Color EdgeColor(Color c) {
  const float lum = (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) / 255.0f;
  if (lum < 0.35f) return {228, 236, 250, c.a};
  auto deep = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 0.34f); };
  return {deep(c.r), deep(c.g), deep(c.b), c.a};
}

// Sorted by layer, then by the order of lines within a layer they were
// lifted into, then by creation.
struct Keyed {
  std::int64_t order;
  std::size_t seq;
  DrawItem item;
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

// A line segment, with its edge beneath it when it has one.
void AddLine(const LineSegment& l, const Camera& camera, float ppu, std::vector<Keyed>& out, std::size_t& seq) {
  DrawItem d;
  d.kind = DrawItem::Kind::Line;
  d.a = camera.WorldToScreen(l.points[0]);
  d.b = camera.WorldToScreen(l.points[1]);
  d.wa = l.startWidth * ppu;
  d.wb = l.endWidth * ppu;
  d.color = l.startColor;
  d.color2 = l.endColor;
  d.roundCaps = l.roundCaps;
  const bool lifted = l.drawAbove != LineSegment::kOwnOrder;
  const int layer = lifted ? l.drawAbove * 4 + 1 : l.order * 4;
  const int within = lifted ? l.order * 4 : 0;
  if (l.edge > 0.0f) {
    DrawItem e = d;
    e.wa = d.wa * (1.0f + 2.0f * l.edge);
    e.wb = d.wb * (1.0f + 2.0f * l.edge);
    e.color = EdgeColor(d.color);
    e.color2 = EdgeColor(d.color2);
    // Under every line of its layer: lines side by side keep their edges.
    out.push_back(lifted ? Keyed{Key(layer, within - 2), seq++, e} : Keyed{Key(layer - 2, 0), seq++, e});
  }
  out.push_back({Key(layer, within), seq++, d});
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
    for (const auto& comp : o->components()) {
      const ComponentKind kind = comp->kind();
      if (kind == ComponentKind::Sprite) {
        const auto* sp = static_cast<const Sprite*>(comp.get());
        world.push_back({Key(sp->order * 4, 0), seq++, SpriteItem(*sp, c, s, ppu)});
      } else if (kind == ComponentKind::WorldText) {
        const auto* t = static_cast<const WorldText*>(comp.get());
        if (!t->text.empty()) world.push_back({Key(t->order * 4, 0), seq++, WorldTextItem(*t, c, s, ppu)});
      } else if (kind == ComponentKind::LineSegment) {
        const auto* l = static_cast<const LineSegment*>(comp.get());
        if (l->pointCount >= 2) AddLine(*l, camera_, ppu, world, seq);
      }
    }
  }
  // Equal orders keep creation order; sort (unlike stable_sort) needs no buffer.
  std::sort(world.begin(), world.end(),
            [](const Keyed& a, const Keyed& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
  for (auto& k : world) out.items.push_back(k.item);
  AppendUiItems(out);
}

}  // namespace eng
