#include "common/audio_play.h"

#include "common/options.h"
#include "engine/single_instance.h"
#include "engine/world.h"

AudioPlay* AudioPlay::Inst = nullptr;

void AudioPlay::Awake() {
  // The first player keeps playing; one brought by a later scene goes.
  eng::ClaimInstance(Inst, this, true);
}

void AudioPlay::Start() { myAudio = &world().audio(); }

void AudioPlay::OnDestroy() { eng::ReleaseInstance(Inst, this); }

void AudioPlay::PlayClip(eng::Audio::Clip clip) {
  if (clip == 0 || !Options::Sound()) return;
  // A click in the very frame the player was made comes before its start step.
  if (!myAudio) myAudio = &world().audio();
  myAudio->PlayOneShot(clip, 1.0f);
}

void AudioPlay::Buzz(int ms) {
  if (!Options::Sound()) return;
  if (!myAudio) myAudio = &world().audio();
  myAudio->Buzz(ms);
}
