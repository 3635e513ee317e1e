#pragma once
// The board as a player would find it again after a restart: what it shows,
// not where the pointer is or when the dump was taken.
#include <nlohmann/json.hpp>

inline nlohmann::json BoardState(const nlohmann::json& dump) {
  nlohmann::json out;
  const nlohmann::json& b = dump["board"];
  for (const char* k : {"level", "grid", "digitColors", "targets", "labels", "lines", "lineGroupIndex", "testIndex"})
    out[k] = b[k];
  return out;
}
