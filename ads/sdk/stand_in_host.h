#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ads/sdk/network_b.h"
#include "ads/sdk/report_thread.h"
#include "ads/sdk/service_a.h"
#include "engine/behaviour.h"
#include "engine/components.h"

namespace eng {
class MainQueue;
}

// The stand-ins for rewarded-video service A and ad network B.
//
// Two behaviours:
//  - scripted (the default, headless runs): the services act only when told
//    (ReadyA, FinishA, CompleteInitB, FinishLoad, ... driven by the script's
//    `ads ...` commands), so every flow is the same on every run;
//  - auto (the windowed game, or `ads auto`): initialisation and loads take
//    time (timers on game time) and can fail, and videos play to their end.
// Reports are raised inline on the calling thread, or from a worker thread
// when threaded (the windowed game, or `ads thread on`); the wrappers hand
// every one to the main loop before acting. Inline, a run with the same seed
// gets each report at the same frame.
// Shown ads are drawn over the game as interface objects under this object.
namespace adsim {

// The windowed behaviour, from the configuration file.
struct Settings {
  bool aSupported = true;
  std::string aPlacement = "rewardedVideo";  // the placement that gets videos
  double aInitSeconds = 1.0;
  double aLoadSeconds = 3.0;
  double aFillRate = 0.9;
  double aShowFailRate = 0.05;
  double bInitSeconds = 1.5;
  double bLoadSeconds = 2.5;
  double bFillRate = 0.85;
  double bShowFailRate = 0.05;
  double retrySeconds = 10.0;  // service A tries again after a load without fill
  double videoSeconds = 6.0;
  double rewardAmount = 10.0;  // what network B says a video is worth
  std::string rewardType = "coins";
  std::uint64_t seed = 0;  // 0: from entropy
};

enum class Showing { Interstitial, RewardA, RewardB };
const char* ToString(Showing s);

class StandInHost : public eng::Behaviour {
 public:
  static StandInHost* Inst;
  // The behaviour a new host starts in (SetAdsAutoMode): auto, with its
  // reports on the worker thread.
  static bool startAuto;

  Settings settings;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- behaviour ----
  void SetAuto(bool on);
  bool autoMode() const { return auto_; }
  void SetThreaded(bool on);
  bool threaded() const { return threaded_; }
  // Returns once every report raised so far has been handed on (threaded).
  void Settle();

  // ---- what a script or a test tells the services ----
  void ReadyA(bool on);
  bool FinishA(service_a::ShowResult result, std::string& error);
  bool CompleteInitB(std::string& error);
  bool FinishLoad(network_b::AdObject* ad, bool ok, std::string& error);
  bool EarnB(const network_b::Reward& reward, std::string& error);
  bool FailToShowB(std::string& error);
  bool CloseB(std::string& error);
  bool CloseInterstitial(std::string& error);

  // ---- what is on screen ----
  // The ad on top, or nothing.
  const Showing* showing() const { return screens_.empty() ? nullptr : &screens_.back().kind; }
  int screenCount() const { return static_cast<int>(screens_.size()); }
  bool bannerDrawn() const;

  // ---- the services' state (their SDK side) ----
  struct ServiceA {
    bool initialized = false;
    bool initPending = false;
    std::string gameId;
    bool testMode = false;
    std::vector<std::shared_ptr<service_a::Listener>> listeners;
    bool loaded = false;  // a video is cached for the placement
    bool loadPending = false;
    int initCalls = 0;  // every Initialize, accepted or not
    std::string lastInitGameId;
  } a;
  struct NetworkB {
    bool initialized = false;
    bool initRequested = false;
    bool completeOnRequest = false;  // told to complete before it was asked
    std::vector<std::function<void(network_b::InitStatus)>> onInit;
    std::vector<std::weak_ptr<network_b::AdObject>> loading;
    std::vector<std::weak_ptr<network_b::Banner>> banners;
  } b;

  // ---- used by the services ----
  void Raise(std::function<void()> report);
  void After(double seconds, std::function<void()> fn);
  bool Chance(double p);
  double Now() const;

  void InitializeA(const std::string& gameId, bool testMode);
  void ShowA(const std::string& placement);
  void InitializeB(std::function<void(network_b::InitStatus)> onComplete);
  void StartLoad(network_b::AdObject* ad);
  void ShowRewardedB(network_b::RewardedVideo* ad);
  void ShowInterstitialB(network_b::Interstitial* ad);
  void RegisterBanner(network_b::Banner* banner);
  static void BindExecutor(eng::MainQueue* queue);
  static void QueueOnMain(std::function<void()> action);

 private:
  struct Screen {
    Showing kind;
    std::shared_ptr<network_b::AdObject> ad;  // kept alive while on screen
    eng::Object* root = nullptr;
    eng::UiRect* bar = nullptr;
    eng::UiText* caption = nullptr;
    float barWidth = 0.0f;
    float barLeft = 0.0f;
    double started = 0.0;
    bool playing = false;  // auto: the video runs
    bool ended = false;    // network B: the video reached its end
    std::uint64_t id = 0;
  };

  void EmitA(std::function<void(service_a::Listener&)> call);
  void LoadA();
  void CompleteB();
  void ScheduleLoad(const std::shared_ptr<network_b::AdObject>& ad);
  Screen* TopOf(Showing kind);
  Screen* Find(std::uint64_t id);
  Screen& Push(Showing kind, std::shared_ptr<network_b::AdObject> ad);
  bool TakesPresses(std::uint64_t id);
  void Pop(std::uint64_t id);
  void EndA(std::uint64_t id, service_a::ShowResult result);
  void EarnOnScreen(Screen& s, const network_b::Reward& reward);
  void CloseOnScreen(std::uint64_t id);
  void SetBar(Screen& s, float progress);
  void UpdateScreens();
  void BuildBannerStrip();
  void UpdateBanner();
  void ClickBanner();
  void Kick();

  bool auto_ = false;
  bool threaded_ = false;
  ReportThread worker_;
  std::mt19937_64 rng_;
  struct Timer {
    double due;
    std::function<void()> fn;
  };
  std::vector<Timer> timers_;
  std::vector<Screen> screens_;
  std::uint64_t nextScreenId_ = 1;
  eng::Object* bannerStrip_ = nullptr;
};

// Raises one of an ad object's reports: the handlers and the values are
// copied, so the raise touches nothing of the game, wherever it runs.
template <class... Args>
void Emit(const network_b::Event<Args...>& event, Args... args) {
  if (!StandInHost::Inst) return;
  auto handlers = event.handlers();
  StandInHost::Inst->Raise([handlers = std::move(handlers), args...] {
    for (const auto& h : handlers) h(args...);
  });
}

}  // namespace adsim
