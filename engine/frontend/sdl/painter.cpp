#include "engine/frontend/sdl/painter.h"

namespace eng::sdl {

struct Painter::Impl {
  explicit Impl(eng::Log& l) : log(l) {}
  eng::Log& log;
};

Painter::Painter(eng::Log& log) : impl_(std::make_unique<Impl>(log)) {}
Painter::~Painter() = default;
bool Painter::LoadFonts(const std::string&, const std::string&) { return false; }
void Painter::Paint(SDL_Renderer*, const eng::DrawList&, float, float, float) {}
void Painter::ReleaseTextures() {}
Painter::Stats Painter::stats() const { return {}; }

}  // namespace eng::sdl
