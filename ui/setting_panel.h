#pragma once
#include "engine/components.h"
#include "ui/modal_panel.h"

// The settings panel: shows the balance the HUD wrote into it and hands over
// to the coin offer, the how-to-play panel or a restart of the level.
class SettingPanel : public ModalPanel {
 public:
  ENG_LOOKUP_CLASS(SettingPanel, ModalPanel)
  SettingPanel() : ModalPanel(GateHolder::kSettingPanel) {}
  eng::Button* btnClose = nullptr;
  eng::UiText* txtCoinNum = nullptr;
  eng::Button* btnMoreCoin = nullptr;
  eng::Button* btnResetGame = nullptr;
  eng::Button* btnHowToPlay = nullptr;

  void Start() override;

  void BtnClose();
  void BtnMoreCoin();
  void BtnHowToPlay();
  void BtnResetGame();

 private:
  void MoreCoinAfter(float _w);
  void HowToPlayAfter(float _w);
  void ResetGameAfter(float _w);
};
