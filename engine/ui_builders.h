#pragma once
#include <string>

#include "engine/components.h"
#include "engine/math.h"

namespace eng {

class Object;
class World;

// Small builders for interface objects. Positions are screen pixels (y up) of
// the object's centre, given absolute; sizes are screen pixels.
Object* UiNode(World& world, const std::string& name, Object* parent, Vec2 centre);
UiRect* UiBox(World& world, const std::string& name, Object* parent, Vec2 centre, float w, float h, Color color,
              float radius = 0.0f, bool blocks = false);
UiText* UiLabel(World& world, const std::string& name, Object* parent, Vec2 centre, const std::string& text, float size,
                Color color, bool bold = false, float wrapWidth = 0.0f);

}  // namespace eng
