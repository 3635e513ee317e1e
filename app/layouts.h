#pragma once

namespace eng {
class World;
}
class GameScene;

// Scene data: the objects each scene starts with. One function per part of
// the screen, so each stays small.

// Title scene: background, name of the game, play button bound to
// StartScene::BtnPlay, and the long-lived sound player.
void BuildTitleLayout(eng::World& world);
// The long-lived ad wrappers (created with the title scene).
void BuildAdWrappers(eng::World& world);
// Game scene, board half: the object carrying GameScene with its templates
// (cellPrefab, pArrPrefab, bgSearchingPrefab) and lrGroup with its pools.
GameScene* BuildBoardLayout(eng::World& world);
// Game scene, interface half: GameFace with caption, sliding text, buttons,
// cover, top and bottom bars, and the four panels.
void BuildHudLayout(eng::World& world);
