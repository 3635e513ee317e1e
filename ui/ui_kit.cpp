/*
 * Assembles the shared interface pieces from boxes and labels. Each piece hangs its parts under
 * its own outer box, so moving or hiding that object is meant to act on the whole piece. Callers
 * pass sizes already in pixels; only the card's corner radius and edge are scaled by Unit here.
 */
#include "ui/ui_kit.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"

namespace ui {

float Unit(const eng::World& world) {
  const auto& s = world.screen();
  // A 1500 x 1334 screen has proportions 2 and 1 and gets 1, so layouts do not outgrow its height.
  return std::min(static_cast<float>(s.width) / 750.0f, static_cast<float>(s.height) / 1334.0f);
}

eng::Button* LabelButton(eng::World& world, const std::string& name, eng::Object* parent, eng::Vec2 centre, float w,
                         float h, eng::Color color, const std::string& label, float textSize) {
  // A corner radius of half the height makes the ends full half circles.
  eng::UiRect* r = eng::UiBox(world, name, parent, centre, w, h, color, h * 0.5f, true);
  // A darker lower lip gives the button some depth.
  r->outline = eng::Color{0, 0, 0, 60};
  // A button 100 pixels high gets a 3 pixel line; the floor of 1 keeps it visible on small ones.
  r->outlineWidth = std::max(1.0f, h * 0.03f);
  auto* b = r->object()->Add<eng::Button>();
  if (!label.empty()) eng::UiLabel(world, name + "Label", r->object(), centre, label, textSize, palette::text, true);
  return b;
}

void Coin(eng::World& world, eng::Object* parent, eng::Vec2 centre, float diameter) {
  eng::UiRect* outer = eng::UiBox(world, "coin", parent, centre, diameter, diameter, palette::goldDeep);
  outer->shape = eng::Shape::Ellipse;
  // The face covers 0.74 of the coin: at 50 pixels it is 37 wide and leaves a rim of 6.5 all
  // round.
  eng::UiRect* inner =
      eng::UiBox(world, "coinFace", outer->object(), centre, diameter * 0.74f, diameter * 0.74f, palette::gold);
  inner->shape = eng::Shape::Ellipse;
}

eng::Object* Panel(eng::World& world, const std::string& name, eng::Object* parent, float cardW, float cardH) {
  const float w = static_cast<float>(world.screen().width);
  const float h = static_cast<float>(world.screen().height);
  const eng::Vec2 centre{w * 0.5f, h * 0.5f};
  eng::UiRect* backdrop = eng::UiBox(world, name, parent, centre, w, h, palette::dim, 0.0f, true);
  const float u = Unit(world);
  // Built before anything else goes under the backdrop, which is what makes it the first child
  // that callers may rely on.
  eng::UiRect* card =
      eng::UiBox(world, "card", backdrop->object(), centre, cardW, cardH, palette::card, 36.0f * u, true);
  card->outline = palette::cardEdge;
  card->outlineWidth = std::max(1.0f, 3.0f * u);
  return backdrop->object();
}

eng::Button* CornerClose(eng::World& world, eng::Object* card, float cardW, float cardH, float size) {
  const eng::Vec2 c = card->position();
  // The centre lies 0.85 of the size in from both edges: a 60 pixel button sits 51 in, leaving a
  // gap of 21.
  const eng::Vec2 at{c.x + cardW * 0.5f - size * 0.85f, c.y + cardH * 0.5f - size * 0.85f};
  eng::UiRect* r = eng::UiBox(world, "btnClose", card, at, size, size, palette::slate, size * 0.5f, true);
  r->shape = eng::Shape::Ellipse;
  auto* b = r->object()->Add<eng::Button>();
  eng::UiLabel(world, "btnCloseLabel", r->object(), at, "X", size * 0.5f, palette::text, true);
  return b;
}

}  // namespace ui
