/*
 * Holds one Painter inside a private Impl, built with the caller's log; painter() lends it by
 * reference, valid only as long as the Offscreen lives.
 */
#include "engine/frontend/sdl/offscreen.h"

#include "engine/frontend/sdl/painter.h"

namespace eng::sdl {

std::optional<Image> ReadImage(const std::string&, std::string& error) {
  error = "not yet";
  return std::nullopt;
}

struct Offscreen::Impl {
  explicit Impl(eng::Log& l) : painter(l) {}
  Painter painter;
};

Offscreen::Offscreen(eng::Log& log, const std::string&, const std::string&) : impl_(std::make_unique<Impl>(log)) {}
// Defined here because destroying `impl_` needs the complete Impl type.
Offscreen::~Offscreen() = default;
bool Offscreen::Draw(const eng::DrawList&, Image&, std::string& error) {
  error = "not yet";
  return false;
}
bool Offscreen::WritePng(const eng::DrawList&, const std::string&, std::string& error) {
  error = "not yet";
  return false;
}
Painter& Offscreen::painter() { return impl_->painter; }

}  // namespace eng::sdl
