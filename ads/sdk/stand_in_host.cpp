#include "ads/sdk/stand_in_host.h"

#include <algorithm>
#include <mutex>

#include "engine/main_queue.h"
#include "engine/object.h"
#include "engine/ui_builders.h"
#include "engine/world.h"

namespace adsim {

StandInHost* StandInHost::Inst = nullptr;
bool StandInHost::startAuto = false;

const char* ToString(Showing s) {
  switch (s) {
    case Showing::Interstitial:
      return "interstitial";
    case Showing::RewardA:
      return "rewardA";
    case Showing::RewardB:
      return "rewardB";
  }
  return "?";
}

// ---- the main-thread executor: the one queue of the main loop ----

namespace {
std::mutex g_executorMutex;
eng::MainQueue* g_executorQueue = nullptr;

constexpr int kOverlayLayer = 10000;  // over every panel of the game
const eng::Color kBackdrop{0, 0, 0, 235};
const eng::Color kCard{245, 246, 250, 255};
const eng::Color kInk{30, 34, 44, 255};
const eng::Color kMutedInk{110, 116, 130, 255};
const eng::Color kVideo{24, 28, 36, 255};
const eng::Color kBarBack{70, 76, 90, 255};
const eng::Color kBarFill{255, 196, 58, 255};
const eng::Color kButton{56, 128, 222, 255};
const eng::Color kWhite{255, 255, 255, 255};
const eng::Color kBannerBack{236, 238, 244, 255};

eng::UiRect* Rect(eng::World& w, const std::string& name, eng::Object* parent, eng::Vec2 at, float width, float height,
                  eng::Color color, float radius, bool blocks) {
  return eng::UiBox(w, name, parent, at, width, height, color, radius, blocks);
}

eng::UiText* Text(eng::World& w, eng::Object* parent, eng::Vec2 at, const std::string& text, float size,
                  eng::Color color, bool bold = false) {
  return eng::UiLabel(w, "adText", parent, at, text, size, color, bold);
}

eng::Button* LabelButton(eng::World& w, const std::string& name, eng::Object* parent, eng::Vec2 at, float width,
                         float height, const std::string& label, float size) {
  eng::UiRect* r = Rect(w, name, parent, at, width, height, kButton, height * 0.5f, true);
  Text(w, r->object(), at, label, size, kWhite, true);
  return r->object()->Add<eng::Button>();
}

// Full-width banner height, in pixels, for the screen's height.
float BannerHeight(const eng::World& w) {
  const float dpi = w.screen().dpi > 0.0f ? w.screen().dpi : 160.0f;
  const float heightDp = static_cast<float>(w.screen().height) * 160.0f / dpi;
  const float dp = heightDp <= 400.0f ? 32.0f : heightDp <= 720.0f ? 50.0f : 90.0f;
  return dp * dpi / 160.0f;
}
}  // namespace

void StandInHost::BindExecutor(eng::MainQueue* queue) {
  std::lock_guard<std::mutex> lock(g_executorMutex);
  g_executorQueue = queue;
}

void StandInHost::QueueOnMain(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(g_executorMutex);
  if (g_executorQueue) g_executorQueue->Post(std::move(action));
}

// ---- life ----

void StandInHost::Awake() {
  if (Inst && Inst != this) {
    world().Destroy(object());
    return;
  }
  Inst = this;
  world().DontDestroyOnLoad(object());
  object()->Add<eng::UiLayer>()->layer = kOverlayLayer;
  BindExecutor(&world().mainQueue());
  rng_.seed(settings.seed ? settings.seed : std::random_device{}());
  // The banner strip: hidden until a banner view is both shown and loaded.
  eng::World& w = world();
  const float sw = static_cast<float>(w.screen().width);
  const float bh = BannerHeight(w);
  eng::UiRect* strip = Rect(w, "btnAdBanner", object(), {sw * 0.5f, bh * 0.5f}, sw, bh, kBannerBack, 0.0f, true);
  Text(w, strip->object(), {sw * 0.5f, bh * 0.5f}, "Ad  \xC2\xB7  Banner", bh * 0.32f, kMutedInk, true);
  strip->object()->Add<eng::Button>()->AddListener([this] { ClickBanner(); });
  bannerStrip_ = strip->object();
  bannerStrip_->SetActive(false);
  SetAuto(startAuto);
}

void StandInHost::OnDestroy() {
  if (Inst != this) return;
  // No report may reach a main loop that is going away.
  worker_.Stop();
  BindExecutor(nullptr);
  timers_.clear();
  Inst = nullptr;
}

void StandInHost::Update() {
  if (!timers_.empty()) {
    const double now = Now();
    std::vector<std::function<void()>> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->due <= now + 1e-9) {
        due.push_back(std::move(it->fn));
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& fn : due) fn();
  }
  UpdateScreens();
  UpdateBanner();
}

