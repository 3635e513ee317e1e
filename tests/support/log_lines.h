#pragma once
#include <string>

#include "engine/log.h"

// How many error lines a log holds (all of them, or those naming a path).
inline int ErrorLines(const eng::Log& log) {
  int n = 0;
  for (const std::string& line : log.AllLines()) n += line.rfind("ERROR: ", 0) == 0 ? 1 : 0;
  return n;
}

inline int ErrorLinesNaming(const eng::Log& log, const std::string& path) {
  int n = 0;
  for (const std::string& line : log.AllLines())
    if (line.rfind("ERROR: ", 0) == 0 && line.find(path) != std::string::npos) ++n;
  return n;
}
