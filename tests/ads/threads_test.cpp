// Reports raised on the ad services' own thread reach the game only through
// the main loop. Run under the thread sanitizer (the tsan preset) these tests
// also prove that no report touches game state off the main thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/ads/ads_world.h"

namespace {

using adsim::Showing;

// Records the thread each report was raised on.
class ThreadProbe : public service_a::Listener {
 public:
  void OnReady(const std::string&) override { Note(); }
  void OnError(const std::string&) override { Note(); }
  void OnStart(const std::string&) override { Note(); }
  void OnFinish(const std::string&, service_a::ShowResult) override { Note(); }
  void Note() {
    std::lock_guard<std::mutex> lock(mutex);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> lock(mutex);
    return threads;
  }
  std::mutex mutex;
  std::vector<std::thread::id> threads;
};

TEST(ReportThread, ReportsComeFromTheWorkerAndActOnlyInTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void(AdsWorld&)> arrange;  // before the report
    const char* report;                      // the ads command that raises it
    std::function<bool(AdsWorld&)> acted;
  };
  const Case cases[] = {
      {"service A finished",
       [](AdsWorld& w) {
         w.Ads("A ready on");
         w.Frames(1);
         Common::CallReward();
         w.Frames(1);
       },
       "A finish finished", [](AdsWorld& w) { return w.Coins() == 400 && w.Rewards() == 1; }},
      {"network B earned",
       [](AdsWorld& w) {
         w.LoadB();
         Common::CallReward();
         w.Frames(1);
       },
       "B reward earned 10 coins", [](AdsWorld& w) { return w.Coins() == 400 && w.Rewards() == 1; }},
      {"network B failed to show",
       [](AdsWorld& w) {
         w.LoadB();
         Common::CallReward();
         w.Frames(1);
       },
       "B reward failed-to-show", [](AdsWorld& w) { return w.log.Contains("INFO: Reward failed."); }},
      {"network B up", [](AdsWorld&) {}, "B init",
       [](AdsWorld&) { return NetworkBanner::Inst->bannerView != nullptr; }},
      {"interstitial loaded", [](AdsWorld&) { Common::CreateAds(); }, "B inter 1 loaded",
       [](AdsWorld&) {
         return FullAdsDouble::Inst->IsInterAdsLoaded(1) &&
                eng::World::Current().log().Contains("INFO: HandleAdLoaded event received");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.Game();
    auto probe = std::make_shared<ThreadProbe>();
    service_a::Service::AddListener(probe);
    c.arrange(w);
    w.Ads("thread on");
    const std::size_t inline_ = probe->Threads().size();  // raised before the worker
    w.Ads(c.report);                                      // waits until the worker has handed the report on
    EXPECT_FALSE(c.acted(w)) << "acted before the main loop ran";
    w.Frames(1);
    EXPECT_TRUE(c.acted(w));
    const auto threads = probe->Threads();
    for (std::size_t k = inline_; k < threads.size(); ++k) EXPECT_NE(threads[k], std::this_thread::get_id());
  }
}

// The worker runs freely while the main loop plays frames and reads the
// store: a report that wrote the store or touched the HUD on the worker would
// race with the main thread, which the thread sanitizer reports.
TEST(ReportThread, FreeRunningReportsGrantEachRewardOnceOnTheMainLoop) {
  AdsWorld w;
  w.Game();
  w.Ads("thread on");
  constexpr int kRewards = 40;
  for (int k = 0; k < kRewards; ++k) {
    const bool viaA = k % 2 == 0;
    if (viaA) {
      w.host().ReadyA(true);
    } else {
      NetworkRewardAds::Inst->CreateAndLoad();
      std::string error;
      ASSERT_TRUE(w.host().FinishLoad(NetworkRewardAds::Inst->rewardedAd.get(), true, error)) << error;
    }
    // Let the ready / loaded reports land, reading game state meanwhile.
    for (int f = 0;
         f < 5000 && !(viaA ? RewardAds::Inst->IsRewardAvailable() : NetworkRewardAds::Inst->IsRewardAdAvailable());
         ++f) {
      w.Frames(1);
      (void)w.Coins();
    }
    w.OpenMoreCoin();
    Common::CallReward();
    std::string error;
    if (viaA)
      ASSERT_TRUE(w.host().FinishA(service_a::ShowResult::Finished, error)) << error;
    else
      ASSERT_TRUE(w.host().EarnB(network_b::Reward{"coins", 10.0}, error)) << error;
    // No settling here: frames run while the worker may still be busy.
    const int want = 400 * (k + 1);
    for (int f = 0; f < 20000 && w.Coins() != want; ++f) {
      w.Frames(1);
      if (f > 100) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ASSERT_EQ(w.Coins(), want) << "reward " << k;
    EXPECT_FALSE(GameFace::Inst->canvasHint->activeSelf());
    if (!viaA) {
      ASSERT_TRUE(w.host().CloseB(error)) << error;
    }
  }
  w.host().Settle();
  w.Frames(2);
  EXPECT_EQ(w.Coins(), 400 * kRewards);
  EXPECT_EQ(w.Rewards(), kRewards);
}

// Reports still on the worker when the world goes away are dropped, never
// delivered into a dead main loop.
// The driver hands reports over right after a command: waiting for the
// worker to be idle must wait for the report it is running, not only for an
// empty queue.
TEST(ReportThread, WaitIdleWaitsForTheReportUnderWay) {
  adsim::ReportThread thread;
  std::atomic<bool> started{false}, release{false}, waited{false};
  std::atomic<int> done{0};
  thread.Post([&] {
    started = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++done;
  });
  while (!started) std::this_thread::yield();
  // The queue is empty now; the report is still running.
  std::thread waiter([&] {
    thread.WaitIdle();
    waited = true;
  });
  // Time for a wait that does not wait to come back (it never can otherwise).
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(waited) << "WaitIdle came back while a report was running";
  release = true;
  waiter.join();
  EXPECT_EQ(done.load(), 1);
}

TEST(ReportThread, ShutsDownWithReportsInFlight) {
  for (int k = 0; k < 20; ++k) {
    AdsWorld w;
    w.Ads("thread on");
    for (int n = 0; n < 50; ++n) {
      w.host().ReadyA(n % 2 == 0);
      Common::CreateAds();
    }
  }
  SUCCEED();
}

// ---- the windowed behaviour (`ads auto`) ----

// Runs frames until `done` holds; reports from the worker are waited for
// before each frame so the timing is in frames, not in wall time.
bool Until(AdsWorld& w, const std::function<bool()>& done, int maxFrames) {
  for (int k = 0; k < maxFrames; ++k) {
    if (done()) return true;
    w.host().Settle();
    w.Frames(1);
  }
  return done();
}

TEST(AutoMode, ServicesComeUpByThemselvesAndVideosPlayToTheEnd) {
  ConfigOverride config({{"standin_a_init_seconds", "0.2"},
                         {"standin_a_load_seconds", "0.3"},
                         {"standin_b_init_seconds", "0.2"},
                         {"standin_b_load_seconds", "0.3"},
                         {"standin_a_fill_rate", "1"},
                         {"standin_b_fill_rate", "1"},
                         {"standin_a_show_fail_rate", "0"},
                         {"standin_b_show_fail_rate", "0"},
                         {"standin_video_seconds", "1"},
                         {"standin_seed", "5"}});
  // Scripts keep the reports on the main thread; the window (and `ads thread
  // on`) raises them on the worker.
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "inline");
    AdsWorld w;
    if (threaded) w.Ads("thread on");
    w.Ads("auto");
    EXPECT_EQ(w.host().threaded(), threaded);
    w.Game();
    ASSERT_TRUE(Until(
        w,
        [] {
          return RewardAds::Inst->IsRewardAvailable() && NetworkRewardAds::Inst->IsRewardAdAvailable() &&
                 NetworkBanner::Inst->bannerView && FullAdsDouble::Inst->IsInterAdsLoaded(0) &&
                 FullAdsDouble::Inst->IsInterAdsLoaded(1);
        },
        300));

    int granted = 0;
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(Until(
          w, [] { return RewardAds::Inst->IsRewardAvailable(); }, 300));
      w.OpenMoreCoin();
      Common::CallReward();
      ASSERT_TRUE(w.Showing());
      const Showing kind = *w.Showing();
      // Still playing half way through.
      w.Frames(30);
      EXPECT_TRUE(w.Showing());
      EXPECT_EQ(w.Coins(), 400 * granted);
      ASSERT_TRUE(Until(
          w, [&] { return w.Coins() == 400 * (granted + 1); }, 120));
      ++granted;
      if (kind == Showing::RewardB) {
        // The end card waits for the player.
        EXPECT_TRUE(w.Shows(Showing::RewardB));
        eng::Object* close = w->FindActiveButton("btnAdClose");
        ASSERT_TRUE(close);
        w.Down(close->position().x, close->position().y);
        w.Up();
      }
      ASSERT_TRUE(Until(
          w, [&] { return !w.Showing(); }, 10));
    }
    EXPECT_EQ(w.Rewards(), 2);
  }
}

