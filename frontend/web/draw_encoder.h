#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace eng::web {

// A draw list as flat 32-bit words the page's painter reads straight from
// wasm memory, plus the texts' UTF-8 bytes. Header: item count, clear colour,
// screen width and height; then kWords words per item (see the page's
// painter for the layout). Whether a frame changed is the kit's change
// detector's to say; this only encodes.
class DrawEncoder {
 public:
  static constexpr int kHeader = 4;
  static constexpr int kWords = 17;

  void Encode(const DrawList& list);
  const std::vector<std::uint32_t>& words() const { return words_; }
  const std::string& text() const { return text_; }

 private:
  std::vector<std::uint32_t> words_;
  std::string text_;
};

}  // namespace eng::web
