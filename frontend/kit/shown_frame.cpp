/*
 * Keeps a copy of a draw list and compares later lists with it item by item, in order, stopping at
 * the first difference.
 */
#include "frontend/kit/shown_frame.h"

#include <string_view>

namespace eng::frontend {

bool ShownFrame::Same(const eng::DrawList& list) const {
  if (!valid_ || list.items.size() != items_.size() || !(list.clear == clear_) || list.screenW != screenW_ ||
      list.screenH != screenH_)
    return false;
  for (std::size_t k = 0; k < items_.size(); ++k) {
    const Item& kept = items_[k];
    const eng::DrawItem& now = list.items[k];
    if (!SameLooks(kept.item, now)) return false;
    if (now.text != std::string_view(texts_).substr(kept.textAt, kept.textSize)) return false;
  }
  return true;
}

void ShownFrame::Keep(const eng::DrawList& list) {
  items_.clear();
  texts_.clear();
  for (const eng::DrawItem& d : list.items) {
    // The offset is taken before the append, so it marks where this text will start; unlike a
    // view, it stays right when texts_ reallocates.
    Item it{d, texts_.size(), d.text.size()};
    it.item.text = {};
    texts_.append(d.text);
    items_.push_back(it);
  }
  clear_ = list.clear;
  screenW_ = list.screenW;
  screenH_ = list.screenH;
  valid_ = true;
}

}  // namespace eng::frontend
