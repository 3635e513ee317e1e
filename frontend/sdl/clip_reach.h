#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::sdl {

// The items a paint of one part of the screen must go through, so that the
// part comes out as a whole paint leaves it. How an item is drawn depends on
// what lies beneath all of it (the colour it is composited over ahead of
// time), not only beneath the part, and what lies beneath it is what the
// items before it that meet it left there. So the items that draw on the
// part are in, and before them every item that meets one of those; and an
// item in whose own mark depends on what lies beneath it (a translucent box
// leaves its colour over what it covered) brings in the items before it that
// meet it, and so on back. The rest cannot change the part, and they are
// most of a list when the part is small.
class ClipReach {
 public:
  // bounds[k]: every pixel item k can change or look beneath (empty: it
  // draws nothing), of which only those on `screen` count; leans(k): what
  // item k leaves for the items after it depends on what lies beneath it.
  // Items before `first`, and those in `skip` (ascending), are left out.
  template <class Leans>
  void Find(const std::vector<SDL_Rect>& bounds, std::size_t first, const std::vector<std::size_t>& skip,
            const SDL_Rect& clip, const SDL_Rect& screen, const Leans& leans) {
    const SDL_Rect part = Start(bounds.size(), clip, screen);
    if (part.w <= 0) return;
    // Back to front: an item is in when it draws on the part or meets an
    // item after it whose beneath counts.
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
      in_[k] = 1;
      ++count_;
      if (draws || leans(k)) Take(b);
    }
  }
  bool in(std::size_t k) const { return in_[k] != 0; }
  std::size_t count() const { return count_; }

 private:
  // The boxes taken in so far, by tiles of the screen: each tile's boxes as
  // a chain through links_, so that an item is tested only against the
  // boxes near it.
  static constexpr int kTileShift = 7;  // tiles of 128 x 128 pixels
  struct Link {
    int box;
    int next;
  };
  static bool Meet(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  // a cut to b; w 0 when they do not meet.
  static SDL_Rect Cut(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    const long ax1 = static_cast<long>(a.x) + a.w, bx1 = static_cast<long>(b.x) + b.w;
    const long ay1 = static_cast<long>(a.y) + a.h, by1 = static_cast<long>(b.y) + b.h;
    const long x1 = ax1 < bx1 ? ax1 : bx1, y1 = ay1 < by1 ? ay1 : by1;
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  }
  // Clears what the last Find found; the clip cut to the screen.
  SDL_Rect Start(std::size_t n, const SDL_Rect& clip, const SDL_Rect& screen);
  bool MeetsTaken(const SDL_Rect& b) const;
  void Take(const SDL_Rect& b);
  void Tiles(const SDL_Rect& b, int& tx0, int& ty0, int& tx1, int& ty1) const;

  std::vector<std::uint8_t> in_;
  std::size_t count_ = 0;
  SDL_Rect screen_{0, 0, 0, 0};
  SDL_Rect hull_{0, 0, 0, 0};  // of the boxes taken
  int tilesX_ = 0;
  int tilesY_ = 0;
  std::vector<SDL_Rect> taken_;
  std::vector<int> heads_;
  std::vector<Link> links_;
};

}  // namespace eng::sdl
