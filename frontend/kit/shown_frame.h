#pragma once
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace eng::frontend {

// Two items that paint the same, texts aside.
bool SameLooks(const eng::DrawItem& a, const eng::DrawItem& b);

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
