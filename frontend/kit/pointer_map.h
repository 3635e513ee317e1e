#pragma once
#include <cstdint>
#include <optional>

#include "engine/input.h"

namespace eng::frontend {

// Shared by the front ends: where the device screen sits in the drawable: the largest size
// that fits with the aspect kept, centred (bars on two sides).
struct Letterbox {
  float scale = 1.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
};
Letterbox FitScreen(int drawableW, int drawableH, int screenW, int screenH);

// A pointer happening of the window system, already stripped of the library
// types: mouse positions in window coordinates, finger positions normalised
// to 0..1 of the window.
struct RawPointer {
  enum class Kind { MouseDown, MouseUp, MouseMove, FingerDown, FingerMove, FingerUp, FocusLost };
  Kind kind = Kind::MouseMove;
  float x = 0.0f;
  float y = 0.0f;
  std::int64_t finger = 0;
  bool fromTouch = false;  // a mouse event the system made up from a touch
};

// Turns window pointer happenings into the game's primary pointer: the left
// mouse button, or the first finger down (others are ignored until it lifts).
// Mouse events made up from touches are dropped so a tap counts once.
class PointerMap {
 public:
  // windowW/H: the window in its own coordinates; drawableW/H: in pixels
  // (larger on high-density displays).
  void SetView(int windowW, int windowH, int drawableW, int drawableH, int screenW, int screenH);
  std::optional<eng::PointerEvent> Translate(const RawPointer& e);
  // Screen pixel (y up) of a point in window coordinates.
  eng::Vec2 WindowToScreen(float x, float y) const;
  bool held() const { return source_ != Source::None; }
  const Letterbox& letterbox() const { return box_; }

 private:
  enum class Source { None, Mouse, Finger };
  Letterbox box_;
  float pixelsPerWindowX_ = 1.0f;
  float pixelsPerWindowY_ = 1.0f;
  int windowW_ = 1;
  int windowH_ = 1;
  float screenH_ = 0.0f;
  Source source_ = Source::None;
  std::int64_t finger_ = 0;
  eng::Vec2 last_;
};

}  // namespace eng::frontend
