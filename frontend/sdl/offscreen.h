#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/math.h"

namespace eng::sdl {

class Painter;

// An RGBA picture in memory, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<eng::Color> pixels;
  eng::Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a PNG (or any format the image library knows) into RGBA.
std::optional<Image> ReadImage(const std::string& path, std::string& error);

// Headless frames: SDL's software renderer on a memory surface, no display.
class Offscreen {
 public:
  Offscreen(eng::Log& log, const std::string& regularTtf, const std::string& boldTtf);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  // Draws the list at 1:1 (list.screenW x list.screenH) into `out`.
  bool Draw(const eng::DrawList& list, Image& out, std::string& error);
  // Draws the list as a window would: into a width x height picture cleared
  // to `bars`, the device screen at `scale` from (offsetX, offsetY).
  struct View {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    eng::Color bars{0, 0, 0, 255};
  };
  bool DrawView(const eng::DrawList& list, const View& view, Image& out, std::string& error);
  // Draws the list at 1:1 and writes it as a PNG.
  bool WritePng(const eng::DrawList& list, const std::string& path, std::string& error);

  Painter& painter();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
