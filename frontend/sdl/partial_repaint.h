#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace eng::sdl {

class Painter;

// Keeps the frame in a texture of its own and repaints only what changed
// since the last frame: the boxes of the items that changed, appeared or
// went, each painted from the background up with every item that touches it.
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
  // onto the renderer's output; the caller presents.
  void Paint(SDL_Renderer* r, Painter& painter, const eng::DrawList& list, float scale, float offsetX, float offsetY,
             eng::Color bars);
  // The next frame is painted in full.
  void Forget() { valid_ = false; }
  // The texture belongs to the renderer: call this before it is destroyed.
  void ReleaseTexture();

  // The last frame's repainted boxes (the whole target when painted in full).
  const std::vector<SDL_Rect>& repainted() const { return repainted_; }
  bool lastFull() const { return lastFull_; }
  // Whether the last frame went straight onto the output.
  bool direct() const { return direct_; }

  // More boxes than this are merged; a change over more than this share of
  // the screen is painted in full.
  static constexpr std::size_t kMaxBoxes = 4;
  static constexpr double kFullShare = 0.5;
  // How far apart the diff looks for an item that moved in the list.
  static constexpr std::size_t kLookAhead = 32;

 private:
  bool Fresh(SDL_Renderer* r, int w, int h);
  void Remember(const eng::DrawList& list);
  bool SameAs(const eng::DrawItem& kept, const eng::DrawItem& now) const;
  void AddBox(const SDL_Rect& b);

  Keep keep_;
  bool direct_ = false;
  SDL_Renderer* owner_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  int w_ = 0;
  int h_ = 0;
  bool valid_ = false;
  float scale_ = 0.0f;
  float offsetX_ = 0.0f;
  float offsetY_ = 0.0f;
  eng::Color bars_;
  eng::Color clear_;
  float screenW_ = 0.0f;
  float screenH_ = 0.0f;
  // The last frame's items (texts in texts_) and where each painted.
  std::vector<eng::DrawItem> items_;
  std::vector<std::size_t> textAt_;
  std::string texts_;
  std::vector<SDL_Rect> bounds_;
  std::vector<SDL_Rect> newBounds_;
  std::vector<SDL_Rect> repainted_;
  SDL_Rect device_{0, 0, 0, 0};
  bool lastFull_ = false;
};

}  // namespace eng::sdl
