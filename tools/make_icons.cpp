// Renders the game's icon art (app/window_icon.cpp, the window's icon) as the
// PNG icons of the installable page, with the desktop's own painter:
//   icon-180.png           the home-screen icon of systems that round it themselves
//   icon-192.png, icon-512.png
//   icon-maskable-512.png  the art inside the middle 80 %, for launchers that crop
//
//   make_icons OUTPUT_FOLDER
#include <cstdio>
#include <iostream>
#include <string>

#include "app/window_icon.h"
#include "engine/log.h"
#include "frontend/sdl/offscreen.h"

namespace {

struct Icon {
  const char* file;
  int size;
  float artShare;
};

// The art's corners reach 0.55 of its side from the centre: at 0.7 of the
// icon they stay inside a circle of 0.4, the part a cropping launcher keeps.
constexpr Icon kIcons[] = {
    {"icon-180.png", 180, 1.0f},
    {"icon-192.png", 192, 1.0f},
    {"icon-512.png", 512, 1.0f},
    {"icon-maskable-512.png", 512, 0.7f},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_icons OUTPUT_FOLDER\n";
    return 2;
  }
  const std::string dir = argv[1];
  eng::Log log;
  const std::string fonts = std::string(NUMTRAIL_ASSETS_DIR) + "/fonts/";
  eng::sdl::Offscreen offscreen(log, fonts + "Roboto-Regular.ttf", fonts + "Roboto-Bold.ttf");
  for (const Icon& icon : kIcons) {
    std::string error;
    if (!offscreen.WritePng(AppIcon(icon.size, icon.artShare), dir + "/" + icon.file, error)) {
      std::cerr << "make_icons: " << error << '\n';
      return 1;
    }
  }
  return 0;
}
