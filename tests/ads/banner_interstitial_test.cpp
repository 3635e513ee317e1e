// When the banner shows over a level, and which interstitial slots are shown
// and asked for again.
#include "tests/ads/ads_world.h"

namespace {

using adsim::Showing;

// The banner over one level on a screen with room for it.
TEST(BannerOverALevel, FollowsTheRoomRuleThroughTheLevel) {
  AdsWorld w;
  w.InitB();
  w.Game();
  ASSERT_TRUE(GameScene::Inst->bigScreen);
  EXPECT_TRUE(w.BannerShown()) << "board ready";

  w.OpenMoreCoin();
  Common::CallReward();  // nothing ready
  w.Frames(1);
  EXPECT_FALSE(w.BannerShown()) << "video requested, none available";
  w.Frames(30);
  EXPECT_FALSE(w.BannerShown()) << "stays hidden";

  w.Ads("A ready on");
  Common::CallReward();
  EXPECT_FALSE(w.BannerShown()) << "video requested";
  w.Ads("A finish finished");
  w.Frames(1);
  EXPECT_TRUE(w.BannerShown()) << "reward granted";

  w.Ads("A ready on");
  w.OpenMoreCoin();
  Common::CallReward();
  w.Ads("A finish skipped");
  w.Frames(30);
  EXPECT_FALSE(w.BannerShown()) << "reward skipped";

  w.Game();
  EXPECT_TRUE(w.BannerShown()) << "next board ready";

  w.CompleteLevel();
  EXPECT_TRUE(w.BannerShown()) << "until the panel comes";
  w.Frames(121);  // 2.0 s and a frame
  EXPECT_TRUE(GameFace::Inst->canvasSS->activeSelf());
  EXPECT_FALSE(w.BannerShown()) << "level-complete panel shown";
}

TEST(BannerOverALevel, NeverShowsWithoutRoomBelowTheBoard) {
  AdsWorld w(1080, 1920, 480.0f);
  w.InitB();
  w.Game();
  ASSERT_FALSE(GameScene::Inst->bigScreen);
  EXPECT_FALSE(w.BannerShown());
  w.Ads("A ready on");
  w.OpenMoreCoin();
  Common::CallReward();
  w.Ads("A finish finished");
  w.Frames(1);
  EXPECT_EQ(w.Coins(), 400);
  EXPECT_FALSE(GameFace::Inst->canvasHint->activeSelf());
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_FALSE(w.BannerShown());
}

// The first board comes before network B is up: its show request finds no
// banner view; the banner, once made, stays hidden until the next request.
TEST(BannerOverALevel, AFirstBoardBeforeTheNetworkIsUp) {
  struct Case {
    const char* name;
    bool grantReward;  // the next show request: a reward, or the next board
  };
  for (const Case c : {Case{"then a reward", true}, Case{"then the next board", false}}) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.Game();
    ASSERT_TRUE(GameScene::Inst->bigScreen);
    EXPECT_EQ(NetworkBanner::Inst->bannerView, nullptr);
    w.InitB();
    ASSERT_NE(NetworkBanner::Inst->bannerView, nullptr);
    w.Frames(120);
    EXPECT_FALSE(w.BannerShown());
    if (c.grantReward) {
      w.Ads("A ready on");
      w.OpenMoreCoin();
      Common::CallReward();
      w.Ads("A finish finished");
      w.Frames(1);
    } else {
      w.Game();
    }
    EXPECT_TRUE(w.BannerShown());
  }
}

// ---- interstitials ----

struct SlotCase {
  const char* name;
  bool loaded0, loaded1;    // each slot loaded (else still loading) at completion
  int shown;                // the slot shown, or -1
  bool renewed0, renewed1;  // a slot asked again at completion
};

