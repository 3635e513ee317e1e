#pragma once
// A headless world for the fuzzers: in-memory store, quiet log, fixed seed,
// the shipped fonts and sounds, text assets under a folder of the fuzzer's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/scenes.h"
#include "board/game_scene.h"
#include "engine/world.h"
#include "frontend/posix/read_file.h"

struct FuzzWorld {
  eng::Log log;
  eng::SettingsStore store{log};
  eng::Random random{12345};
  eng::Audio audio;
  eng::UrlOpener url;
  eng::PosixFileReader files;
  std::string textRoot;
  std::unique_ptr<eng::Assets> assets;
  std::unique_ptr<eng::World> world;

  FuzzWorld() {
    log.SetEcho(false);
    char tmpl[] = "/tmp/numtrail-fuzz-XXXXXX";
    const char* d = mkdtemp(tmpl);
    textRoot = d ? d : "/tmp";
    std::filesystem::create_directories(textRoot + "/Data");
    assets = std::make_unique<eng::Assets>(textRoot, NUMTRAIL_ASSETS_DIR);
    assets->SetReader(&files);
    eng::Platform p{&log, &store, &random, &audio, &url, assets.get()};
    world = std::make_unique<eng::World>(p, eng::ScreenInfo{1080, 2340, 420.0f});
    RegisterScenes(*world);
  }

  void Frames(int n) {
    for (int k = 0; k < n; ++k) world->Frame(1.0 / 60.0);
  }

  // Loads the game scene and runs frames until its board is built.
  GameScene* BuildGame() {
    world->LoadSceneNow(kGameScene);
    for (int k = 0; k < 120 && !(GameScene::Inst && GameScene::Inst->built); ++k) Frames(1);
    return GameScene::Inst && GameScene::Inst->built ? GameScene::Inst : nullptr;
  }

  // Lines the log has taken in; the log keeps every line it was given, so a
  // long run starts a fresh world now and then (see Renewed).
  std::size_t TakeLines() { return log.TakeLines().size(); }
};

// Keeps one world across inputs and replaces it once its log has grown long.
template <class Setup>
class WorldKeeper {
 public:
  explicit WorldKeeper(Setup setup) : setup_(std::move(setup)) {}
  FuzzWorld& Get() {
    if (!w_ || lines_ > 200000) {
      w_.reset();
      w_ = std::make_unique<FuzzWorld>();
      lines_ = 0;
      setup_(*w_);
    }
    return *w_;
  }
  void Count() { lines_ += w_->TakeLines(); }

 private:
  Setup setup_;
  std::unique_ptr<FuzzWorld> w_;
  std::size_t lines_ = 0;
};

// Stops the run with a message: libFuzzer reports the input that led here.
#define FUZZ_CHECK(cond)                                                             \
  do {                                                                               \
    if (!(cond)) {                                                                   \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)