// ---- behaviour ----

void StandInHost::SetAuto(bool on) {
  auto_ = on;
  if (on) {
    SetThreaded(true);
    Kick();
  } else {
    timers_.clear();
    for (Screen& s : screens_) s.playing = false;
  }
}

void StandInHost::SetThreaded(bool on) {
  if (!on) worker_.WaitIdle();  // what is in flight still arrives, in order
  threaded_ = on;
}

void StandInHost::Settle() {
  if (threaded_) worker_.WaitIdle();
}

// Picks up whatever was waiting for a script when the services go automatic.
void StandInHost::Kick() {
  if (a.initialized && !a.loaded) LoadA();
  if (b.initRequested && !b.initialized) After(settings.bInitSeconds, [this] { CompleteB(); });
  for (auto& w : b.loading)
    if (auto ad = w.lock(); ad && !ad->destroyed() && ad->state() == network_b::LoadState::Loading) ScheduleLoad(ad);
  for (Screen& s : screens_)
    if (s.kind != Showing::Interstitial && !s.ended) {
      s.playing = true;
      s.started = Now();
    }
}

void StandInHost::Raise(std::function<void()> report) {
  if (threaded_)
    worker_.Post(std::move(report));
  else
    report();
}

void StandInHost::After(double seconds, std::function<void()> fn) {
  timers_.push_back({Now() + seconds, std::move(fn)});
}

bool StandInHost::Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

double StandInHost::Now() const { return world().time(); }

// ---- service A ----

void StandInHost::EmitA(std::function<void(service_a::Listener&)> call) {
  auto listeners = a.listeners;
  Raise([listeners = std::move(listeners), call = std::move(call)] {
    for (const auto& l : listeners) call(*l);
  });
}

void StandInHost::InitializeA(const std::string& gameId, bool testMode) {
  ++a.initCalls;
  a.lastInitGameId = gameId;
  if (!settings.aSupported) return;
  if (gameId.empty()) {
    EmitA([](service_a::Listener& l) { l.OnError("Initialization failed: the game id is empty."); });
    return;
  }
  if (a.initialized) {
    // Already running: a new call only gets a new video going when none is cached.
    if (auto_) LoadA();
    return;
  }
  if (a.initPending) return;
  a.gameId = gameId;
  a.testMode = testMode;
  if (auto_) {
    a.initPending = true;
    After(settings.aInitSeconds, [this] {
      a.initPending = false;
      a.initialized = true;
      LoadA();
    });
    return;
  }
  a.initialized = true;
  if (a.loaded) {
    const std::string p = settings.aPlacement;
    EmitA([p](service_a::Listener& l) { l.OnReady(p); });
  }
}

void StandInHost::LoadA() {
  if (a.loaded || a.loadPending || !auto_) return;
  a.loadPending = true;
  After(settings.aLoadSeconds, [this] {
    a.loadPending = false;
    if (!auto_) return;
    if (Chance(settings.aFillRate)) {
      a.loaded = true;
      const std::string p = settings.aPlacement;
      EmitA([p](service_a::Listener& l) { l.OnReady(p); });
    } else {
      EmitA([](service_a::Listener& l) { l.OnError("No video is available right now."); });
      After(settings.retrySeconds, [this] { LoadA(); });
    }
  });
}

void StandInHost::ReadyA(bool on) {
  const bool was = a.loaded;
  a.loaded = on;
  if (on && !was && a.initialized) {
    const std::string p = settings.aPlacement;
    EmitA([p](service_a::Listener& l) { l.OnReady(p); });
  }
}

void StandInHost::ShowA(const std::string& placement) {
  if (!service_a::Service::IsReady(placement)) {
    EmitA([placement](service_a::Listener& l) {
      l.OnError("Placement " + placement + " is not ready.");
      l.OnFinish(placement, service_a::ShowResult::Failed);
    });
    return;
  }
  a.loaded = false;  // the cached video is used up
  EmitA([placement](service_a::Listener& l) { l.OnStart(placement); });
  Screen& s = Push(Showing::RewardA, nullptr);
  if (auto_) {
    if (Chance(settings.aShowFailRate)) {
      EndA(s.id, service_a::ShowResult::Failed);
      return;
    }
    s.playing = true;
  }
}

