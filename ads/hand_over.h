#pragma once
#include <functional>

#include "engine/main_queue.h"

// The ad services raise their reports on threads of their own. A handler
// made here never acts where the report was raised: it posts the report to
// the main loop's queue, and `fn` runs when the next frame drains it, on the
// main thread like the rest of the game.
template <class... Args, class F>
std::function<void(Args...)> OnMainLoop(eng::MainQueue* queue, F fn) {
  return [queue, fn](Args... args) { queue->Post([fn, args...] { fn(args...); }); };
}
