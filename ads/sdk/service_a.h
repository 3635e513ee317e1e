#pragma once
#include <memory>
#include <string>

// Rewarded-video service A, as the game sees it: the operations and reports
// of the service's SDK. This folder is the only code a real SDK binding would
// replace; here the service is a stand-in (see stand_in_host.h).
namespace service_a {

// How a shown video ended.
enum class ShowResult { Failed, Skipped, Finished };
const char* ToString(ShowResult result);

// Receives the service's reports. The service may call these on a thread of
// its own; an implementation hands them to the main loop before acting.
class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnReady(const std::string& placement) = 0;
  virtual void OnError(const std::string& message) = 0;
  virtual void OnStart(const std::string& placement) = 0;
  virtual void OnFinish(const std::string& placement, ShowResult result) = 0;
};

// The service's operations; main thread only.
struct Service {
  static bool IsSupported();
  static bool IsInitialized();
  static void Initialize(const std::string& gameId, bool testMode);
  static void AddListener(std::shared_ptr<Listener> listener);
  static bool IsReady(const std::string& placement);
  // Plays the placement's video; exactly one finish report follows.
  static void Show(const std::string& placement);
};

}  // namespace service_a
