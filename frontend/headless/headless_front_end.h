#pragma once
#include <memory>
#include <string>

#include "frontend/front_end.h"

namespace eng::headless {

// No window and no sound device: plays are counted, addresses recorded. The
// store, the files, the shots and the rest are the platform's own.
class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(std::unique_ptr<FrontEnd> platform) : platform_(std::move(platform)) {}

  std::unique_ptr<SettingsStore> OpenStore(const std::string& dataDir, Log& log) override {
    return platform_->OpenStore(dataDir, log);
  }
  std::unique_ptr<Audio> MakeAudio(Log& log) override;
  std::unique_ptr<UrlOpener> MakeUrlOpener(Log& log) override;
  const FileReader& Files() const override { return platform_->Files(); }
  std::unique_ptr<ShotWriter> MakeShotWriter(Log& log, const Assets& assets) override {
    return platform_->MakeShotWriter(log, assets);
  }
  std::string ProgramFolder() const override { return platform_->ProgramFolder(); }
  bool HasThreads() const override { return platform_->HasThreads(); }
  bool ErrorIsTerminal() const override { return platform_->ErrorIsTerminal(); }
  int Run(World& world, const RunOptions& options) override;

 private:
  std::unique_ptr<FrontEnd> platform_;
};

}  // namespace eng::headless
