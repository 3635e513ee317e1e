// The game as a command line under node, for the scenario tests on the wasm
// build: the desktop's files through node's file layer, no threads, no
// window, no offscreen painter. Linked into that program only; the page
// has its own front end and no file code.
#include "engine/world.h"
#include "frontend/front_end.h"
#include "frontend/posix/file_store.h"
#include "frontend/posix/read_file.h"

namespace eng {

namespace {

class CliFrontEnd : public FrontEnd {
 public:
  std::unique_ptr<SettingsStore> OpenStore(const std::string& dataDir, Log& log) override {
    return frontend::OpenFileStore(dataDir, "", log);
  }
  std::unique_ptr<Audio> MakeAudio(Log& log) override {
    auto audio = std::make_unique<Audio>();
    audio->SetLog(&log);
    return audio;
  }
  std::unique_ptr<UrlOpener> MakeUrlOpener(Log& /*log*/) override { return std::make_unique<UrlOpener>(); }
  const FileReader& Files() const override { return files_; }
  bool HasThreads() const override { return false; }
  int Run(World& world, const RunOptions& /*options*/) override {
    world.log().Error("this build runs only headless (--headless --script or --autoplay)");
    return 2;
  }

 private:
  PosixFileReader files_;
};

}  // namespace

std::unique_ptr<FrontEnd> MakePlatformFrontEnd() { return std::make_unique<CliFrontEnd>(); }

}  // namespace eng
