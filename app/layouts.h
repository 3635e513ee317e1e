#pragma once
#include <cstdint>
#include <optional>

namespace eng {
class World;
}
class GameFace;
class GameScene;

// Scene data: the objects each scene starts with. One function per part of
// the screen, so each stays small.

// Title scene: background, name of the game, play button bound to
// StartScene::BtnPlay, and the long-lived sound player.
void BuildTitleLayout(eng::World& world);
// The long-lived ad wrappers (created with the title scene).
void BuildAdWrappers(eng::World& world);
// The seed the stand-in ad services take when the configuration gives none
// (standin_seed 0); without one they draw from entropy. Headless runs pass
// --seed, so a script with `ads auto` is the same run every time.
void SetAdServicesRunSeed(std::optional<std::uint64_t> seed);
// Game scene, board half: the object carrying GameScene with its templates
// (cellPrefab, pArrPrefab, bgSearchingPrefab) and lrGroup with its pools.
GameScene* BuildBoardLayout(eng::World& world);
// Game scene, interface half: GameFace with caption, sliding text, buttons,
// cover, top and bottom bars, and the four panels.
GameFace* BuildHudLayout(eng::World& world);
// Game scene, the show: what flashes a found trail, reddens a miss and
// celebrates a finished level (drawing only).
void BuildEffectsLayout(eng::World& world);
