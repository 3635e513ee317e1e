// Headless frames as files, and what happens when the bundled fonts are not
// there or are not fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/sdl/painter.h"
#include "tests/frontend/draw_fixture.h"
#include "tests/support/colors.h"
#include "tests/support/log_lines.h"
#include "tests/support/run_script.h"

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::sdl::Image;
using eng::sdl::Offscreen;

const Color kBackground{18, 24, 38, 255};

// A small scene: a red tile low on the left, a label near the top.
DrawFixture SmallScene() {
  // Positions are centres with y up, while picture rows count down from the top. The tile at y 40
  // therefore lands around row 320 - 40 = 280, spanning rows 260 to 300, and the label at y 280
  // lands around row 40.
  DrawFixture f(240, 320, kBackground);
  f.Rect(40, 40, 40, 40, kRed, 8);
  f.Text(120, 280, "Level 12", 32, Color{255, 255, 255, 255}, eng::Align::Center, true);
  return f;
}

TEST(Offscreen, WritesAPngThatShowsTheFrame) {
  eng::Log log;
  log.SetEcho(false);
  Offscreen off(log, DrawFixture::Regular(), DrawFixture::Bold());
  const DrawFixture f = SmallScene();
  const std::string path = MakeTempDir() + "/frame.png";
  std::string error;
  ASSERT_TRUE(off.WritePng(f.list, path, error)) << error;
  EXPECT_EQ(ErrorLines(log), 0);

  // Binary mode matters: the signature holds a carriage return, newlines and a 0x1A byte, which a
  // text-mode read may alter on some platforms.
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_GT(fs::file_size(path), 200u);

  const std::optional<Image> img = eng::sdl::ReadImage(path, error);
  ASSERT_TRUE(img) << error;
  ASSERT_EQ(img->width, 240);
  ASSERT_EQ(img->height, 320);
  // The tile: low on the left of the picture (y up on screen).
  EXPECT_TRUE(Near(img->At(40, 280), kRed));
  // This point and the next are where the tile would be if the picture were upside down or
  // mirrored, so both must show background.
  EXPECT_TRUE(Near(img->At(40, 40), kBackground));
  EXPECT_TRUE(Near(img->At(200, 280), kBackground));
  // The label: ink near the top, centred.
  Image top = *img;
  // Pixels are stored row by row from the top, so lowering the height and cutting the vector to
  // match keeps the first 80 rows. The tile starts at row 260 and cannot count as ink here.
  top.height = 80;
  top.pixels.resize(240 * 80);
  const InkBox ink = FindInk(top, kBackground);
  ASSERT_FALSE(ink.empty());
  EXPECT_NEAR(ink.centerX(), 120, 4);
  EXPECT_NEAR(ink.centerY(), 40, 4);

  Image direct;
  ASSERT_TRUE(off.Draw(f.list, direct, error)) << error;
  // The file holds exactly what was drawn, opaque throughout.
  EXPECT_TRUE(direct.pixels == img->pixels);
  for (const Color c : img->pixels) ASSERT_EQ(c.a, 255);
}

TEST(Offscreen, RefusesFramesItCannotMakeOrWrite) {
  eng::Log log;
  log.SetEcho(false);
  Offscreen off(log, DrawFixture::Regular(), DrawFixture::Bold());
  std::string error;
  Image img;
  // A zero side, a negative side and one far too large. The error is cleared before each attempt,
  // so an earlier message cannot stand in for a missing one.
  for (const auto& [w, h] : std::vector<std::pair<float, float>>{{0, 100}, {100, -5}, {100000, 100}}) {
    DrawFixture f(w, h);
    error.clear();
    EXPECT_FALSE(off.Draw(f.list, img, error));
    EXPECT_FALSE(error.empty());
  }
  const DrawFixture f = SmallScene();
  // The temporary folder exists but the folders below it do not, so the scene can be drawn and
  // only opening the file for writing fails.
  const std::string path = MakeTempDir() + "/no/such/folder/frame.png";
  error.clear();
  EXPECT_FALSE(off.WritePng(f.list, path, error));
  EXPECT_NE(error.find(path), std::string::npos);
  // It still works afterwards, at another size too.
  DrawFixture small(50, 60);
  EXPECT_TRUE(off.Draw(small.list, img, error)) << error;
  EXPECT_EQ(img.width, 50);
  EXPECT_EQ(img.height, 60);
}

TEST(Offscreen, ReadImageReportsAFileThatIsNotAPicture) {
  const std::string path = MakeTempDir() + "/broken.png";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before ReadImage opens it.
  std::ofstream(path) << "not a picture";
  std::string error;
  EXPECT_FALSE(eng::sdl::ReadImage(path, error));
  EXPECT_NE(error.find(path), std::string::npos);
}

// Which of the two font files is bad, and whether text must still appear. One good font is enough
// for both styles.
struct FontCase {
  const char* name;
  bool regularMissing;
  bool boldMissing;
  bool textStillDrawn;
};

TEST(Offscreen, AMissingOrBrokenFontIsReportedOnceAndPaintingGoesOn) {
  const std::string dir = MakeTempDir();
  const std::string missing = dir + "/NoSuchFont.ttf";
  const std::string broken = dir + "/Broken.ttf";
  std::ofstream(broken) << "this is not a font file";
  const std::vector<FontCase> cases = {
      {"regular missing: bold stands in", true, false, true},
      {"bold missing: regular stands in", false, true, true},
      {"both missing: shapes only", true, true, false},
  };
  for (const FontCase& c : cases) {
    // Each case runs twice: once with a path where no file exists, once with a file that exists
    // but holds no font.
    for (const std::string& bad : {missing, broken}) {
      SCOPED_TRACE(std::string(c.name) + " / " + bad);
      // A new log for each run makes the counts below start from zero.
      eng::Log log;
      log.SetEcho(false);
      const std::string regular = c.regularMissing ? bad : DrawFixture::Regular();
      const std::string bold = c.boldMissing ? bad : DrawFixture::Bold();
      // The error count is checked before any frame is drawn, so the fonts have to be loaded and
      // reported on construction.
      Offscreen off(log, regular, bold);
      // One line naming the file (the same file for both styles: still one).
      EXPECT_EQ(ErrorLinesNaming(log, bad), 1);
      EXPECT_EQ(ErrorLines(log), 1);

      DrawFixture f = SmallScene();
      f.Text(120, 200, "regular", 30);
      Image img;
      std::string error;
      for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(off.Draw(f.list, img, error)) << error;
      EXPECT_EQ(ErrorLines(log), 1) << "painting must not repeat the error";
      EXPECT_TRUE(Near(img.At(40, 280), kRed));
      Image top = img;
      // The top 160 rows hold both texts, centred near rows 40 and 120, and end well above the
      // tile at row 260. Ink found here can only be text.
      top.height = 160;
      top.pixels.resize(240 * 160);
      EXPECT_EQ(!FindInk(top, kBackground).empty(), c.textStillDrawn);
    }
  }
}

TEST(Offscreen, TheShippedFontsLoadCleanly) {
  eng::Log log;
  log.SetEcho(false);
  eng::sdl::Painter painter(log);
  EXPECT_TRUE(painter.LoadFonts(DrawFixture::Regular(), DrawFixture::Bold()));
  // An empty log rules out warnings and notes as well as the errors that a false result would
  // signal.
  EXPECT_TRUE(log.AllLines().empty());
  EXPECT_TRUE(fs::exists(std::string(NUMTRAIL_SOURCE_DIR) + "/assets/fonts/LICENSE.txt"));
}

}  // namespace
