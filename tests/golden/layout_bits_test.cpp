// The board's layout figures at full float precision, at the five device
// profiles, against the text committed beside this file. The dump prints
// pixels to four decimals, which hides a change of a few units in the last
// place; these lines show every bit (nine significant digits give a float back
// exactly). `./build.sh goldens` writes them anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/game_scene.h"
#include "tests/golden/golden_files.h"
#include "tests/support/test_world.h"

namespace {

void Add(std::string& out, const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  out += buf;
  out += '\n';
}

double D(float v) { return v; }

// The built board: the layout results, every cell's screen point, the label
// slots, and every object's place and scale in creation order.
std::string LayoutFigures(eng::World& world, const GameScene& g) {
  std::string out;
  Add(out, "cellSize %.9g gridTopY %.9g gridBottomY %.9g labelScale %.9g %.9g", D(g.cellSize), D(g.gridTopY),
      D(g.gridBottomY), D(g.labelScaleX), D(g.labelScaleY));
  for (int i = 0; i < g.rowCount; ++i)
    for (int j = 0; j < g.colCount; ++j) {
      const eng::Vec2 c = g.cellPositions(i, j);
      Add(out, "cell %d %d %.9g %.9g", i, j, D(c.x), D(c.y));
    }
  for (size_t r = 0; r < g.labelSlots.size(); ++r)
    for (size_t k = 0; k < g.labelSlots[r].size(); ++k)
      Add(out, "slot %zu %zu %.9g %.9g", r, k, D(g.labelSlots[r][k].x), D(g.labelSlots[r][k].y));
  for (const auto& o : world.objects()) {
    if (o->destroyed()) continue;
    const eng::Vec2 p = o->position(), s = o->lossyScale();
    Add(out, "object %s %d %.9g %.9g scale %.9g %.9g", o->name().c_str(), o->activeInHierarchy() ? 1 : 0, D(p.x),
        D(p.y), D(s.x), D(s.y));
  }
  return out;
}

class LayoutBits : public testing::TestWithParam<Profile> {};

TEST_P(LayoutBits, MatchCommittedText) {
  const Profile& p = GetParam();
  TestWorld tw(p.w, p.h, static_cast<float>(p.dpi), kGoldenSeed);
  tw.BuildGame();
  ASSERT_TRUE(GameScene::Inst && GameScene::Inst->built);
  const std::string got = LayoutFigures(*tw, *GameScene::Inst);

  const std::string path = GoldenPath(std::string("layout_") + p.name + ".txt");
  if (WritingGoldens()) {
    WriteGolden(path, got);
    return;
  }
  const std::vector<std::string> want = Lines(ReadFile(path)), have = Lines(got);
  ASSERT_FALSE(want.empty()) << "no golden text in " << path << "; write it with ./build.sh goldens";
  int differing = 0;
  for (size_t k = 0; k < std::max(want.size(), have.size()); ++k) {
    const std::string a = k < want.size() ? want[k] : "(none)", b = k < have.size() ? have[k] : "(none)";
    if (a == b) continue;
    if (differing++ == 0)
      ADD_FAILURE() << p.name << ", line " << k + 1 << ": expected \"" << a << "\", got \"" << b << "\"";
  }
  if (differing > 0)
    ADD_FAILURE() << differing << " of " << want.size() << " lines differ from " << path
                  << " (if the change is meant, write them anew with ./build.sh goldens)";
}

INSTANTIATE_TEST_SUITE_P(Profiles, LayoutBits, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<Profile>& info) { return std::string(info.param.name); });

}  // namespace
