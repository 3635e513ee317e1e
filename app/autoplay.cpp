#include "app/autoplay.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "board/board_records.h"
#include "board/common_rq.h"
#include "board/game_scene.h"
#include "board/text_child.h"
#include "engine/world.h"
#include "ui/game_face.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Generous bounds in frames: a stuck level is reported, never waited on forever.
constexpr int kBoardWait = 10 * 60;  // the build runs 0.2 s after the scene starts
constexpr int kGateWait = 5 * 60;    // a miss holds the gate for 0.1 s
constexpr int kPanelWait = 10 * 60;  // the level-complete panel comes 2 s after the last match
constexpr int kPathsPerTarget = 8;   // other spellings tried when a trace is not taken

// The board as the player sees it: the digit shown on every cell object and
// the cell's centre on screen.
struct VisibleBoard {
  int rows = 0;
  int cols = 0;
  std::vector<std::string> digit;
  std::vector<eng::Vec2> centre;
  const std::string& At(int i, int j) const { return digit[static_cast<std::size_t>(i * cols + j)]; }
  eng::Vec2 CentreOf(Coord c) const { return centre[static_cast<std::size_t>(c.i * cols + c.j)]; }
};

bool ReadBoard(eng::World& world, const GameScene& g, VisibleBoard& out) {
  if (!g.cellObjs.exists()) return false;
  out.rows = g.cellObjs.rows();
  out.cols = g.cellObjs.cols();
  out.digit.assign(static_cast<std::size_t>(out.rows * out.cols), std::string());
  out.centre.assign(static_cast<std::size_t>(out.rows * out.cols), eng::Vec2{});
  for (int i = 0; i < out.rows; ++i)
    for (int j = 0; j < out.cols; ++j) {
      const eng::Object* inst = g.cellObjs(i, j).inst;
      if (!inst || !inst->activeInHierarchy()) continue;
      const eng::WorldText* t = FirstTextChild(inst);
      const std::size_t k = static_cast<std::size_t>(i * out.cols + j);
      if (t) out.digit[k] = t->text;
      out.centre[k] = world.camera().WorldToScreen(inst->position());
    }
  return true;
}

// Depth-first search for chains of distinct neighbouring cells whose digits
// spell `s`. Calls `take` for each chain found until it returns true or
// `limit` chains were offered; true when one was taken.
class PathFinder {
 public:
  PathFinder(const VisibleBoard& b, const std::string& s, std::function<bool(const std::vector<Coord>&)> take,
             int limit)
      : b_(b), s_(s), take_(std::move(take)), left_(limit), used_(static_cast<std::size_t>(b.rows * b.cols), 0) {}

  bool Run() {
    if (s_.empty()) return false;
    for (int i = 0; i < b_.rows && left_ > 0; ++i)
      for (int j = 0; j < b_.cols && left_ > 0; ++j)
        if (Extend(i, j)) return true;
    return false;
  }

 private:
  bool Extend(int i, int j) {
    if (i < 0 || j < 0 || i >= b_.rows || j >= b_.cols || left_ <= 0) return false;
    const std::size_t k = static_cast<std::size_t>(i * b_.cols + j);
    if (used_[k]) return false;
    const std::string& d = b_.At(i, j);
    const std::size_t at = spelled_;
    if (d.empty() || s_.compare(at, d.size(), d) != 0) return false;
    used_[k] = 1;
    path_.emplace_back(i, j);
    spelled_ += d.size();
    bool taken = false;
    if (spelled_ == s_.size()) {
      --left_;
      taken = take_(path_);
    } else {
      for (int di = -1; di <= 1 && !taken; ++di)
        for (int dj = -1; dj <= 1 && !taken; ++dj)
          if (di != 0 || dj != 0) taken = Extend(i + di, j + dj);
    }
    path_.pop_back();
    spelled_ = at;
    used_[k] = 0;
    return taken;
  }

  const VisibleBoard& b_;
  const std::string& s_;
  std::function<bool(const std::vector<Coord>&)> take_;
  int left_;
  std::vector<char> used_;
  std::vector<Coord> path_;
  std::size_t spelled_ = 0;  // characters of s_ the path spells so far
};

class Player {
 public:
  explicit Player(eng::World& w) : w_(w) {}

  long long frames = 0;  // frames since the counter was last reset

