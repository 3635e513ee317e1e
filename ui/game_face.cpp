/*
 * Puts the state of the board on screen and opens the panels after a short wait. A press on the
 * hint or settings button takes the board's touch gate for that panel at once; a sequence on this
 * object then fills the panel and shows it. ShowGuide and MoreCoinRequest take no hold themselves,
 * as the settings panel passes its own on before calling them. The instance claimed in Awake is
 * how that panel reaches this object, until OnDestroy gives it up.
 */
#include "ui/game_face.h"

#include "board/game_scene.h"
#include "common/common.h"
#include "common/scene_names.h"
#include "engine/single_instance.h"
#include "engine/world.h"
#include "ui/hint_panel.h"
#include "ui/level_error_panel.h"
#include "ui/setting_panel.h"

GameFace* GameFace::Inst = nullptr;

namespace {
void SetShown(eng::Component* c, bool shown) {
  if (c && c->object()) c->object()->SetActive(shown);
}
}  // namespace

void GameFace::Awake() {
  // An Inst left by an earlier load was cleared when its object went away.
  eng::ClaimInstance(Inst, this, false);
}

void GameFace::Start() {
  if (btnHint) btnHint->AddListener([this] { BtnHint(); });
  if (btnSetting) btnSetting->AddListener([this] { BtnSetting(); });
}

void GameFace::OnDestroy() {
  eng::ReleaseInstance(Inst, this);
  // The board must not reach a HUD that is gone.
  if (GameScene::Inst && GameScene::Inst->hud == this) GameScene::Inst->hud = nullptr;
}

void GameFace::ReadyGame() {
  if (canvasReady) canvasReady->SetActive(false);
  if (topBar) topBar->SetActive(true);
  if (GameScene::Inst) GameScene::Inst->ShowBanner();
}

void GameFace::ShowGuide() { ShowGuidePanel(0.1f); }

void GameFace::MoreCoinRequest() { ShowMoreCoinPanel(0.1f); }

void GameFace::SetSlidingTxt(const std::string& s) {
  // Plain assignment keeps the text's storage, so tracing does not allocate.
  if (txtSlide) txtSlide->text = s;
}

void GameFace::SetCaption(const std::string& s) {
  if (txtDetail) txtDetail->text = s;
}

// The sliding text takes the place of the caption and both buttons during a trace, and gives it
// back afterwards.
void GameFace::ShowTracing(bool tracing) {
  SetShown(txtDetail, !tracing);
  SetShown(btnHint, !tracing);
  SetShown(btnSetting, !tracing);
  SetShown(txtSlide, tracing);
}

void GameFace::ShowLevelDone(const std::string& message) {
  if (txtContent) txtContent->text = message;
  if (canvasSS) canvasSS->SetActive(true);
}

void GameFace::ShowLevelError(int level, bool hasNext) {
  // Only the panel's own Show makes it visible, so an object without a LevelErrorPanel stays as it
  // is.
  if (LevelErrorPanel* panel = canvasError ? canvasError->Get<LevelErrorPanel>() : nullptr) panel->Show(level, hasNext);
}

void GameFace::HideHintPanel() {
  if (canvasHint) canvasHint->SetActive(false);
}

void GameFace::BtnNext() {
  Common::PlayClick();
  // Loads the same scene afresh; which level it builds is not passed from here.
  world().LoadScene(kGameScene);
}

void GameFace::BtnRate() {
  Common::PlayClick();
  Common::Rate();
}

void GameFace::BtnHint() {
  // Closing the gate at the press is what drops a second press during the wait.
  if (!GameScene::Inst || !GameScene::Inst->touchAllowed) return;
  GameScene::Inst->touchAllowed.Hold(GateHolder::kHintPanel);
  Common::PlayClick();
  ShowHintPanel(0.1f);
}

void GameFace::BtnSetting() {
  if (!GameScene::Inst || !GameScene::Inst->touchAllowed) return;
  // The holder must match the one SettingPanel is constructed with, since the panel later releases
  // or passes on the gate under that name.
  GameScene::Inst->touchAllowed.Hold(GateHolder::kSettingPanel);
  Common::PlayClick();
  ShowSettingPanel(0.1f);
}

void GameFace::ShowHintPanel(float _w) {
  StartSequence(_w, [this] {
    // Read when the wait ends, so the offer follows the balance of that moment and not of the
    // press.
    const int coins = Common::GetInt(Common::KEY_TOTAL_COIN);
    if (!canvasHint) return;
    if (HintPanel* panel = canvasHint->Get<HintPanel>()) {
      // A balance of exactly the price still buys a hint. The type set here decides what OK does
      // in HintPanel: reveal and pay, or ask for a video.
      if (coins >= Common::COIN_PER_HINT) {
        panel->type = static_cast<int>(HintPanelType::Hint);
        if (panel->txtTitle) panel->txtTitle->text = "NEED HELP ?";
        if (panel->txtContent)
          panel->txtContent->text = "COST " + std::to_string(Common::COIN_PER_HINT) + " COINS TO REVEAL A PATH.";
      } else {
        panel->type = static_cast<int>(HintPanelType::MoreCoin);
        if (panel->txtTitle) panel->txtTitle->text = "SORRY, NOT ENOUGH COIN!";
        if (panel->txtContent)
          panel->txtContent->text =
              "JUST WATCH A QUICK VIDEO TO GET +" + std::to_string(Common::COIN_REWARD) + " COINS IN REWARD.";
      }
    }
    // Shown last, so the type and texts are already in place when the panel appears.
    canvasHint->SetActive(true);
  });
}

void GameFace::ShowSettingPanel(float _w) {
  StartSequence(_w, [this] {
    const int coins = Common::GetInt(Common::KEY_TOTAL_COIN);
    if (!canvasSetting) return;
    if (SettingPanel* panel = canvasSetting->Get<SettingPanel>(); panel && panel->txtCoinNum)
      panel->txtCoinNum->text = std::to_string(coins);
    canvasSetting->SetActive(true);
  });
}

void GameFace::ShowGuidePanel(float _w) {
  StartSequence(_w, [this] {
    if (canvasGuide) canvasGuide->SetActive(true);
  });
}

void GameFace::ShowMoreCoinPanel(float _w) {
  StartSequence(_w, [this] {
    if (!canvasHint) return;
    // The type is set along with the texts because this same panel may still carry the hint offer
    // from an earlier opening.
    if (HintPanel* panel = canvasHint->Get<HintPanel>()) {
      panel->type = static_cast<int>(HintPanelType::MoreCoin);
      if (panel->txtTitle) panel->txtTitle->text = "WANT MORE COINS ?";
      if (panel->txtContent)
        panel->txtContent->text =
            "PLEASE WATCH A QUICK VIDEO TO GET +" + std::to_string(Common::COIN_REWARD) + " COINS IN REWARD.";
    }
    canvasHint->SetActive(true);
  });
}
