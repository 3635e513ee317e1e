#include "ads/sdk/stand_in_host.h"

#include <algorithm>
#include <mutex>

#include "ads/sdk/stand_in_look.h"
#include "engine/main_queue.h"
#include "engine/object.h"
#include "engine/single_instance.h"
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
}  // namespace

void StandInHost::BindExecutor(eng::MainQueue* queue) {
  std::lock_guard<std::mutex> lock(g_executorMutex);
  g_executorQueue = queue;
}

void StandInHost::QueueOnMain(std::function<void()> action) {
  // Held during the post as well, so once BindExecutor(nullptr) returns, no other thread is still
  // posting to the old queue. With no queue bound, the action is dropped.
  std::lock_guard<std::mutex> lock(g_executorMutex);
  if (g_executorQueue) g_executorQueue->Post(std::move(action));
}

// ---- life ----

void StandInHost::Awake() {
  if (!eng::ClaimInstance(Inst, this, true)) return;
  object()->Add<eng::UiLayer>()->layer = look::kOverlayLayer;
  BindExecutor(&world().mainQueue());
  rng_.seed(settings.seed ? settings.seed : std::random_device{}());
  BuildBannerStrip();
  SetAuto(startAuto);
}

void StandInHost::OnDestroy() {
  // A copy that is not the live instance must not unbind the executor the live one uses.
  if (Inst != this) return;
  // No report may reach a main loop that is going away.
  worker_.Stop();
  BindExecutor(nullptr);
  timers_.clear();
  eng::ReleaseInstance(Inst, this);
}

void StandInHost::Update() {
  if (!timers_.empty()) {
    const double now = Now();
    // Due calls are moved out before they run, because a call may use After and so change timers_
    // during the walk. A timer added that way waits for a later Update.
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
    // Pending loads and initialisations now wait for a script. threaded_ keeps its value, so
    // reports may still come from the worker.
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

}  // namespace adsim
