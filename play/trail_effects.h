#pragma once
#include <cstdint>
#include <vector>

#include "common/coord.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "play/play_feedback.h"

// Shows off what the player did, drawing only on its own objects and on the
// look of the labels (never on what the board's state holds):
//  - a find: the trail flashes and widens (0.24 s), its tags flash, the find
//    sound and a buzz;
//  - a miss: the path turns red and shakes while it waits to be erased, then
//    fades (0.2 s), with a soft sound;
//  - the level done: every found trail lights up in turn, confetti falls and
//    a count rises, all within the 2 s before the level-complete panel;
//  - a tap on a found label flashes its trail;
//  - with "colour each trail" on, the tags of found trails in their trails'
//    hues (the board draws the trails themselves).
// What was found it reads from the board (GameScene::foundTrails), which a
// board put back from the store holds too.
// Between animations it changes nothing, so a resting screen stays at rest.
class TrailEffects : public eng::Behaviour, public PlayFeedback {
 public:
  ENG_LOOKUP_CLASS(TrailEffects, eng::Behaviour)
  // From the layout: pools of segments drawn over the trails, each as long
  // as the longest path, and the interface root for confetti and the count.
  std::vector<std::vector<eng::LineSegment*>> glowPools;
  eng::Object* missRoot = nullptr;
  std::vector<eng::LineSegment*> missLines;
  eng::Object* uiRoot = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void OnFound(int target, int group, const std::vector<Coord>& path) override;
  void OnMiss(const std::vector<Coord>& path) override;
  void OnLevelComplete() override;

  // Flashes the found trail drawn in `group`, starting `delay` seconds from now.
  void PulseTrail(int group, double delay, double seconds = 0.24);

 private:
  struct Glow {
    int group = -1;
    double start = 0.0;
    double seconds = 0.0;
    int slot = -1;  // the pool drawing it, once it has begun
  };
  struct Tag {
    eng::Sprite* sprite;
    eng::Color fill, outline;  // as the layout made it
  };
  struct Pop {
    eng::Object* label;
    double start;
    eng::Color fill{}, outline{};  // the tag's own colours, taken as it begins
    bool begun = false;
  };
  struct Piece {
    eng::Object* obj;
    eng::Vec2 from, velocity;
  };
  void StepGlows(double now);
  void StepPops(double now);
  void StepMiss(double now);
  void StepWin(double now);
  void ApplyHues();
  void TapLabels();
  void PopLabels(const std::string& text, double delay);
  void StartWin();

  std::vector<Glow> glows_;
  std::vector<bool> slotBusy_;
  std::vector<Pop> pops_;
  double missStart_ = -1.0;
  // The hue look last applied to the tags (so nothing is written while it holds).
  bool huesOn_ = false;
  std::size_t huesApplied_ = 0;
  std::vector<Tag> tags_;
  // The level-done show.
  double winStart_ = -1.0;
  std::size_t winTrails_ = 0;  // the trails it lights
  std::vector<Piece> confetti_;
  eng::UiText* count_ = nullptr;
  int countShown_ = -1;
  bool completeSounded_ = false;
  std::uint32_t rnd_ = 0x9E3779B9u;
};
