#pragma once
#include "engine/draw_list.h"

// The window's icon: a few board cells with a found trail across them,
// `size` pixels square.
eng::DrawList WindowIcon(int size);
