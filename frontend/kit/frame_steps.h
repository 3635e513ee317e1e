#pragma once

namespace eng::frontend {

// How real time becomes game steps, the same on every front end: the game
// always advances by whole steps of 1/60 s (as headless runs do), as many as
// the time since the last frame holds; a slow frame catches up by at most
// kMaxSteps, and after a longer stall (a hidden page, a dragged window) the
// game goes on from where it was instead of racing to catch up.
class FrameSteps {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMaxSteps = 6;  // 0.1 s

  // The steps to run for a frame that starts at nowSeconds (any clock that
  // only goes forward). The first frame runs one step.
  int StepsAt(double nowSeconds);
  // Time stopped (the page hidden, the window minimised): the next frame
  // runs one step, whatever the clock says.
  void Restart() { started_ = false; }

 private:
  bool started_ = false;
  double last_ = 0.0;
  double owed_ = 0.0;
};

}  // namespace eng::frontend