void StandInHost::EndA(std::uint64_t id, service_a::ShowResult result) {
  if (!Find(id)) return;
  Pop(id);
  const std::string p = settings.aPlacement;
  EmitA([p, result](service_a::Listener& l) { l.OnFinish(p, result); });
  LoadA();
}

bool StandInHost::FinishA(service_a::ShowResult result, std::string& error) {
  Screen* s = TopOf(Showing::RewardA);
  if (!s) {
    error = "no service A video on screen";
    return false;
  }
  EndA(s->id, result);
  return true;
}

// ---- network B ----

void StandInHost::InitializeB(std::function<void(network_b::InitStatus)> onComplete) {
  if (b.initialized) {
    Raise([onComplete = std::move(onComplete)] { onComplete(network_b::InitStatus{}); });
    return;
  }
  b.onInit.push_back(std::move(onComplete));
  if (b.initRequested) return;
  b.initRequested = true;
  if (b.completeOnRequest)
    CompleteB();
  else if (auto_)
    After(settings.bInitSeconds, [this] { CompleteB(); });
}

void StandInHost::CompleteB() {
  if (b.initialized) return;
  b.initialized = true;
  auto callbacks = std::move(b.onInit);
  b.onInit.clear();
  Raise([callbacks = std::move(callbacks)] {
    for (const auto& cb : callbacks) cb(network_b::InitStatus{});
  });
}

bool StandInHost::CompleteInitB(std::string& error) {
  if (b.initialized || b.completeOnRequest) {
    error = "network B is already initialised";
    return false;
  }
  if (b.initRequested)
    CompleteB();
  else
    b.completeOnRequest = true;  // completes as soon as the game asks for it
  return true;
}

void StandInHost::StartLoad(network_b::AdObject* ad) {
  auto& l = b.loading;
  l.erase(std::remove_if(l.begin(), l.end(),
                         [](const std::weak_ptr<network_b::AdObject>& w) {
                           auto p = w.lock();
                           return !p || p->state() != network_b::LoadState::Loading;
                         }),
          l.end());
  std::shared_ptr<network_b::AdObject> shared;
  try {
    shared = ad->shared_from_this();
  } catch (const std::bad_weak_ptr&) {
    return;  // an object nobody holds cannot report to anyone
  }
  l.push_back(shared);
  if (auto* banner = dynamic_cast<network_b::Banner*>(ad)) RegisterBanner(banner);
  if (auto_) ScheduleLoad(shared);
}

void StandInHost::ScheduleLoad(const std::shared_ptr<network_b::AdObject>& ad) {
  std::weak_ptr<network_b::AdObject> w = ad;
  After(settings.bLoadSeconds, [this, w] {
    auto ad = w.lock();
    if (!ad || ad->destroyed() || ad->state() != network_b::LoadState::Loading || !auto_) return;
    if (Chance(settings.bFillRate))
      ad->EmitLoaded();
    else
      ad->EmitFailedToLoad("No fill.");
  });
}

bool StandInHost::FinishLoad(network_b::AdObject* ad, bool ok, std::string& error) {
  if (!ad || ad->destroyed()) {
    error = "no such ad object";
    return false;
  }
  if (ad->state() != network_b::LoadState::Loading) {
    error = std::string("the ad is not loading (it is ") + network_b::ToString(ad->state()) + ")";
    return false;
  }
  if (ok)
    ad->EmitLoaded();
  else
    ad->EmitFailedToLoad("No fill.");
  return true;
}

void StandInHost::RegisterBanner(network_b::Banner* banner) {
  auto& l = b.banners;
  l.erase(std::remove_if(l.begin(), l.end(), [](const auto& w) { return w.expired(); }), l.end());
  for (const auto& w : l)
    if (w.lock().get() == banner) return;
  l.push_back(std::static_pointer_cast<network_b::Banner>(banner->shared_from_this()));
}

void StandInHost::ShowRewardedB(network_b::RewardedVideo* ad) {
  auto shared = std::static_pointer_cast<network_b::RewardedVideo>(ad->shared_from_this());
  if (auto_ && Chance(settings.bShowFailRate)) {
    Emit(shared->failedToShow, std::string("The video could not be played."));
    return;
  }
  Screen& s = Push(Showing::RewardB, shared);
  Emit(shared->opening);
  if (auto_) s.playing = true;
}

