#include "app/app.h"

#include <cstdio>
#include <memory>

#include "ads/ads_script.h"
#include "ads/sdk/report_thread.h"
#include "app/assets_dir.h"
#include "app/autoplay.h"
#include "app/game_calls.h"
#include "app/layouts.h"
#include "app/scenes.h"
#include "app/state_dump.h"
#include "app/window_icon.h"
#include "common/game_config.h"
#include "common/interface_sounds.h"
#include "engine/world.h"
#include "frontend/front_end.h"
#include "frontend/headless/script.h"

namespace {

// Scripts are made by tests and tools and may be long; still not endless.
// Parsed, a script takes some fifteen times its size, so a long one is
// refused by its size before it is read.
constexpr std::size_t kMaxScriptBytes = 4u << 20;

bool ReadStream(std::FILE* in, std::size_t limit, std::string& text) {
  text.clear();
  char buf[16384];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) {
    if (text.size() + n > limit) return false;
    text.append(buf, n);
  }
  return true;
}

// Whole lines to a standard stream, there at once (a test reads them as a
// run goes on).
void Say(std::FILE* to, const std::string& lines) {
  std::fwrite(lines.data(), 1, lines.size(), to);
  std::fflush(to);
}

// The shipped configuration is an asset; one given on the command line is a file.
void LoadConfig(const AppOptions& o, const eng::Assets& assets, const eng::FileReader& files, eng::Log& log) {
  const std::string path = o.configFile.empty() ? assets.FilePath("config.ini") : o.configFile;
  std::string why;
  std::optional<std::string> text;
  if (o.configFile.empty()) {
    text = assets.LoadFile("config.ini", &why);
  } else if (eng::FileRead r = files.Read(o.configFile); r.ok) {
    text = std::move(r.text);
  } else {
    why = r.error;
  }
  if (!text) {
    log.Error("cannot read the configuration file " + path + " (" + why + "); using the built-in defaults");
    return;
  }
  std::string error;
  if (!GameConfig::Get().LoadText(*text, error))
    log.Error("configuration file " + path + ": " + error + "; every other line is used");
}
eng::headless::ScriptHooks MakeHooks(eng::World& world, eng::ShotWriter* shots) {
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
  h.shot = [&world, shots](const std::string& path, std::string& e) {
    if (!shots) {
      e = "no offscreen renderer";
      return false;
    }
    eng::DrawList list;
    world.BuildDrawList(list);
    return shots->WritePng(list, path, e);
  };
  return h;
}

// The script's text from a file, or from standard input for "-"; false
// (and the line saying why) when it cannot be had.
bool ReadScript(const std::string& path, const eng::FileReader& files, std::string& text) {
  if (path == "-") {
    if (ReadStream(stdin, kMaxScriptBytes, text)) return true;
    Say(stderr,
        "script:0: the script on standard input is longer than " + std::to_string(kMaxScriptBytes) + " bytes\n");
    return false;
  }
  eng::FileRead file = files.Read(path, kMaxScriptBytes);
  if (!file.ok) {
    Say(stderr, "script:0: cannot read " + path + ": " + file.error + '\n');
    return false;
  }
  text = std::move(file.text);
  return true;
}

// The developer keys of a --debug window.
void DebugKey(char key) {
  const char* op = key == 't'   ? "GameScene.BtnTest"
                   : key == 'h' ? "GameScene.ShowHint"
                   : key == 'a' ? "GameScene.ShowAHint"
                   : key == 'r' ? "GameScene.Reset"
                                : nullptr;
  std::string error;
  if (op) RunGameCall(op, error);
}

// What every run holds, made in the order the game needs it: the assets and
// their configuration, the store, the services and the world with its scenes.
struct Game {
  eng::Log log;
  std::unique_ptr<eng::Assets> assets;
  std::unique_ptr<eng::SettingsStore> store;
  std::unique_ptr<eng::Random> random;
  std::unique_ptr<eng::Audio> audio;
  std::unique_ptr<eng::UrlOpener> url;
  std::unique_ptr<eng::World> world;

