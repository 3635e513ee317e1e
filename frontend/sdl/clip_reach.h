#pragma once
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace eng::sdl {

// The items a paint of one part of the screen must go through, so that the
// part comes out as a whole paint leaves it: those that draw there, and
// before each of them every item that meets it. An item is drawn according
// to what lies beneath all of it (the one colour it is composited over
// ahead of time, if any), and that is the last item before it that meets
// it, with that item's colour if it covers all of it; an item that covers
// one in the part is in the part itself. The rest cannot change the part,
// and they are most of a list when the part is small.
class ClipReach {
 public:
  // bounds[k]: every pixel item k can change or look beneath (empty: it
  // draws nothing), of which only those on `screen` count. Items before
  // `first`, and those in `skip` (ascending), are left out.
  void Find(const std::vector<SDL_Rect>& bounds, std::size_t first, const std::vector<std::size_t>& skip,
            const SDL_Rect& clip, const SDL_Rect& screen);
  // Where the items that draw on the part lie, cut to the screen (their
  // hull): every pixel beneath them is in it.
  const SDL_Rect& reached() const { return hull_; }
  // The items in, in order.
  const std::vector<std::size_t>& items() const { return items_; }
  std::size_t count() const { return items_.size(); }

 private:
  // The boxes taken in so far, by tiles of the screen: each tile's boxes as
  // a chain through links_, so that an item is tested only against the
  // boxes near it.
  static constexpr int kTileShift = 7;  // tiles of 128 x 128 pixels
  struct Link {
    int box;
    int next;
  };
  // Clears what the last Find found; the clip cut to the screen.
  SDL_Rect Start(const SDL_Rect& clip, const SDL_Rect& screen);
  bool MeetsTaken(const SDL_Rect& b) const;
  void Take(const SDL_Rect& b);
  void Tiles(const SDL_Rect& b, int& tx0, int& ty0, int& tx1, int& ty1) const;

  std::vector<std::size_t> items_;
  SDL_Rect screen_{0, 0, 0, 0};
  SDL_Rect hull_{0, 0, 0, 0};  // of the boxes taken
  int tilesX_ = 0;
  int tilesY_ = 0;
  std::vector<SDL_Rect> taken_;
  std::vector<int> heads_;
  std::vector<Link> links_;
};

}  // namespace eng::sdl
