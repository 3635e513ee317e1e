#pragma once
#include <string>

#include "board/board_hud.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/object.h"

// The heads-up display of the game scene: caption, sliding text, hint and
// settings buttons, the cover shown while the board builds, the top bar and
// the four panels. Every reference is wired by the scene layout.
class GameFace : public eng::Behaviour, public BoardHud {
 public:
  static GameFace* Inst;

  eng::UiText* txtDetail = nullptr;
  eng::UiText* txtSlide = nullptr;
  eng::UiText* txtContent = nullptr;
  eng::Button* btnSetting = nullptr;
  eng::Button* btnHint = nullptr;
  eng::Object* canvasSS = nullptr;
  eng::Object* canvasHint = nullptr;
  eng::Object* canvasSetting = nullptr;
  eng::Object* canvasGuide = nullptr;
  eng::Object* canvasError = nullptr;  // a level that cannot be built; carries a LevelErrorPanel
  eng::Object* canvasReady = nullptr;
  eng::Object* topBar = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowGuide();
  void MoreCoinRequest();

  // ---- what the board and play show on the HUD ----
  void ReadyGame() override;
  void SetSlidingTxt(const std::string& s) override;
  void SetCaption(const std::string& s) override;
  void ShowTracing(bool tracing) override;
  void ShowLevelDone(const std::string& message) override;
  void ShowLevelError(int level, bool hasNext) override;
  void HideHintPanel() override;
  void BtnNext();
  void BtnRate();
  void BtnHint();
  void BtnSetting();

 private:
  void ShowHintPanel(float _w);
  void ShowSettingPanel(float _w);
  void ShowGuidePanel(float _w);
  void ShowMoreCoinPanel(float _w);
};
