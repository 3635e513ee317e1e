#pragma once

namespace eng {

class Object;

// Something attached to a scene object. The object owns its components.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object* object() const { return object_; }

 private:
  friend class Object;
  Object* object_ = nullptr;
};

}  // namespace eng