TEST(AutoMode, WithoutFillNothingLoadsAndEveryFailureIsLogged) {
  ConfigOverride config({{"standin_a_init_seconds", "0.1"},
                         {"standin_a_load_seconds", "0.1"},
                         {"standin_b_init_seconds", "0.1"},
                         {"standin_b_load_seconds", "0.1"},
                         {"standin_a_fill_rate", "0"},
                         {"standin_b_fill_rate", "0"},
                         {"standin_retry_seconds", "1"}});
  AdsWorld w;
  w.Ads("auto");
  w.Game();
  w.Frames(120);
  w.host().Settle();
  w.Frames(1);
  EXPECT_FALSE(RewardAds::Inst->IsRewardAvailable());
  EXPECT_FALSE(NetworkRewardAds::Inst->IsRewardAdAvailable());
  EXPECT_FALSE(FullAdsDouble::Inst->IsInterAdsLoaded(0));
  const auto lines = w.log.AllLines();
  EXPECT_TRUE(AdsWorld::Has(lines, "INFO: HandleRewardedAdFailedToLoad event received with message: No fill."));
  EXPECT_TRUE(AdsWorld::Has(lines, "INFO: HandleFailedToReceiveAd event received with message: No fill."));
  w.OpenMoreCoin();
  w.Lines();
  Common::CallReward();
  w.Frames(1);
  EXPECT_TRUE(AdsWorld::Has(w.Lines(), "INFO: No RewardAds available."));
}

