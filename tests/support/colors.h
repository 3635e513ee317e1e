#pragma once
#include "engine/math.h"

// Plain colours the painting tests draw with.
inline constexpr eng::Color kBlack{0, 0, 0, 255};
inline constexpr eng::Color kRed{255, 0, 0, 255};
inline constexpr eng::Color kBlue{0, 0, 255, 255};
inline constexpr eng::Color kWhite{255, 255, 255, 255};
inline constexpr eng::Color kNone{0, 0, 0, 0};
