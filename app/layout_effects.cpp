// The game scene's show: the pools that flash found trails and redden a
// miss, and the interface root of the level-done confetti.
#include <string>

#include "app/layouts.h"
#include "board/common_rq.h"
#include "engine/object.h"
#include "engine/world.h"
#include "play/trail_effects.h"

namespace {

constexpr int kGlowPools = 6;
constexpr int kSegmentsPerPool = 15;

// Over the board's trails, under the digits, like the trails themselves.
eng::LineSegment* OverlaySegment(eng::World& world, eng::Object* parent, int k, int order) {
  eng::Object* piece = world.CreateObject("fx_" + std::to_string(k), parent);
  auto* seg = piece->Add<eng::LineSegment>();
  seg->pointCount = 0;
  seg->roundCaps = true;
  seg->drawAbove = CommonRQ::ZORDER;
  seg->order = order;
  return seg;
}

}  // namespace

void BuildEffectsLayout(eng::World& world) {
  eng::Object* root = world.CreateObject("TrailEffects");
  auto* fx = root->Add<TrailEffects>();
  for (int g = 0; g < kGlowPools; ++g) {
    eng::Object* pool = world.CreateObject("glow_" + std::to_string(g), root);
    std::vector<eng::LineSegment*> lines;
    for (int k = 0; k < kSegmentsPerPool; ++k) lines.push_back(OverlaySegment(world, pool, k, 5));
    fx->glowPools.push_back(std::move(lines));
  }
  fx->missRoot = world.CreateObject("missTrail", root);
  for (int k = 0; k < kSegmentsPerPool; ++k) fx->missLines.push_back(OverlaySegment(world, fx->missRoot, k, 6));
  fx->missRoot->SetActive(false);
  // Over the board and the bars, under the panels.
  fx->uiRoot = world.CreateObject("WinShow");
}
