#pragma once
#include <memory>
#include <string>

#include "engine/world.h"
#include "frontend/posix/local_platform.h"

// A world with in-memory services and the shipped assets, for unit tests.
// Scenes are registered; nothing is loaded until the test says so.
struct TestWorld {
  eng::LocalPlatform services;
  eng::Log& log = services.log;
  eng::SettingsStore& store = services.store;
  eng::Random& random = services.random;
  eng::Audio& audio = services.audio;
  eng::UrlOpener& url = services.url;
  eng::Assets& assets = services.assets;
  std::unique_ptr<eng::World> world;

  explicit TestWorld(int w = 1080, int h = 2340, float dpi = 420.0f, std::uint64_t seed = 1,
                     std::string assetsRoot = "");
  ~TestWorld();
  eng::World& operator*() { return *world; }
  eng::World* operator->() { return world.get(); }

  void Frames(int n);           // n frames of 1/60 s
  void Down(float x, float y);  // pointer events, then one frame
  void Move(float x, float y);
  void Up();
  void LoadGame();   // loads "GameScene" now
  void BuildGame();  // loads it and runs frames until the board is built
};