void StandInHost::ShowInterstitialB(network_b::Interstitial* ad) {
  auto shared = std::static_pointer_cast<network_b::Interstitial>(ad->shared_from_this());
  Push(Showing::Interstitial, shared);
  Emit(shared->opening);
}

void StandInHost::EarnOnScreen(Screen& s, const network_b::Reward& reward) {
  s.ended = true;
  s.playing = false;
  SetBar(s, 1.0f);
  if (s.caption) s.caption->text = "Reward earned";
  auto ad = std::static_pointer_cast<network_b::RewardedVideo>(s.ad);
  Emit(ad->earnedReward, reward);
}

bool StandInHost::EarnB(const network_b::Reward& reward, std::string& error) {
  Screen* s = TopOf(Showing::RewardB);
  if (!s) {
    error = "no network B video on screen";
    return false;
  }
  EarnOnScreen(*s, reward);
  return true;
}

bool StandInHost::FailToShowB(std::string& error) {
  Screen* s = TopOf(Showing::RewardB);
  if (!s) {
    error = "no network B video on screen";
    return false;
  }
  auto ad = std::static_pointer_cast<network_b::RewardedVideo>(s->ad);
  Pop(s->id);
  Emit(ad->failedToShow, std::string("The video could not be played."));
  return true;
}

void StandInHost::CloseOnScreen(std::uint64_t id) {
  Screen* s = Find(id);
  if (!s) return;
  const std::shared_ptr<network_b::AdObject> ad = s->ad;
  const Showing kind = s->kind;
  Pop(id);
  if (kind == Showing::RewardB)
    Emit(std::static_pointer_cast<network_b::RewardedVideo>(ad)->closed);
  else if (kind == Showing::Interstitial)
    Emit(std::static_pointer_cast<network_b::Interstitial>(ad)->closed);
}

bool StandInHost::CloseB(std::string& error) {
  Screen* s = TopOf(Showing::RewardB);
  if (!s) {
    error = "no network B video on screen";
    return false;
  }
  CloseOnScreen(s->id);
  return true;
}

bool StandInHost::CloseInterstitial(std::string& error) {
  Screen* s = TopOf(Showing::Interstitial);
  if (!s) {
    error = "no interstitial on screen";
    return false;
  }
  CloseOnScreen(s->id);
  return true;
}

// ---- the banner strip ----

bool StandInHost::bannerDrawn() const { return bannerStrip_ && bannerStrip_->activeSelf(); }

void StandInHost::UpdateBanner() {
  bool drawn = false;
  for (const auto& w : b.banners)
    if (auto p = w.lock(); p && p->visible() && p->IsLoaded()) drawn = true;
  if (bannerStrip_ && bannerStrip_->activeSelf() != drawn) bannerStrip_->SetActive(drawn);
}

void StandInHost::ClickBanner() {
  for (const auto& w : b.banners)
    if (auto p = w.lock(); p && p->visible() && p->IsLoaded()) {
      // The ad opens its page outside the game; the player comes back.
      Emit(p->opening);
      Emit(p->leftApplication);
      Emit(p->closed);
      return;
    }
}

// ---- full-screen ads ----

