// Reading a level list file: first line, commas, and what a bad file does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/board/board_fixture.h"
#include "tests/support/run_script.h"

namespace {

namespace fs = std::filesystem;
using boardtest::Board;
using boardtest::Options;

// One list file and what reading it must give. The entries and the log are both compared whole, so
// an empty `log` means that not a single line may be logged.
struct ListCase {
  const char* name;
  std::string text;
  std::vector<std::string> entries;
  std::vector<std::string> log;
};

const std::string kWarn = "WARN: level list Data/lst_0: dropped entry ";

// The reader takes the first line only, splits it at commas and judges every piece by itself. For
// example ",12,,34," gives five pieces, three of them empty, hence three warnings beside the two
// entries kept.
std::vector<ListCase> Cases() {
  std::string seventeen;
  std::vector<std::string> seventeenList;
  // Builds 11,22,...,187 as text and as the expected list together, so the case shows that a
  // seventeenth entry is neither cut off nor warned about.
  for (int k = 1; k <= 17; ++k) {
    if (k > 1) seventeen += ',';
    seventeen += std::to_string(k * 11);
    seventeenList.push_back(std::to_string(k * 11));
  }
  // The byte order mark literals are split from the digits after them because a \x escape takes in
  // every hex digit that follows; joined, "\xBF1234" would be one escape too large for a char.
  return {
      {"plain", "1234,56\n", {"1234", "56"}, {}},
      {"crlf", "1234,56\r\n789,10\r\n", {"1234", "56"}, {}},
      {"no_newline", "1234,56", {"1234", "56"}, {}},
      {"cr_inside", "12\r34,5\r6\n", {"1234", "56"}, {}},
      {"bom",
       "\xEF\xBB\xBF"
       "1234,56\r\n",
       {"1234", "56"},
       {}},
      {"bom_later_is_not_a_digit",
       "12,\xEF\xBB\xBF"
       "34\n",
       {"12"},
       {kWarn + "\"\\xef\\xbb\\xbf34\" (not all digits)"}},
      {"seventeen", seventeen + "\n", seventeenList, {}},
      {"empty_entries",
       ",12,,34,\n",
       {"12", "34"},
       {kWarn + "\"\" (empty)", kWarn + "\"\" (empty)", kWarn + "\"\" (empty)"}},
      {"empty_file", "", {}, {kWarn + "\"\" (empty)"}},
      {"empty_first_line", "\n12,34\n", {}, {kWarn + "\"\" (empty)"}},
      {"letters", "12a,ab,34\n", {"34"}, {kWarn + "\"12a\" (not all digits)", kWarn + "\"ab\" (not all digits)"}},
      {"spaces_are_not_trimmed",
       " 12,34 ,56\n",
       {"56"},
       {kWarn + "\" 12\" (not all digits)", kWarn + "\"34 \" (not all digits)"}},
      {"sixteen_digits_kept", "1234567890123456\n", {"1234567890123456"}, {}},
      {"seventeen_digits", "12345678901234567,12\n", {"12"}, {kWarn + "\"12345678901234567\" (more than 16 digits)"}},
      {"control_bytes_are_escaped",
       "1\t2,3\"4\\\n",
       {},
       {kWarn + "\"1\\x092\" (not all digits)", kWarn + "\"3\\x224\\x5c\" (not all digits)"}},
      {"second_line_ignored", "12\nab,,99999999999999999\n", {"12"}, {}},
  };
}

TEST(ReadLevelList, Cases) {
  for (const ListCase& c : Cases()) {
    boardtest::LevelPack pack;
    pack.Write(0, c.text);
    Options o;
    o.assetsRoot = pack.Root();
    // A new board per case keeps the warnings of one case out of the log of the next.
    Board b(o);
    EXPECT_EQ(b.gs->ReadLevelList("Data/lst_0"), c.entries) << c.name;
    EXPECT_EQ(b.Log(), c.log) << c.name;
  }
}

// The warning quotes the first 40 of the 100 digits and then "...", and the 12 behind the bad
// entry is still read.
TEST(ReadLevelList, LongEntryIsShortenedInTheWarning) {
  boardtest::LevelPack pack;
  pack.Write(0, std::string(100, '7') + ",12\n");
  Options o;
  o.assetsRoot = pack.Root();
  Board b(o);
  EXPECT_EQ(b.gs->ReadLevelList("Data/lst_0"), (std::vector<std::string>{"12"}));
  ASSERT_EQ(b.Log().size(), 1u);
  EXPECT_EQ(b.Log()[0], kWarn + "\"" + std::string(40, '7') + "...\" (more than 16 digits)");
}

TEST(ReadLevelList, AnythingButAFileIsOneErrorLineNamingIt) {
  struct Case {
    const char* what;
    std::string says;
  };
  // This file holds a valid list, so if the link to it were followed, entries would come back
  // instead of the error.
  const std::string outside = MakeTempDir() + "/secret.txt";
  std::ofstream(outside) << "123,456\n";
  // "missing" matches none of the branches below, so nothing is created for it.
  for (const Case& c : {Case{"missing", "no such file"}, Case{"folder", "a folder, not a file"},
                        Case{"fifo", "a pipe, not a file"}, Case{"zeros", "leads out of the assets folder"},
                        Case{"huge", "too big"}, Case{"link out", "leads out of the assets folder"}}) {
    SCOPED_TRACE(c.what);
    boardtest::LevelPack pack;
    const std::string file = pack.Root() + "/Data/lst_77.txt";
    const std::string what = c.what;
    if (what == "folder") fs::create_directories(file);
    // Opening a pipe for reading blocks until a writer appears, and here none ever does.
    if (what == "fifo") {
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    }
    if (what == "zeros") fs::create_symlink("/dev/zero", file);
    // The text is 2,097,155 bytes, "12," and 2 << 20 digits. The temporary stream closes at the
    // end of the statement, so the file is complete before the board reads it.
    if (what == "huge") std::ofstream(file) << "12," << std::string(2 << 20, '3');
    if (what == "link out") fs::create_symlink(outside, file);
    Options o;
    o.assetsRoot = pack.Root();
    Board b(o);
    EXPECT_TRUE(b.gs->ReadLevelList("Data/lst_77").empty());  // and returns: no hang on a pipe
    const auto log = b.Log();
    ASSERT_EQ(log.size(), 1u);
    // Searching backwards from position 0 can match only there, which makes this a test of how the
    // line starts.
    EXPECT_EQ(log[0].rfind("ERROR: cannot read level list Data/lst_77 (" + file + ": ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find(c.says), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find("123"), std::string::npos) << log[0];
  }
}

TEST(ReadLevelList, ShippedLevelsAreClean) {
  // One board reads all ten lists, so the single log check at the end covers every level.
  Board b;
  for (int level = 0; level < 10; ++level) {
    const auto entries = b.gs->ReadLevelList("Data/lst_" + std::to_string(level));
    EXPECT_GE(entries.size(), 1u) << level;
    EXPECT_LE(entries.size(), 16u) << level;
  }
  EXPECT_TRUE(b.Log().empty());
}

}  // namespace