TEST(InterstitialsAtCompletion, SlotRules) {
  const SlotCase cases[] = {
      {"both loaded: slot 0 wins", true, true, 0, false, false},
      {"only slot 1 loaded", false, true, 1, false, false},
      {"only slot 0 loaded", true, false, 0, false, false},
      {"neither: both asked again", false, false, -1, true, true},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.Game();
    FullAdsDouble& f = *FullAdsDouble::Inst;
    ASSERT_TRUE(f.interstitials[0] && f.interstitials[1]);  // the board asked for both
    if (c.loaded0) w.Inter(0, true);
    if (c.loaded1) w.Inter(1, true);
    const auto before0 = f.interstitials[0], before1 = f.interstitials[1];
    w.Lines();
    Common::ShowAds();
    w.Frames(1);
    if (c.shown >= 0) {
      EXPECT_TRUE(w.Shows(Showing::Interstitial));
      EXPECT_EQ(w.Lines(), std::vector<std::string>{"INFO: HandleAdOpened event received"});
      const auto& shown = f.interstitials[static_cast<std::size_t>(c.shown)];
      EXPECT_TRUE(shown && !shown->IsLoaded()) << "spent, kept in its slot";
    } else {
      EXPECT_FALSE(w.Showing());
    }
    EXPECT_EQ(f.interstitials[0] != before0, c.renewed0);
    EXPECT_EQ(f.interstitials[1] != before1, c.renewed1);
    // The other loaded slot stays loaded for a later level.
    if (c.loaded0 && c.loaded1) {
      EXPECT_TRUE(f.IsInterAdsLoaded(1));
    }
  }
}

TEST(InterstitialsAtCompletion, TheNextBoardRefillsOnlyWhatIsNotLoaded) {
  AdsWorld w;
  w.Game();
  FullAdsDouble& f = *FullAdsDouble::Inst;
  w.Inter(0, true);
  w.Inter(1, true);
  Common::ShowAds();
  w.Ads("B inter closed");
  const auto kept = f.interstitials[1];
  const auto spent = f.interstitials[0];
  w.Game();
  EXPECT_NE(f.interstitials[0], spent);
  EXPECT_EQ(f.interstitials[0]->state(), network_b::LoadState::Loading);
  EXPECT_EQ(f.interstitials[1], kept);
  EXPECT_TRUE(f.IsInterAdsLoaded(1));

  // A slot still loading, or failed, when the next board is ready is asked again.
  const auto loading = f.interstitials[0];
  w.Ads("B inter 0 failed");  // the first of them fails
  w.Frames(1);
  w.Game();
  EXPECT_NE(f.interstitials[0], loading);
  const auto again = f.interstitials[0];
  w.Game();
  EXPECT_NE(f.interstitials[0], again);
  EXPECT_EQ(f.interstitials[1], kept);
}

// The wrapper releases the interstitial right after asking it to show; the
// ad stays on screen until it is closed.
TEST(InterstitialsAtCompletion, ReleasingAShownAdDoesNotCutItShort) {
  AdsWorld w;
  w.Game();
  w.Inter(0, true);
  Common::ShowAds();
  ASSERT_TRUE(FullAdsDouble::Inst->interstitials[0]->destroyed());
  for (int k = 0; k < 300; ++k) {
    w.Frames(1);
    ASSERT_TRUE(w.Shows(Showing::Interstitial)) << "frame " << k;
  }
  w.Lines();
  eng::Object* close = w->FindActiveButton("btnAdClose");
  ASSERT_TRUE(close);
  const eng::Vec2 p = close->position();
  w.Down(p.x, p.y);
  w.Up();
  w.Frames(1);
  EXPECT_FALSE(w.Showing());
  EXPECT_EQ(w.Lines(), std::vector<std::string>{"INFO: HandleAdClosed event received"});
  // A released slot can no longer load or show.
  std::string error;
  EXPECT_FALSE(w.TryAds("B inter 0 loaded", error));
  Common::ShowAds();
  EXPECT_FALSE(w.Showing());
}

// Completing a level makes exactly one attempt, 0.3 s after the panel.
TEST(InterstitialsAtCompletion, EveryCompletedLevelMakesOneAttempt) {
  AdsWorld w;
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    w.Game();
    for (int slot = 0; slot < 2; ++slot) {
      if (FullAdsDouble::Inst->interstitials[static_cast<std::size_t>(slot)]->state() == network_b::LoadState::Loading)
        w.Inter(slot, true);
    }
    w.CompleteLevel();
    w.Frames(120);  // the panel
    EXPECT_FALSE(w.Showing());
    w.Frames(19);  // 0.3 s later
    EXPECT_TRUE(w.Shows(Showing::Interstitial));
    EXPECT_EQ(w.host().screenCount(), 1);
    w.Frames(120);
    EXPECT_EQ(w.host().screenCount(), 1);  // one attempt only
    w.Ads("B inter closed");
    w.Frames(1);
  }
}

}  // namespace
