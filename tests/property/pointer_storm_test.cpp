// Long random pointer streams over the whole game screen: presses, moves and
// releases anywhere, clicks on whatever button is up, at any moment — before
// the board is built, while panels are open, after the level is complete,
// across scene reloads. After every frame the traced path must be a path
// and the input gate must never be closed for longer than the game's own
// pauses, unless a panel or a completed level holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/game_scene.h"
#include "tests/support/run_script.h"
#include "tests/support/test_world.h"
#include "ui/game_face.h"

namespace {

// The longest pause in which the gate is closed and nothing on screen holds
// it: a miss (0.1 s until the path clears), a HUD button (0.1 s until its
// panel shows), settings handing over to the next panel (0.1 s); plus the
// frame of the release and one of rounding.
constexpr int kMaxUnheldClosedFrames = 6 + 2;

const std::array<const char*, 9> kButtons{"btnHint",      "btnSetting",   "btnClose", "btnOK",  "btnMoreCoin",
                                          "btnHowToPlay", "btnResetGame", "btnNext",  "btnRate"};

bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }

int ShippedLevels() {
  int n = 0;
  while (std::filesystem::exists(std::string(NUMTRAIL_SOURCE_DIR) + "/assets/Data/lst_" + std::to_string(n) + ".txt"))
    ++n;
  return n;
}

struct StormCase {
  std::uint64_t seed;
  int w, h;
  float dpi;
  int coins;  // stored balance at the start: with enough, hints are paid ones
  // Levels of single-digit targets, so that random taps finish levels and
  // the completed-level hold and the next button get their share.
  bool easy = false;
};

// A pack of one one-digit target per level, for every level index, so that
// random taps finish levels and levels never run out.
std::string EasyPack() {
  const std::string root = MakeTempDir();
  std::filesystem::create_directories(root + "/Data");
  for (int k = 0; k < CommonRQ::MAX_LEVEL; ++k)
    std::ofstream(root + "/Data/lst_" + std::to_string(k) + ".txt") << k % 10 << "\n";
  return root;
}

void PrintTo(const StormCase& c, std::ostream* os) {
  *os << "seed " << c.seed << ", " << c.w << "x" << c.h << " at " << c.dpi << " dpi, " << c.coins << " coins"
      << (c.easy ? ", one-digit levels" : "");
}

class PointerStorm : public ::testing::TestWithParam<StormCase> {
 protected:
  void SetUp() override {
    const StormCase& c = GetParam();
    tw = std::make_unique<TestWorld>(c.w, c.h, c.dpi, c.seed, c.easy ? EasyPack() : std::string());
    rng.seed(static_cast<std::mt19937::result_type>(c.seed));
    const int levels = c.easy ? CommonRQ::MAX_LEVEL : std::max(ShippedLevels(), 1);
    tw->store.SetInt("RQ_CURR_LEVEL", std::uniform_int_distribution<int>(0, levels - 1)(rng));
    tw->store.SetInt("TOTAL_COIN", c.coins);
    tw->LoadGame();  // the stream starts at once, before the build
  }

