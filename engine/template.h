#pragma once
#include <functional>

namespace eng {

class Object;
class World;

// An object template: a builder that makes a fresh object tree, and the size
// of the root's sprite in sprite pixels (what layouts measure templates by).
// World::Instantiate runs the builder, places the result and then runs the
// creation steps.
struct Template {
  std::function<Object*(World&)> build;
  float spriteWidth = 0.0f;
  float spriteHeight = 0.0f;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace eng
