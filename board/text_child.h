#pragma once
#include "engine/components.h"
#include "engine/object.h"

// The text a cell or label shows: the first world text on a child of the
// object (depth first), the object's own text left out.
inline eng::WorldText* FirstTextChild(const eng::Object* obj) {
  if (!obj) return nullptr;
  for (eng::Object* child : obj->children())
    if (eng::WorldText* t = child->GetInChildren<eng::WorldText>()) return t;
  return nullptr;
}
