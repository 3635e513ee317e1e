// The include rules, on small made-up trees (each breaking one rule) and on
// the real source tree.
#include "tests/layering/include_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

// One made-up tree and what should be said of it. The name becomes part of the test's name, so it
// keeps to letters, digits and underscores; an empty faults list means the tree must pass.
struct TreeCase {
  const char* name;
  std::vector<SourceFile> files;
  std::vector<std::string> faults;  // each a piece of one fault line, in order
};

// gtest finds this by argument-dependent lookup and prints a case by its name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

// Rooms that keep the rules: play uses the board, the HUD both, everything
// the engine; a front end the engine.
std::vector<SourceFile> GoodTree() {
  // The steps between game rooms here are board -> common, play -> board, ui -> board, ads ->
  // ads/sdk and ads -> common, with no circle, so a single added include can close one. Two
  // entries look like breaches but are allowed: frontend/web/cli_front_end.cpp may use
  // frontend/posix because of its cli_ name, and tools/gen.cpp may include SDL because tools is no
  // room.
  return {
      {"board/game_scene.h", "#pragma once\n#include \"common/input_gate.h\"\n#include \"engine/behaviour.h\"\n"},
      {"play/matching.cpp", "#include \"board/game_scene.h\"\n#include <string>\n"},
      {"ui/game_face.cpp", "#include \"board/game_scene.h\"\n#include \"ui/game_face.h\"\n#include \"x.h\"\n"},
      {"ads/common_ads.cpp", "#include \"ads/sdk/network_b.h\"\n#include \"common/common.h\"\n"},
      {"engine/world.cpp", "#include \"engine/world.h\"\n#include <cmath>\n"},
      {"frontend/kit/key_routing.cpp", "#include \"frontend/kit/key_routing.h\"\n#include \"engine/world.h\"\n"},
      {"frontend/posix/read_file.cpp", "#include <fcntl.h>\n#include <sys/stat.h>\n"},
      {"frontend/web/cli_front_end.cpp", "#include \"frontend/posix/file_store.h\"\n"},
      {"frontend/sdl/window.cpp", "#include <SDL.h>\n#include \"engine/world.h\"\n#include \"frontend/front_end.h\"\n"},
      {"app/scenes.cpp", "#include \"ui/game_face.h\"\n#include \"frontend/front_end.h\"\n"},
      {"tools/gen.cpp", "#include <SDL2/SDL_image.h>\n"}};
}

// Takes the tree by value, so the added file touches this case's copy alone. It goes last, after
// the files whose includes serve as the other steps of a circle.
std::vector<SourceFile> With(std::vector<SourceFile> files, SourceFile extra) {
  files.push_back(std::move(extra));
  return files;
}

class IncludeRules : public ::testing::TestWithParam<TreeCase> {};

// Matches by position: fault k must contain piece k, so the order of the faults is checked as well
// as their number.
TEST_P(IncludeRules, NameEveryBrokenRule) {
  const TreeCase& c = GetParam();
  const std::vector<std::string> faults = LayeringFaults(c.files);
  // Must stop here on a difference, since the loop below indexes both lists with one counter.
  ASSERT_EQ(faults.size(), c.faults.size()) << ::testing::PrintToString(faults);
  for (std::size_t k = 0; k < faults.size(); ++k)
    EXPECT_NE(faults[k].find(c.faults[k]), std::string::npos) << faults[k] << "\n should say: " << c.faults[k];
}

INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeRules,
    ::testing::Values(
        TreeCase{"rooms_that_keep_the_rules", GoodTree(), {}},
        TreeCase{"board_and_ui_in_a_circle",
                 With(GoodTree(),
                      {"board/game_scene_board.cpp", "#include \"board/game_scene.h\"\n#include \"ui/game_face.h\"\n"}),
                 {"circle: board -> ui -> board (board/game_scene_board.cpp:2 includes ui/game_face.h; "
                  "ui/game_face.cpp:1 includes board/game_scene.h)"}},
        TreeCase{"a_circle_through_three_rooms",
                 With(GoodTree(), {"common/common.cpp", "  #  include \"play/hints.h\"\n"}),
                 {"circle: board -> common -> play -> board"}},
        TreeCase{"the_ad_stand_ins_reaching_back_into_the_game",
                 With(GoodTree(), {"ads/sdk/service_a.cpp", "#include \"ads/ad_config.h\"\n"}),
                 {"circle: ads -> ads/sdk -> ads"}},
        TreeCase{"the_game_including_a_front_end",
                 With(GoodTree(), {"ui/hud.cpp", "#include \"frontend/sdl/painter.h\"\n"}),
                 {"ui/hud.cpp:1 includes frontend/sdl/painter.h: the game never includes a front end"}},
        TreeCase{"the_game_including_the_app",
                 With(GoodTree(), {"play/hints.cpp", "\n#include \"app/layouts.h\"\n"}),
                 {"play/hints.cpp:2 includes app/layouts.h: the game never includes the app"}},
        TreeCase{"the_game_including_sdl",
                 With(GoodTree(), {"common/audio_play.cpp", "#include <SDL2/SDL_mixer.h>\n"}),
                 {"common/audio_play.cpp:1 includes SDL2/SDL_mixer.h: only a front end"}},
        TreeCase{"the_game_including_the_browser",
                 With(GoodTree(), {"ads/common_ads.h", "#include <emscripten/emscripten.h>\n"}),
                 {"ads/common_ads.h:1 includes emscripten/emscripten.h: only a front end"}},
        TreeCase{"the_engine_including_the_game",
                 With(GoodTree(), {"engine/object.cpp", "#include \"board/grid.h\"\n"}),
                 {"engine/object.cpp:1 includes board/grid.h: the engine includes nothing but itself"}},
        TreeCase{"the_engine_including_a_front_end",
                 With(GoodTree(), {"engine/audio.h", "#include \"frontend/sdl/sdl_audio.h\"\n"}),
                 {"engine/audio.h:1 includes frontend/sdl/sdl_audio.h: the engine includes nothing but itself"}},
        TreeCase{"the_engine_including_sdl",
                 With(GoodTree(), {"engine/input.h", "#include \"SDL.h\"\n"}),
                 {"engine/input.h:1 includes SDL.h: only a front end"}},
        TreeCase{"a_front_end_including_the_game",
                 With(GoodTree(), {"frontend/web/page.cpp", "#include \"board/game_scene.h\"\n"}),
                 {"frontend/web/page.cpp:1 includes board/game_scene.h: a front end includes only"}},
        TreeCase{"the_engine_including_posix",
                 With(GoodTree(), {"engine/assets.cpp", "#include <sys/stat.h>\n"}),
                 {"engine/assets.cpp:1 includes sys/stat.h: the engine core has no platform code"}},
        TreeCase{"the_kit_including_a_platform",
                 With(GoodTree(), {"frontend/kit/repaint_diff.h", "#include \"frontend/sdl/painter.h\"\n"}),
                 {"frontend/kit/repaint_diff.h:1 includes frontend/sdl/painter.h: what every front end shares"}},
        TreeCase{"headless_including_sdl",
                 With(GoodTree(), {"frontend/headless/script.cpp", "#include <SDL.h>\n"}),
                 {"frontend/headless/script.cpp:1 includes SDL.h: what every front end shares"}},
        TreeCase{"the_page_including_the_desktops_files",
                 With(GoodTree(), {"frontend/web/web_front_end.cpp", "#include \"frontend/posix/read_file.h\"\n"}),
                 {"frontend/web/web_front_end.cpp:1 includes frontend/posix/read_file.h: the page links no file"}},
        TreeCase{"commented_out_includes_do_not_count",
                 With(GoodTree(), {"board/layout.cpp", "// #include \"ui/game_face.h\"\n/* #include <SDL.h> */\n"}),
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// NUMTRAIL_SOURCE_DIR has to be the folder that directly holds board, play and the other rooms,
// since their names are appended to it.
TEST(SourceTree, KeepsTheIncludeRules) {
  const std::vector<SourceFile> files = ReadSourceTree(NUMTRAIL_SOURCE_DIR);
  // The reading must have found the rooms, or the check tested nothing.
  std::set<std::string> rooms;
  // A folder missing under the root is skipped without an error, so a wrong root would give no
  // files and no faults. ads/sdk shows up as a room of its own because RoomOf splits it from ads.
  for (const SourceFile& f : files) rooms.insert(RoomOf(f.path));
  for (const char* room : {"board", "play", "ui", "common", "ads", "ads/sdk", "engine", "frontend", "app"})
    EXPECT_TRUE(rooms.count(room)) << "no files read in " << room;
  const std::vector<std::string> faults = LayeringFaults(files);
  // One failure for each fault, so a run shows the whole list and not just the first.
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
