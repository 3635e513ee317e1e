#include "ui/game_face.h"

#include "board/game_scene.h"
#include "common/common.h"
#include "engine/single_instance.h"
#include "engine/world.h"
#include "ui/hint_panel.h"
#include "ui/setting_panel.h"

GameFace* GameFace::Inst = nullptr;

void GameFace::Awake() {
  // An Inst left by an earlier load was cleared when its object went away.
  eng::ClaimInstance(Inst, this, false);
}

void GameFace::Start() {
  if (btnHint) btnHint->AddListener([this] { BtnHint(); });
  if (btnSetting) btnSetting->AddListener([this] { BtnSetting(); });
}

void GameFace::OnDestroy() { eng::ReleaseInstance(Inst, this); }

void GameFace::ReadyGame() {
  if (canvasReady) canvasReady->SetActive(false);
  if (topBar) topBar->SetActive(true);
  if (GameScene::Inst) GameScene::Inst->ShowBanner();
}

void GameFace::ShowGuide() { ShowGuidePanel(0.1f); }

void GameFace::MoreCoinRequest() { ShowMoreCoinPanel(0.1f); }

void GameFace::SetSlidingTxt(const std::string& s) {
  if (txtSlide) txtSlide->text = s;
}

void GameFace::BtnNext() {
  Common::PlayClick();
  world().LoadScene("GameScene");
}

void GameFace::BtnRate() {
  Common::PlayClick();
  Common::Rate();
}

void GameFace::BtnHint() {
  // Closing the gate at the press is what drops a second press during the wait.
  if (!GameScene::Inst || !GameScene::Inst->touchAllowed) return;
  GameScene::Inst->touchAllowed = false;
  Common::PlayClick();
  ShowHintPanel(0.1f);
}

void GameFace::BtnSetting() {
  if (!GameScene::Inst || !GameScene::Inst->touchAllowed) return;
  GameScene::Inst->touchAllowed = false;
  Common::PlayClick();
  ShowSettingPanel(0.1f);
}

void GameFace::ShowHintPanel(float _w) {
  StartSequence(_w, [this] {
    const int coins = Common::GetInt(Common::KEY_TOTAL_COIN);
    if (!canvasHint) return;
    if (HintPanel* panel = canvasHint->Get<HintPanel>()) {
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
