// Deciding whether a released path spells a target, and finishing the level.
#include <climits>

#include "board/game_scene.h"
#include "common/common.h"
#include "engine/object.h"
#include "play/play_feedback.h"

namespace {
eng::WorldText* LabelText(const TargetLabel& label) {
  return label.inst ? label.inst->GetInChildren<eng::WorldText>() : nullptr;
}
}  // namespace

void GameScene::CheckStr(const std::string& s) {
  bool matched = false;
  for (TargetEntry& t : targets) {
    if (t.found || t.str != s) continue;
    matched = true;
    t.found = true;
    SetLabelsDone(s);
    SetPathDone(touchPath, CommonRQ::lineDoneColor);
    if (PlayFeedback::Inst)
      PlayFeedback::Inst->OnFound(static_cast<int>(&t - targets.data()), lineGroupIndex, touchPath);
    ++lineGroupIndex;
    if (IsAllFound()) CompleteLevel();
    // The check is over; after the last target the completed level holds on.
    touchAllowed.Release(GateHolder::kCheck);
    touchStr.clear();
    touchPath.clear();
    break;
  }
  if (!matched) {
    if (PlayFeedback::Inst) PlayFeedback::Inst->OnMiss(touchPath);
    ClearPathLater(0.1f);
  }
  SetSlideStr("");
}

void GameScene::SetLabelsDone(const std::string& s) {
  // Every undone label with these digits: a duplicate target dims both.
  for (TargetLabel& label : targetLabels) {
    if (label.bDone) continue;
    eng::WorldText* text = LabelText(label);
    if (!text || text->text != s) continue;
    label.bDone = true;
    text->color = CommonRQ::colorDoneBlur;
  }
}

void GameScene::CompleteLevel() {
  const int L = GetCurrLevel();
  const std::string message =
      "You have completed the LEVEL " + std::to_string(L + 1) + "/" + std::to_string(CommonRQ::MAX_LEVEL);
  // The last level has no successor to store.
  if (L < CommonRQ::MAX_LEVEL - 1) Common::SetInt(CommonRQ::KEY_CURR_LEVEL, L + 1);
  LevelDone(2.0f, message);
  if (PlayFeedback::Inst) PlayFeedback::Inst->OnLevelComplete();
  // The board takes no more input in this scene: not after a miss's pending
  // clear step, nor after a late reward.
  touchAllowed.Hold(GateHolder::kLevelComplete);
}

bool GameScene::IsAllFound() const {
  for (const TargetEntry& t : targets)
    if (!t.found) return false;
  return true;
}

void GameScene::ClearPathLater(float _w) {
  StartSequence(_w, [this] {
    ClearGroupLines(GetGroupLines(lineGroupIndex));
    touchAllowed.Release(GateHolder::kCheck);
    touchPath.clear();
    touchStr.clear();
  });
}

void GameScene::LevelDone(float _wTime, const std::string& _levelDoneStr) {
  StartSequence(_wTime, [this, _levelDoneStr] {
    if (hud) hud->ShowLevelDone(_levelDoneStr);
    Common::HideBanner();
    ShowAdsLater(0.3f);
  });
}

void GameScene::ShowAdsLater(float _wTime) {
  StartSequence(_wTime, [] { Common::ShowAds(); });
}

void GameScene::RewardSuccess() {
  const int coins = Common::GetInt(Common::KEY_TOTAL_COIN);
  // A balance at the top of the range stays there instead of wrapping negative.
  const int total = coins > INT_MAX - Common::COIN_REWARD ? INT_MAX : coins + Common::COIN_REWARD;
  Common::SetInt(Common::KEY_TOTAL_COIN, total);
  // The reward ends the hint/coin panel, and with it that panel's hold.
  touchAllowed.Release(GateHolder::kHintPanel);
  if (hud) hud->HideHintPanel();
  ShowBanner();
}

void GameScene::ShowBanner() {
  if (bigScreen) Common::ShowBanner();
}

void GameScene::HideBanner() { Common::HideBanner(); }
