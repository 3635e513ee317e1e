/*
 * Compares a new draw list with the one on screen and plans either a few boxes to paint or a full
 * repaint. Diff matches the items, sends the box of each change through AddBox, which clips and
 * merges, and then weighs the total area. Its results stay pending until Shown makes them the
 * frame that the next Diff compares with. The order is therefore Diff, paint, Shown, and the
 * planned list must stay alive and unchanged until Shown, because only a pointer to it is held.
 */
#include "frontend/kit/repaint_diff.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "frontend/kit/shown_frame.h"

namespace eng::frontend {

namespace {

long Area(const PixelBox& r) { return static_cast<long>(r.w) * r.h; }

bool Empty(const PixelBox& r) { return r.w <= 0 || r.h <= 0; }

PixelBox Union(const PixelBox& a, const PixelBox& b) {
  // An empty box must not count, or its corner would stretch the union to a place where nothing
  // paints.
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

PixelBox Intersection(const PixelBox& a, const PixelBox& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Boxes that lie apart would give a negative size; cut to 0, the result counts as Empty.
  return PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SameAs(const DrawItem& kept, const DrawItem& now) { return SameLooks(kept, now) && now.text == kept.text; }

}  // namespace

void RepaintDiff::MergeTouching() {
  // Merge boxes that overlap or whose union costs no more than both.
  std::vector<PixelBox>& boxes = plan_.boxes;
  // The search starts again after each merge, because the grown box may now meet one already
  // passed. Each merge removes a box, so the loop ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
        const PixelBox u = Union(boxes[i], boxes[j]);
        // Two 10x10 boxes side by side have a union of 200, the same as their sum, and merge; with
        // a gap of one pixel the union is 210 and they stay two.
        if (!Empty(Intersection(boxes[i], boxes[j])) || Area(u) <= Area(boxes[i]) + Area(boxes[j])) {
          boxes[i] = u;
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
  }
}

void RepaintDiff::AddBox(const PixelBox& b) {
  const PixelBox box = Intersection(b, device_);
  if (Empty(box)) return;
  std::vector<PixelBox>& boxes = plan_.boxes;
  // Already inside one: nothing new (an unchanged neighbour's box, often).
  for (const PixelBox& p : boxes)
    if (Intersection(p, box) == box) return;
  boxes.push_back(box);
  MergeTouching();
  while (boxes.size() > kMaxBoxes) {
    // Too many: the pair that grows least goes together, and what the
    // union came to overlap with it.
    std::size_t bi = 0, bj = 1;
    // -1 means no pair measured yet. MergeTouching has left only pairs whose union is larger than
    // their sum, so a real growth is above 0.
    long best = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const long growth = Area(Union(boxes[i], boxes[j])) - Area(boxes[i]) - Area(boxes[j]);
        if (best < 0 || growth < best) {
          best = growth;
          bi = i;
          bj = j;
        }
      }
    boxes[bi] = Union(boxes[bi], boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    MergeTouching();
  }
}

// Items are matched in order, as a diff matches lines: a pixel outside every
// unmatched item's box is covered by the same items in the same order as
// before, so it is as it was.
void RepaintDiff::MatchItems(const DrawList& list, const BoundsOf& boundsOf) {
  const std::vector<DrawItem>& now = list.items;
  std::vector<PixelBox>& bounds = pendingBounds_;
  bounds.resize(now.size());
  auto came = [&](std::size_t k) {
    bounds[k] = boundsOf(k);
    AddBox(bounds[k]);
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < items_.size() && j < now.size()) {
    if (SameAs(items_[i], now[j])) {
      bounds[j++] = bounds_[i++];
      continue;
    }
    // Shown A B C against new A X B C: at B and X, k = 1 finds B one place on in the new list, so
    // added is 1 and only X's box is painted. The nearest match wins, and at equal distance an
    // added item goes before a gone one.
    std::size_t added = 0;
    std::size_t gone = 0;
    for (std::size_t k = 1; k <= kLookAhead && !added && !gone; ++k) {
      if (j + k < now.size() && SameAs(items_[i], now[j + k]))
        added = k;
      else if (i + k < items_.size() && SameAs(items_[i + k], now[j]))
        gone = k;
    }
    if (added) {
      for (; added > 0; --added) came(j++);
    } else if (gone) {
      for (; gone > 0; --gone) AddBox(bounds_[i++]);
    } else {
      // No match within kLookAhead: the item counts as replaced, so both its old place and its new
      // one are painted.
      AddBox(bounds_[i++]);
      came(j++);
    }
  }
  // What is left at either end went or came.
  for (; i < items_.size(); ++i) AddBox(bounds_[i]);
  for (; j < now.size(); ++j) came(j);
}

const RepaintDiff::Plan& RepaintDiff::Diff(const DrawList& list, const std::vector<PixelBox>& bounds,
                                           const View& view) {
  const std::size_t n = bounds.size();
  auto of = [&bounds, n](std::size_t k) { return k < n ? bounds[k] : PixelBox{}; };
  // A missing box would read as empty and its item would go unpainted; a full plan avoids that.
  if (n != list.items.size()) valid_ = false;  // no telling what moved
  // BoundsOf holds only the address of the lambda, which lives until this call returns.
  return Diff(list, BoundsOf(of), view);
}

const RepaintDiff::Plan& RepaintDiff::Diff(const DrawList& list, const BoundsOf& boundsOf, const View& view) {
  pending_ = &list;
  pendingView_ = view;
  // The screen's place in whole target pixels, to which AddBox clips: scale 2, offsetX 100 and a
  // screen 400 wide give x 100 and w 800.
  device_ = PixelBox{static_cast<int>(std::lround(view.offsetX)), static_cast<int>(std::lround(view.offsetY)),
                     static_cast<int>(std::lround(list.screenW * view.scale)),
                     static_cast<int>(std::lround(list.screenH * view.scale))};
  plan_.boxes.clear();
  plan_.full =
      !valid_ || !(view == view_) || !(list.clear == clear_) || list.screenW != screenW_ || list.screenH != screenH_;
  if (plan_.full) {
    // A full frame needs its boxes too: Shown keeps them, and the next Diff uses them for items
    // that went or stayed.
    pendingBounds_.resize(list.items.size());
    for (std::size_t k = 0; k < list.items.size(); ++k) pendingBounds_[k] = boundsOf(k);
    return plan_;
  }
  MatchItems(list, boundsOf);
  long area = 0;
  for (const PixelBox& b : plan_.boxes) area += Area(b);
  // The merged boxes do not overlap, so their sum is the area really painted. On an 800x600
  // screen, more than 240000 pixels makes the plan full.
  plan_.full = static_cast<double>(area) > kFullShare * static_cast<double>(Area(device_));
  if (plan_.full) plan_.boxes.clear();
  return plan_;
}

void RepaintDiff::Shown() {
  if (!pending_) return;
  const DrawList& list = *pending_;
  // The list's texts live in components that change in place: copies.
  items_.assign(list.items.begin(), list.items.end());
  texts_.clear();
  for (const DrawItem& d : list.items) texts_.append(d.text);
  // The views are set only after the last append, since a growing texts_ may move its buffer and
  // leave earlier views dangling.
  std::size_t at = 0;
  for (std::size_t k = 0; k < items_.size(); ++k) {
    items_[k].text = std::string_view(texts_).substr(at, list.items[k].text.size());
    at += list.items[k].text.size();
  }
  bounds_ = pendingBounds_;
  view_ = pendingView_;
  clear_ = list.clear;
  screenW_ = list.screenW;
  screenH_ = list.screenH;
  valid_ = true;
  pending_ = nullptr;
}

}  // namespace eng::frontend
