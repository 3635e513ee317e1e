// The window loop on SDL's display-less video driver: it opens, runs frames
// of the world, and says so when no window can be had.
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/kit/frame_steps.h"
#include "frontend/sdl/window_app.h"
#include "tests/support/test_world.h"

namespace {

struct VideoDriver {
  explicit VideoDriver(const char* name) { setenv("SDL_VIDEODRIVER", name, 1); }
  ~VideoDriver() { unsetenv("SDL_VIDEODRIVER"); }
};

eng::sdl::WindowOptions Options(int frames) {
  eng::sdl::WindowOptions o;
  o.regularFont = std::string(NUMTRAIL_SOURCE_DIR) + "/assets/fonts/Roboto-Regular.ttf";
  o.boldFont = std::string(NUMTRAIL_SOURCE_DIR) + "/assets/fonts/Roboto-Bold.ttf";
  o.maxFrames = frames;
  return o;
}

TEST(RunWindowed, RunsTheWorldFrameByFrameOnTheTitle) {
  VideoDriver driver("dummy");
  TestWorld tw;
  tw.log.SetEcho(false);
  tw->LoadSceneNow("StartScene");
  const auto before = tw->frameCount();
  const double startTime = tw->time();
  EXPECT_EQ(eng::sdl::RunWindowed(*tw, Options(5)), 0);
  // Game steps are whole 1/60 s as in headless runs; a window frame runs as
  // many as its time holds, at most the kit's catch-up.
  const auto steps = tw->frameCount() - before;
  EXPECT_GE(steps, 1u);
  EXPECT_LE(steps, 5u * eng::frontend::FrameSteps::kMaxSteps);
  EXPECT_NEAR(tw->time() - startTime, static_cast<double>(steps) / 60.0, 1e-9);
  for (const std::string& line : tw.log.AllLines()) EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
  // A second window in the same process works as well.
  EXPECT_EQ(eng::sdl::RunWindowed(*tw, Options(2)), 0);
}

TEST(RunWindowed, NoDisplayIsAnErrorLineAndExitCodeOne) {
  VideoDriver driver("no-such-video");
  TestWorld tw;
  tw.log.SetEcho(false);
  EXPECT_EQ(eng::sdl::RunWindowed(*tw, Options(1)), 1);
  bool said = false;
  for (const std::string& line : tw.log.AllLines()) said = said || line.rfind("ERROR: cannot open a window", 0) == 0;
  EXPECT_TRUE(said);
}

}  // namespace
