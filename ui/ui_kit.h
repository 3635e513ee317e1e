#pragma once
#include <string>

#include "engine/components.h"
#include "engine/math.h"

namespace eng {
class Object;
class World;
}  // namespace eng

// The game's look, shared by the title and game layouts: its palette, its
// size unit and the pieces built from the engine's interface builders
// (engine/ui_builders.h). Positions are screen pixels (y up) of the object's
// centre, given absolute; sizes are screen pixels.
namespace ui {

// The game's palette.
namespace palette {
inline constexpr eng::Color background{18, 24, 38, 255};
inline constexpr eng::Color bar{27, 35, 56, 255};
inline constexpr eng::Color barEdge{52, 64, 96, 255};
inline constexpr eng::Color card{33, 43, 68, 255};
inline constexpr eng::Color cardEdge{74, 90, 128, 255};
inline constexpr eng::Color dim{6, 9, 16, 190};
inline constexpr eng::Color text{255, 255, 255, 255};
inline constexpr eng::Color muted{156, 170, 198, 255};
inline constexpr eng::Color gold{255, 196, 58, 255};
inline constexpr eng::Color goldDeep{214, 146, 24, 255};
// Button faces, deep enough for white labels to read at 4.5:1 or better.
inline constexpr eng::Color green{24, 130, 72, 255};
inline constexpr eng::Color blue{40, 100, 190, 255};
inline constexpr eng::Color red{186, 56, 56, 255};
inline constexpr eng::Color slate{66, 80, 112, 255};
inline constexpr eng::Color cell{44, 56, 86, 255};
inline constexpr eng::Color trail{255, 54, 0, 255};
}  // namespace palette

// A common size unit: 1 on a 750 x 1334 reference screen, following the
// narrower of the two proportions so nothing outgrows a wide or short screen.
float Unit(const eng::World& world);

// A rounded button with a centred label; the object carries the given name
// (the name scripts click it by).
eng::Button* LabelButton(eng::World& world, const std::string& name, eng::Object* parent, eng::Vec2 centre, float w,
                         float h, eng::Color color, const std::string& label, float textSize);

// A gold coin: an ellipse with a darker rim, never in the way of a press.
void Coin(eng::World& world, eng::Object* parent, eng::Vec2 centre, float diameter);

// A full-screen panel: a dimmed backdrop that swallows touches, with a
// centred rounded card. Returns the backdrop (the panel object); the card is
// its first child.
eng::Object* Panel(eng::World& world, const std::string& name, eng::Object* parent, float cardW, float cardH);

// A round close button ("X") at the top-right corner of a card.
eng::Button* CornerClose(eng::World& world, eng::Object* card, float cardW, float cardH, float size);

}  // namespace ui
