#pragma once
// How the stand-in ads look: their colours and button, over the engine's
// interface builders.
#include <string>

#include "engine/components.h"
#include "engine/math.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace adsim::look {

inline constexpr int kOverlayLayer = 10000;  // over every panel of the game
inline constexpr eng::Color kBackdrop{0, 0, 0, 235};
inline constexpr eng::Color kCard{245, 246, 250, 255};
inline constexpr eng::Color kMutedInk{110, 116, 130, 255};
inline constexpr eng::Color kVideo{24, 28, 36, 255};
inline constexpr eng::Color kBarBack{70, 76, 90, 255};
inline constexpr eng::Color kBarFill{255, 196, 58, 255};
inline constexpr eng::Color kButton{40, 100, 190, 255};  // deep enough for white labels at 4.5:1
inline constexpr eng::Color kWhite{255, 255, 255, 255};
inline constexpr eng::Color kBannerBack{236, 238, 244, 255};

// A pill-shaped button with a white bold label.
eng::Button* LabelButton(eng::World& w, const std::string& name, eng::Object* parent, eng::Vec2 at, float width,
                         float height, const std::string& label, float size);
// Full-width banner height, in pixels, for the screen's height.
float BannerHeight(const eng::World& w);

}  // namespace adsim::look
