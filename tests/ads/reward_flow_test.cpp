// The reward flow: which service plays a video, what a finished one is worth,
// and what failed, skipped, late and repeated reports do.
#include <climits>

#include "engine/memory_store_backend.h"
#include "tests/ads/ads_world.h"

namespace {

using adsim::Showing;

// Ends whatever rewarded video is on screen without a reward.
void EndVideo(AdsWorld& w) {
  if (w.Shows(Showing::RewardA)) w.Ads("A finish skipped");
  if (w.Shows(Showing::RewardB)) w.Ads("B reward closed");
  w.Frames(1);
}

// Both sources ready: a fresh network B video and a ready service A video.
void ArmBoth(AdsWorld& w) {
  w.Ads("A ready on");
  NetworkRewardAds::Inst->CreateAndLoad();
  w.LoadB();
}

TEST(RewardSource, BothReadyDrawsFromThePlatformRandomAndSplitsAboutHalf) {
  constexpr std::uint64_t kSeed = 7;
  AdsWorld w(1080, 2340, 420.0f, kSeed);
  eng::Random mirror;
  mirror.Seed(kSeed);  // the same source the game draws from
  int toA = 0;
  constexpr int kRequests = 400;
  for (int k = 0; k < kRequests; ++k) {
    ArmBoth(w);
    Common::CallReward();
    const bool expectA = mirror.Range(0, 2) == 0;  // r = 0 picks service A
    ASSERT_TRUE(w.Showing()) << "request " << k;
    ASSERT_EQ(w.Shows(Showing::RewardA), expectA) << "request " << k;
    toA += expectA ? 1 : 0;
    EndVideo(w);
  }
  EXPECT_GT(toA, kRequests * 2 / 5);
  EXPECT_LT(toA, kRequests * 3 / 5);
}

TEST(RewardSource, OneOrNoSourceReadyPicksWithoutADraw) {
  struct Case {
    const char* name;
    bool aReady;
    const char* bState;  // "loaded", "loading", "failed", "spent"
    const Showing* expected;
  };
  static const Showing kA = Showing::RewardA, kB = Showing::RewardB;
  const Case cases[] = {
      {"only service A", true, "loading", &kA},        {"only network B", false, "loaded", &kB},
      {"A ready, B failed", true, "failed", &kA},      {"neither, B loading", false, "loading", nullptr},
      {"neither, B failed", false, "failed", nullptr}, {"neither, B spent", false, "spent", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w(1080, 2340, 420.0f, 11);
    const std::string b = c.bState;
    if (b == "loaded" || b == "spent") w.LoadB();
    if (b == "failed") {
      w.Ads("B reward failed");
      w.Frames(1);
    }
    if (b == "spent") {
      NetworkRewardAds::Inst->WatchRewardAd();
      w.Ads("B reward closed");
      w.Frames(1);
    }
    if (c.aReady) w.Ads("A ready on");
    w.Frames(1);
    w.Lines();
    eng::Random mirror;
    mirror.Seed(11);
    Common::CallReward();
    w.Frames(1);
    if (c.expected) {
      ASSERT_TRUE(w.Showing());
      EXPECT_EQ(*w.Showing(), *c.expected);
      EXPECT_EQ(w.host().screenCount(), 1);
    } else {
      EXPECT_FALSE(w.Showing());
      EXPECT_TRUE(AdsWorld::Has(w.Lines(), "INFO: No RewardAds available."));
    }
    // No draw was taken: the source still gives its first value next.
    EXPECT_EQ(w.random.Range(0, 1000000), mirror.Range(0, 1000000));
    EXPECT_EQ(w.Coins(), 0);
  }
}

TEST(RewardGrant, FirstAndSecondGrantCountAndPay) {
  AdsWorld w;
  w.Game();
  w.InitB();
  w.LoadB();
  w.OpenMoreCoin();
  ASSERT_TRUE(GameFace::Inst->canvasHint->activeSelf());
  GameScene::Inst->touchAllowed.Hold(GateHolder::kHintPanel);  // as the HUD's hint button leaves it

  // First video from network B (only B is ready).
  Common::CallReward();
  ASSERT_TRUE(w.Shows(Showing::RewardB));
  w.Ads("B reward earned 10 coins");
  w.Frames(1);
  EXPECT_EQ(w.Coins(), 400);
  EXPECT_EQ(w.Rewards(), 1);
  EXPECT_FALSE(GameFace::Inst->canvasHint->activeSelf());
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_TRUE(w.BannerShown());  // the big screen shows it again
  w.Ads("B reward closed");
  w.Frames(1);

  // Second from service A: network B is spent until the next board.
  w.Ads("A ready on");
  w.Frames(1);
  w.OpenMoreCoin();
  Common::CallReward();
  ASSERT_TRUE(w.Shows(Showing::RewardA));
  w.Ads("A finish finished");
  w.Frames(1);
  EXPECT_EQ(w.Coins(), 800);
  EXPECT_EQ(w.Rewards(), 2);
  EXPECT_FALSE(w.Showing());
}

TEST(RewardGrant, CountsFromAStoredCount) {
  AdsWorld w;
  Common::SetInt(Common::KEY_REWARD_COUNT, 41);
  Common::SetInt(Common::KEY_TOTAL_COIN, 7);
  w.Ads("A ready on");
  Common::CallReward();
  w.Ads("A finish finished");
  w.Frames(1);
  EXPECT_EQ(w.Rewards(), 42);
  EXPECT_EQ(w.Coins(), 407);
}

// Presses OK on the open more-coins panel as a player does.
bool ClickOK(AdsWorld& w) {
  eng::Object* b = w->FindActiveButton("btnOK");
  if (!b) return false;
  w.Down(b->position().x, b->position().y);
  w.Up();
  return true;
}

// Whatever rewarded video is on screen ends with its grant.
void FinishVideo(AdsWorld& w) {
  if (w.Shows(Showing::RewardA)) w.Ads("A finish finished");
  if (w.Shows(Showing::RewardB)) {
    w.Ads("B reward earned 10 coins");
    w.Ads("B reward closed");
  }
  w.Frames(1);
}

TEST(RewardGrant, ADoubleTapOnOkPlaysOneVideoAndPaysOnce) {
  for (std::uint64_t seed : {1, 2, 3, 4}) {  // both draws of the source
    SCOPED_TRACE(seed);
    AdsWorld w(1080, 2340, 420.0f, seed);
    w.Game();
    w.InitB();
    ArmBoth(w);
    w.OpenMoreCoin();
    ASSERT_TRUE(ClickOK(w));
    ASSERT_TRUE(ClickOK(w));  // two frames later, inside the 0.1 s wait
    w.Frames(12);
    ASSERT_TRUE(w.Showing());
    FinishVideo(w);
    EXPECT_FALSE(w.Showing()) << "a second video was stacked under the first";
    FinishVideo(w);
    EXPECT_EQ(w.Rewards(), 1);
    EXPECT_EQ(w.Coins(), 400);
  }
}

TEST(RewardGrant, OkWorksAgainOnceTheFirstConfirmIsOver) {
  AdsWorld w;
  w.Game();
  w.OpenMoreCoin();
  ASSERT_TRUE(ClickOK(w));
  w.Frames(12);
  EXPECT_TRUE(AdsWorld::Has(w.Lines(), "INFO: No RewardAds available."));
  w.Ads("A ready on");
  ASSERT_TRUE(ClickOK(w));
  w.Frames(12);
  EXPECT_TRUE(w.Shows(Showing::RewardA));
  // Hidden while its confirm waits (as a grant hides it): that confirm never
  // acts, and the next opening starts afresh.
  w.Ads("A finish skipped");
  w.Frames(1);
  w.Ads("A ready on");
  ASSERT_TRUE(ClickOK(w));
  GameFace::Inst->canvasHint->SetActive(false);
  w.Frames(12);
  EXPECT_FALSE(w.Showing());
  w.OpenMoreCoin();
  ASSERT_TRUE(ClickOK(w));
  w.Frames(12);
  EXPECT_TRUE(w.Shows(Showing::RewardA));
}

TEST(RewardGrant, TheCountAndTheCoinsReachTheDiskInOneCommit) {
  // Every text the store hands to the disk: a kill may land after any one.
  for (const bool onBoard : {true, false}) {
    SCOPED_TRACE(onBoard ? "on the board" : "after the board");
    AdsWorld w;
    if (onBoard) w.Game();
    Common::SetInt(Common::KEY_REWARD_COUNT, 5);
    Common::SetInt(Common::KEY_TOTAL_COIN, 100);
    auto& disk = static_cast<eng::MemoryStoreBackend&>(w.store.backend());
    disk.saves.clear();
    w.Ads("A ready on");
    Common::CallReward();
    w.Ads("A finish finished");
    w.Frames(1);
    EXPECT_EQ(disk.saves, std::vector<std::string>{"REWARD_COUNT=6\nTOTAL_COIN=500\n"});

    // A write that fails leaves both as they were on the disk.
    disk.onSave = [](const std::string&, std::string& e) {
      e = "injected fault";
      return false;
    };
    w.Ads("A ready on");
    Common::CallReward();
    w.Ads("A finish finished");
    w.Frames(1);
    EXPECT_EQ(*disk.text(), "REWARD_COUNT=6\nTOTAL_COIN=500\n");
  }
}

TEST(RewardGrant, TheCountStopsAtTheTopOfItsRange) {
  AdsWorld w;
  Common::SetInt(Common::KEY_REWARD_COUNT, INT_MAX - 1);
  for (int k = 0; k < 3; ++k) {
    w.Ads("A ready on");
    Common::CallReward();
    w.Ads("A finish finished");
    w.Frames(1);
  }
  EXPECT_EQ(w.Rewards(), INT_MAX);
}

TEST(RewardGrant, FailedSkippedAndClosedVideosGrantNothing) {
  struct Case {
    const char* name;
    bool serviceA;
    const char* end;  // the ads command that ends the video
    std::vector<std::string> lines;
    bool reInit;  // service A initialised again
  };
  const Case cases[] = {
      {"A skipped", true, "A finish skipped", {"INFO: Reward failed."}, true},
      {"A failed", true, "A finish failed", {"INFO: Reward failed."}, true},
      {"B failed to show",
       false,
       "B reward failed-to-show",
       {"INFO: HandleRewardedAdFailedToShow event received with message: The video could not be played.",
        "INFO: Reward failed."},
       false},
      {"B closed before the end", false, "B reward closed", {"INFO: HandleRewardedAdClosed event received"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.Game();
    w.InitB();
    if (c.serviceA)
      w.Ads("A ready on");
    else
      w.LoadB();
    w.OpenMoreCoin();
    GameScene::Inst->touchAllowed.Hold(GateHolder::kHintPanel);
    GameScene::Inst->ShowBanner();
    ASSERT_TRUE(w.BannerShown());
    Common::CallReward();
    w.Frames(1);
    EXPECT_FALSE(w.BannerShown());
    w.Lines();
    const int initsBefore = w.host().a.initCalls;
    w.Ads(c.end);
    w.Frames(1);
    const std::vector<std::string> lines = w.Lines();
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(w.Coins(), 0);
    EXPECT_FALSE(w.HasRewardCount());
    EXPECT_FALSE(w.Showing());
    EXPECT_EQ(w.host().a.initCalls, initsBefore + (c.reInit ? 1 : 0));
    // The panel stays up, the gate closed and the banner hidden until the
    // next board.
    EXPECT_TRUE(GameFace::Inst->canvasHint->activeSelf());
    EXPECT_FALSE(GameScene::Inst->touchAllowed);
    w.Frames(30);
    EXPECT_FALSE(w.BannerShown());
  }
}

TEST(RewardGrant, NoSourceLeavesTheBannerHiddenAndTheCoinsAlone) {
  AdsWorld w;
  w.Game();
  w.InitB();
  GameScene::Inst->ShowBanner();
  ASSERT_TRUE(w.BannerShown());
  w.Lines();
  Common::CallReward();
  w.Frames(1);
  EXPECT_EQ(w.Lines(), std::vector<std::string>{"INFO: No RewardAds available."});
  EXPECT_FALSE(w.BannerShown());
  EXPECT_EQ(w.Coins(), 0);
  EXPECT_FALSE(w.HasRewardCount());
  w.Frames(60);
  EXPECT_FALSE(w.BannerShown());
}

// A video can end after its board is gone (the title or another board was
// loaded while it played): the reward still arrives, once.
TEST(RewardGrant, AReportAfterTheBoardIsGoneStillPays) {
  struct Case {
    const char* name;
    bool serviceA;
    const char* scene;
    int coinsBefore, coinsAfter;
  };
  const Case cases[] = {
      {"service A, back on the title", true, "StartScene", 100, 500},
      {"network B, back on the title", false, "StartScene", 100, 500},
      {"network B, a new board loading", false, "GameScene", 100, 500},
      {"a full purse stays full", true, "StartScene", INT_MAX - 100, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.Game();
    Common::SetInt(Common::KEY_TOTAL_COIN, c.coinsBefore);
    if (c.serviceA)
      w.Ads("A ready on");
    else
      w.LoadB();
    Common::CallReward();
    ASSERT_TRUE(w.Showing());
    w->LoadSceneNow(c.scene);
    // The board that asked is gone and with it its claim on the reward: a
    // report must not reach it (only a board now there may take it).
    EXPECT_TRUE(Common::GetRewardReceiver() == nullptr || Common::GetRewardReceiver() == GameScene::Inst);
    EXPECT_TRUE(Progress::Keeper() == nullptr || Progress::Keeper() == GameScene::Inst) << "the kept board's holder";
    // The video is still up over whatever scene came.
    ASSERT_TRUE(w.Showing());
    w.Ads(c.serviceA ? "A finish finished" : "B reward earned 5 gems");
    w.Frames(1);
    EXPECT_EQ(w.Coins(), c.coinsAfter);
    EXPECT_EQ(w.Rewards(), 1);
    w.Frames(30);
    EXPECT_EQ(w.Coins(), c.coinsAfter);
  }
}

// A network B video already shown when the next board replaces its object:
// the old object's reward still counts.
TEST(RewardGrant, AReplacedNetworkBVideoStillPays) {
  AdsWorld w;
  w.LoadB();
  Common::CallReward();
  ASSERT_TRUE(w.Shows(Showing::RewardB));
  const auto shown = NetworkRewardAds::Inst->rewardedAd;
  Common::CheckRewards();  // what the next board does
  ASSERT_NE(NetworkRewardAds::Inst->rewardedAd, shown);
  w.Ads("B reward earned 10 coins");
  w.Frames(1);
  EXPECT_EQ(w.Coins(), 400);
  EXPECT_EQ(w.Rewards(), 1);
}

TEST(RewardGrant, RepeatedAndStrayReportsGrantNothingMore) {
  // Service A: the service repeats its finished report.
  {
    SCOPED_TRACE("service A repeats");
    AdsWorld w;
    w.Ads("A ready on");
    Common::CallReward();
    w.Ads("A finish finished");
    w.Frames(1);
    ASSERT_EQ(w.Coins(), 400);
    w.Lines();
    for (const auto& l : w.host().a.listeners) {
      l->OnFinish("rewardedVideo", service_a::ShowResult::Finished);
      l->OnFinish("rewardedVideo", service_a::ShowResult::Skipped);
    }
    w.Frames(1);
    EXPECT_EQ(w.Coins(), 400);
    EXPECT_EQ(w.Rewards(), 1);
    const auto lines = w.Lines();
    EXPECT_TRUE(
        AdsWorld::Has(lines, "INFO: RewardAds: ignored a video result (finished) that came with no video showing."));
    EXPECT_FALSE(AdsWorld::Has(lines, "INFO: Reward failed."));
  }
  // Network B: two earned reports for one video, and one after it closed.
  {
    SCOPED_TRACE("network B repeats");
    AdsWorld w;
    w.LoadB();
    Common::CallReward();
    w.Ads("B reward earned 10 coins");
    w.Ads("B reward earned 10 coins");
    const auto video = NetworkRewardAds::Inst->rewardedAd;
    w.Ads("B reward closed");
    adsim::Emit(video->earnedReward, network_b::Reward{"coins", 10.0});
    w.Frames(1);
    EXPECT_EQ(w.Coins(), 400);
    EXPECT_EQ(w.Rewards(), 1);
    const auto lines = w.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "INFO: NetworkRewardAds: ignored a reward report for a video that was not shown or was "
                         "already rewarded."),
              2);
  }
  // Network B: an earned report for a video that was never shown.
  {
    SCOPED_TRACE("network B, never shown");
    AdsWorld w;
    w.LoadB();
    adsim::Emit(NetworkRewardAds::Inst->rewardedAd->earnedReward, network_b::Reward{"coins", 10.0});
    w.Frames(1);
    EXPECT_EQ(w.Coins(), 0);
    EXPECT_FALSE(w.HasRewardCount());
  }
}

TEST(RewardGrant, NetworkBAmountIsOnlyLogged) {
  struct Case {
    const char* amount;
    const char* type;
    const char* line;
  };
  const Case cases[] = {
      {"10", "coins", "INFO: HandleRewardedAdRewarded event received for 10 coins"},
      {"0", "coins", "INFO: HandleRewardedAdRewarded event received for 0 coins"},
      {"2.5", "gems", "INFO: HandleRewardedAdRewarded event received for 2.5 gems"},
      {"-3", "coins", "INFO: HandleRewardedAdRewarded event received for -3 coins"},
      {"1e6", "gold bars", "INFO: HandleRewardedAdRewarded event received for 1000000 gold bars"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    AdsWorld w;
    w.LoadB();
    Common::CallReward();
    w.Frames(1);
    w.Lines();
    w.Ads(std::string("B reward earned ") + c.amount + " " + c.type);
    w.Frames(1);
    EXPECT_EQ(w.Lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(w.Coins(), 400);
  }
}

// Network B's video is spent once shown: a second request in the same level
// falls to service A, or to the not-available line.
TEST(RewardSource, NetworkBIsSpentUntilTheNextBoard) {
  AdsWorld w;
  w.Game();
  w.LoadB();
  Common::CallReward();
  ASSERT_TRUE(w.Shows(Showing::RewardB));
  w.Ads("B reward earned 10 coins");
  w.Ads("B reward closed");
  w.Frames(1);
  EXPECT_FALSE(NetworkRewardAds::Inst->IsRewardAdAvailable());

  w.Lines();
  Common::CallReward();
  w.Frames(1);
  EXPECT_FALSE(w.Showing());
  EXPECT_TRUE(AdsWorld::Has(w.Lines(), "INFO: No RewardAds available."));

  w.Ads("A ready on");
  Common::CallReward();
  EXPECT_TRUE(w.Shows(Showing::RewardA));
  w.Ads("A finish skipped");
  w.Frames(1);

  // The next board makes a new network B object.
  const auto spent = NetworkRewardAds::Inst->rewardedAd;
  w.Game();
  EXPECT_NE(NetworkRewardAds::Inst->rewardedAd, spent);
  w.LoadB();
  EXPECT_TRUE(NetworkRewardAds::Inst->IsRewardAdAvailable());
}

TEST(RewardSource, CheckRewardsRearmsOnlyWhatIsNotReady) {
  AdsWorld w;
  w.LoadB();
  const auto loaded = NetworkRewardAds::Inst->rewardedAd;
  w.Ads("A ready on");
  const int inits = w.host().a.initCalls;
  Common::CheckRewards();
  EXPECT_EQ(NetworkRewardAds::Inst->rewardedAd, loaded);  // a loaded video is kept
  EXPECT_EQ(w.host().a.initCalls, inits);                 // a ready service is left alone

  w.Ads("A ready off");
  NetworkRewardAds::Inst->CreateAndLoad();  // loading, not loaded
  const auto loading = NetworkRewardAds::Inst->rewardedAd;
  Common::CheckRewards();
  EXPECT_NE(NetworkRewardAds::Inst->rewardedAd, loading);
  EXPECT_EQ(NetworkRewardAds::Inst->rewardedAd->state(), network_b::LoadState::Loading);
  EXPECT_EQ(w.host().a.initCalls, inits + 1);
  EXPECT_EQ(w.host().a.lastInitGameId, RewardAds::Inst->activeGameId);
}

TEST(Rate, OpensTheConfiguredStorePage) {
  {
    AdsWorld w;
    Common::Rate();
    ASSERT_EQ(w.url.opened.size(), 1u);
    EXPECT_EQ(w.url.opened[0], "market://details?id=com.numbertrail.game");
  }
  {
    ConfigOverride config({{"store_url", "https://example.org/numtrail"}});
    AdsWorld w;
    Common::Rate();
    ASSERT_EQ(w.url.opened.size(), 1u);
    EXPECT_EQ(w.url.opened[0], "https://example.org/numtrail");
  }
  {
    // A platform that cannot open the store's address opens its web page.
    ConfigOverride config({{"store_web_url", "https://example.org/store/numtrail"}});
    AdsWorld w;
    w.url.opens = false;
    Common::Rate();
    EXPECT_EQ(w.url.opened, (std::vector<std::string>{"market://details?id=com.numbertrail.game",
                                                      "https://example.org/store/numtrail"}));
  }
}

// Only a web page or the store's own page: an address from the configuration
// that would open a file or start another program is refused with a line.
TEST(Rate, OpensNoOtherKindOfAddress) {
  const struct {
    std::string url;
    bool taken;
  } cases[] = {{"HTTP://example.org/x", true},
               {"market://details?id=x", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"steam://run/1", false},
               {"example.org/x", false},
               {"https:", false},
               {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    ConfigOverride config({{"store_url", c.url}});
    AdsWorld w;
    Common::Rate();
    ASSERT_EQ(w.url.opened.size(), 1u);
    EXPECT_EQ(w.url.opened[0], c.taken ? c.url : "market://details?id=com.numbertrail.game");
    const auto lines = w.Lines();
    const bool warned = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind("WARN: configuration: store_url = " + c.url + " is not an http, https or market address", 0) == 0;
    });
    EXPECT_EQ(warned, !c.taken);
  }
  // The store's web page is a web page only.
  for (const char* web : {"market://details?id=x", "file:///etc/passwd"}) {
    SCOPED_TRACE(web);
    ConfigOverride config({{"store_web_url", web}});
    AdsWorld w;
    w.url.opens = false;
    Common::Rate();
    ASSERT_EQ(w.url.opened.size(), 2u);
    EXPECT_EQ(w.url.opened[1], "https://numbertrail.example/store");
    const auto lines = w.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(std::string("WARN: configuration: store_web_url = ") + web + " is not an http or https address",
                     0) == 0;
    }));
  }
}

}  // namespace
