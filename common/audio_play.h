#pragma once
#include "engine/audio.h"
#include "engine/behaviour.h"

// The game's one sound player. It lives across scene loads; a later copy
// (a scene that carries its own) removes itself.
class AudioPlay : public eng::Behaviour {
 public:
  static AudioPlay* Inst;

  // Clips set by the layout; 0 leaves a sound silent.
  eng::Audio::Clip clickClip = 0;
  eng::Audio::Clip cellTouchClip = 0;
  eng::Audio::Clip touchClip = 0;
  eng::Audio* myAudio = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PlayClip(eng::Audio::Clip clip);
  void PlayClick() { PlayClip(clickClip); }
  void PlayCellTouchSound() { PlayClip(cellTouchClip); }
  void PlayTouchSound() { PlayClip(touchClip); }
};
