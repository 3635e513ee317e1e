// Strings rendered ahead by the helpers, each with faces of its own, must be
// the very strings the painting thread would have made as it met them.
#include "frontend/sdl/text_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "frontend/sdl/work_pool.h"
#include "tests/frontend/draw_fixture.h"

namespace {

using eng::sdl::TextCache;
using eng::sdl::TextEntry;
using eng::sdl::TextKeyView;

TEST(TextCache, StringsRenderedAheadMatchThoseRenderedAsMet) {
  eng::Log log;
  log.SetEcho(false);
  TextCache ahead(log);
  TextCache met(log);
  ASSERT_TRUE(ahead.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold()));
  ASSERT_TRUE(met.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold()));

  static const std::string kCut("cut\0here", 8);
  // Sizes and weights mixed, so that faces are resized between strings.
  const std::vector<TextKeyView> keys = {
      {"7", 59, true, 0, 1},
      {"HINT", 42, true, 0, 1},
      {"LEVEL 12", 55, true, 0, 1},
      {"0 / 3 FOUND", 52, true, 0, 1},
      {"4821", 48, true, 0, 1},
      {"FIND THE NUMBERS HIDDEN IN THE GRID", 40, false, 300, 1},
      {"two lines\nleft aligned", 30, false, 0, 0},
      {"right aligned and wrapped", 33, false, 160, 2},
      {kCut, 36, false, 0, 1},
      {"   ", 20, false, 0, 1},  // only spaces
      {"7", 60, true, 0, 1},
      {"7", 59, false, 0, 1},
      {"HINT", 42, true, 0, 1},  // asked twice, made once
  };
  // One string already cached: it is not made again.
  ASSERT_NE(ahead.Get(keys[2], false), nullptr);
  ASSERT_EQ(ahead.renders(), 1u);

  eng::sdl::WorkPool pool(3);
  ahead.RenderAhead(keys, pool);
  EXPECT_EQ(ahead.renders(), keys.size() - 1);

  for (const TextKeyView& k : keys) {
    SCOPED_TRACE(std::string(k.text) + " at " + std::to_string(k.px) + (k.bold ? " bold" : ""));
    const TextEntry* a = ahead.Find(k);
    ASSERT_NE(a, nullptr);
    const TextEntry* m = met.Get(k, false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(a->w, m->w);
    EXPECT_EQ(a->h, m->h);
    EXPECT_EQ(a->top, m->top);
    EXPECT_TRUE(a->mask == m->mask);
  }
  EXPECT_TRUE(ahead.Find(keys[0])->mask.size() > 0);
}

// A new cache of the same fonts takes the faces an earlier one left
// (opening faces is much of a new painter's first frame): its strings must
// be those fresh faces make, whatever the order caches came and went in,
// and a cache of other fonts must not be given them.
TEST(TextCache, FacesLeftBehindServeOnlyTheSameFontsAndMakeTheSameStrings) {
  eng::Log log;
  log.SetEcho(false);
  const std::vector<TextKeyView> keys = {
      {"LEVEL 12", 55, true, 0, 1}, {"4821", 48, true, 0, 1},
      {"HINT", 42, false, 0, 1},    {"FIND THE NUMBERS", 40, false, 300, 1},
      {"7", 131, true, 0, 1},       {"0 / 3", 33, false, 0, 1},
  };
  // The reference lives throughout: its faces are its own.
  TextCache reference(log);
  ASSERT_TRUE(reference.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold()));
  std::vector<std::vector<std::uint8_t>> want;
  for (const TextKeyView& k : keys) want.push_back(reference.Get(k, false)->mask);

  eng::sdl::WorkPool pool(3);
  auto check = [&](TextCache& c, const char* who) {
    c.RenderAhead(keys, pool);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      SCOPED_TRACE(std::string(who) + ": " + std::string(keys[i].text));
      const TextEntry* e = c.Find(keys[i]);
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(e->mask == want[i]);
    }
  };
  {
    // Two at once, going in the other order than they came: each one's
    // faces must keep the bytes they read.
    auto a = std::make_unique<TextCache>(log);
    ASSERT_TRUE(a->LoadFonts(DrawFixture::Regular(), DrawFixture::Bold()));
    check(*a, "first");
    auto b = std::make_unique<TextCache>(log);
    ASSERT_TRUE(b->LoadFonts(DrawFixture::Regular(), DrawFixture::Bold()));
    check(*b, "second, beside the first");
    b.reset();
    a.reset();
    // Memory the freed font bytes were in is used again.
    std::vector<std::vector<unsigned char>> scribble(8, std::vector<unsigned char>(256 * 1024, 0x5a));
    TextCache later(log);
    ASSERT_TRUE(later.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold()));
    check(later, "after both");
  }
  const TextKeyView regular{"HINT", 42, false, 0, 1};
  const TextKeyView bold{"HINT", 42, true, 0, 1};
  // Regular for both weights, with the faces of the same regular font left
  // over: its bold strings are regular ones all the same.
  TextCache regularOnly(log);
  ASSERT_TRUE(regularOnly.LoadFonts(DrawFixture::Regular(), DrawFixture::Regular()));
  regularOnly.RenderAhead({bold, {"4821", 48, true, 0, 1}, {"7", 131, true, 0, 1}, regular}, pool);
  EXPECT_TRUE(regularOnly.Get(bold, false)->mask == reference.Get(regular, false)->mask);
  // Bold for both weights: its regular strings are bold ones.
  TextCache boldOnly(log);
  ASSERT_TRUE(boldOnly.LoadFonts(DrawFixture::Bold(), DrawFixture::Bold()));
  EXPECT_TRUE(boldOnly.Get(regular, false)->mask == reference.Get(bold, false)->mask);
  EXPECT_FALSE(reference.Get(regular, false)->mask == reference.Get(bold, false)->mask);
}

TEST(TextCache, WithoutFontsNothingIsRenderedAhead) {
  eng::Log log;
  log.SetEcho(false);
  TextCache cache(log);
  EXPECT_FALSE(cache.LoadFonts("/nonexistent/a.ttf", "/nonexistent/b.ttf"));
  const std::vector<TextKeyView> keys = {{"1", 40, true, 0, 1}, {"2", 40, true, 0, 1}, {"3", 40, false, 0, 1}};
  eng::sdl::WorkPool pool(2);
  cache.RenderAhead(keys, pool);
  EXPECT_EQ(cache.renders(), 0u);
  EXPECT_EQ(cache.Find(keys[0]), nullptr);
  EXPECT_EQ(cache.Get(keys[0], false), nullptr);
}

}  // namespace
