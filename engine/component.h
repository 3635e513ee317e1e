#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/block_cache.h"

namespace eng {

class Object;

// What a component is, so the frame loop can tell them apart without casts.
enum class ComponentKind : std::uint8_t {
  Other,
  Behaviour,
  Sprite,
  WorldText,
  LineSegment,
  HitArea,
  UiRect,
  UiText,
  Button,
  UiLayer
};

// Something attached to a scene object. The object owns its components.
class Component {
 public:
  virtual ~Component() = default;
  explicit Component(ComponentKind kind = ComponentKind::Other) : kind_(kind) {}
  ComponentKind kind() const { return kind_; }
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object* object() const { return object_; }

  // The destructor is virtual, so a delete passes the whole object's size.
  static void* operator new(std::size_t size) { return TakeBlock(size); }
  static void operator delete(void* p, std::size_t size) noexcept { GiveBlock(p, size); }

 private:
  friend class Object;
  Object* object_ = nullptr;
  ComponentKind kind_;
};

}  // namespace eng
