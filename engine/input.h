#pragma once
#include "engine/math.h"

namespace eng {

struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Move;
  Vec2 pos;  // screen pixels, y up
};

// The primary pointer (mouse button 0, or the first touch) as the game sees
// it during one frame.
struct Input {
  Vec2 position;
  bool held = false;
  bool downThisFrame = false;
  bool upThisFrame = false;
  bool overUi = false;  // pointer over an active interface element
};

}  // namespace eng
