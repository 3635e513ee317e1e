// The wrappers around service A and network B: start-up, singletons, and the
// line every report handler writes.
#include <fstream>
#include <functional>
#include <map>

#include "ads/ad_config.h"
#include "tests/ads/ads_world.h"

namespace {

using adsim::Showing;

// A destroyed object can still be in the world's list, so it is left out; a copy that has removed
// itself does not count.
int CountNamed(eng::World& world, const std::string& name) {
  int n = 0;
  for (const auto& o : world.objects())
    if (!o->destroyed() && o->name() == name) ++n;
  return n;
}

TEST(AdWrappers, AreLongLivedAndALaterCopyDestroysItself) {
  AdsWorld w;
  // The addresses are kept so that the checks below can tell the same object from a new one that
  // took its place.
  RewardAds* a = RewardAds::Inst;
  NetworkBanner* banner = NetworkBanner::Inst;
  NetworkRewardAds* b = NetworkRewardAds::Inst;
  FullAdsDouble* inter = FullAdsDouble::Inst;
  adsim::StandInHost* host = adsim::StandInHost::Inst;
  ASSERT_TRUE(a && banner && b && inter && host);
  // Taken before any scene change, as the number that must not grow when copies appear.
  const int listeners = static_cast<int>(host->a.listeners.size());

  w.Game();                      // survives the game scene
  w->LoadSceneNow(kTitleScene);  // the title again brings copies
  // Gives the copies frames in which to remove themselves, and to start by mistake if they were
  // going to.
  w.Frames(2);
  w.Game();
  EXPECT_EQ(RewardAds::Inst, a);
  EXPECT_EQ(NetworkBanner::Inst, banner);
  EXPECT_EQ(NetworkRewardAds::Inst, b);
  EXPECT_EQ(FullAdsDouble::Inst, inter);
  EXPECT_EQ(adsim::StandInHost::Inst, host);
  // An unchanged Inst does not prove that the copy is gone, so the objects are counted as well.
  for (const char* name : {"RewardAds", "NetworkBanner", "NetworkRewardAds", "FullAdsDouble", "AdServices"})
    EXPECT_EQ(CountNamed(*w, name), 1) << name;
  // The copies never started: no second listener, no second network start.
  EXPECT_EQ(static_cast<int>(host->a.listeners.size()), listeners);
  EXPECT_NE(NetworkRewardAds::Inst->rewardedAd, nullptr);
}

// The world lives only inside the inner braces. Each Inst has to be null after that, or the next
// world in the same process would take a dead object for the first copy.
TEST(AdWrappers, ClearTheirInstancesWhenTheWorldEnds) {
  { AdsWorld w; }
  EXPECT_EQ(RewardAds::Inst, nullptr);
  EXPECT_EQ(NetworkBanner::Inst, nullptr);
  EXPECT_EQ(NetworkRewardAds::Inst, nullptr);
  EXPECT_EQ(FullAdsDouble::Inst, nullptr);
  EXPECT_EQ(adsim::StandInHost::Inst, nullptr);
  // And no ad operation trips over the missing wrappers.
  TestWorld bare;
  // This world has no ad wrappers, so each of these calls meets a null Inst and must cope with it.
  // CallReward still gives its usual answer for no source.
  Common::CreateAds();
  Common::CheckRewards();
  Common::ShowAds();
  Common::CallReward();
  Common::ShowBanner();
  Common::HideBanner();
  EXPECT_TRUE(bare.log.Contains("INFO: No RewardAds available."));
}

// ---- service A ----

TEST(RewardAdsStart, InitialisationGuardsAndTheirLines) {
  // Each case gives the settings, whether someone has initialised the service already, and what
  // the wrapper's start step should log, register and call.
  struct Case {
    const char* name;
    std::map<std::string, std::string> config;
    bool preInitialised;
    std::string line;
    int listeners;
    int initCalls;  // the service's initialise, counted from the start step on
  };
  // The first three cases stop at a guard, and so leave no listener and make no initialise call.
  // The last two pass the guards and differ only in the test mode named in the line.
  const Case cases[] = {
      {"empty game id",
       {{"ads_a_game_id", ""}},
       false,
       "ERROR: RewardAds: initialisation failed, the game id is null or empty.",
       0,
       0},
      {"not supported",
       {{"standin_a_supported", "off"}},
       false,
       "WARN: RewardAds: the rewarded video service is not supported on this platform.",
       0,
       0},
      {"already initialised", {}, true, "INFO: RewardAds: the rewarded video service is already initialised.", 0, 0},
      {"test mode off",
       {{"ads_a_game_id", "g-42"}},
       false,
       "INFO: RewardAds: initialising the rewarded video service with game id g-42, test mode disabled.",
       1,
       1},
      {"test mode on",
       {{"ads_a_game_id", "g-42"}, {"ads_a_test_mode", "on"}},
       false,
       "INFO: RewardAds: initialising the rewarded video service with game id g-42, test mode enabled.",
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the world, which takes its settings as it is built. Locals are destroyed
    // in reverse order, so the override also outlives the world.
    ConfigOverride config(c.config);
    // With start off, the wrappers' start step waits for the Frames(1) below. That leaves room to
    // initialise the service first and to read the counter.
    AdsWorld w(1080, 2340, 420.0f, 1, /*start=*/false);
    if (c.preInitialised) w.host().InitializeA("someone-else", false);
    // Read after the other owner's initialise, so that call is not counted as the wrapper's: the
    // case expects a difference of 0.
    const int before = w.host().a.initCalls;
    w.Frames(1);
    const auto lines = w.Lines();
    EXPECT_TRUE(AdsWorld::Has(lines, c.line));
    EXPECT_EQ(static_cast<int>(w.host().a.listeners.size()), c.listeners);
    EXPECT_EQ(w.host().a.initCalls - before, c.initCalls);
  }
}

// Follows the empty id past the start step. The start guard refuses it, but the later attempts to
// initialise again pass it on, and the service does not come up with it.
TEST(RewardAdsStart, AnEmptyGameIdNeverGetsAVideo) {
  ConfigOverride config({{"ads_a_game_id", ""}});
  AdsWorld w;
  w.Ads("A ready on");
  w.Game();  // the board re-arms: initialise again, with the empty id
  // The start step made no call, so this single one comes from the board.
  EXPECT_EQ(w.host().a.initCalls, 1);
  EXPECT_EQ(w.host().a.lastInitGameId, "");
  EXPECT_FALSE(RewardAds::Inst->IsRewardAvailable());
  EXPECT_FALSE(service_a::Service::IsInitialized());
  w.Lines();
  RewardAds::Inst->WatchReward();
  EXPECT_FALSE(w.Showing());
  // WatchReward finds no video and tries to initialise once more, which makes the second call.
  EXPECT_EQ(w.host().a.initCalls, 2);
  EXPECT_EQ(w.host().a.lastInitGameId, "");
  // The listener is registered only by a start step that passes its guards, so here there is none
  // for the whole run.
  EXPECT_TRUE(w.host().a.listeners.empty());
}

TEST(RewardAdsWatch, NotReadyLogsAndInitialisesAgainWithoutANewListener) {
  AdsWorld w;
  ASSERT_EQ(w.host().a.listeners.size(), 1u);
  // Lines hands over what was logged since the last call. Calling it here drops the start-up
  // lines, so the exact comparison below sees only what WatchReward writes.
  w.Lines();
  for (int k = 1; k <= 3; ++k) {
    // Read again in each round, so each press must account for exactly one more initialise call.
    const int inits = w.host().a.initCalls;
    RewardAds::Inst->WatchReward();
    w.Frames(1);
    EXPECT_EQ(w.Lines(), std::vector<std::string>{
                             "INFO: RewardAds: the rewarded video is not ready; initialising the service again."});
    EXPECT_EQ(w.host().a.initCalls, inits + 1);
    EXPECT_FALSE(w.Showing());
  }
  EXPECT_EQ(w.host().a.listeners.size(), 1u);  // ReInit never registers again
}

TEST(RewardAdsReports, ReadyLinesAndFinishedWhateverThePlacement) {
  AdsWorld w;
  w.Lines();
  // The test calls the registered listener directly, without the service in between, so it can
  // send placements and errors that the script commands do not offer.
  auto& listener = *w.host().a.listeners.at(0);
  // Only the placement that the wrapper was set up with counts as ready; the same report for
  // "video" gives the "not ready" line.
  listener.OnReady("rewardedVideo");
  listener.OnReady("video");
  listener.OnError("something broke");  // ignored
  listener.OnStart("rewardedVideo");    // ignored
  // The reports only queue their work; the lines appear once the main loop has run.
  w.Frames(1);
  EXPECT_EQ(w.Lines(), (std::vector<std::string>{"INFO: RewardAds: rewarded video ready (rewardedVideo).",
                                                 "INFO: RewardAds: rewarded video not ready (video)."}));

  // A finished report grants once, whatever placement it names.
  w.Ads("A ready on");
  Common::CallReward();
  ASSERT_TRUE(w.Shows(Showing::RewardA));
  // Unlike the ready report, the finished report is not checked against the placement, so this one
  // pays as well.
  listener.OnFinish("someOtherPlacement", service_a::ShowResult::Finished);
  w.Frames(1);
  EXPECT_EQ(w.Coins(), 400);
  // The result was taken off the queue when it was paid; one left behind could pay again in a
  // later frame.
  EXPECT_EQ(RewardAds::Inst->pendingResults(), 0);
}

// The ready state is set while the service is still down, and must not be lost when the wrapper
// initialises it.
TEST(RewardAdsReports, TheScriptedReadyReportComesWithTheService) {
  // Ready before the service is up: the report comes once it is initialised.
  AdsWorld w(1080, 2340, 420.0f, 1, /*start=*/false);
  w.Ads("A ready on");
  w.Frames(2);
  EXPECT_TRUE(AdsWorld::Has(w.Lines(), "INFO: RewardAds: rewarded video ready (rewardedVideo)."));
  EXPECT_TRUE(RewardAds::Inst->IsRewardAvailable());
  // No frame is run before the next check: availability changes at once, without waiting for a
  // report to pass through the main loop.
  w.Ads("A ready off");
  EXPECT_FALSE(RewardAds::Inst->IsRewardAvailable());
}

// ---- network B: the banner ----

TEST(NetworkBannerStart, TheBannerComesOneFrameAfterTheNetworkIsUpAndHidden) {
  AdsWorld w;
  EXPECT_TRUE(w.host().b.initRequested);
  EXPECT_EQ(NetworkBanner::Inst->bannerView, nullptr);
  w.Ads("B init");
  EXPECT_EQ(NetworkBanner::Inst->bannerView, nullptr);  // handed to the next frame
  w.Frames(1);
  ASSERT_NE(NetworkBanner::Inst->bannerView, nullptr);
  const auto& view = *NetworkBanner::Inst->bannerView;
  // The banner is made hidden and starts loading at once, so it cannot appear over a board without
  // a call to show it.
  EXPECT_FALSE(view.visible());
  EXPECT_EQ(view.state(), network_b::LoadState::Loading);
  EXPECT_EQ(view.unitId(), "numtrail-b-banner");
  EXPECT_EQ(view.size(), network_b::AdSize::SmartBanner);
  EXPECT_EQ(view.position(), network_b::AdPosition::Bottom);
  // One banner for the run: nothing asks for another.
  const auto first = NetworkBanner::Inst->bannerView;
  w.Game();
  w.Game();
  EXPECT_EQ(NetworkBanner::Inst->bannerView, first);
  std::string error;
  // A second start is refused with a message and not repeated, since it would raise the report
  // that makes the banner once more.
  EXPECT_FALSE(w.TryAds("B init", error));
  EXPECT_EQ(error, "network B is already initialised");
}

TEST(NetworkBannerStart, ShowAndHideBeforeTheViewExistsDoNothing) {
  AdsWorld w;
  // Both ways in are tried, through Common and on the wrapper itself, because each meets the
  // missing view.
  Common::ShowBanner();
  Common::HideBanner();
  NetworkBanner::Inst->ShowBanner();
  NetworkBanner::Inst->HideBanner();
  // Asking to show the banner does not create it; only the network's report does.
  EXPECT_EQ(NetworkBanner::Inst->bannerView, nullptr);
  w.InitB();
  Common::ShowBanner();
  EXPECT_TRUE(w.BannerShown());
  NetworkBanner::Inst->HideBanner();
  EXPECT_FALSE(w.BannerShown());
  NetworkBanner::Inst->ShowBanner();
  EXPECT_TRUE(w.BannerShown());
}

// Walks through three states: shown but still loading is not drawn, shown and loaded is drawn,
// loaded but hidden is not drawn. The frame before each check lets the drawing follow the state.
TEST(NetworkBannerStart, TheStripIsDrawnOnlyWhenShownAndLoaded) {
  AdsWorld w;
  w.InitB();
  Common::ShowBanner();
  w.Frames(1);
  EXPECT_FALSE(w.host().bannerDrawn());  // still loading
  w.Ads("B banner loaded");
  w.Frames(1);
  EXPECT_TRUE(w.host().bannerDrawn());
  Common::HideBanner();
  w.Frames(1);
  EXPECT_FALSE(w.host().bannerDrawn());
}

// ---- every report handler's line ----

TEST(AdReports, EveryHandlerWritesItsLine) {
  // The raise step sends one report, and lines is everything the game may log for it.
  struct Case {
    const char* name;
    std::function<void(AdsWorld&)> raise;
    std::vector<std::string> lines;
  };
  // These look the ad up when the report is raised, because each case builds a new world with new
  // ad objects. The table captures them by reference, so they must be declared before it.
  auto banner = [](AdsWorld&) { return NetworkBanner::Inst->bannerView; };
  auto video = [](AdsWorld&) { return NetworkRewardAds::Inst->rewardedAd; };
  auto inter = [](AdsWorld&) { return FullAdsDouble::Inst->interstitials[0]; };
  // Where a script command exists, the case uses it; the other reports are emitted straight on the
  // ad object's event, which needs no ad on screen.
  const Case cases[] = {
      {"banner loaded", [](AdsWorld& w) { w.Ads("B banner loaded"); }, {"INFO: HandleAdLoaded event received"}},
      {"banner failed",
       [](AdsWorld& w) { w.Ads("B banner failed"); },
       {"INFO: HandleFailedToReceiveAd event received with message: No fill."}},
      {"banner opened", [&](AdsWorld& w) { adsim::Emit(banner(w)->opening); }, {"INFO: HandleAdOpened event received"}},
      {"banner closed", [&](AdsWorld& w) { adsim::Emit(banner(w)->closed); }, {"INFO: HandleAdClosed event received"}},
      {"banner left",
       [&](AdsWorld& w) { adsim::Emit(banner(w)->leftApplication); },
       {"INFO: HandleAdLeavingApplication event received"}},
      {"video loaded", [](AdsWorld& w) { w.Ads("B reward loaded"); }, {"INFO: HandleRewardedAdLoaded event received"}},
      {"video failed to load",
       [](AdsWorld& w) { w.Ads("B reward failed"); },
       {"INFO: HandleRewardedAdFailedToLoad event received with message: No fill."}},
      {"video opening",
       [&](AdsWorld& w) { adsim::Emit(video(w)->opening); },
       {"INFO: HandleRewardedAdOpening event received"}},
      {"video failed to show",
       [&](AdsWorld& w) { adsim::Emit(video(w)->failedToShow, std::string("no screen")); },
       {"INFO: HandleRewardedAdFailedToShow event received with message: no screen", "INFO: Reward failed."}},
      {"video closed",
       [&](AdsWorld& w) { adsim::Emit(video(w)->closed); },
       {"INFO: HandleRewardedAdClosed event received"}},
      {"interstitial loaded", [](AdsWorld& w) { w.Ads("B inter 0 loaded"); }, {"INFO: HandleAdLoaded event received"}},
      {"interstitial failed",
       [](AdsWorld& w) { w.Ads("B inter 0 failed"); },
       {"INFO: HandleFailedToReceiveAd event received with message: No fill."}},
      {"interstitial opened",
       [&](AdsWorld& w) { adsim::Emit(inter(w)->opening); },
       {"INFO: HandleAdOpened event received"}},
      {"interstitial closed",
       [&](AdsWorld& w) { adsim::Emit(inter(w)->closed); },
       {"INFO: HandleAdClosed event received"}},
      {"interstitial left",
       [&](AdsWorld& w) { adsim::Emit(inter(w)->leftApplication); },
       {"INFO: HandleAdLeavingApplication event received"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    // InitB makes the banner and CreateAds the interstitials; without them the cases would reach
    // for objects that do not exist. The Lines call then drops what this set-up logged.
    w.InitB();
    Common::CreateAds();
    w.Lines();
    c.raise(w);
    EXPECT_TRUE(w.Lines().empty());  // nothing acts before the main loop runs
    w.Frames(1);
    EXPECT_EQ(w.Lines(), c.lines);
    // The earned report, which pays, is not in the table; none of the reports listed here may
    // touch the coins.
    EXPECT_EQ(w.Coins(), 0);
  }
}

TEST(AdReports, ABannerClickOpensLeavesAndComesBack) {
  AdsWorld w;
  w.InitB();
  w.Ads("B banner loaded");
  // The strip can be pressed only while the banner is loaded and shown, and after a frame has
  // brought its button up, so these steps come before the search.
  Common::ShowBanner();
  w.Frames(1);
  w.Lines();
  eng::Object* strip = w->FindActiveButton("btnAdBanner");
  ASSERT_TRUE(strip);
  const eng::Vec2 p = strip->position();
  w.Down(p.x, p.y);
  w.Up();
  w.Frames(1);
  // One click raises three reports, and all of them are handled in a single frame in the order
  // they were raised.
  EXPECT_EQ(w.Lines(), (std::vector<std::string>{"INFO: HandleAdOpened event received",
                                                 "INFO: HandleAdLeavingApplication event received",
                                                 "INFO: HandleAdClosed event received"}));
}

// ---- network B: the rewarded video ----

TEST(NetworkRewardAdsLife, LoadsAtStartAndWatchNeedsALoadedVideo) {
  AdsWorld w;
  // A reference to the wrapper's own pointer, not a copy, so it does not keep an old ad alive.
  const auto& ad = NetworkRewardAds::Inst->rewardedAd;
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->unitId(), "numtrail-b-rewarded");
  EXPECT_EQ(ad->state(), network_b::LoadState::Loading);
  EXPECT_FALSE(NetworkRewardAds::Inst->IsRewardAdAvailable());
  // A call without a loaded video is silently dropped; it is not kept for when the load ends.
  NetworkRewardAds::Inst->WatchRewardAd();  // loading: nothing
  w.Frames(1);
  EXPECT_FALSE(w.Showing());
  w.Ads("B reward failed");
  w.Frames(1);
  NetworkRewardAds::Inst->WatchRewardAd();  // failed: nothing
  EXPECT_FALSE(w.Showing());
  // The failed object stays until the next board replaces it.
  w.Frames(60);
  // A failed load is not tried again as time passes: after 60 frames the object is still the
  // failed one.
  EXPECT_EQ(NetworkRewardAds::Inst->rewardedAd->state(), network_b::LoadState::Failed);
  w.Game();
  // The new board makes a new request, which is the way out of the failed state.
  EXPECT_EQ(NetworkRewardAds::Inst->rewardedAd->state(), network_b::LoadState::Loading);
  w.LoadB();
  EXPECT_TRUE(NetworkRewardAds::Inst->IsRewardAdAvailable());
  NetworkRewardAds::Inst->WatchRewardAd();
  EXPECT_TRUE(w.Shows(Showing::RewardB));
  // The video counts as used as soon as it is on screen, not only when it ends, so a second
  // request cannot pick it again.
  EXPECT_FALSE(NetworkRewardAds::Inst->IsRewardAdAvailable());  // spent
}

// ---- the configuration ----

TEST(AdConfig, IdentifiersComeFromTheConfiguration) {
  // Each key gets a different value, so two identifiers that were swapped would show up.
  ConfigOverride config({{"ads_b_banner_unit", "bu"},
                         {"ads_b_rewarded_unit", "ru"},
                         {"ads_b_interstitial_unit_0", "i0"},
                         {"ads_b_interstitial_unit_1", "i1"},
                         {"ads_a_game_id", "ga"},
                         {"ads_a_placement", "pl"}});
  AdsWorld w;
  w.InitB();
  Common::CreateAds();
  EXPECT_EQ(NetworkBanner::Inst->bannerView->unitId(), "bu");
  EXPECT_EQ(NetworkRewardAds::Inst->rewardedAd->unitId(), "ru");
  EXPECT_EQ(FullAdsDouble::Inst->interstitials[0]->unitId(), "i0");
  EXPECT_EQ(FullAdsDouble::Inst->interstitials[1]->unitId(), "i1");
  EXPECT_EQ(RewardAds::Inst->activeGameId, "ga");
  EXPECT_EQ(RewardAds::Inst->placementId, "pl");
  // Readiness must also work under the changed game id and placement, which shows that the wrapper
  // asks for the configured placement and not for a fixed name.
  w.Ads("A ready on");
  EXPECT_TRUE(RewardAds::Inst->IsRewardAvailable());
}

TEST(AdConfig, NumbersOutOfRangeAreReportedAndGiveTheDefault) {
  struct Case {
    const char* key;
    const char* value;
    // A pointer to the member of Settings that the key fills, so that one loop can check keys of
    // different fields.
    double adsim::Settings::*field;  // null: the seed
  };
  // Compared with a fresh Settings, so the test need not change when a default does.
  const adsim::Settings defaults;
  // The bad values cover overflow, infinity, NaN, negative numbers and values outside a key's own
  // limits, such as a rate of 1.5 or a retry time of 0.1. The seed 1.8e19 would fit below 2 to the
  // power of 64, about 1.845e19, and is still refused.
  const Case cases[] = {
      {"standin_seed", "1e300", nullptr},
      {"standin_seed", "inf", nullptr},
      {"standin_seed", "1.8e19", nullptr},
      {"standin_seed", "-1", nullptr},
      {"standin_seed", "18446744073709551616", nullptr},
      {"standin_a_fill_rate", "nan", &adsim::Settings::aFillRate},
      {"standin_b_show_fail_rate", "1.5", &adsim::Settings::bShowFailRate},
      {"standin_video_seconds", "inf", &adsim::Settings::videoSeconds},
      {"standin_a_load_seconds", "-3", &adsim::Settings::aLoadSeconds},
      {"standin_retry_seconds", "0.1", &adsim::Settings::retrySeconds},
      {"standin_b_reward_amount", "1e300", &adsim::Settings::rewardAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    ConfigOverride config({{c.key, c.value}});
    AdsWorld w;
    const adsim::Settings& s = w.host().settings;
    if (c.field)
      EXPECT_EQ(s.*c.field, defaults.*c.field);
    else
      EXPECT_EQ(s.seed, defaults.seed);
    const auto lines = w.Lines();
    // Only the start of the warning is compared, as the words after it depend on the kind of
    // value; the rfind with position 0 below tests for a prefix.
    const std::string start = std::string("WARN: configuration: ") + c.key + " = " + c.value + " is not a ";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }
  // The largest unsigned 64-bit number must come through exactly. Read as a double it would round
  // up to 2 to the power of 64 and no longer fit.
  ConfigOverride fine({{"standin_seed", "18446744073709551615"}, {"standin_a_fill_rate", "0.25"}});
  AdsWorld w;
  EXPECT_EQ(w.host().settings.seed, 18446744073709551615ull);
  EXPECT_EQ(w.host().settings.aFillRate, 0.25);
}

// A bad line costs that line alone, and says which it was; a byte-order mark
// is no part of the first key.
TEST(AdConfig, EveryGoodLineIsKeptAndEachBadOneNamed) {
  using Values = std::map<std::string, std::string>;
  const struct {
    const char* what;
    std::string text;
    Values values;
    std::string error;  // empty: the whole text was good
  } cases[] = {
      {"one line without =",
       "a = 1\nbroken line\nb = 2\n",
       {{"a", "1"}, {"b", "2"}},
       "line 2 not of the form key = value, ignored"},
      {"two bad lines", "x\n# note\n= 3\nc=4", {{"c", "4"}}, "lines 1, 3 not of the form key = value, ignored"},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "a = 1\r\nb=2\r\n",
       {{"a", "1"}, {"b", "2"}},
       ""},
      {"mark and nothing else", "\xEF\xBB\xBF", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameConfig config;
    std::string error;
    // LoadText returns true only if the whole text was good, but it keeps the good lines in either
    // case, as the values checked below show.
    EXPECT_EQ(config.LoadText(c.text, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    for (const auto& [k, v] : c.values) EXPECT_EQ(config.String(k, "(absent)"), v) << k;
    // The mark must not have become part of a key. The literal is split in two because a hex
    // escape takes in all hex digits that follow, and the letter a would be read as one of them.
    EXPECT_EQ(config.String("\xEF\xBB\xBF"
                            "a",
                            "(absent)"),
              "(absent)");
  }
}

TEST(AdConfig, AFlagThatIsNeitherOnNorOffIsReportedAndGivesTheDefault) {
  // A trailing space and an empty value are refused like any other word; they do not count as on
  // or off.
  for (const char* value : {"maybe", "2", "TRUE ", ""}) {
    SCOPED_TRACE(value);
    ConfigOverride config({{"ads_a_test_mode", value}, {"standin_a_supported", value}});
    AdsWorld w;
    EXPECT_EQ(RewardAds::Inst->testMode, adconfig::kTestModeDefault);
    EXPECT_EQ(w.host().settings.aSupported, adsim::Settings().aSupported);
    const auto lines = w.Lines();
    for (const char* key : {"ads_a_test_mode", "standin_a_supported"}) {
      // The value is repeated just as it was written, so an empty one leaves two spaces before "is
      // not".
      const std::string start = std::string("WARN: configuration: ") + key + " = " + value + " is not on or off";
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }))
          << key;
    }
  }
}

TEST(AdConfig, TheShippedFileHoldsTheBuiltInValues) {
  // The path is built from the source directory given at compile time, so the test does not depend
  // on where it is started.
  std::ifstream in(std::string(NUMTRAIL_SOURCE_DIR) + "/assets/config.ini");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string error;
  GameConfig shipped;
  // One bad line in the shipped file is enough to fail, although LoadText would keep the rest.
  ASSERT_TRUE(shipped.LoadText(ss.str(), error)) << error;
  // Built from the file and from nothing: the same wrappers.
  auto wired = [](const GameConfig* file) {
    // The configuration is global, so values left by another test are removed first. It must be
    // filled before the world is built, because the wrappers read it as they come up.
    GameConfig::Get().Clear();
    if (file) GameConfig::Get() = *file;
    AdsWorld w;
    // The banner and the interstitials exist only after these two calls, and the list below reads
    // the banner's unit id from the live view.
    w.InitB();
    Common::CreateAds();
    // Each setting becomes one text at a fixed place in the list, so a failed comparison prints
    // the values that differ. A setting that is not listed here is not compared.
    std::vector<std::string> v{Common::androidURL,
                               RewardAds::Inst->gameId,
                               RewardAds::Inst->testMode ? "on" : "off",
                               RewardAds::Inst->placementId,
                               NetworkBanner::Inst->bannerView->unitId(),
                               NetworkRewardAds::Inst->rewardedUnitId,
                               FullAdsDouble::Inst->interstitialUnitIds[0],
                               FullAdsDouble::Inst->interstitialUnitIds[1]};
    const adsim::Settings& s = w.host().settings;
    // std::to_string writes six decimals, so a smaller difference between the file and the
    // built-in value would not be seen.
    for (double d : {s.aInitSeconds, s.aLoadSeconds, s.aFillRate, s.aShowFailRate, s.bInitSeconds, s.bLoadSeconds,
                     s.bFillRate, s.bShowFailRate, s.retrySeconds, s.videoSeconds, s.rewardAmount})
      v.push_back(std::to_string(d));
    v.push_back(s.rewardType);
    v.push_back(s.aSupported ? "on" : "off");
    v.push_back(std::to_string(s.seed));
    // Leaves the global configuration empty for the next call and for the tests that follow.
    GameConfig::Get().Clear();
    return v;
  };
  // The left side takes its values from the file and the right side from the defaults in the code,
  // so changing one without the other fails here.
  EXPECT_EQ(wired(&shipped), wired(nullptr));
}

}  // namespace
