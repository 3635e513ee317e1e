#pragma once
#include <memory>

#include "frontend/front_end.h"
#include "frontend/headless/headless_front_end.h"

namespace eng {

// The platform's front end, or headless on its services (for scripts and the
// autoplayer). Inline: the kit knows no platform, the program links one.
inline std::unique_ptr<FrontEnd> MakeFrontEnd(bool headless) {
  std::unique_ptr<FrontEnd> platform = MakePlatformFrontEnd();
  if (!headless) return platform;
  return std::make_unique<headless::HeadlessFrontEnd>(std::move(platform));
}

}  // namespace eng