  // ---- what the stream does ----
  void Push(eng::PointerEvent::Type t, eng::Vec2 p) {
    std::ostringstream e;
    e << (t == eng::PointerEvent::Type::Down ? "down "
          : t == eng::PointerEvent::Type::Up ? "up "
                                             : "move ")
      << p.x << " " << p.y;
    Note(e.str());
    (*tw)->PushPointer({t, p});
    Frame();
  }
  // What the next frame is for, kept with the state after it for a failure
  // message.
  void Note(std::string what) { action = std::move(what); }
  void Record() {
    std::ostringstream e;
    e << "frame " << frames << ": " << (action.empty() ? "-" : action);
    action.clear();
    if (const GameScene* g = GameScene::Inst) {
      int found = 0;
      for (const auto& t : g->targets) found += t.found ? 1 : 0;
      e << " | scene " << g->object()->id() << " built " << g->built << " gate " << g->touchAllowed << " down "
        << g->mouseDown << " path " << g->touchPath.size() << " found " << found << "/" << g->targets.size();
    }
    if (const GameFace* f = GameFace::Inst)
      e << " panels " << (Shown(f->canvasHint) ? 'H' : '-') << (Shown(f->canvasSetting) ? 'S' : '-')
        << (Shown(f->canvasGuide) ? 'G' : '-') << (Shown(f->canvasSS) ? 'D' : '-');
    recent.push_back(e.str());
    if (recent.size() > 40) recent.erase(recent.begin());
  }
  void Frame() {
    (*tw)->Frame(1.0 / 60.0);
    ++frames;
    Record();
    Check();
  }
  eng::Vec2 AnyPoint() {
    const auto& s = (*tw)->screen();
    return {std::uniform_real_distribution<float>(-20.0f, static_cast<float>(s.width) + 20.0f)(rng),
            std::uniform_real_distribution<float>(-20.0f, static_cast<float>(s.height) + 20.0f)(rng)};
  }
  // The centre of a cell near the last one, the way a finger slides.
  bool CellPoint(bool jump, eng::Vec2& out) {
    GameScene* g = GameScene::Inst;
    if (!g || !g->built || !g->cellPositions.exists()) return false;
    if (jump) {
      cur = {std::uniform_int_distribution<int>(0, g->rowCount - 1)(rng),
             std::uniform_int_distribution<int>(0, g->colCount - 1)(rng)};
    } else {
      std::uniform_int_distribution<int> d(-1, 1);
      cur.i = std::clamp(cur.i + d(rng), 0, g->rowCount - 1);
      cur.j = std::clamp(cur.j + d(rng), 0, g->colCount - 1);
    }
    out = (*tw)->camera().WorldToScreen(g->cellPositions(cur.i, cur.j));
    return true;
  }
  bool ButtonPoint(eng::Vec2& out) {
    std::vector<eng::Object*> up;
    for (const char* name : kButtons)
      if (eng::Object* b = (*tw)->FindActiveButton(name)) up.push_back(b);
    if (up.empty()) return false;
    eng::Object* b = up[std::uniform_int_distribution<std::size_t>(0, up.size() - 1)(rng)];
    lastButton = b->name();
    out = (*tw)->UiScreenPosition(b);
    return true;
  }

  void Step() {
    using T = eng::PointerEvent::Type;
    const int r = std::uniform_int_distribution<int>(0, 99)(rng);
    eng::Vec2 p;
    if (r < 8) {
      Push(T::Down, AnyPoint());
    } else if (r < 13) {
      if (CellPoint(true, p)) Push(T::Down, p);
    } else if (r < 17) {
      if (CellPoint(true, p)) {  // a tap spells one digit
        Push(T::Down, p);
        Push(T::Up, p);
      }
    } else if (r < 26) {
      Push(T::Move, AnyPoint());
    } else if (r < 52) {
      if (CellPoint(false, p)) Push(T::Move, p);
    } else if (r < 62) {
      Push(T::Up, (*tw)->input().position);
    } else if (r < 70) {
      if (ButtonPoint(p)) {  // a click
        Note("click " + lastButton);
        Push(T::Down, p);
        Push(T::Up, p);
      }
    } else if (r < 74) {
      if (ButtonPoint(p)) {  // pressed on a button, let go elsewhere
        Push(T::Down, p);
        const eng::Vec2 q = AnyPoint();
        Push(T::Move, q);
        Push(T::Up, q);
      }
    } else if (r < 86) {
      const int n = std::uniform_int_distribution<int>(1, 12)(rng);
      Note("idle " + std::to_string(n));
      for (int k = 0; k < n && !HasFatalFailure(); ++k) Frame();
    } else {
      if (CellPoint(true, p)) Push(T::Move, p);
    }
  }

