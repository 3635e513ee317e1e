// Which addresses are handed to the system, and that a refused one is
// reported without being opened.
#include <gtest/gtest.h>

#include "frontend/sdl/sdl_url.h"

namespace {

using eng::sdl::SdlUrlOpener;

TEST(SdlUrlOpener, HandsOnOnlyWholeAddresses) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/app?id=1&x=2", true},
      {"http://example.org", true},
      {"market://details?id=com.example.game", true},
      {"itms-apps://apps.example.com/app/id1", true},
      {"", false},
      {"example.org/page", false},        // no scheme
      {"://example.org", false},          // empty scheme
      {"https:", false},                  // nothing after it
      {"-n https://example.org", false},  // would read as an option
      {"--help", false},
      {"1http://example.org", false},  // a scheme starts with a letter
      {"ht tp://example.org", false},
      {"https://example.org/a b", false},   // spaces split words for helpers
      {"https://example.org/\nrm", false},  // control characters
      {"https://example.org/\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlUrlOpener::IsOpenableAddress(c.url), c.ok) << c.url;
}

TEST(SdlUrlOpener, ARefusedAddressIsLoggedOnOneLineAndNotOpened) {
  eng::Log log;
  log.SetEcho(false);
  SdlUrlOpener opener(log);
  EXPECT_FALSE(opener.Open("-x\nERROR: forged"));
  const auto lines = log.AllLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("ERROR: ", 0), 0u);
  EXPECT_EQ(lines[0].find('\n'), std::string::npos);
  // What the game asked for is still on record.
  ASSERT_EQ(opener.opened.size(), 1u);
}

}  // namespace
