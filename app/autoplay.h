#pragma once
#include <string>

#include "app/options.h"

namespace eng {
class World;
}

// How one level went.
struct AutoplayResult {
  int level = -1;  // the stored index of the level played; -1 when no board came up
  int targets = 0;
  long long frames = 0;  // from the scene start to the level-complete panel
  bool ok = false;
  std::string reason;  // one word when not ok: no-board, no-targets, gate-closed, not-found, scene-changed,
                       // no-next-button, button-unreachable, next-not-loaded
  std::string target;  // the target that could not be found, or the button no press reaches
};

// Plays the level of the game scene that is loaded (or loading) up to its
// level-complete panel, without clicking on; fails when a button of the top
// bar or of that panel cannot be reached by a press.
AutoplayResult AutoplayLevel(eng::World& world);

// Plays options.autoplay levels from the stored one the way a player does:
// reads the digits shown on the board, finds each remaining target by
// searching them for a chain of neighbouring cells, traces it with pointer
// events and moves on with the level-complete panel's next button; a level
// counts only when the next one has really loaded.
// Writes one line per level and a summary to stdout; returns 0 when every
// level was completed, 1 otherwise. Expects the title scene to be loaded.
// With progressLine, a line on stderr is redrawn in place as levels pass
// (only where stderr is a terminal: not every platform can tell).
int RunAutoplay(eng::World& world, const AppOptions& options, bool progressLine);
