/*
 * Creates interface objects and fills in their components; UiBox and UiLabel both start from
 * UiNode. The world owns what is made, so the returned pointers are only borrowed.
 */
#include "engine/ui_builders.h"

#include "engine/world.h"

namespace eng {

Object* UiNode(World& world, const std::string& name, Object* parent, Vec2 centre) {
  Object* o = world.CreateObject(name, parent);
  o->SetPosition(centre);
  return o;
}

UiRect* UiBox(World& world, const std::string& name, Object* parent, Vec2 centre, float w, float h, Color color,
              float radius, bool blocks) {
  auto* r = UiNode(world, name, parent, centre)->Add<UiRect>();
  r->width = w;
  r->height = h;
  r->color = color;
  r->cornerRadius = radius;
  // World::UiObjectAt skips a rect without this, so presses fall through to what lies under it.
  r->blocksPointer = blocks;
  return r;
}

UiText* UiLabel(World& world, const std::string& name, Object* parent, Vec2 centre, const std::string& text, float size,
                Color color, bool bold, float wrapWidth) {
  auto* t = UiNode(world, name, parent, centre)->Add<UiText>();
  t->text = text;
  t->size = size;
  t->color = color;
  t->bold = bold;
  t->wrapWidth = wrapWidth;
  return t;
}

}  // namespace eng