TEST(AutoMode, TheSkipButtonEndsServiceAsVideoWithoutAReward) {
  ConfigOverride config({{"standin_a_init_seconds", "0.1"},
                         {"standin_a_load_seconds", "0.1"},
                         {"standin_a_fill_rate", "1"},
                         {"standin_a_show_fail_rate", "0"},
                         {"standin_video_seconds", "30"}});
  AdsWorld w;
  w.Ads("auto");
  w.Game();
  ASSERT_TRUE(Until(
      w, [] { return RewardAds::Inst->IsRewardAvailable(); }, 120));
  w.OpenMoreCoin();
  Common::CallReward();
  ASSERT_TRUE(w.Shows(Showing::RewardA));
  w.Frames(60);
  eng::Object* skip = w->FindActiveButton("btnAdSkip");
  ASSERT_TRUE(skip);
  w.Down(skip->position().x, skip->position().y);
  w.Up();
  ASSERT_TRUE(Until(
      w, [&] { return w.log.Contains("INFO: Reward failed."); }, 10));
  EXPECT_FALSE(w.Showing());
  EXPECT_EQ(w.Coins(), 0);
  // The service gets a new video by itself.
  EXPECT_TRUE(Until(
      w, [] { return RewardAds::Inst->IsRewardAvailable(); }, 120));
}

}  // namespace

namespace {

// A platform without threads (a page on a plain static host): reports are
// raised on the calling thread and still act only when the main loop runs.
TEST(ReportThread, WithoutThreadsReportsAreRaisedInlineAndStillWaitForTheMainLoop) {
  struct Restore {
    ~Restore() { adsim::ReportThread::SetThreadsAvailable(true); }
  } restore;
  adsim::ReportThread::SetThreadsAvailable(false);
  AdsWorld w;
  w.Game();
  auto probe = std::make_shared<ThreadProbe>();
  service_a::Service::AddListener(probe);
  w.Ads("thread on");  // as in the window, which would start the worker
  w.Ads("A ready on");
  w.Frames(1);
  Common::CallReward();
  w.Frames(1);
  w.Ads("A finish finished");
  EXPECT_EQ(w.Coins(), 0) << "acted before the main loop ran";
  w.Frames(1);
  EXPECT_EQ(w.Coins(), 400);
  const auto threads = probe->Threads();
  ASSERT_FALSE(threads.empty());
  for (const auto& t : threads) EXPECT_EQ(t, std::this_thread::get_id());
}

// An ad object that no shared_ptr holds cannot report to anyone: asking it
// for an ad leaves nothing behind (and throws nothing, which a platform
// without exception support could not catch).
TEST(StandInNetworkB, AnAdObjectNobodyHoldsIsNotTracked) {
  AdsWorld w;
  w.Game();
  w.Ads("B init");
  w.Frames(1);
  const std::size_t before = w.host().b.loading.size();
  network_b::Interstitial loose("unit-loose");
  loose.Load(network_b::Request{});
  EXPECT_EQ(w.host().b.loading.size(), before);
  w.Frames(2);
}

}  // namespace
