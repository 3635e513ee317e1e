// Sound on the mixer: with the silent test driver, with no usable driver at
// all, and with clips that are missing or not sound files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "frontend/sdl/sdl_audio.h"
#include "tests/support/log_lines.h"
#include "tests/support/run_script.h"

namespace {

std::string Sound(const char* name) { return std::string(NUMTRAIL_SOURCE_DIR) + "/assets/sounds/" + name; }

// Each test picks the audio driver the mixer will find.
class SdlAudioTest : public ::testing::TestWithParam<const char*> {
 protected:
  SdlAudioTest() {
    setenv("SDL_AUDIODRIVER", GetParam(), 1);
    log.SetEcho(false);
  }
  ~SdlAudioTest() override { unsetenv("SDL_AUDIODRIVER"); }
  bool Silent() const { return std::string(GetParam()) != "dummy"; }
  eng::Log log;
};

TEST_P(SdlAudioTest, ShippedClipsLoadAndEveryPlayIsCounted) {
  eng::sdl::SdlAudio audio(log);
  const auto click = audio.Load(Sound("click.wav"));
  const auto cell = audio.Load(Sound("cell_touch.wav"));
  const auto touch = audio.Load(Sound("touch.wav"));
  EXPECT_NE(click, 0);
  EXPECT_NE(click, cell);
  EXPECT_NE(cell, touch);
  EXPECT_EQ(audio.Load(Sound("click.wav")), click) << "the same file is the same clip";
  EXPECT_EQ(ErrorLines(log), 0);
  EXPECT_EQ(audio.deviceOpen(), !Silent());
  EXPECT_EQ(audio.HasSamples(click), !Silent());

  for (int k = 0; k < 3; ++k) audio.PlayOneShot(click);
  audio.PlayOneShot(touch, 0.5f);
  EXPECT_EQ(audio.PlayCount(Sound("click.wav")), 3);
  EXPECT_EQ(audio.PlayCount(Sound("touch.wav")), 1);
  EXPECT_EQ(audio.PlayCount(Sound("cell_touch.wav")), 0);
}

// The window opens the device after its first frame: clips loaded before
// then are decoded once it is open, and a broken one is still reported at
// its load.
TEST_P(SdlAudioTest, ADeferredDeviceOpensAtPrepareOrTheFirstPlay) {
  const std::string broken = ::testing::TempDir() + "numtrail-deferred-broken.wav";
  std::ofstream(broken, std::ios::binary) << "RIFF....not a wave";
  for (const bool byPlay : {false, true}) {
    eng::Log fresh;
    fresh.SetEcho(false);
    eng::sdl::SdlAudio audio(fresh);
    audio.SetDeferred(true);
    const auto click = audio.Load(Sound("click.wav"));
    audio.Load(broken);
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_FALSE(audio.HasSamples(click));
    EXPECT_EQ(ErrorLinesNaming(fresh, broken), 1) << "reported at its load";
    if (byPlay)
      audio.PlayOneShot(click);
    else
      audio.Prepare();
    EXPECT_EQ(audio.deviceOpen(), !Silent()) << byPlay;
    EXPECT_EQ(audio.HasSamples(click), !Silent()) << byPlay;
    EXPECT_EQ(ErrorLines(fresh), 1) << byPlay;
    // Loads after the device opened decode at once.
    const auto touch = audio.Load(Sound("touch.wav"));
    EXPECT_EQ(audio.HasSamples(touch), !Silent()) << byPlay;
  }
}

TEST_P(SdlAudioTest, QuickRepeatsOverlapInsteadOfCuttingEachOther) {
  eng::sdl::SdlAudio audio(log);
  const auto click = audio.Load(Sound("click.wav"));
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < 20; ++k) audio.PlayOneShot(click);
  const int voices = audio.VoicesPlaying();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(audio.PlayCount(Sound("click.wav")), 20);
  // Twenty clicks of 50 ms started at once are all still sounding: none was
  // stopped to make room for the next (voices grow beyond the first 16).
  // Only meaningful if this thread was not held up for a whole click.
  if (took < std::chrono::milliseconds(30)) {
    EXPECT_EQ(voices, Silent() ? 0 : 20);
  }
}

TEST_P(SdlAudioTest, AMissingOrBrokenClipIsReportedOnceAndPlaysSilently) {
  const std::string dir = MakeTempDir();
  const std::string missing = dir + "/no_such_click.wav";
  const std::string broken = dir + "/broken.wav";
  const std::string empty = dir + "/empty.wav";
  std::ofstream(broken) << "RIFF but not really a wave file";
  std::ofstream(empty).flush();
  for (const std::string& path : {missing, broken, empty}) {
    SCOPED_TRACE(path);
    eng::Log fresh;
    fresh.SetEcho(false);
    eng::sdl::SdlAudio audio(fresh);
    const auto clip = audio.Load(path);
    audio.Load(path);
    EXPECT_NE(clip, 0);
    EXPECT_EQ(ErrorLinesNaming(fresh, path), 1);
    EXPECT_EQ(ErrorLines(fresh), 1);
    EXPECT_FALSE(audio.HasSamples(clip));
    audio.PlayOneShot(clip);
    audio.PlayOneShot(clip);
    EXPECT_EQ(audio.PlayCount(path), 2);
    EXPECT_EQ(ErrorLines(fresh), 1) << "playing a broken clip must not add errors";
    // A good clip next to it still works.
    const auto click = audio.Load(Sound("click.wav"));
    audio.PlayOneShot(click);
    EXPECT_EQ(audio.PlayCount(Sound("click.wav")), 1);
    EXPECT_EQ(ErrorLines(fresh), 1);
  }
}

// "dummy" opens a device that discards the sound; "none-here" names a
// driver that does not exist, as on a machine without sound.
INSTANTIATE_TEST_SUITE_P(Drivers, SdlAudioTest, ::testing::Values("dummy", "none-here"),
                         [](const auto& info) { return std::string(info.param) == "dummy" ? "Dummy" : "NoDevice"; });

}  // namespace
