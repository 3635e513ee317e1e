#pragma once
#include <functional>

namespace eng {
class World;
}

namespace eng::frontend {

// A key as every front end reports it: the platform's back key (Escape on
// the desktop, Back on a phone, the page's Escape and its history back), a
// letter a-z, or anything else.
struct KeyPress {
  enum class Key { Back, Letter, Other };
  Key key = Key::Other;
  char letter = 0;      // 'a'..'z' for a Letter
  bool repeat = false;  // held down: the system repeats it
};

enum class KeyResult {
  Ignored,  // nothing takes this key
  Handled,  // the game acted on it
  Quit,     // Back with nothing left to go back from: the front end leaves
};

// What a key does, the same on every front end: Back goes to the game (it
// closes the panel or ad on top, else leaves the board for the title) and
// quits when nothing is left to go back from; letters reach the developer
// keys when onDebugKey is set; a held key's repeats do nothing.
KeyResult RouteKey(World& world, const KeyPress& key, const std::function<void(char key)>& onDebugKey);

}  // namespace eng::frontend
