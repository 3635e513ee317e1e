// The longest target a level may hold fits inside its label tag, measured
// with the bundled font at the size the label is drawn, on every device
// profile. This is what sets the longest entry of the level pack.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/game_scene.h"
#include "tests/support/run_script.h"
#include "tests/support/test_world.h"
#include "tools/lib/level_rules.h"

namespace {

struct Screen {
  int w, h;
  float dpi;
};

// Clear space between the digits and the tag's edge, as a share of the tag's
// height.
constexpr float kGap = 0.04f;

TEST(LabelFit, LongestTargetFitsItsTagOnEveryScreen) {
  // One label per template column, each of the widest length allowed.
  const std::string root = MakeTempDir();
  std::filesystem::create_directories(root + "/Data");
  std::string line;
  for (int k = 0; k < 4; ++k) {
    if (k) line += ',';
    line += std::string(static_cast<std::size_t>(levelpack::kMaxDigits), static_cast<char>('5' + k));
  }
  std::ofstream(root + "/Data/lst_0.txt") << line << "\n";

  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const std::string font = std::string(NUMTRAIL_SOURCE_DIR) + "/assets/fonts/Roboto-Bold.ttf";
  for (const Screen& s : {Screen{1080, 2340, 420}, Screen{1080, 1920, 480}, Screen{1440, 3200, 560},
                          Screen{768, 1024, 160}, Screen{1536, 2048, 320}}) {
    TestWorld tw(s.w, s.h, s.dpi, 1, root);
    tw.BuildGame();
    ASSERT_TRUE(GameScene::Inst && GameScene::Inst->built);
    const float ppu = tw->camera().PixelsPerUnit();
    ASSERT_EQ(GameScene::Inst->targetLabels.size(), 4u);
    for (const TargetLabel& label : GameScene::Inst->targetLabels) {
      const eng::Sprite* tag = label.inst->Get<eng::Sprite>();
      ASSERT_NE(tag, nullptr);
      const float tagW = tag->width / 100.0f * label.inst->lossyScale().x * ppu;
      const float tagH = tag->height / 100.0f * label.inst->lossyScale().y * ppu;
      const float radius =
          tag->cornerRadius / 100.0f * std::min(label.inst->lossyScale().x, label.inst->lossyScale().y) * ppu;
      const eng::WorldText* text = nullptr;
      const eng::Object* textObj = nullptr;
      for (const eng::Object* child : label.inst->children())
        if ((text = child->Get<eng::WorldText>())) {
          textObj = child;
          break;
        }
      ASSERT_NE(text, nullptr);
      ASSERT_EQ(text->text.size(), static_cast<std::size_t>(levelpack::kMaxDigits));
      // As the painter draws it: the font opened at the rounded pixel size.
      const int px = static_cast<int>(std::lround(text->size / 100.0f * textObj->lossyScale().y * ppu));
      TTF_Font* f = TTF_OpenFont(font.c_str(), px);
      ASSERT_NE(f, nullptr) << TTF_GetError();
      TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
      int w = 0;
      int h = 0;
      ASSERT_EQ(TTF_SizeUTF8(f, text->text.c_str(), &w, &h), 0);
      // The ink of the digits, above and below the baseline.
      int top = 0;
      int bottom = 0;
      for (char c : text->text) {
        int minx, maxx, miny, maxy, advance;
        ASSERT_EQ(TTF_GlyphMetrics(f, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &advance), 0);
        top = std::max(top, maxy);
        bottom = std::min(bottom, miny);
      }
      TTF_CloseFont(f);
      // The rounded ends take this much from each side at the height of the
      // digits' top and bottom.
      const float halfInk = std::min(radius, static_cast<float>(top - bottom) * 0.5f);
      const float endInset = radius - std::sqrt(radius * radius - halfInk * halfInk);
      const float room = tagW - 2.0f * (endInset + kGap * tagH);
      EXPECT_LE(static_cast<float>(w), room) << s.w << "x" << s.h << ": \"" << text->text << "\" is " << w
                                             << " px, room " << room << " px in a tag of " << tagW << " x " << tagH;
    }
  }
  TTF_Quit();
  std::filesystem::remove_all(root);
}

}  // namespace
