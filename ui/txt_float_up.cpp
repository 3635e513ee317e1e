/*
 * Reads the sprite's order once, at start, and gives one text under each direct child that order
 * plus one.
 */
#include "ui/txt_float_up.h"

#include "engine/components.h"
#include "engine/object.h"

void TxtFloatUp::Start() {
  const eng::Sprite* sprite = object()->Get<eng::Sprite>();
  if (!sprite) return;  // nothing to lift the labels above
  const int order = sprite->order;
  for (eng::Object* child : object()->children())
    if (auto* text = child->GetInChildren<eng::WorldText>()) text->order = order + 1;
}
