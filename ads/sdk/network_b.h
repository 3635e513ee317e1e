#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Ad network B, as the game sees it: initialisation, the main-thread
// executor, requests, banner views, rewarded videos and interstitials with
// their reports. This folder is the only code a real SDK binding would
// replace; here the network is a stand-in (see stand_in_host.h).
namespace network_b {

// What the network reports at the end of its initialisation (the game uses
// none of it).
struct InitStatus {};

// A default ad request: no keywords, targeting or test devices.
struct Request {
  struct Builder {
    Request Build() const { return Request{}; }
  };
};

enum class AdSize { SmartBanner };  // full width, height from the screen
enum class AdPosition { Bottom };

struct Reward {
  std::string type;
  double amount = 0.0;
};

// A report an ad object raises. Handlers run in the order they were added,
// possibly on a thread of the network's own.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  void Add(Handler h) { handlers_.push_back(std::move(h)); }
  const std::vector<Handler>& handlers() const { return handlers_; }

 private:
  std::vector<Handler> handlers_;
};

struct Network {
  // Starts the network; `onComplete` is called once it is ready, possibly on
  // another thread.
  static void Initialize(std::function<void(InitStatus)> onComplete);
};

struct MainThreadExecutor {
  // Runs `action` on the main loop during the next frame update. Safe to call
  // from any thread.
  static void Queue(std::function<void()> action);
};

enum class LoadState { Idle, Loading, Loaded, Failed, Shown };
const char* ToString(LoadState state);

class Banner;

// What every ad object of the network has: a unit id and a load state.
class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  explicit AdObject(std::string unitId) : unitId_(std::move(unitId)) {}
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  const std::string& unitId() const { return unitId_; }
  LoadState state() const { return state_; }
  bool IsLoaded() const { return state_ == LoadState::Loaded && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  // Asks for an ad; the loaded or failed-to-load report follows.
  void Load(const Request& request);

  // The network's side of a load (the stand-in drives these).
  virtual void EmitLoaded() = 0;
  virtual void EmitFailedToLoad(const std::string& message) = 0;
  // The banner this object is, if it is one (the stand-in tracks banners).
  virtual Banner* AsBanner() { return nullptr; }

 protected:
  std::string unitId_;
  LoadState state_ = LoadState::Idle;
  bool destroyed_ = false;
};

class Banner : public AdObject {
 public:
  Banner(std::string unitId, AdSize size, AdPosition position);
  Event<> loaded;
  Event<std::string> failedToLoad;
  Event<> opening;
  Event<> closed;
  Event<> leftApplication;

  void Show();
  void Hide();
  void Destroy();
  bool visible() const { return visible_ && !destroyed_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  void EmitLoaded() override;
  void EmitFailedToLoad(const std::string& message) override;
  Banner* AsBanner() override { return this; }

 private:
  AdSize size_;
  AdPosition position_;
  bool visible_ = true;  // a new banner view shows itself, as banner views do
};

class RewardedVideo : public AdObject {
 public:
  explicit RewardedVideo(std::string unitId) : AdObject(std::move(unitId)) {}
  Event<> loaded;
  Event<std::string> failedToLoad;
  Event<> opening;
  Event<std::string> failedToShow;
  Event<Reward> earnedReward;
  Event<> closed;

  // Plays a loaded video; the object is spent from then on.
  void Show();

  void EmitLoaded() override;
  void EmitFailedToLoad(const std::string& message) override;
};

class Interstitial : public AdObject {
 public:
  explicit Interstitial(std::string unitId) : AdObject(std::move(unitId)) {}
  Event<> loaded;
  Event<std::string> failedToLoad;
  Event<> opening;
  Event<> closed;
  Event<> leftApplication;

  // Shows a loaded interstitial. Destroying it while it is on screen does
  // not cut it short: it stays up until closed.
  void Show();
  void Destroy();

  void EmitLoaded() override;
  void EmitFailedToLoad(const std::string& message) override;
};

}  // namespace network_b
