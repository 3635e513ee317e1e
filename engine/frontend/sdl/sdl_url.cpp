/*
 * Any non-empty address counts as openable; opening is left to the base class.
 */
#include "engine/frontend/sdl/sdl_url.h"

namespace eng::sdl {

bool SdlUrlOpener::IsOpenableAddress(const std::string& url) { return !url.empty(); }
bool SdlUrlOpener::Open(const std::string& url) { return eng::UrlOpener::Open(url); }

}  // namespace eng::sdl
