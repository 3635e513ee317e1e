#pragma once
#include "engine/audio.h"
#include "engine/behaviour.h"

// The game's one sound player. It lives across scene loads; a later copy
// (a scene that carries its own) removes itself. The sound switch in the
// settings silences every clip (and the buzz).
class AudioPlay : public eng::Behaviour {
 public:
  ENG_LOOKUP_CLASS(AudioPlay, eng::Behaviour)
  static AudioPlay* Inst;

  // Clips set by the layout; 0 leaves a sound silent.
  eng::Audio::Clip clickClip = 0;
  eng::Audio::Clip cellTouchClip = 0;
  eng::Audio::Clip touchClip = 0;
  // The game's answers: a number found, a miss, a level done, coins.
  eng::Audio::Clip findClip = 0;
  eng::Audio::Clip missClip = 0;
  eng::Audio::Clip completeClip = 0;
  eng::Audio::Clip coinsClip = 0;
  eng::Audio* myAudio = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PlayClip(eng::Audio::Clip clip);
  void PlayClick() { PlayClip(clickClip); }
  void PlayCellTouchSound() { PlayClip(cellTouchClip); }
  void PlayTouchSound() { PlayClip(touchClip); }
  // A short buzz with a find, where the device vibrates; silent with sound off.
  void Buzz(int ms);
};
