#pragma once
#include "engine/object.h"
#include "engine/world.h"

namespace eng {

// The one-instance rule of behaviours reached through a static `Inst`: the
// first one to wake registers itself (and, when it serves every scene,
// survives scene loads); a later one, brought by a scene loaded again,
// destroys its own object so the first keeps its state. Returns whether
// `self` is the instance.
template <class T>
bool ClaimInstance(T*& inst, T* self, bool survivesLoads) {
  if (inst && inst != self) {
    self->world().Destroy(self->object());
    return false;
  }
  inst = self;
  if (survivesLoads) self->world().DontDestroyOnLoad(self->object());
  return true;
}

// A destroyed instance clears `Inst`, so nobody reaches a dead object and
// the next one to wake can register. Returns whether `self` was the instance.
template <class T>
bool ReleaseInstance(T*& inst, const T* self) {
  if (inst != self) return false;
  inst = nullptr;
  return true;
}

}  // namespace eng
