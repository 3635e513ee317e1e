#pragma once
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace eng::frontend {

// A box of the target in its own pixels (x right, y down), as a renderer
// paints it: no renderer's types, so any painter can apply the plan.
struct PixelBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PixelBox&) const = default;
};

// Decides what of a frame must be painted again: the boxes of the items that
// changed, appeared or went since the last frame, or the whole frame. The
// caller paints what the plan says and tells the diff the frame is on
// screen (Shown); the painting itself is the caller's.
class RepaintDiff {
 public:
  // Where the device screen sits on the target.
  struct View {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    Color bars;
    bool operator==(const View&) const = default;
  };
  struct Plan {
    bool full = true;
    std::vector<PixelBox> boxes;  // when not full: at most kMaxBoxes, merged, none overlapping
  };

  // Where list.items[k] paints on the target, in its pixels.
  class BoundsOf {
   public:
    template <class F>
    BoundsOf(const F& f)
        : of_(&f), call_([](const void* of, std::size_t k) { return (*static_cast<const F*>(of))(k); }) {}
    PixelBox operator()(std::size_t k) const { return call_(of_, k); }

   private:
    const void* of_;
    PixelBox (*call_)(const void*, std::size_t);
  };

  // boundsOf is asked only for the items that are new or changed since the
  // frame on screen (every item when the frame is painted in full): an item
  // the same as one shown keeps the box it had.
  const Plan& Diff(const DrawList& list, const BoundsOf& boundsOf, const View& view);
  // bounds[k]: where list.items[k] paints on the target, in its pixels.
  const Plan& Diff(const DrawList& list, const std::vector<PixelBox>& bounds, const View& view);
  // Every item's box in the list last planned.
  const std::vector<PixelBox>& bounds() const { return pendingBounds_; }
  // The list last planned, unchanged since, is now what the target shows.
  void Shown();
  // The next frame is painted in full (the target's pixels are lost).
  void Forget() { valid_ = false; }

  // More boxes than this are merged; a change over more than this share of
  // the screen is painted in full.
  static constexpr std::size_t kMaxBoxes = 4;
  static constexpr double kFullShare = 0.5;
  // How far apart the diff looks for an item that moved in the list.
  static constexpr std::size_t kLookAhead = 32;

 private:
  void AddBox(const PixelBox& b);
  void MatchItems(const DrawList& list, const BoundsOf& boundsOf);
  void MergeTouching();

  Plan plan_;
  PixelBox device_;
  // The frame on screen: its items (texts copied into texts_), where each
  // painted, and how it sat on the target.
  bool valid_ = false;
  View view_;
  Color clear_;
  float screenW_ = 0.0f;
  float screenH_ = 0.0f;
  std::vector<DrawItem> items_;
  std::string texts_;
  std::vector<PixelBox> bounds_;
  // The frame planned last, kept by Shown.
  const DrawList* pending_ = nullptr;
  std::vector<PixelBox> pendingBounds_;
  View pendingView_;
};

}  // namespace eng::frontend
