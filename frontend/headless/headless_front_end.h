#pragma once
#include <functional>
#include <memory>
#include <string>

#include "frontend/front_end.h"

namespace eng::headless {

// No window and no sound device: plays are counted, addresses recorded, the
// store is a file. Frames for `shot` come from whatever offscreen painter the
// platform has, if any.
class HeadlessFrontEnd : public FrontEnd {
 public:
  using ShotFactory = std::function<std::unique_ptr<ShotWriter>(Log&, const Assets&)>;
  struct Traits {
    std::function<std::string()> preferenceFolder;  // asked only when needed; null or "": none
    ShotFactory shots;                              // null: no shots
    bool threads = true;
    bool errorIsTerminal = false;
    std::string programFolder;
  };
  explicit HeadlessFrontEnd(Traits traits) : traits_(std::move(traits)) {}

  std::unique_ptr<SettingsStore> OpenStore(const std::string& dataDir, Log& log) override;
  std::unique_ptr<Audio> MakeAudio(Log& log) override;
  std::unique_ptr<UrlOpener> MakeUrlOpener(Log& log) override;
  std::unique_ptr<ShotWriter> MakeShotWriter(Log& log, const Assets& assets) override;
  std::string ProgramFolder() const override { return traits_.programFolder; }
  bool HasThreads() const override { return traits_.threads; }
  bool ErrorIsTerminal() const override { return traits_.errorIsTerminal; }
  int Run(World& world, const RunOptions& options) override;

 private:
  Traits traits_;
};

}  // namespace eng::headless
