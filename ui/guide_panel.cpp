/*
 * Wires the close button to a click sound and a delayed close.
 */
#include "ui/guide_panel.h"

#include "common/common.h"

void GuidePanel::Start() {
  if (btnClose) btnClose->AddListener([this] { BtnClose(); });
}

void GuidePanel::BtnClose() {
  Common::PlayClick();
  CloseAfter(0.1f);
}
