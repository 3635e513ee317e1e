#pragma once

namespace eng {
class World;
}

// The platform's back key (Escape, Android Back): closes the top-most panel
// or ad on screen as its close button would, else leaves the board for the
// title. Returns false on the title, where Back quits.
bool GoBack(eng::World& world);
