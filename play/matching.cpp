// Deciding whether a released path spells a target, and finishing the level.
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
  for (std::size_t k = 0; k < targets.size(); ++k) {
    TargetEntry& t = targets[k];
    if (t.found || t.str != s) continue;
    matched = true;
    t.found = true;
    foundTrails.push_back({static_cast<int>(k), touchPath});
    SetLabelsDone(s);
    SetPathDone(touchPath, FoundTrailColour(lineGroupIndex));
    if (PlayFeedback::Inst)
      PlayFeedback::Inst->OnFound(static_cast<int>(&t - targets.data()), lineGroupIndex, touchPath);
    ++lineGroupIndex;
    if (IsAllFound()) CompleteLevel();
    // The check is over; after the last target the completed level holds on.
    touchAllowed.Release(GateHolder::kCheck);
    touchStr.clear();
    touchPath.clear();
    // On disk before play goes on; a completed level was stored above.
    if (!touchAllowed.IsHeldBy(GateHolder::kLevelComplete)) Progress::KeepBoard();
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
  // The next index and the end of the kept board, in one commit. The last
  // level has no successor to store.
  Progress::AdvanceLevel(L < CommonRQ::MAX_LEVEL - 1 ? std::optional<int>(L + 1) : std::nullopt);
  LevelDone(2.0f, message);
  if (PlayFeedback::Inst) PlayFeedback::Inst->OnLevelComplete();
  // The board takes no more input in this scene: not after a miss's pending
  // clear step, nor after a late reward.
  touchAllowed.Hold(GateHolder::kLevelComplete);
}

void GameScene::RefuseLevel() {
  const int L = GetCurrLevel();
  const bool hasNext = L < CommonRQ::MAX_LEVEL - 1;
  // Stored at once (with no board kept), so a restart or the title's play
  // button moves on too.
  Progress::AdvanceLevel(hasNext ? std::optional<int>(L + 1) : std::nullopt);
  touchAllowed.Hold(GateHolder::kLevelComplete);
  Common::HideBanner();
  if (hud) hud->ShowLevelError(L, hasNext);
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
    // Kept when the miss changed the board: moving back turned hinted
    // digits plain, or the clear hid a test reveal drawn in this group.
    if (recoloured_ || lineGroupIndex < testIndex) Progress::KeepBoard();
    recoloured_ = false;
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
  // The count and the coins together (Progress).
  Progress::GrantReward();
  // The reward ends the hint/coin panel, and with it that panel's hold.
  touchAllowed.Release(GateHolder::kHintPanel);
  if (hud) hud->HideHintPanel();
  ShowBanner();
}

void GameScene::ShowBanner() {
  if (bigScreen) Common::ShowBanner();
}

void GameScene::HideBanner() { Common::HideBanner(); }
