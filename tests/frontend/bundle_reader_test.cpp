// The page's reader of its files, all in memory: those built in, those the
// page hands in later (which win over a built-in one of the same path), a
// missing one and one too big said so.
#include "frontend/web/bundle_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BundleReader, ReadsBuiltInAndHandedInFilesAndSaysWhatIsWrong) {
  const std::string config = "a=1\n";
  const std::string zeros("\0\0x", 3);
  const eng::web::BundledFile built[] = {{"/t/config.ini", config.data(), config.size()},
                                         {"/t/zeros", zeros.data(), zeros.size()}};
  const eng::web::BundleReader files(built, 2);

  const eng::FileRead cfg = files.Read("/t/config.ini");
  ASSERT_TRUE(cfg.ok) << cfg.error;
  EXPECT_EQ(cfg.text, config);
  EXPECT_EQ(files.Read("/t/zeros").text, zeros) << "bytes, not C strings";

  const eng::FileRead missing = files.Read("/t/lst_1.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("no such file"), std::string::npos) << missing.error;
  EXPECT_FALSE(files.Read("/t/config.in").ok) << "no prefix matches";

  eng::web::BundleReader::Add("/t/levels.txt", std::string(40000, '7') + "\n");
  const eng::FileRead levels = eng::web::BundleReader(built, 2).Read("/t/levels.txt");
  ASSERT_TRUE(levels.ok) << "a file handed in is every reader's";
  EXPECT_EQ(levels.text.size(), 40001u);

  const eng::FileRead big = files.Read("/t/levels.txt", 1000);
  EXPECT_FALSE(big.ok);
  EXPECT_TRUE(big.text.empty());
  EXPECT_NE(big.error.find("too big"), std::string::npos) << big.error;

  eng::web::BundleReader::Add("/t/config.ini", "b=2\n");
  EXPECT_EQ(files.Read("/t/config.ini").text, "b=2\n") << "what the page hands in wins";

  EXPECT_EQ(files.Resolve("/t/lst_0.txt"), "/t/lst_0.txt") << "no links in a bundle";
}

}  // namespace
