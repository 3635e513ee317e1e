// The script driver's `ads ...` words, carried out on the stand-in services.
#include "ads/ads_script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "ads/full_ads_double.h"
#include "ads/network_banner.h"
#include "ads/network_reward_ads.h"
#include "ads/sdk/stand_in_host.h"

namespace {

using Args = std::vector<std::string>;

// The result is false in every case, so a caller can set the message and give up in one return
// statement.
bool Fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// The comma expression assigns first and then yields true. An unknown word leaves `on` untouched.
bool OnOff(const std::string& w, bool& on) {
  if (w == "on") return on = true, true;
  if (w == "off") return on = false, true;
  return false;
}

bool Result(const std::string& w, service_a::ShowResult& r) {
  if (w == "finished")
    r = service_a::ShowResult::Finished;
  else if (w == "skipped")
    r = service_a::ShowResult::Skipped;
  else if (w == "failed")
    r = service_a::ShowResult::Failed;
  else
    return false;
  return true;
}

bool LoadedFailed(const std::string& w, bool& ok) {
  if (w == "loaded") return ok = true, true;
  if (w == "failed") return ok = false, true;
  return false;
}

// Matches the text exactly, so "01" is refused. The result indexes FullAdsDouble's two-element
// array without a further range check; another slot there needs another word here.
bool Slot(const std::string& w, int& slot) {
  if (w == "0") return slot = 0, true;
  if (w == "1") return slot = 1, true;
  return false;
}

// The whole word must be a finite number: "2.5" passes, "2.5x" fails because parsing stops at the
// x, an empty word fails because nothing was parsed, and "1e999" fails because it overflows to
// infinity.
bool Amount(const std::string& w, double& v) {
  const char* b = w.c_str();
  char* end = nullptr;
  v = std::strtod(b, &end);
  return end != b && *end == '\0' && std::isfinite(v);
}

// Puts back the spaces the word splitting removed: for B reward earned 10 gold coins, joining from
// index 4 gives "gold coins".
std::string Join(const Args& a, std::size_t from) {
  std::string s;
  for (std::size_t k = from; k < a.size(); ++k) s += (k > from ? " " : "") + a[k];
  return s;
}

// One shape check for both passes; `host` is null when only checking.
bool Handle(const Args& a, std::string& error, adsim::StandInHost* host) {
  const std::string usage =
      "ads: expected auto | thread on|off | A ready on|off | A finish finished|skipped|failed | B init | "
      "B banner loaded|failed | B reward loaded|failed | B reward earned AMOUNT TYPE | B reward failed-to-show | "
      "B reward closed | B inter 0|1 loaded|failed | B inter closed";
  // Must stay ahead of the tests below, which read a[0] unconditionally; they compare the word
  // count before touching later words.
  if (a.empty()) return Fail(error, usage);
  const std::size_t n = a.size();
  if (a[0] == "auto" && n == 1) {
    if (host) host->SetAuto(true);
    return true;
  }
  if (a[0] == "thread" && n == 2) {
    bool on = false;
    if (!OnOff(a[1], on)) return Fail(error, "ads thread: expected on or off");
    if (host) host->SetThreaded(on);
    return true;
  }
  if (a[0] == "A" && n == 3 && a[1] == "ready") {
    bool on = false;
    if (!OnOff(a[2], on)) return Fail(error, "ads A ready: expected on or off");
    if (host) host->ReadyA(on);
    return true;
  }
  if (a[0] == "A" && n == 3 && a[1] == "finish") {
    service_a::ShowResult r{};
    if (!Result(a[2], r)) return Fail(error, "ads A finish: expected finished, skipped or failed");
    // With no host the left side is already true, so the checking pass ends here; otherwise the
    // host's own result and message are returned. The other `!host ||` lines work the same way.
    return !host || host->FinishA(r, error);
  }
  if (a[0] == "B" && n == 2 && a[1] == "init") return !host || host->CompleteInitB(error);
  if (a[0] == "B" && n == 3 && a[1] == "banner") {
    bool ok = false;
    if (!LoadedFailed(a[2], ok)) return Fail(error, "ads B banner: expected loaded or failed");
    if (!host) return true;
    const NetworkBanner* banner = NetworkBanner::Inst;
    // The checking pass cannot catch this, because the view appears only after the network has
    // been initialised. A command that passed the check can therefore still fail when run.
    if (!banner || !banner->bannerView) return Fail(error, "ads B banner: no banner view yet");
    return host->FinishLoad(banner->bannerView.get(), ok, error);
  }
  if (a[0] == "B" && n >= 3 && a[1] == "reward") {
    const std::string& w = a[2];
    if (n == 3 && (w == "loaded" || w == "failed")) {
      if (!host) return true;
      const NetworkRewardAds* b = NetworkRewardAds::Inst;
      if (!b || !b->rewardedAd) return Fail(error, "ads B reward: no rewarded video object yet");
      return host->FinishLoad(b->rewardedAd.get(), w == "loaded", error);
    }
    // Five words are the minimum: the type starts at a[4] and may run over several words. Shorter
    // forms fall through to the next test, which gives them a more specific message than the
    // general one.
    if (w == "earned" && n >= 5) {
      double amount = 0;
      if (!Amount(a[3], amount)) return Fail(error, "ads B reward earned: AMOUNT must be a number");
      return !host || host->EarnB(network_b::Reward{Join(a, 4), amount}, error);
    }
    if (w == "earned") return Fail(error, "ads B reward earned: expected AMOUNT TYPE");
    if (n == 3 && w == "failed-to-show") return !host || host->FailToShowB(error);
    if (n == 3 && w == "closed") return !host || host->CloseB(error);
    return Fail(error, "ads B reward: expected loaded, failed, earned AMOUNT TYPE, failed-to-show or closed");
  }
  // Closing takes no slot; the word count keeps it apart from the four-word form below.
  if (a[0] == "B" && n == 3 && a[1] == "inter" && a[2] == "closed") return !host || host->CloseInterstitial(error);
  if (a[0] == "B" && n == 4 && a[1] == "inter") {
    int slot = 0;
    bool ok = false;
    if (!Slot(a[2], slot)) return Fail(error, "ads B inter: SLOT must be 0 or 1");
    if (!LoadedFailed(a[3], ok)) return Fail(error, "ads B inter: expected loaded or failed");
    if (!host) return true;
    const FullAdsDouble* f = FullAdsDouble::Inst;
    const auto* ad = f ? f->interstitials[static_cast<std::size_t>(slot)].get() : nullptr;
    if (!ad) return Fail(error, "ads B inter: slot " + a[2] + " holds no interstitial");
    // The pointer is const only through the declaration of `ad`; the interstitial was not created
    // const, so casting that away is valid.
    return host->FinishLoad(const_cast<network_b::Interstitial*>(ad), ok, error);
  }
  return Fail(error, usage);
}

}  // namespace

// The null host limits the pass to the shape of the words: no service or wrapper is touched, so a
// script can be checked before the services are running.
bool CheckAdsCommand(const std::vector<std::string>& args, std::string& error) { return Handle(args, error, nullptr); }

bool RunAdsCommand(const std::vector<std::string>& args, std::string& error) {
  adsim::StandInHost* host = adsim::StandInHost::Inst;
  if (!host) return Fail(error, "ads: the ad services are not running");
  // The result is kept while the wait below runs, so a command that failed waits for the worker as
  // well.
  const bool ok = Handle(args, error, host);
  // With reports on the worker, a script still sees each one at the next
  // frame: wait until the worker has handed them over.
  if (!host->autoMode()) host->Settle();
  return ok;
}

void SetAdsAutoMode(bool on) {
  // Set even when no host exists, so that the choice is there for a later start.
  adsim::StandInHost::startAuto = on;
  if (adsim::StandInHost* host = adsim::StandInHost::Inst) {
    // Threading follows the same flag, so switching the mode off also overrides an earlier `ads
    // thread on`.
    host->SetThreaded(on);
    host->SetAuto(on);
  }
}
