/*
 * Records what has been painted on a screen so that a later item can learn the single opaque
 * colour under it, and splits an area into rectangles that avoid given holes. Start sets the
 * screen and its tile grid; after that Mark must be called in paint order, because item numbers
 * serve as time stamps that Beneath compares. Both cut their input to the screen first, which
 * keeps tile indices within the grid. Uncovered uses none of that record, only its own scratch
 * vectors.
 */
#include "frontend/sdl/occlusion.h"

#include <algorithm>

namespace eng::sdl {

namespace {

bool Intersects(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

SDL_Rect Occlusion::OnScreen(long x0, long y0, long x1, long y1) const {
  // Clamping comes before the narrowing to int. On a screen spanning 0 to 100, the range 90 to 130
  // becomes x 90, width 10, while 120 to 130 gives width 0, which callers take as off screen.
  const long l = std::max<long>(x0, screen_.x);
  const long t = std::max<long>(y0, screen_.y);
  const long r = std::min<long>(x1, static_cast<long>(screen_.x) + screen_.w);
  const long b = std::min<long>(y1, static_cast<long>(screen_.y) + screen_.h);
  return SDL_Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(std::max(0L, r - l)),
                  static_cast<int>(std::max(0L, b - t))};
}

void Occlusion::Start(const SDL_Rect& screen, eng::Color background) {
  tracking_ = background.a == 255;
  screen_ = screen;
  background_ = background;
  const int side = 1 << kTileShift;
  // Rounded up, so a partial tile at the edge counts: a width of 100 gives (100 + 63) >> 6 = 2
  // tiles.
  tilesX_ = std::max(0, (screen.w + side - 1) >> kTileShift);
  tilesY_ = std::max(0, (screen.h + side - 1) >> kTileShift);
  painted_.clear();
  links_.clear();
  tileHead_.assign(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_), -1);
}

void Occlusion::Forget() {
  // The grid's size, the background and the noted opaque pixels stay; only the painted items go.
  painted_.clear();
  links_.clear();
  std::fill(tileHead_.begin(), tileHead_.end(), -1);
}

void Occlusion::TileRange(const SDL_Rect& r, int& tx0, int& ty0, int& tx1, int& ty1) const {
  // r is on the screen and not empty.
  tx0 = (r.x - screen_.x) >> kTileShift;
  ty0 = (r.y - screen_.y) >> kTileShift;
  // The far edge is exclusive, hence the - 1: x 0 with width 64 ends in tile 0, not tile 1.
  tx1 = (r.x + r.w - 1 - screen_.x) >> kTileShift;
  ty1 = (r.y + r.h - 1 - screen_.y) >> kTileShift;
}

eng::Color Occlusion::Beneath(long x0, long y0, long x1, long y1) const {
  const eng::Color unknown{0, 0, 0, 0};
  if (!tracking_) return unknown;
  const SDL_Rect r = OnScreen(x0, y0, x1, y1);
  if (r.w <= 0 || r.h <= 0) return unknown;
  // The latest item that meets r: every such item meets one of r's tiles.
  int latest = -1;
  int tx0, ty0, tx1, ty1;
  TileRange(r, tx0, ty0, tx1, ty1);
  for (int ty = ty0; ty <= ty1; ++ty) {
    const int* row = tileHead_.data() + static_cast<std::ptrdiff_t>(ty) * tilesX_;
    for (int tx = tx0; tx <= tx1; ++tx) {
      for (int l = row[tx]; l >= 0; l = links_[static_cast<std::size_t>(l)].next) {
        const int item = links_[static_cast<std::size_t>(l)].item;
        // Item numbers fall along a chain, so nothing further on can beat the latest found so far.
        if (item <= latest) break;
        if (Intersects(painted_[static_cast<std::size_t>(item)].bounds, r)) {
          latest = item;
          break;
        }
      }
    }
  }
  if (latest < 0) return background_;
  const Painted& p = painted_[static_cast<std::size_t>(latest)];
  // One core must hold all of r; two cores that cover it only together still give unknown.
  for (const SDL_Rect& c : p.core)
    if (c.w > 0 && c.h > 0 && Contains(c, r)) return p.coreColor;
  return unknown;
}

void Occlusion::Mark(long x0, long y0, long x1, long y1, const SDL_Rect* core, int cores, eng::Color coreColor) {
  if (!tracking_) return;
  Painted p{OnScreen(x0, y0, x1, y1), {{0, 0, 0, 0}, {0, 0, 0, 0}}, coreColor};
  if (p.bounds.w <= 0 || p.bounds.h <= 0) return;
  for (int k = 0; k < cores && k < 2; ++k) {
    const SDL_Rect& c = core[k];
    p.core[k] = OnScreen(c.x, c.y, static_cast<long>(c.x) + c.w, static_cast<long>(c.y) + c.h);
  }
  const int item = static_cast<int>(painted_.size());
  painted_.push_back(p);
  const SDL_Rect& b = p.bounds;
  int tx0, ty0, tx1, ty1;
  TileRange(b, tx0, ty0, tx1, ty1);
  const int right = screen_.x + screen_.w;
  const int bottom = screen_.y + screen_.h;
  for (int ty = ty0; ty <= ty1; ++ty) {
    const int top = screen_.y + (ty << kTileShift);
    // The min lets a tile cut off by the screen's edge count as whole once its visible part is
    // covered.
    const bool rows = b.y <= top && b.y + b.h >= std::min(bottom, top + (1 << kTileShift));
    int* row = tileHead_.data() + static_cast<std::ptrdiff_t>(ty) * tilesX_;
    for (int tx = tx0; tx <= tx1; ++tx) {
      const int left = screen_.x + (tx << kTileShift);
      const bool whole = rows && b.x <= left && b.x + b.w >= std::min(right, left + (1 << kTileShift));
      // A chain is cut even if the item's colour is unknown, since Beneath asks about the latest
      // item alone.
      links_.push_back(Link{item, whole ? -1 : row[tx]});
      row[tx] = static_cast<int>(links_.size()) - 1;
    }
  }
}

void Occlusion::NoteOpaque(long x0, long y0, long x1, long y1) {
  const SDL_Rect r = OnScreen(x0, y0, x1, y1);
  if (r.w > 0 && r.h > 0) opaque_.push_back(r);
}

void Occlusion::Uncovered(const SDL_Rect& area, const std::vector<SDL_Rect>& holes, std::vector<SDL_Rect>& out) {
  out.clear();
  auto fill = [&out](int x0, int y0, int x1, int y1) { out.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0}); };
  const int top = area.y;
  const int bottom = area.y + area.h;
  // Every hole edge becomes a band edge, so within one band the set of holes is constant. `out`
  // was cleared above and must not be the same vector as `holes`.
  edges_.assign({top, bottom});
  for (const SDL_Rect& h : holes) edges_.insert(edges_.end(), {h.y, h.y + h.h});
  std::sort(edges_.begin(), edges_.end());
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
  byTop_.assign(holes.begin(), holes.end());
  std::sort(byTop_.begin(), byTop_.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.y < b.y; });
  std::size_t added = 0;
  active_.clear();
  open_.clear();
  for (std::size_t k = 0; k + 1 < edges_.size(); ++k) {
    const int y0 = edges_[k];
    const int y1 = edges_[k + 1];
    if (y1 <= top || y0 >= bottom) continue;
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const SDL_Rect& h) { return h.y + h.h <= y0; }),
                  active_.end());
    while (added < byTop_.size() && byTop_[added].y <= y0) {
      // Holes that ended before this band, above the area for instance, and holes without height
      // are passed over.
      if (byTop_[added].y + byTop_[added].h > y0) active_.push_back(byTop_[added]);
      ++added;
    }
    std::sort(active_.begin(), active_.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
    gaps_.clear();
    int x = area.x;
    for (const SDL_Rect& h : active_) {
      if (h.x > x) gaps_.push_back(Gap{x, h.x, y0});
      // The max handles overlaps: after a hole from 10 to 50, one from 20 to 30 leaves x at 50.
      x = std::max(x, h.x + h.w);
    }
    if (x < area.x + area.w) gaps_.push_back(Gap{x, area.x + area.w, y0});
    // Carry on the gaps that continue; close the ones that end here.
    std::size_t o = 0;
    // Both lists run left to right, so one pass pairs them; a gap carries on only if both its x
    // edges match. For a 100 x 100 area with a hole at x 20 to 60, y 30 to 80, the full-width gap
    // is closed at y 30, the two side gaps at 80, and a new full-width one runs to 100.
    for (Gap& g : gaps_) {
      while (o < open_.size() && open_[o].x0 < g.x0) {
        fill(open_[o].x0, open_[o].y0, open_[o].x1, y0);
        ++o;
      }
      if (o < open_.size() && open_[o].x0 == g.x0 && open_[o].x1 == g.x1) {
        g.y0 = open_[o].y0;
        ++o;
      }
    }
    for (; o < open_.size(); ++o) fill(open_[o].x0, open_[o].y0, open_[o].x1, y0);
    open_.swap(gaps_);
  }
  // Gaps still open after the last band reach the bottom of the area.
  for (const Gap& g : open_) fill(g.x0, g.y0, g.x1, bottom);
}

}  // namespace eng::sdl
