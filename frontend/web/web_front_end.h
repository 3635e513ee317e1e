#pragma once
#include "frontend/front_end.h"

namespace eng::web {

// The browser page: Canvas 2D painting and Pointer Events through the page's
// script, Web Audio, web addresses in a new tab, and no threads.
class WebFrontEnd : public FrontEnd {
 public:
  std::unique_ptr<SettingsStore> OpenStore(const std::string& dataDir, Log& log) override;
  std::unique_ptr<Audio> MakeAudio(Log& log) override;
  std::unique_ptr<UrlOpener> MakeUrlOpener(Log& log) override;
  bool HasThreads() const override { return false; }
  // The level files come from the one levels.txt of the bundle.
  Assets::Reader AssetReader() override;
  // Hands the frame loop to the page and returns to it: never comes back.
  int Run(World& world, const RunOptions& options) override;
};

}  // namespace eng::web
