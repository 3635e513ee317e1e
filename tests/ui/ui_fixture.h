#pragma once
// A built game scene on a level of our own, with helpers to press the
// interface the way a player does and to read the HUD and its panels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/scenes.h"
#include "board/game_scene.h"
#include "common/common.h"
#include "engine/object.h"
#include "engine/world.h"
#include "tests/support/run_script.h"
#include "tests/support/test_world.h"
#include "ui/game_face.h"
#include "ui/hint_panel.h"
#include "ui/setting_panel.h"

class UiTest : public ::testing::Test {
 public:
  std::unique_ptr<TestWorld> tw;
  std::string root;

  // A world whose level 0 (and 1) has the given targets; nothing loaded yet.
  void MakeWorld(const std::string& levelLine = "123,4567", int w = 1080, int h = 2340) {
    root = MakeTempDir();
    std::filesystem::create_directories(root + "/Data");
    for (int level = 0; level < 3; ++level)
      std::ofstream(root + "/Data/lst_" + std::to_string(level) + ".txt") << levelLine << "\n";
    tw = std::make_unique<TestWorld>(w, h, 420.0f, 1, root);
  }

  // A built game scene with `coins` stored (none stored when negative).
  void Build(int coins = -1, const std::string& levelLine = "123,4567", int w = 1080, int h = 2340) {
    MakeWorld(levelLine, w, h);
    if (coins >= 0) tw->store.SetInt(Common::KEY_TOTAL_COIN, coins);
    Boot();
    tw->BuildGame();
    ASSERT_NE(GameScene::Inst, nullptr);
    ASSERT_TRUE(GameScene::Inst->built);
    ASSERT_NE(GameFace::Inst, nullptr);
  }

  // The app always opens on the title, which brings the sound player.
  void Boot() {
    (*tw)->LoadSceneNow(kTitleScene);
    tw->Frames(1);
  }

  void TearDown() override {
    tw.reset();
    if (!root.empty()) std::filesystem::remove_all(root);
  }

  eng::World& W() { return **tw; }
  GameFace* Face() { return GameFace::Inst; }
  GameScene* Board() { return GameScene::Inst; }
  HintPanel* Hint() { return Face()->canvasHint->Get<HintPanel>(); }
  SettingPanel* Setting() { return Face()->canvasSetting->Get<SettingPanel>(); }
  bool Gate() { return Board()->GetTouchAllowedState(); }
  int Coins() { return tw->store.GetInt(Common::KEY_TOTAL_COIN, 0); }
  int Clicks() { return tw->audio.PlayCount(tw->assets.FilePath("sounds/click.wav")); }
  static bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
  static bool Shown(const eng::Component* c) { return c && Shown(c->object()); }

  // Press and release on the topmost active button of that name, one frame
  // each (the click lands in the second). False when no such button is up.
  bool Click(const std::string& name) {
    eng::Object* b = W().FindActiveButton(name);
    if (!b) return false;
    const eng::Vec2 p = b->position();
    tw->Down(p.x, p.y);
    tw->Up();
    return true;
  }
  // Frames covering `seconds` of game time.
  void Wait(double seconds) { tw->Frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }
};
