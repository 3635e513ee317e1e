/*
 * Passes the game's calls for rewarded videos to the host in StandInHost::Inst, whose member a
 * holds the service's state. With no host the queries answer false and the operations do nothing.
 */
#include "ads/sdk/service_a.h"

#include "ads/sdk/stand_in_host.h"

namespace service_a {

using adsim::StandInHost;

const char* ToString(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "?";
}

bool Service::IsSupported() { return StandInHost::Inst && StandInHost::Inst->settings.aSupported; }

bool Service::IsInitialized() { return StandInHost::Inst && StandInHost::Inst->a.initialized; }

void Service::Initialize(const std::string& gameId, bool testMode) {
  if (StandInHost::Inst) StandInHost::Inst->InitializeA(gameId, testMode);
}

void Service::AddListener(std::shared_ptr<Listener> listener) {
  if (StandInHost::Inst && listener) StandInHost::Inst->a.listeners.push_back(std::move(listener));
}

// Needs an initialised service, a cached video and the one placement named in the settings;
// another name answers false even while a video is cached.
bool Service::IsReady(const std::string& placement) {
  const StandInHost* h = StandInHost::Inst;
  return h && h->a.initialized && h->a.loaded && placement == h->settings.aPlacement;
}

void Service::Show(const std::string& placement) {
  if (StandInHost::Inst) StandInHost::Inst->ShowA(placement);
}

}  // namespace service_a
