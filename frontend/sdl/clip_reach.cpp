/*
 * Walks the items from last to first, so that when one is tested, the boxes that draw on the part
 * and come after it are already stored. Start resets the state and Take files a drawing item's box
 * under the tiles it touches. MeetsTaken then looks an earlier item up, first against the hull and
 * then along the chains of its own tiles.
 */
#include "frontend/sdl/clip_reach.h"

#include <algorithm>

namespace eng::sdl {

namespace {

// Edges are half-open: boxes covering x 0..9 and 10..19 touch but do not meet.
bool Meet(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// a cut to b; w 0 when they do not meet.
SDL_Rect Cut(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const long x1 = std::min(static_cast<long>(a.x) + a.w, static_cast<long>(b.x) + b.w);
  const long y1 = std::min(static_cast<long>(a.y) + a.h, static_cast<long>(b.y) + b.h);
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

SDL_Rect Hull(const SDL_Rect& a, const SDL_Rect& b) {
  // The empty starting hull sits at the origin; merging it would stretch a first box at 500..520
  // to 0..520.
  if (a.w <= 0 || a.h <= 0) return b;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void ClipReach::Tiles(const SDL_Rect& b, int& tx0, int& ty0, int& tx1, int& ty1) const {
  // b is on the screen and not empty.
  tx0 = (b.x - screen_.x) >> kTileShift;
  ty0 = (b.y - screen_.y) >> kTileShift;
  // The last pixel counts, not the edge past it: x 0, w 128 stays in tile 0 instead of reaching a
  // column that may not exist.
  tx1 = (b.x + b.w - 1 - screen_.x) >> kTileShift;
  ty1 = (b.y + b.h - 1 - screen_.y) >> kTileShift;
}

bool ClipReach::MeetsTaken(const SDL_Rect& b) const {
  if (!Meet(b, hull_)) return false;
  int tx0, ty0, tx1, ty1;
  Tiles(b, tx0, ty0, tx1, ty1);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx)
      for (int l = heads_[static_cast<std::size_t>(ty * tilesX_ + tx)]; l >= 0;
           l = links_[static_cast<std::size_t>(l)].next)
        if (Meet(taken_[static_cast<std::size_t>(links_[static_cast<std::size_t>(l)].box)], b)) return true;
  return false;
}

void ClipReach::Take(const SDL_Rect& b) {
  const int box = static_cast<int>(taken_.size());
  taken_.push_back(b);
  hull_ = Hull(hull_, b);
  int tx0, ty0, tx1, ty1;
  Tiles(b, tx0, ty0, tx1, ty1);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      int& head = heads_[static_cast<std::size_t>(ty * tilesX_ + tx)];
      // The new link points at the old head, so it must be stored before head changes; -1 ends a
      // chain.
      links_.push_back(Link{box, head});
      head = static_cast<int>(links_.size()) - 1;
    }
}

SDL_Rect ClipReach::Start(const SDL_Rect& clip, const SDL_Rect& screen) {
  items_.clear();
  screen_ = screen;
  hull_ = SDL_Rect{0, 0, 0, 0};
  const int side = 1 << kTileShift;
  // Rounds up so a partial last tile has a chain: width 300 gives 427 >> 7 = 3.
  tilesX_ = std::max(0, (screen.w + side - 1) >> kTileShift);
  tilesY_ = std::max(0, (screen.h + side - 1) >> kTileShift);
  heads_.assign(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_), -1);
  taken_.clear();
  links_.clear();
  return Cut(clip, screen);
}

void ClipReach::Find(const std::vector<SDL_Rect>& bounds, std::size_t first, const std::vector<std::size_t>& skip,
                     const SDL_Rect& clip, const SDL_Rect& screen) {
  const SDL_Rect part = Start(clip, screen);
  if (part.w <= 0) return;
  // Back to front: an item is in when it draws on the part or meets an
  // item after it that does.
  std::size_t s = skip.size();
  for (std::size_t k = bounds.size(); k-- > first;) {
    while (s > 0 && skip[s - 1] > k) --s;
    if (s > 0 && skip[s - 1] == k) continue;
    const SDL_Rect& r = bounds[k];
    if (r.w <= 0 || r.h <= 0) continue;
    // The part and the boxes taken lie on the screen: most items miss
    // both, told before the item is cut to the screen.
    const bool draws = Meet(r, part);
    if (!draws && !Meet(r, hull_)) continue;
    const SDL_Rect b = Cut(r, screen_);
    if (!draws && !MeetsTaken(b)) continue;
    items_.push_back(k);
    // An item in only because it meets a taken box is not taken itself, so it pulls in nothing
    // beneath it.
    if (draws) Take(b);
  }
  std::reverse(items_.begin(), items_.end());
}

}  // namespace eng::sdl