  // False when the store cannot be opened (the front end said why).
  bool Open(const AppOptions& o, eng::FrontEnd& frontEnd) {
    const std::string shipped = BuiltInAssetsDir(frontEnd.ProgramFolder());
    assets = std::make_unique<eng::Assets>(o.assetsDir.empty() ? shipped : o.assetsDir, shipped);
    assets->SetReader(&frontEnd.Files());
    LoadConfig(o, *assets, frontEnd.Files(), log);
    store = frontEnd.OpenStore(o.dataDir, log);
    if (!store) return false;
    random = std::make_unique<eng::Random>(o.seed ? *o.seed : eng::Random::EntropySeed());
    audio = frontEnd.MakeAudio(log);
    if (audio) audio->SetSynthesizer(&InterfaceSounds::Render);
    url = frontEnd.MakeUrlOpener(log);
    // Where there are no threads the stand-ins raise their reports inline;
    // they still reach the game through the main-loop queue.
    adsim::ReportThread::SetThreadsAvailable(frontEnd.HasThreads());
    eng::Platform platform{&log, store.get(), random.get(), audio.get(), url.get(), assets.get()};
    world = std::make_unique<eng::World>(platform, eng::ScreenInfo{o.screenW, o.screenH, o.dpi});
    RegisterScenes(*world);
    SetAdServicesRunSeed(o.headless ? o.seed : std::nullopt);
    return true;
  }
};

// The front end's own loop on the title scene.
int RunLoop(const AppOptions& o, eng::FrontEnd& frontEnd, eng::World& world, bool withIcon) {
  // In the window the stand-in ad services behave as real ones: timed
  // loads that can fail, videos that play, reports from another thread.
  SetAdsAutoMode(true);
  world.LoadSceneNow(kTitleScene);
  eng::RunOptions ro;
  ro.scripts = MakeHooks(world, nullptr);
  if (withIcon) ro.icon = WindowIcon(64);
  ro.maxFrames = o.frames;
  if (o.debug) ro.onDebugKey = DebugKey;
  return frontEnd.Run(world, ro);
}

}  // namespace

int RunApp(const AppOptions& o, eng::FrontEnd& frontEnd) {
  // A script is read and checked before anything runs.
  std::vector<eng::headless::Command> commands;
  std::string scriptText;
  const bool scripted = !o.script.empty();
  if (scripted && !ReadScript(o.script, frontEnd.Files(), scriptText)) return 2;

  Game game;
  if (!game.Open(o, frontEnd)) return 1;
  eng::World& world = *game.world;

  if (scripted) {
    eng::headless::ScriptHooks hooks = MakeHooks(world, nullptr);
    std::string error;
    if (!eng::headless::ParseScript(scriptText, hooks, commands, error)) {
      Say(stderr, error + '\n');
      return 2;
    }
    std::unique_ptr<eng::ShotWriter> shots = frontEnd.MakeShotWriter(game.log, *game.assets);
    hooks = MakeHooks(world, shots.get());
    world.LoadSceneNow(kTitleScene);
    return eng::headless::RunScript(
        world, commands, hooks, [](const std::string& s) { Say(stdout, s); },
        [](const std::string& s) { Say(stderr, s); });
  }
  if (o.headless && o.autoplay) {
    world.LoadSceneNow(kTitleScene);
    return RunAutoplay(world, o, frontEnd.ErrorIsTerminal());
  }
  if (o.headless) {
    Say(stderr, std::string("--headless needs --script FILE (or --autoplay N)\n") + UsageText());
    return 2;
  }
  return RunLoop(o, frontEnd, world, true);
}

int RunInPage(const AppOptions& o, eng::FrontEnd& frontEnd) {
  if (o.headless || !o.script.empty()) {
    Say(stderr, "numtrail: the page runs only its own loop (no --headless, no --script)\n");
    return 2;
  }
  Game game;
  if (!game.Open(o, frontEnd)) return 1;
  return RunLoop(o, frontEnd, *game.world, false);
}