  void Frame() {
    w_.Frame(kFrame);
    ++frames;
  }
  void Pointer(eng::PointerEvent::Type t, eng::Vec2 p) {
    w_.PushPointer({t, p});
    Frame();
  }
  bool WaitFor(const std::function<bool()>& ready, int maxFrames) {
    for (int k = 0; k < maxFrames; ++k) {
      if (ready()) return true;
      Frame();
    }
    return ready();
  }
  // The first button shown under root that a press at its centre does not
  // reach (another button's press area covers it); empty when all are.
  std::string UnreachableButton(const eng::Object* root) {
    w_.ReachableButtons(reachable_);
    std::string missing;
    Walk(root, [&](const eng::Object* o) {
      const eng::Button* b = o->button();
      if (!missing.empty() || !b || !b->interactable || !o->activeInHierarchy()) return;
      for (const auto& v : reachable_)
        if (v.obj == o) return;
      missing = o->name();
    });
    return missing;
  }
  // Press and release at the centre of the active button with that name.
  bool Click(const std::string& name) {
    eng::Object* b = w_.FindActiveButton(name);
    if (!b) return false;
    const eng::Vec2 p = w_.UiScreenPosition(b);
    Pointer(eng::PointerEvent::Type::Down, p);
    Pointer(eng::PointerEvent::Type::Up, p);
    return true;
  }
  void Trace(const VisibleBoard& board, const std::vector<Coord>& path) {
    for (std::size_t k = 0; k < path.size(); ++k)
      Pointer(k == 0 ? eng::PointerEvent::Type::Down : eng::PointerEvent::Type::Move, board.CentreOf(path[k]));
    Pointer(eng::PointerEvent::Type::Up, board.CentreOf(path.back()));
  }

  // Plays the level up to its level-complete panel; with moveOn, presses the
  // panel's next button, and the level counts only once the next board's
  // scene has really loaded. wrapAfterLast stores level 0 before moving on
  // from the pack's last level, so a longer run plays the pack again.
  AutoplayResult PlayLevel(bool moveOn, bool wrapAfterLast) {
    AutoplayResult r;
    frames = 0;
    auto boardReady = [] {
      return GameScene::Inst && GameScene::Inst->built && GameFace::Inst &&
             !(GameFace::Inst->canvasReady && GameFace::Inst->canvasReady->activeInHierarchy());
    };
    if (!WaitFor(boardReady, kBoardWait)) return Fail(r, "no-board", "");
    GameScene& g = *GameScene::Inst;
    r.level = g.level;
    r.targets = static_cast<int>(g.targets.size());
    // With the gate open no panel is up, and the bar's buttons must take presses.
    if (g.touchAllowed && GameFace::Inst && GameFace::Inst->topBar) {
      const std::string hidden = UnreachableButton(GameFace::Inst->topBar);
      if (!hidden.empty()) return Fail(r, "button-unreachable", hidden);
    }
    if (g.targets.empty()) {
      // The game says so and offers the next level, but a level with nothing
      // to find is a broken level file, not a completed level.
      WaitFor([this] { return w_.FindActiveButton("btnNext") != nullptr; }, kPanelWait);
      return Fail(r, "no-targets", "");
    }
    auto panelUp = [] {
      return GameFace::Inst && GameFace::Inst->canvasSS && GameFace::Inst->canvasSS->activeInHierarchy();
    };
    VisibleBoard board;
    for (;;) {
      if (panelUp()) break;  // also a level with nothing to find
      std::size_t next = g.targets.size();
      for (std::size_t k = 0; k < g.targets.size(); ++k)
        if (!g.targets[k].found) {
          next = k;
          break;
        }
      if (next == g.targets.size()) break;
      const std::string want = g.targets[next].str;
      if (!WaitFor([&g] { return g.GetTouchAllowedState(); }, kGateWait)) return Fail(r, "gate-closed", want);
      ReadBoard(w_, g, board);
      // Several spellings may exist; one the board does not take (a cell under
      // the interface, say) is a miss, and the next one is tried.
      // A trace that reloads the scene (a button under a cell) leaves this
      // board behind; nothing of it is touched after that.
      bool lost = false;
      const int sceneId = g.object()->id();  // ids are never reused; addresses may be
      PathFinder finder(
          board, want,
          [&](const std::vector<Coord>& path) {
            if (lost || !WaitFor([&g] { return g.GetTouchAllowedState(); }, kGateWait)) return false;
            Trace(board, path);
            lost = !GameScene::Inst || GameScene::Inst->object()->id() != sceneId;
            return !lost && g.targets[next].found;
          },
          kPathsPerTarget);
      const bool taken = finder.Run();
      if (lost) return Fail(r, "scene-changed", want);
      if (!taken) return Fail(r, "not-found", want);
    }
    if (!WaitFor([this] { return w_.FindActiveButton("btnNext") != nullptr; }, kPanelWait))
      return Fail(r, "no-next-button", "");
    // A player must be able to press every button the panel offers.
    const std::string hidden = UnreachableButton(GameFace::Inst->canvasSS);
    if (!hidden.empty()) return Fail(r, "button-unreachable", hidden);
    r.frames = frames;
    if (moveOn && !MoveOn(g, wrapAfterLast)) return Fail(r, "next-not-loaded", "");
    r.ok = true;
    return r;
  }

