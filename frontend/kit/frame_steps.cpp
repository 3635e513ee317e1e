#include "frontend/kit/frame_steps.h"

#include <algorithm>

namespace eng::frontend {

int FrameSteps::StepsAt(double nowSeconds) {
  if (!started_) {
    started_ = true;
    last_ = nowSeconds;
    owed_ = 0.0;
    return 1;
  }
  owed_ += std::max(0.0, nowSeconds - last_);
  last_ = nowSeconds;
  // A hair under a step still counts: clocks that tick at the display's rate
  // land a little either side of 1/60 s.
  int steps = static_cast<int>((owed_ + 1e-4) / kStep);
  if (steps > kMaxSteps) {
    owed_ = 0.0;
    return kMaxSteps;
  }
  owed_ = std::max(0.0, owed_ - steps * kStep);
  return steps;
}

}  // namespace eng::frontend
