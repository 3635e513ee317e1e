/*
 * Passes a key press either to the world's Back or to the debug callback, and returns which of
 * these happened so that the caller knows when to quit.
 */
#include "frontend/kit/key_routing.h"

#include "engine/world.h"

namespace eng::frontend {

KeyResult RouteKey(World& world, const KeyPress& key, const std::function<void(char key)>& onDebugKey) {
  if (key.repeat) return KeyResult::Ignored;
  switch (key.key) {
    case KeyPress::Key::Back:
      return world.Back() ? KeyResult::Handled : KeyResult::Quit;
    case KeyPress::Key::Letter:
      // Calling an empty std::function would throw, hence the first test.
      if (!onDebugKey || key.letter < 'a' || key.letter > 'z') return KeyResult::Ignored;
      onDebugKey(key.letter);
      return KeyResult::Handled;
    case KeyPress::Key::Other:
      break;
  }
  return KeyResult::Ignored;
}

}  // namespace eng::frontend
