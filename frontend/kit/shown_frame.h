#pragma once
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace eng::frontend {

// Two items that paint the same, texts aside. Inline: it is asked of every
// item of every frame.
inline bool SameLooks(const eng::DrawItem& a, const eng::DrawItem& b) {
  return a.kind == b.kind && a.a == b.a && a.b == b.b && a.w == b.w && a.h == b.h && a.radius == b.radius &&
         a.wa == b.wa && a.wb == b.wb && a.shape == b.shape && a.color == b.color && a.color2 == b.color2 &&
         a.outlineWidth == b.outlineWidth && a.roundCaps == b.roundCaps && a.size == b.size && a.bold == b.bold &&
         a.align == b.align && a.wrapWidth == b.wrapWidth;
}

// A copy of the draw list last put on screen, texts included (the list's
// texts point into components that change in place), so that the window can
// tell an unchanged frame from a new one and leave the screen as it is.
class ShownFrame {
 public:
  bool Same(const eng::DrawList& list) const;
  void Keep(const eng::DrawList& list);
  void Forget() { valid_ = false; }

 private:
  struct Item {
    eng::DrawItem item;  // text cleared; it lives in texts_
    std::size_t textAt = 0;
    std::size_t textSize = 0;
  };
  std::vector<Item> items_;
  std::string texts_;
  eng::Color clear_;
  float screenW_ = 0.0f;
  float screenH_ = 0.0f;
  bool valid_ = false;
};

}  // namespace eng::frontend
