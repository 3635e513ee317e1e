#include "common/audio_play.h"
#include "common/common.h"

// Without a sound player the request is dropped; the caller goes on.
void Common::PlayClick() {
  if (AudioPlay::Inst) AudioPlay::Inst->PlayClick();
}

void Common::CellTouchSound() {
  if (AudioPlay::Inst) AudioPlay::Inst->PlayCellTouchSound();
}

void Common::TouchSound() {
  if (AudioPlay::Inst) AudioPlay::Inst->PlayTouchSound();
}

void Common::RightSound() {}
