#include "app/app.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "ads/ads_script.h"
#include "app/assets_dir.h"
#include "app/autoplay.h"
#include "app/game_calls.h"
#include "app/layouts.h"
#include "app/scenes.h"
#include "app/state_dump.h"
#include "app/window_icon.h"
#include "common/game_config.h"
#include "engine/file_store_backend.h"
#include "engine/frontend/headless/script.h"
#include "engine/frontend/sdl/offscreen.h"
#include "engine/frontend/sdl/pref_path.h"
#include "engine/frontend/sdl/sdl_audio.h"
#include "engine/frontend/sdl/sdl_url.h"
#include "engine/frontend/sdl/window_app.h"
#include "engine/memory_store_backend.h"
#include "engine/read_file.h"
#include "engine/world.h"

namespace fs = std::filesystem;

namespace {

// Scripts are made by tests and tools and may be long; still not endless.
constexpr std::size_t kMaxScriptBytes = 64u << 20;

bool ReadStream(std::istream& in, std::size_t limit, std::string& text) {
  text.clear();
  char buf[16384];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    if (text.size() + static_cast<std::size_t>(in.gcount()) > limit) return false;
    text.append(buf, static_cast<std::size_t>(in.gcount()));
  }
  return true;
}

// The store lives in the data folder; the folder is made when missing.
std::string StorePath(const AppOptions& o, eng::Log& log) {
  std::string dir = o.dataDir;
  if (dir.empty()) dir = eng::sdl::PrefPath("NumberTrail", "numtrail");
  if (dir.empty()) {
    log.Error("no preference folder on this system; progress is kept for this run only");
    return "";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) log.Error("cannot create the data folder " + dir + ": " + ec.message());
  return dir + "/progress.store";
}

void LoadConfig(const AppOptions& o, const std::string& assetsDir, eng::Log& log) {
  const std::string path = o.configFile.empty() ? assetsDir + "/config.ini" : o.configFile;
  const eng::FileRead file = eng::ReadRegularFile(path);
  if (!file.ok) {
    log.Error("cannot read the configuration file " + path + " (" + file.error + "); using the built-in defaults");
    return;
  }
  std::string error;
  if (!GameConfig::Get().LoadText(file.text, error))
    log.Error("configuration file " + path + ": " + error + "; using the built-in defaults for the rest");
}

eng::headless::ScriptHooks MakeHooks(eng::World& world, eng::sdl::Offscreen* offscreen) {
  eng::headless::ScriptHooks h;
  h.dump = [&world] { return DumpState(world); };
  h.checkCall = [](const std::string& op, std::string& e) {
    if (IsGameCall(op)) return true;
    e = "unknown operation '" + op + "'";
    return false;
  };
  h.call = [](const std::string& op, std::string& e) { return RunGameCall(op, e); };
  h.cellCenter = [&world](int i, int j) { return CellScreenCenter(world, i, j); };
  h.checkAds = [](const std::vector<std::string>& a, std::string& e) { return CheckAdsCommand(a, e); };
  // The services' reports go through the main-loop queue as always; the
  // driver hands them over at once, so the next command already sees them.
  h.ads = [&world](const std::vector<std::string>& a, std::string& e) {
    const bool ok = RunAdsCommand(a, e);
    world.mainQueue().Drain();
    return ok;
  };
  h.store = [&world](const std::string& key, int value) {
    world.store().SetInt(key, value);
    return world.store().Flush();
  };
  h.hasScene = [&world](const std::string& name) { return world.HasScene(name); };
  h.shot = [&world, offscreen](const std::string& path, std::string& e) {
    if (!offscreen) {
      e = "no offscreen renderer";
      return false;
    }
    eng::DrawList list;
    world.BuildDrawList(list);
    return offscreen->WritePng(list, path, e);
  };
  return h;
}

}  // namespace