 private:
  // Presses Next on the level-complete panel; true once another game scene
  // has loaded (what the press did, not what the button says).
  bool MoveOn(const GameScene& g, bool wrapAfterLast) {
    if (wrapAfterLast && g.level == CommonRQ::MAX_LEVEL - 1) {
      w_.store().SetInt(CommonRQ::KEY_CURR_LEVEL, 0);
      w_.store().Flush();
    }
    const int sceneId = g.object()->id();
    Click("btnNext");
    return WaitFor([sceneId] { return GameScene::Inst && GameScene::Inst->object()->id() != sceneId; }, kGateWait);
  }
  AutoplayResult& Fail(AutoplayResult& r, const char* reason, const std::string& what) {
    r.reason = reason;
    r.target = what;
    r.frames = frames;
    return r;
  }
  template <class Fn>
  static void Walk(const eng::Object* o, Fn&& fn) {
    fn(o);
    for (const eng::Object* c : o->children()) Walk(c, fn);
  }

  eng::World& w_;
  std::vector<eng::World::ButtonView> reachable_;
};

// Words without spaces keep every line splittable on blanks.
std::string Word(std::string s) {
  if (s.empty()) return "-";
  for (char& c : s)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
  return s;
}

}  // namespace

AutoplayResult AutoplayLevel(eng::World& world) { return Player(world).PlayLevel(false, false); }

int RunAutoplay(eng::World& world, const AppOptions& o, bool progressLine) {
  const bool progress = progressLine;
  // The per-level build lines would bury the results; they stay in the log.
  world.log().SetEcho(false);
  world.log().TakeLines();  // what start-up wrote has been echoed already
  const auto start = std::chrono::steady_clock::now();
  Player p(world);
  auto clearProgress = [&] {
    if (progress) std::fputs("\r\033[K", stderr);
  };

  if (!p.WaitFor([&] { return world.FindActiveButton("btnPlay") != nullptr; }, kBoardWait) || !p.Click("btnPlay")) {
    std::fprintf(stdout, "error=no-play-button\n");
    return 1;
  }

  int completed = 0;
  int failed = 0;
  long long totalFrames = 0;
  for (int n = 0; n < o.autoplay; ++n) {
    // The next button is pressed for the last level too: a level counts
    // only when the one after it has loaded.
    AutoplayResult r = p.PlayLevel(true, n + 1 < o.autoplay);
    totalFrames += r.frames;
    // Keep only what says something went wrong; the build's own lines are
    // routine.
    for (const std::string& line : world.log().TakeLines())
      if (line.rfind("WARN: ", 0) == 0 || line.rfind("ERROR: ", 0) == 0 || line == "INFO: Too bad !!! data not full.") {
        clearProgress();
        std::fprintf(stderr, "%s\n", line.c_str());
      }
    clearProgress();
    std::fprintf(stdout, "level=%d targets=%d frames=%lld result=%s", r.level, r.targets, r.frames,
                 r.ok ? "ok" : "failed");
    if (!r.ok) std::fprintf(stdout, " reason=%s target=%s", r.reason.c_str(), Word(r.target).c_str());
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (r.ok) {
      ++completed;
    } else {
      ++failed;
    }
    if (progress) {
      std::fprintf(stderr, "[%d/%d] level=%d, %d failed", n + 1, o.autoplay, r.level, failed);
      std::fflush(stderr);
    }
    if (n + 1 == o.autoplay) break;
    if (r.ok) {
      p.frames = 0;
    } else {
      // Leave the level the player could not finish and go on with the next
      // one, so that one run reports every level that fails.
      if (r.level < 0) break;  // no board at all: nothing further will work
      if (r.level < CommonRQ::MAX_LEVEL - 1) {
        world.store().SetInt(CommonRQ::KEY_CURR_LEVEL, r.level + 1);
        world.store().Flush();
      }
      world.LoadScene(kGameScene);
      p.Frame();
    }
  }
  clearProgress();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stdout, "summary levels=%d completed=%d failed=%d frames=%lld seconds=%.3f\n", completed + failed,
               completed, failed, totalFrames, seconds);
  std::fflush(stdout);
  return failed == 0 && completed == o.autoplay ? 0 : 1;
}
