#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "frontend/kit/repaint_diff.h"

namespace eng::sdl {

class Painter;

// Keeps the frame in a texture of its own and repaints only what the kit's
// diff says changed since the last frame, each box painted from the
// background up with every item that touches it.
// A GL back buffer is undefined after a present, so there the frame is kept
// in a texture and copied onto the output every frame; the software
// renderer's output is memory that keeps its pixels, so it is painted
// straight on (the copy alone would cost more than the repaint).
class PartialRepaint {
 public:
  enum class Keep { Auto, InTexture };
  explicit PartialRepaint(Keep keep = Keep::Auto) : keep_(keep) {}
  ~PartialRepaint();
  PartialRepaint(const PartialRepaint&) = delete;
  PartialRepaint& operator=(const PartialRepaint&) = delete;

  // Paints the list into the kept frame as PaintFrame would and copies it
  // onto the renderer's output; the caller presents. `target`: the surface
  // a software renderer draws on, when known (big frames go in bands).
  void Paint(SDL_Renderer* r, Painter& painter, const eng::DrawList& list, float scale, float offsetX, float offsetY,
             eng::Color bars, SDL_Surface* target = nullptr);
  // The next frame is painted in full.
  void Forget() { diff_.Forget(); }
  // The texture belongs to the renderer: call this before it is destroyed.
  void ReleaseTexture();

  // The last frame's repainted boxes (the whole target when painted in full).
  const std::vector<SDL_Rect>& repainted() const { return repainted_; }
  bool lastFull() const { return lastFull_; }
  // Whether the last frame went straight onto the output.
  bool direct() const { return direct_; }

  static constexpr std::size_t kMaxBoxes = frontend::RepaintDiff::kMaxBoxes;

 private:
  bool Fresh(SDL_Renderer* r, int w, int h);

  Keep keep_;
  bool direct_ = false;
  SDL_Renderer* owner_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  int w_ = 0;
  int h_ = 0;
  frontend::RepaintDiff diff_;
  std::vector<SDL_Rect> bounds_;  // every item's, for the painter
  std::vector<SDL_Rect> repainted_;
  bool lastFull_ = false;
};

}  // namespace eng::sdl
