/*
 * Flattens a draw list into one array of 32-bit words and one string of texts laid back to back.
 * Item i starts at word 4 + 17 * i, and refers to its text by byte offset and length. Both buffers
 * are refilled on each call, so the previous frame's contents are gone afterwards.
 */
#include "frontend/web/draw_encoder.h"

#include <cstring>

namespace eng::web {

namespace {
std::uint32_t Pack(Color c) {
  return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
         static_cast<std::uint32_t>(c.b) << 8 | c.a;
}
// Keeps the float's bits, not a rounded value: 1.0f becomes 0x3F800000.
std::uint32_t F(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
}  // namespace

void DrawEncoder::Encode(const DrawList& list) {
  words_.clear();
  text_.clear();
  words_.reserve(kHeader + list.items.size() * kWords);
  words_.push_back(static_cast<std::uint32_t>(list.items.size()));
  words_.push_back(Pack(list.clear));
  words_.push_back(F(list.screenW));
  words_.push_back(F(list.screenH));
  for (const DrawItem& d : list.items) {
    // Kind, shape and align have four bits each, so a value above 15 would spill into the next
    // field. Kind 2, shape 1 and bold give 2 + 16 + 256 = 274.
    const std::uint32_t flags = static_cast<std::uint32_t>(d.kind) | static_cast<std::uint32_t>(d.shape) << 4 |
                                (d.bold ? 1u : 0u) << 8 | static_cast<std::uint32_t>(d.align) << 12 |
                                (d.roundCaps ? 1u : 0u) << 16;
    const std::uint32_t item[kWords] = {flags,
                                        F(d.a.x),
                                        F(d.a.y),
                                        F(d.b.x),
                                        F(d.b.y),
                                        F(d.w),
                                        F(d.h),
                                        F(d.radius),
                                        F(d.wa),
                                        F(d.wb),
                                        Pack(d.color),
                                        Pack(d.color2),
                                        F(d.outlineWidth),
                                        F(d.size),
                                        F(d.wrapWidth),
                                        static_cast<std::uint32_t>(text_.size()),
                                        static_cast<std::uint32_t>(d.text.size())};
    words_.insert(words_.end(), item, item + kWords);
    // Appended after the offset was taken: "ab" then "cde" get offsets 0 and 2.
    text_.append(d.text.data(), d.text.size());
  }
}

}  // namespace eng::web
