#pragma once
#include <string>

// The names the scenes are registered and loaded by.
inline const std::string kTitleScene = "StartScene";
inline const std::string kGameScene = "GameScene";
