#pragma once
// A test world with the title scene loaded, so the stand-in ad services and
// the four wrappers are up, plus small helpers for the reward flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_script.h"
#include "ads/full_ads_double.h"
#include "ads/network_banner.h"
#include "ads/network_reward_ads.h"
#include "ads/reward_ads.h"
#include "ads/sdk/stand_in_host.h"
#include "app/scenes.h"
#include "board/game_scene.h"
#include "common/common.h"
#include "common/game_config.h"
#include "tests/support/test_world.h"
#include "ui/game_face.h"

// Configuration values for one test; the shared configuration is emptied
// again afterwards.
struct ConfigOverride {
  explicit ConfigOverride(const std::map<std::string, std::string>& values) {
    GameConfig::Get().Clear();
    for (const auto& [k, v] : values) GameConfig::Get().Set(k, v);
  }
  explicit ConfigOverride(std::initializer_list<std::pair<std::string, std::string>> values)
      : ConfigOverride(std::map<std::string, std::string>(values.begin(), values.end())) {}
  ConfigOverride(const ConfigOverride&) = delete;
  ConfigOverride& operator=(const ConfigOverride&) = delete;
  ~ConfigOverride() { GameConfig::Get().Clear(); }
};

struct AdsWorld : TestWorld {
  // start: run the first frame, so that the wrappers' start steps have run.
  explicit AdsWorld(int w = 1080, int h = 2340, float dpi = 420.0f, std::uint64_t seed = 1, bool start = true)
      : TestWorld(w, h, dpi, seed) {
    world->LoadSceneNow(kTitleScene);
    if (start) Frames(1);
  }

  adsim::StandInHost& host() { return *adsim::StandInHost::Inst; }

  // Runs `ads WORDS`; a command that cannot be carried out fails the test.
  void Ads(const std::string& words) {
    std::string error;
    EXPECT_TRUE(TryAds(words, error)) << "ads " << words << ": " << error;
  }
  bool TryAds(const std::string& words, std::string& error) {
    std::vector<std::string> args;
    std::istringstream in(words);
    for (std::string w; in >> w;) args.push_back(w);
    return CheckAdsCommand(args, error) && RunAdsCommand(args, error);
  }

  // The log lines written since the previous call.
  std::vector<std::string> Lines() { return log.TakeLines(); }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  int Coins() { return store.GetInt(Common::KEY_TOTAL_COIN, 0); }
  int Rewards() { return store.GetInt(Common::KEY_REWARD_COUNT, 0); }
  bool HasRewardCount() { return store.HasKey(Common::KEY_REWARD_COUNT); }

  const adsim::Showing* Showing() { return host().showing(); }
  bool Shows(adsim::Showing kind) { return Showing() && *Showing() == kind; }
  bool BannerShown() {
    const NetworkBanner* b = NetworkBanner::Inst;
    return b && b->bannerView && b->bannerView->visible();
  }

  // Network B up, with its banner view made (one frame after the report).
  void InitB() {
    Ads("B init");
    Frames(1);
  }
  // A loaded network B rewarded video.
  void LoadB() {
    Ads("B reward loaded");
    Frames(1);
  }
  // Both interstitial slots finish (true: loaded, false: failed).
  void Inter(int slot, bool loaded) {
    Ads("B inter " + std::to_string(slot) + (loaded ? " loaded" : " failed"));
    Frames(1);
  }

  // Builds a board with the wrappers running.
  void Game() {
    BuildGame();
    ASSERT_TRUE(GameScene::Inst && GameScene::Inst->built);
  }

  // Opens the hint/coin panel in its more-coins form (as the settings
  // panel's more-coins button does) and waits for it.
  void OpenMoreCoin() {
    ASSERT_TRUE(GameFace::Inst);
    GameFace::Inst->MoreCoinRequest();
    Frames(12);
  }

  // Traces every target of the board with the pointer, completing the level.
  void CompleteLevel() {
    GameScene* g = GameScene::Inst;
    ASSERT_TRUE(g && g->built);
    const std::vector<TargetEntry> targets = g->targets;
    for (const TargetEntry& t : targets) {
      for (std::size_t k = 0; k < t.sLst.size(); ++k) {
        const eng::Vec2 p = world->camera().WorldToScreen(g->cellPositions(t.sLst[k].i, t.sLst[k].j));
        if (k == 0)
          Down(p.x, p.y);
        else
          Move(p.x, p.y);
      }
      Up();
      Frames(1);
    }
    ASSERT_TRUE(g->IsAllFound());
  }
};
