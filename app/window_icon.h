#pragma once
#include "engine/draw_list.h"

// The game's one icon art: a few board cells with a found trail across them,
// on the game's background, `size` pixels square. The window, the page's
// icons and the installed app's icons are all drawn from it.
//
// `artShare` is the part of the side the art spans: 1 for a full icon, less
// for a maskable one, whose launcher may crop it to a circle (the art then
// has to sit within the middle 80 %).
eng::DrawList AppIcon(int size, float artShare = 1.0f);

// The window's icon.
inline eng::DrawList WindowIcon(int size) { return AppIcon(size); }
