#include "common/common.h"

#include "common/progress.h"
#include "engine/world.h"

std::string Common::androidURL;

int Common::GetInt(const std::string& key) { return Progress::GetInt(key); }

// Durable when it returns; a key the store cannot hold changes nothing.
void Common::SetInt(const std::string& key, int value) { Progress::SetInt(key, value); }

int Common::RndInt(int min, int max) { return eng::World::Current().random().Range(min, max); }

void Common::MessLst(std::vector<Coord>& list, float fraction) {
  // The number of swaps: size times fraction in single precision, truncated.
  // Other arithmetic would change which board a given seed builds.
  const float product = static_cast<float>(list.size()) * fraction;
  const int n = static_cast<int>(product);
  if (n <= 0) return;
  const int count = static_cast<int>(list.size());
  for (int k = 0; k < n; ++k) {
    const int a = RndInt(0, count);
    const int b = RndInt(0, count);
    std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
  }
}

namespace {
float ScreenH() { return static_cast<float>(eng::World::Current().screen().height); }
}  // namespace

float Common::GetBotYInGame() { return ScreenH() / 1334.0f * BOT_BAR_HEIGHT; }

float Common::GetTopYExtraInGame(float extra) {
  const float h = ScreenH();
  return h + (h / -1334.0f) * (TOP_BAR_HEIGHT + extra);
}

float Common::GetTopYInGame() {
  const float h = ScreenH();
  return h + (h / -1334.0f) * TOP_BAR_HEIGHT;
}