  // ---- what must hold after every frame ----
  void Check() {
    if (HasFatalFailure()) return;
    GameScene* g = GameScene::Inst;
    ASSERT_NE(g, nullptr) << Where();
    const auto& path = g->touchPath;
    if (!g->built) {
      ASSERT_TRUE(path.empty()) << "a path before the board exists" << Where();
    }
    ASSERT_LE(static_cast<int>(path.size()), g->maxPathLen) << Where();
    std::string spelled;
    for (std::size_t a = 0; a < path.size(); ++a) {
      ASSERT_TRUE(g->cellInfos.contains(path[a].i, path[a].j)) << Where();
      spelled += g->cellInfos(path[a].i, path[a].j)->letter;
      for (std::size_t b = 0; b < a; ++b) {
        ASSERT_FALSE(path[a] == path[b]) << "cell twice" << Where();
      }
      if (a > 0) {
        ASSERT_TRUE(GameScene::IsAdjacentCoord(path[a - 1].i, path[a - 1].j, path[a].i, path[a].j))
            << "not neighbours" << Where();
      }
    }
    ASSERT_EQ(g->touchStr, spelled) << Where();

    const GameFace* face = GameFace::Inst;
    const bool panel = face && (Shown(face->canvasHint) || Shown(face->canvasSetting) || Shown(face->canvasGuide) ||
                                Shown(face->canvasSS));
    if (panel) {
      ASSERT_FALSE(g->touchAllowed) << "a panel is up over an open board" << Where();
    }
    const bool complete = g->built && g->IsAllFound();
    unheldClosed = (g->touchAllowed || panel || complete) ? 0 : unheldClosed + 1;
    ASSERT_LE(unheldClosed, kMaxUnheldClosedFrames) << "the gate stays closed with nothing holding it" << Where();

    if (g->object()->id() != lastScene) {  // object ids are never reused
      ++scenes;
      lastScene = g->object()->id();
    }
    if (complete) sawComplete = true;
    if (panel) sawPanel = true;
  }

  std::string Where() const {
    std::ostringstream s;
    s << " (frame " << frames << ", scene " << scenes << ")";
    const GameFace* f = GameFace::Inst;
    if (f)
      s << "\n panels: hint " << Shown(f->canvasHint) << " setting " << Shown(f->canvasSetting) << " guide "
        << Shown(f->canvasGuide) << " done " << Shown(f->canvasSS);
    s << "\n last steps:";
    for (const auto& r : recent) s << "\n  " << r;
    return s.str();
  }

  std::unique_ptr<TestWorld> tw;
  std::mt19937 rng;
  Coord cur{5, 5};
  long frames = 0;
  int unheldClosed = 0;
  int scenes = 0;
  int lastScene = 0;
  std::string lastButton;
  std::vector<std::string> recent;
  std::string action;
  bool sawComplete = false;
  bool sawPanel = false;
};

TEST_P(PointerStorm, PathStaysAPathAndTheGateAlwaysComesBack) {
  for (int n = 0; n < 6000 && !HasFatalFailure(); ++n) Step();
  if (HasFatalFailure()) return;
  // Left alone, a board with no panel up is open again.
  Push(eng::PointerEvent::Type::Up, (*tw)->input().position);
  for (int k = 0; k < 30; ++k) Frame();
  const GameFace* face = GameFace::Inst;
  const bool panel = face && (Shown(face->canvasHint) || Shown(face->canvasSetting) || Shown(face->canvasGuide) ||
                              Shown(face->canvasSS));
  const GameScene* g = GameScene::Inst;
  if (!panel && !(g->built && g->IsAllFound())) {
    EXPECT_TRUE(g->touchAllowed);
  }
  // The stream must have reached panels and reloads, or it tested little.
  EXPECT_TRUE(sawPanel);
  EXPECT_GT(scenes, 1);
  if (GetParam().easy) {
    EXPECT_TRUE(sawComplete) << Where();
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, PointerStorm,
                         ::testing::Values(StormCase{1, 1080, 2340, 420, 0}, StormCase{2, 1080, 2340, 420, 5000},
                                           StormCase{3, 1080, 1920, 480, 150}, StormCase{4, 768, 1024, 160, 5000},
                                           StormCase{5, 1440, 3200, 560, 0}, StormCase{6, 1536, 2048, 320, 300},
                                           StormCase{7, 1080, 2340, 420, 0, true},
                                           StormCase{8, 768, 1024, 160, 5000, true}));

}  // namespace
