#include "ui/setting_panel.h"

#include "common/common.h"
#include "common/progress.h"
#include "common/scene_names.h"
#include "engine/object.h"
#include "engine/world.h"
#include "ui/game_face.h"

void SettingPanel::Start() {
  if (btnClose) btnClose->AddListener([this] { BtnClose(); });
  if (btnMoreCoin) btnMoreCoin->AddListener([this] { BtnMoreCoin(); });
  if (btnHowToPlay) btnHowToPlay->AddListener([this] { BtnHowToPlay(); });
  if (btnResetGame) btnResetGame->AddListener([this] { BtnResetGame(); });
}

void SettingPanel::BtnClose() {
  Common::PlayClick();
  CloseAfter(0.1f);
}

void SettingPanel::BtnMoreCoin() {
  Common::PlayClick();
  MoreCoinAfter(0.1f);
}

void SettingPanel::BtnHowToPlay() {
  Common::PlayClick();
  HowToPlayAfter(0.1f);
}

void SettingPanel::BtnResetGame() {
  Common::PlayClick();
  ResetGameAfter(0.1f);
}

// The next panel opens from a HUD sequence, so hiding this one does not stop
// it; the hold passes to that panel, so the gate stays closed until it is
// left.
void SettingPanel::MoreCoinAfter(float _w) {
  StartSequence(_w, [this] {
    PassHoldTo(GateHolder::kHintPanel);
    if (GameFace::Inst) GameFace::Inst->MoreCoinRequest();
    object()->SetActive(false);
  });
}

void SettingPanel::HowToPlayAfter(float _w) {
  StartSequence(_w, [this] {
    PassHoldTo(GateHolder::kGuidePanel);
    if (GameFace::Inst) GameFace::Inst->ShowGuide();
    object()->SetActive(false);
  });
}

// The whole scene is rebuilt on a new board; the store keeps the level and
// the coins.
void SettingPanel::ResetGameAfter(float _w) {
  StartSequence(_w, [this] {
    Progress::Restart();
    world().LoadScene(kGameScene);
  });
}
