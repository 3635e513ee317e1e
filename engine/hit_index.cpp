#include "engine/hit_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/components.h"
#include "engine/object.h"

namespace eng {

namespace {
constexpr int kMaxSide = 64;  // buckets along each side at most
}  // namespace

namespace {
const HitArea kNoArea;
// memcpy, not std::bit_cast: the browser build's standard library lacks it.
std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
std::uint64_t Bits(Vec2 v) {
  static_assert(sizeof(Vec2) == sizeof(std::uint64_t));
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
}  // namespace

bool HitIndex::Stale() const {
  // A change of parent resets the index (Object::SetParent). Every watch
  // is read on every query: one pass without branches, bits
  // compared (a NaN equals itself here, and a change of zero's sign only
  // costs a rebuild). An ancestor's watch reads a spare area that never
  // changes.
  std::uint64_t changed = 0;
  for (const Watch& w : watched_) {
    const Object* o = w.obj;
    changed |= (Bits(o->localPosition) ^ w.position) | (Bits(o->localScale) ^ w.scale) |
               (Bits(w.area->width) ^ w.size[0]) | (Bits(w.area->height) ^ w.size[1]);
  }
  return changed != 0;
}

void HitIndex::Build(const std::vector<Object*>& objects) {
  built_ = true;
  watched_.clear();
  entries_.clear();
  boxes_.clear();
  for (Object* o : objects)
    if (const HitArea* h = o->hitArea()) Take(o, h);
  seen_.assign(entries_.size(), 0);
  query_ = 0;
  BuildGrid();
}

void HitIndex::Take(Object* o, const HitArea* h) {
  // The object (an ancestor watched before may have an area too) and
  // every ancestor not watched yet: siblings share them.
  const auto known = [&](const Object* a) {
    return std::find_if(watched_.begin(), watched_.end(), [&](const Watch& w) { return w.obj == a; });
  };
  auto self = known(o);
  if (self == watched_.end()) {
    watched_.push_back(Watch{o, Bits(o->localPosition), Bits(o->localScale), h, {}});
    self = watched_.end() - 1;
  }
  self->area = h;
  self->size = {Bits(h->width), Bits(h->height)};
  for (const Object* a = o->parent(); a && known(a) == watched_.end(); a = a->parent())
    watched_.push_back(
        Watch{a, Bits(a->localPosition), Bits(a->localScale), &kNoArea, {Bits(kNoArea.width), Bits(kNoArea.height)}});
  const Vec2 p = o->position();
  const Vec2 s = o->lossyScale();
  entries_.push_back(Entry{o, h, p, s});
  // Half extents with a margin, so that rounding never leaves out an
  // area that the exact tests would take.
  const float hw = std::fabs(h->width / 100.0f * s.x) * 0.5f;
  const float hh = std::fabs(h->height / 100.0f * s.y) * 0.5f;
  const float mx = hw * 1e-3f + 1e-4f * (1.0f + std::fabs(p.x));
  const float my = hh * 1e-3f + 1e-4f * (1.0f + std::fabs(p.y));
  boxes_.push_back(Box{p.x - hw - mx, p.y - hh - my, p.x + hw + mx, p.y + hh + my});
}

void HitIndex::BuildGrid() {
  nx_ = ny_ = 0;
  cellStart_.clear();
  cellItems_.clear();
  bool finite = true;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, side = 0;
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    const Box& b = boxes_[k];
    finite = finite && std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
    x0 = k ? std::min(x0, b.x0) : b.x0;
    y0 = k ? std::min(y0, b.y0) : b.y0;
    x1 = k ? std::max(x1, b.x1) : b.x1;
    y1 = k ? std::max(y1, b.y1) : b.y1;
    side = std::max({side, b.x1 - b.x0, b.y1 - b.y0});
  }
  // No grid (every area in one bucket) when there is nothing to spread.
  if (boxes_.empty() || !finite || !(side > 0.0f)) return;
  cell_ = side;
  nx_ = std::clamp(static_cast<int>(std::ceil((x1 - x0) / cell_)), 1, kMaxSide);
  ny_ = std::clamp(static_cast<int>(std::ceil((y1 - y0) / cell_)), 1, kMaxSide);
  cell_ = std::max({cell_, (x1 - x0) / static_cast<float>(nx_), (y1 - y0) / static_cast<float>(ny_)});
  x0_ = x0;
  y0_ = y0;
  // Counted first, then laid out bucket after bucket.
  cellStart_.assign(static_cast<std::size_t>(nx_ * ny_) + 1, 0);
  for (const Box& b : boxes_) {
    const Cells c = CellsOf(b);
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x) ++cellStart_[static_cast<std::size_t>(y * nx_ + x) + 1];
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellItems_.assign(static_cast<std::size_t>(cellStart_.back()), 0);
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    const Cells c = CellsOf(boxes_[k]);
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x)
        cellItems_[static_cast<std::size_t>(fill[static_cast<std::size_t>(y * nx_ + x)]++)] = static_cast<int>(k);
  }
}

HitIndex::Cells HitIndex::CellsOf(const Box& b) const {
  return Cells{std::clamp(static_cast<int>(std::floor((b.x0 - x0_) / cell_)), 0, nx_ - 1),
               std::clamp(static_cast<int>(std::floor((b.y0 - y0_) / cell_)), 0, ny_ - 1),
               std::clamp(static_cast<int>(std::floor((b.x1 - x0_) / cell_)), 0, nx_ - 1),
               std::clamp(static_cast<int>(std::floor((b.y1 - y0_) / cell_)), 0, ny_ - 1)};
}

void HitIndex::Near(const std::vector<Object*>& objects, Vec2 lo, Vec2 hi, std::vector<const Entry*>& out) {
  out.clear();
  if (!built_ || Stale()) Build(objects);
  const Box q{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
  auto meets = [&](const Box& b) { return !(b.x0 > q.x1 || b.x1 < q.x0 || b.y0 > q.y1 || b.y1 < q.y0); };
  if (nx_ == 0 || !std::isfinite(q.x0) || !std::isfinite(q.y0) || !std::isfinite(q.x1) || !std::isfinite(q.y1)) {
    // No grid, or a query it cannot place: every area, tested one by one.
    for (std::size_t k = 0; k < entries_.size(); ++k)
      if (!std::isfinite(q.x0 + q.y0 + q.x1 + q.y1) || meets(boxes_[k])) out.push_back(&entries_[k]);
    return;
  }
  if (q.x0 > x0_ + cell_ * static_cast<float>(nx_) || q.x1 < x0_ || q.y0 > y0_ + cell_ * static_cast<float>(ny_) ||
      q.y1 < y0_)
    return;
  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  const Cells cells = CellsOf(q);
  found_.clear();
  for (int y = cells.y0; y <= cells.y1; ++y)
    for (int x = cells.x0; x <= cells.x1; ++x) {
      const std::size_t c = static_cast<std::size_t>(y * nx_ + x);
      for (int i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
        const int k = cellItems_[static_cast<std::size_t>(i)];
        if (seen_[static_cast<std::size_t>(k)] == query_) continue;
        seen_[static_cast<std::size_t>(k)] = query_;
        if (meets(boxes_[static_cast<std::size_t>(k)])) found_.push_back(k);
      }
    }
  std::sort(found_.begin(), found_.end());
  for (int k : found_) out.push_back(&entries_[static_cast<std::size_t>(k)]);
}

}  // namespace eng
