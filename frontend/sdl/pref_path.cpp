/*
 * Copies SDL's folder path, frees the original and strips trailing slashes, though a lone "/"
 * stays.
 */
#include "frontend/sdl/pref_path.h"

#include <SDL.h>

namespace eng::sdl {

std::string PrefPath(const std::string& org, const std::string& app) {
  char* p = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!p) return "";
  std::string s(p);
  SDL_free(p);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace eng::sdl
