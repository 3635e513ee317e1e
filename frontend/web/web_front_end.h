#pragma once
#include "frontend/front_end.h"
#include "frontend/kit/level_pack.h"
#include "frontend/web/bundle_reader.h"

namespace eng::web {

// The browser page: Canvas 2D painting and Pointer Events through the page's
// script, Web Audio, web addresses in a new tab, and no threads.
class WebFrontEnd : public FrontEnd {
 public:
  std::unique_ptr<SettingsStore> OpenStore(const std::string& dataDir, Log& log) override;
  std::unique_ptr<Audio> MakeAudio(Log& log) override;
  std::unique_ptr<UrlOpener> MakeUrlOpener(Log& log) override;
  // The bundle's files, the level files answered from its one levels.txt.
  const FileReader& Files() const override { return levels_; }
  bool HasThreads() const override { return false; }
  // Hands the frame loop to the page and returns to it: never comes back.
  int Run(World& world, const RunOptions& options) override;

 private:
  BundleReader files_{kBundledFiles, kBundledFileCount};
  // Where web.cmake and the page put the levels.
  LevelPackReader levels_{files_, "/assets", "/assets/levels.txt"};
};

}  // namespace eng::web
