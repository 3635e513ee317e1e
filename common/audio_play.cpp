#include "common/audio_play.h"

#include "engine/world.h"

AudioPlay* AudioPlay::Inst = nullptr;

void AudioPlay::Awake() {
  if (Inst == nullptr) {
    Inst = this;
    world().DontDestroyOnLoad(object());
  } else if (Inst != this) {
    // The first player keeps playing; this one was brought by a later scene.
    world().Destroy(object());
  }
}

void AudioPlay::Start() { myAudio = &world().audio(); }

void AudioPlay::OnDestroy() {
  if (Inst == this) Inst = nullptr;
}

void AudioPlay::PlayClip(eng::Audio::Clip clip) {
  if (clip == 0) return;
  // A click in the very frame the player was made comes before its start step.
  if (!myAudio) myAudio = &world().audio();
  myAudio->PlayOneShot(clip, 1.0f);
}
