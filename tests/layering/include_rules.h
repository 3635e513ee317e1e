#pragma once
// Which folder may include which. Arrows point down only: the game's rooms
// include the engine and each other without a circle, never a front end, the
// app or a platform library; the engine includes nothing of the game, the
// app or the front ends; a front end includes the engine and front ends only.
#include <string>
#include <vector>

struct SourceFile {
  std::string path;  // from the source root, with '/' ("board/layout.cpp")
  std::string text;
};

// The room a path belongs to: "board", "play", "ui", "common", "ads",
// "ads/sdk" (the ad services' stand-ins), "engine", "frontend", "app", or ""
// for anything else.
std::string RoomOf(const std::string& path);

// One line per broken rule, naming the file, its line and what it includes;
// a circle of rooms is one line naming the rooms in order, with an include
// for each step. Empty when every rule holds.
std::vector<std::string> LayeringFaults(const std::vector<SourceFile>& files);

// Every .h and .cpp file under the rooms above, read from `root`.
std::vector<SourceFile> ReadSourceTree(const std::string& root);
