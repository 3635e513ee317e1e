#pragma once
#include <SDL.h>

#include <vector>

#include "engine/math.h"

namespace eng::sdl {

// What lies beneath, while a whole screen is painted over an opaque
// background: every item drawn leaves its bounds and, where known, the parts
// of it that are one opaque colour. An item over pixels of one known colour
// is composited over it ahead of time and copied without blending, several
// times faster on the software renderer. The planning pass also notes the
// pixels items will cover with opaque colour, so that the background is
// filled only where it shows.
class Occlusion {
 public:
  // Starts a screen: tracking only over an opaque background.
  void Start(const SDL_Rect& screen, eng::Color background);
  void Stop() { tracking_ = false; }
  bool tracking() const { return tracking_; }
  // Forgets what was painted (a new pass over the same screen).
  void Forget();

  // The one opaque colour beneath every pixel of [x0, x1) x [y0, y1), or
  // alpha 0 when that is not known.
  eng::Color Beneath(long x0, long y0, long x1, long y1) const;

  // An item drew over [x0, x1) x [y0, y1); `core` (up to two rectangles) is
  // where it left coreColor alone.
  void Mark(long x0, long y0, long x1, long y1, const SDL_Rect* core = nullptr, int cores = 0,
            eng::Color coreColor = {});

  // The planning pass's pixels of opaque colour.
  void ClearOpaque() { opaque_.clear(); }
  void NoteOpaque(long x0, long y0, long x1, long y1);
  const std::vector<SDL_Rect>& opaque() const { return opaque_; }

  // The parts of `area` outside every hole, as rectangles in the order they
  // are best filled: down the area in bands between the holes' top and
  // bottom edges, a gap that goes on in the next band growing instead of
  // starting a new one. `out` is replaced.
  void Uncovered(const SDL_Rect& area, const std::vector<SDL_Rect>& holes, std::vector<SDL_Rect>& out);

  // [x0, x1) x [y0, y1) cut to the screen.
  SDL_Rect OnScreen(long x0, long y0, long x1, long y1) const;

 private:
  struct Painted {
    SDL_Rect bounds;
    SDL_Rect core[2];  // pixels of coreColor, or empty
    eng::Color coreColor;
  };
  struct Gap {
    int x0, x1, y0;
  };
  // What was painted, by screen tile: each tile's items, latest first, as a
  // chain through links_. A query looks only at the tiles it touches, not
  // at every item painted before it; an item over a whole tile ends that
  // tile's chain, since nothing beneath it can be the latest any more.
  static constexpr int kTileShift = 6;  // tiles of 64 x 64 pixels
  struct Link {
    int item;
    int next;  // the link of the item painted before in the same tile, or -1
  };
  void TileRange(const SDL_Rect& r, int& tx0, int& ty0, int& tx1, int& ty1) const;

  bool tracking_ = false;
  SDL_Rect screen_{0, 0, 0, 0};
  eng::Color background_;
  std::vector<Painted> painted_;
  int tilesX_ = 0;
  int tilesY_ = 0;
  std::vector<int> tileHead_;  // per tile: its latest link, or -1
  std::vector<Link> links_;
  std::vector<SDL_Rect> opaque_;
  // Scratch of Uncovered.
  std::vector<int> edges_;
  std::vector<SDL_Rect> byTop_;
  std::vector<SDL_Rect> active_;
  std::vector<Gap> gaps_;
  std::vector<Gap> open_;
};

}  // namespace eng::sdl