StandInHost::Screen* StandInHost::TopOf(Showing kind) {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

StandInHost::Screen* StandInHost::Find(std::uint64_t id) {
  for (Screen& s : screens_)
    if (s.id == id) return &s;
  return nullptr;
}

StandInHost::Screen& StandInHost::Push(Showing kind, std::shared_ptr<network_b::AdObject> ad) {
  eng::World& w = world();
  const float sw = static_cast<float>(w.screen().width);
  const float sh = static_cast<float>(w.screen().height);
  const float u = std::min(sw / 750.0f, sh / 1334.0f);
  const eng::Vec2 c{sw * 0.5f, sh * 0.5f};

  Screen s;
  s.kind = kind;
  s.ad = std::move(ad);
  s.id = nextScreenId_++;
  s.started = Now();
  const std::uint64_t id = s.id;

  s.root = eng::UiNode(w, "adScreen", object(), {0.0f, 0.0f});
  Rect(w, "adBackdrop", s.root, c, sw, sh, kBackdrop, 0.0f, true);
  if (kind == Showing::Interstitial) {
    const float cw = 600.0f * u, ch = 820.0f * u;
    Rect(w, "adCard", s.root, c, cw, ch, kCard, 28.0f * u, true);
    Text(w, s.root, {c.x, c.y + ch * 0.36f}, "Advertisement", 40.0f * u, kMutedInk, true);
    Rect(w, "adArt", s.root, {c.x, c.y + 30.0f * u}, cw * 0.8f, ch * 0.42f, kButton, 18.0f * u, true);
    Text(w, s.root, {c.x, c.y + 30.0f * u}, "Your ad here", 52.0f * u, kWhite, true);
    Text(w, s.root, {c.x, c.y - ch * 0.22f}, s.ad ? s.ad->unitId() : "", 26.0f * u, kMutedInk);
    eng::Button* close =
        LabelButton(w, "btnAdClose", s.root, {c.x, c.y - ch * 0.38f}, 260.0f * u, 84.0f * u, "Close", 36.0f * u);
    close->AddListener([this, id] { CloseOnScreen(id); });
  } else {
    const float vw = sw * 0.92f, vh = vw * 9.0f / 16.0f;
    Rect(w, "adVideo", s.root, {c.x, c.y + 60.0f * u}, vw, vh, kVideo, 12.0f * u, true);
    const bool test = kind == Showing::RewardA && a.testMode;
    Text(w, s.root, {c.x, c.y + 60.0f * u + vh * 0.12f}, test ? "Rewarded video (test)" : "Rewarded video", 44.0f * u,
         kWhite, true);
    s.caption = Text(w, s.root, {c.x, c.y + 60.0f * u - vh * 0.12f}, "Watch to the end for the reward", 30.0f * u,
                     eng::Color{180, 186, 200, 255});
    const float barY = c.y + 60.0f * u - vh * 0.5f - 30.0f * u;
    s.barWidth = vw;
    s.barLeft = c.x - vw * 0.5f;
    Rect(w, "adBarBack", s.root, {c.x, barY}, vw, 12.0f * u, kBarBack, 6.0f * u, true);
    s.bar = Rect(w, "adBar", s.root, {c.x - vw * 0.5f, barY}, 0.0f, 12.0f * u, kBarFill, 6.0f * u, false);
    const bool skip = kind == Showing::RewardA;
    eng::Button* btn = LabelButton(w, skip ? "btnAdSkip" : "btnAdClose", s.root, {c.x, barY - 110.0f * u}, 260.0f * u,
                                   84.0f * u, skip ? "Skip" : "Close", 36.0f * u);
    if (skip)
      btn->AddListener([this, id] { EndA(id, service_a::ShowResult::Skipped); });
    else
      btn->AddListener([this, id] { CloseOnScreen(id); });
  }
  w.FlushCreation();
  screens_.push_back(std::move(s));
  return screens_.back();
}

void StandInHost::Pop(std::uint64_t id) {
  auto it = std::find_if(screens_.begin(), screens_.end(), [id](const Screen& s) { return s.id == id; });
  if (it == screens_.end()) return;
  if (it->root) world().Destroy(it->root);
  screens_.erase(it);
}

void StandInHost::SetBar(Screen& s, float progress) {
  if (!s.bar) return;
  // The fill grows from the bar's left end.
  s.bar->width = s.barWidth * progress;
  s.bar->object()->SetPosition({s.barLeft + s.bar->width * 0.5f, s.bar->object()->position().y});
}

void StandInHost::UpdateScreens() {
  std::vector<std::uint64_t> ended;
  const double now = Now();
  for (Screen& s : screens_) {
    if (!s.playing) continue;
    const double length = settings.videoSeconds > 0.0 ? settings.videoSeconds : 0.0;
    const double p = length > 0.0 ? std::clamp((now - s.started) / length, 0.0, 1.0) : 1.0;
    SetBar(s, static_cast<float>(p));
    if (p >= 1.0) ended.push_back(s.id);
  }
  for (std::uint64_t id : ended) {
    Screen* s = Find(id);
    if (!s) continue;
    if (s->kind == Showing::RewardA) {
      EndA(id, service_a::ShowResult::Finished);
    } else {
      EarnOnScreen(*s, network_b::Reward{settings.rewardType, settings.rewardAmount});
      if (s->caption) s->caption->text = "Reward earned. Close to go back.";
    }
  }
}

}  // namespace adsim
