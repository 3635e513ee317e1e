/*
 * Plays the clip of each game event through the current AudioPlay, which applies the sound switch
 * itself; without a player a call does nothing.
 */
#include "common/game_sounds.h"

#include "common/audio_play.h"

namespace GameSounds {

void Find() {
  if (!AudioPlay::Inst) return;
  AudioPlay::Inst->PlayClip(AudioPlay::Inst->findClip);
  AudioPlay::Inst->Buzz(20);
}

void Miss() {
  if (AudioPlay::Inst) AudioPlay::Inst->PlayClip(AudioPlay::Inst->missClip);
}

void Complete() {
  if (AudioPlay::Inst) AudioPlay::Inst->PlayClip(AudioPlay::Inst->completeClip);
}

void Coins() {
  if (AudioPlay::Inst) AudioPlay::Inst->PlayClip(AudioPlay::Inst->coinsClip);
}

}  // namespace GameSounds
