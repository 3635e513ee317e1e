/*
 * Scales window coordinates to drawable pixels, takes off the letterbox and flips y, then lets one
 * source at a time, mouse or finger, produce Down, Move and Up. SetView has to come first, as the
 * screen height is 0 until then; Translate keeps the source, the finger and the last position from
 * one event to the next.
 */
#include "frontend/kit/pointer_map.h"

#include <algorithm>

namespace eng::frontend {

Letterbox FitScreen(int drawableW, int drawableH, int screenW, int screenH) {
  Letterbox b;
  // With no usable size the default box stays, whose scale of 1 keeps WindowToScreen from dividing
  // by zero.
  if (drawableW <= 0 || drawableH <= 0 || screenW <= 0 || screenH <= 0) return b;
  // The tighter axis decides: a 1000x600 drawable and a 400x300 screen give min(2.5, 2) = 2, so an
  // 800x600 picture with offsetX 100 and offsetY 0.
  b.scale = std::min(static_cast<float>(drawableW) / screenW, static_cast<float>(drawableH) / screenH);
  b.offsetX = (drawableW - screenW * b.scale) * 0.5f;
  b.offsetY = (drawableH - screenH * b.scale) * 0.5f;
  return b;
}

void PointerMap::SetView(int windowW, int windowH, int drawableW, int drawableH, int screenW, int screenH) {
  // At least 1, since both are divisors below.
  windowW_ = std::max(1, windowW);
  windowH_ = std::max(1, windowH);
  pixelsPerWindowX_ = static_cast<float>(std::max(1, drawableW)) / windowW_;
  pixelsPerWindowY_ = static_cast<float>(std::max(1, drawableH)) / windowH_;
  box_ = FitScreen(drawableW, drawableH, screenW, screenH);
  screenH_ = static_cast<float>(screenH);
}

eng::Vec2 PointerMap::WindowToScreen(float x, float y) const {
  const float px = x * pixelsPerWindowX_;
  const float py = y * pixelsPerWindowY_;
  // Nothing is clamped: a point on the bars comes out below 0 or beyond the screen's size.
  return {(px - box_.offsetX) / box_.scale, screenH_ - (py - box_.offsetY) / box_.scale};
}

std::optional<eng::PointerEvent> PointerMap::Translate(const RawPointer& e) {
  using K = RawPointer::Kind;
  using T = eng::PointerEvent::Type;
  const bool mouse = e.kind == K::MouseDown || e.kind == K::MouseUp || e.kind == K::MouseMove;
  if (mouse && e.fromTouch) return std::nullopt;
  eng::Vec2 pos = last_;
  if (mouse) pos = WindowToScreen(e.x, e.y);
  if (e.kind == K::FingerDown || e.kind == K::FingerMove || e.kind == K::FingerUp)
    pos = WindowToScreen(e.x * windowW_, e.y * windowH_);

  switch (e.kind) {
    case K::MouseDown:
      if (source_ != Source::None) return std::nullopt;
      source_ = Source::Mouse;
      last_ = pos;
      return eng::PointerEvent{T::Down, pos};
    case K::MouseUp:
      if (source_ != Source::Mouse) return std::nullopt;
      source_ = Source::None;
      last_ = pos;
      return eng::PointerEvent{T::Up, pos};
    case K::MouseMove:
      // A hovering mouse moves the pointer too; a finger on the glass owns it.
      if (source_ == Source::Finger) return std::nullopt;
      last_ = pos;
      return eng::PointerEvent{T::Move, pos};
    case K::FingerDown:
      if (source_ != Source::None) return std::nullopt;
      source_ = Source::Finger;
      finger_ = e.finger;
      last_ = pos;
      return eng::PointerEvent{T::Down, pos};
    case K::FingerMove:
      // Another finger has another id, so its moves and its lift leave the first finger's press
      // alone.
      if (source_ != Source::Finger || e.finger != finger_) return std::nullopt;
      last_ = pos;
      return eng::PointerEvent{T::Move, pos};
    case K::FingerUp:
      if (source_ != Source::Finger || e.finger != finger_) return std::nullopt;
      source_ = Source::None;
      last_ = pos;
      return eng::PointerEvent{T::Up, pos};
    case K::FocusLost:
      // The release may never reach us once another window has the pointer.
      if (source_ == Source::None) return std::nullopt;
      // With the source cleared, a release that does arrive later is dropped, and the game gets
      // one Up for its Down.
      source_ = Source::None;
      return eng::PointerEvent{T::Up, last_};
  }
  return std::nullopt;
}

}  // namespace eng::frontend
