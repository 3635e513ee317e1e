// Service A as the stand-ins play it: initialisation, the one cached video, its end.
#include "ads/sdk/stand_in_host.h"

namespace adsim {

// Copies the listener list at the time of the event, so later changes to a.listeners neither
// disturb the loop nor alter who hears this report.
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
  // A repeated call during the wait is dropped, so the first game id and test mode stand.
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
  // A video made ready before initialisation was not announced by ReadyA, so it is announced now.
  if (a.loaded) {
    const std::string p = settings.aPlacement;
    EmitA([p](service_a::Listener& l) { l.OnReady(p); });
  }
}

void StandInHost::LoadA() {
  // These guards let a retry, a repeated initialisation and EndA all call this freely: at most one
  // load runs, and none while a video is cached.
  if (a.loaded || a.loadPending || !auto_) return;
  a.loadPending = true;
  After(settings.aLoadSeconds, [this] {
    a.loadPending = false;
    // Automatic mode may have been switched off during the wait.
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
  // Reports only the change from not ready to ready; setting it again stays silent.
  if (on && !was && a.initialized) {
    const std::string p = settings.aPlacement;
    EmitA([p](service_a::Listener& l) { l.OnReady(p); });
  }
}

void StandInHost::ShowA(const std::string& placement) {
  // A refused show still sends OnFinish after the error, so a caller waiting for the end gets one.
  if (!service_a::Service::IsReady(placement)) {
    EmitA([placement](service_a::Listener& l) {
      l.OnError("Placement " + placement + " is not ready.");
      l.OnFinish(placement, service_a::ShowResult::Failed);
    });
    return;
  }
  a.loaded = false;  // the cached video is used up
  // Raised before the screen exists, so that OnStart is queued ahead of the OnFinish that EndA
  // raises, even when the show fails at once.
  EmitA([placement](service_a::Listener& l) { l.OnStart(placement); });
  Screen& s = Push(Showing::RewardA, nullptr);
  if (auto_) {
    if (Chance(settings.aShowFailRate)) {
      EndA(s.id, service_a::ShowResult::Failed);
      // EndA has popped the screen, so s no longer refers to anything and must not be touched.
      return;
    }
    s.playing = true;
  }
}

void StandInHost::EndA(std::uint64_t id, service_a::ShowResult result) {
  // A video ends once: a second end for the same id sends no further OnFinish.
  if (!Find(id)) return;
  Pop(id);
  const std::string p = settings.aPlacement;
  EmitA([p, result](service_a::Listener& l) { l.OnFinish(p, result); });
  // ShowA used up the cached video, so the next load starts here.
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

}  // namespace adsim