int RunApp(const AppOptions& o) {
  eng::Log log;
  const std::string shipped =
      ShippedAssetsDir(eng::sdl::BasePath(), NUMTRAIL_INSTALL_ASSETS_RELATIVE, NUMTRAIL_ASSETS_DIR);
  const std::string textRoot = o.assetsDir.empty() ? shipped : o.assetsDir;

  // A script is read and checked before anything runs.
  std::vector<eng::headless::Command> commands;
  std::string scriptText;
  const bool scripted = !o.script.empty();
  if (scripted) {
    if (o.script == "-") {
      if (!ReadStream(std::cin, kMaxScriptBytes, scriptText)) {
        std::cerr << "script:0: the script on standard input is longer than " << kMaxScriptBytes << " bytes\n";
        return 2;
      }
    } else {
      eng::FileRead file = eng::ReadRegularFile(o.script, kMaxScriptBytes);
      if (!file.ok) {
        std::cerr << "script:0: cannot read " << o.script << ": " << file.error << '\n';
        return 2;
      }
      scriptText = std::move(file.text);
    }
  }

  LoadConfig(o, shipped, log);
  // One running game per data folder: a second one would interleave its
  // saves with ours and lose progress.
  const std::string storePath = StorePath(o, log);
  std::unique_ptr<eng::StoreBackend> backend;
  if (storePath.empty()) {
    backend = std::make_unique<eng::MemoryStoreBackend>();
  } else {
    auto file = std::make_unique<eng::FileStoreBackend>(storePath);
    std::string error;
    if (!file->Lock(error)) {
      log.Error(error + "; quitting (one game at a time per data folder)");
      return 1;
    }
    backend = std::move(file);
  }
  eng::SettingsStore store(std::move(backend), log);
  eng::Random random(o.seed ? *o.seed : eng::Random::EntropySeed());
  eng::Assets assets(textRoot, shipped);
  std::unique_ptr<eng::Audio> audio;
  eng::sdl::SdlAudio* windowAudio = nullptr;
  std::unique_ptr<eng::UrlOpener> url;
  if (o.headless) {
    audio = std::make_unique<eng::Audio>();
    url = std::make_unique<eng::UrlOpener>();
  } else {
    auto sdlAudio = std::make_unique<eng::sdl::SdlAudio>(log);
    sdlAudio->SetDeferred(true);  // opened once the first frame is up
    windowAudio = sdlAudio.get();
    audio = std::move(sdlAudio);
    url = std::make_unique<eng::sdl::SdlUrlOpener>(log);
  }
  audio->SetLog(&log);
  eng::Platform platform{&log, &store, &random, audio.get(), url.get(), &assets};
  eng::World world(platform, eng::ScreenInfo{o.screenW, o.screenH, o.dpi});
  RegisterScenes(world);
  SetAdServicesRunSeed(o.headless ? o.seed : std::nullopt);

  if (scripted) {
    eng::headless::ScriptHooks hooks = MakeHooks(world, nullptr);
    std::string error;
    if (!eng::headless::ParseScript(scriptText, hooks, commands, error)) {
      std::cerr << error << '\n';
      return 2;
    }
    eng::sdl::Offscreen offscreen(log, assets.FilePath("fonts/Roboto-Regular.ttf"),
                                  assets.FilePath("fonts/Roboto-Bold.ttf"));
    hooks = MakeHooks(world, &offscreen);
    world.LoadSceneNow(kTitleScene);
    return eng::headless::RunScript(world, commands, hooks, std::cout, std::cerr);
  }
  if (o.headless && o.autoplay) {
    world.LoadSceneNow(kTitleScene);
    return RunAutoplay(world, o);
  }
  if (o.headless) {
    std::cerr << "--headless needs --script FILE (or --autoplay N)\n" << UsageText();
    return 2;
  }
  // In the window the stand-in ad services behave as real ones: timed
  // loads that can fail, videos that play, reports from another thread.
  SetAdsAutoMode(true);
  world.LoadSceneNow(kTitleScene);
  eng::sdl::WindowOptions wo;
  wo.regularFont = assets.FilePath("fonts/Roboto-Regular.ttf");
  wo.boldFont = assets.FilePath("fonts/Roboto-Bold.ttf");
  wo.maxFrames = o.frames;
  wo.icon = WindowIcon(64);
  if (o.debug)
    wo.onDebugKey = [](char key) {
      std::string error;
      switch (key) {
        case 't':
          RunGameCall("GameScene.BtnTest", error);
          break;
        case 'h':
          RunGameCall("GameScene.ShowHint", error);
          break;
        case 'a':
          RunGameCall("GameScene.ShowAHint", error);
          break;
        case 'r':
          RunGameCall("GameScene.Reset", error);
          break;
        default:
          break;
      }
    };
  const int status = eng::sdl::RunWindowed(world, wo);
  // Progress is on disk already; nothing is left for the sound device to do.
  if (windowAudio) windowAudio->LeaveDeviceAtExit();
  return status;
}
