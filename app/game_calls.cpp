/*
 * Runs a fixed set of named operations on the game scene or its HUD for callers that hold only a
 * string. RunGameCall checks the name against the table, picks the singleton by the name's prefix,
 * then compares the name again to choose the method.
 */
#include "app/game_calls.h"

#include <array>

#include "board/game_scene.h"
#include "common/progress.h"
#include "engine/world.h"
#include "ui/game_face.h"

namespace {
// A name added here needs a branch in RunGameCall too; without one it passes the check and returns
// true having done nothing.
constexpr std::array<const char*, 6> kCalls{"GameScene.ShowHint", "GameScene.ShowAHint", "GameScene.BtnTest",
                                            "GameScene.Reset",    "GameFace.ShowGuide",  "GameFace.MoreCoinRequest"};
}

bool IsGameCall(const std::string& op) {
  for (const char* c : kCalls)
    if (op == c) return true;
  return false;
}

bool RunGameCall(const std::string& op, std::string& error) {
  if (!IsGameCall(op)) {
    error = "unknown operation '" + op + "'";
    return false;
  }
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (op.rfind("GameScene.", 0) == 0) {
    GameScene* g = GameScene::Inst;
    if (!g) {
      error = op + ": no game scene";
      return false;
    }
    if (op == "GameScene.ShowHint") {
      g->ShowHint();
      Progress::KeepBoard();  // a free hint: kept alone
    }
    if (op == "GameScene.ShowAHint") g->ShowAHint();
    if (op == "GameScene.BtnTest") g->BtnTest();
    if (op == "GameScene.Reset") g->Reset();
    return true;
  }
  GameFace* f = GameFace::Inst;
  if (!f) {
    error = op + ": no game scene";
    return false;
  }
  if (op == "GameFace.ShowGuide") f->ShowGuide();
  if (op == "GameFace.MoreCoinRequest") f->MoreCoinRequest();
  return true;
}

std::optional<eng::Vec2> CellScreenCenter(eng::World& world, int i, int j) {
  GameScene* g = GameScene::Inst;
  if (!g || !g->cellPositions.exists() || !g->cellPositions.contains(i, j)) return std::nullopt;
  return world.camera().WorldToScreen(g->cellPositions(i, j));
}
