// The page's reader of its bundled files (header only, plain streams), on
// this machine's files: a file whole, a missing one and one too big said so.
#include "frontend/web/bundle_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/run_script.h"

namespace {

TEST(BundleReader, ReadsWholeFilesAndSaysWhatIsWrong) {
  const std::string dir = MakeTempDir();
  std::ofstream(dir + "/lst_0.txt", std::ios::binary) << std::string(40000, '7') << "\n";
  const eng::web::BundleReader files;

  const eng::FileRead whole = files.Read(dir + "/lst_0.txt");
  ASSERT_TRUE(whole.ok) << whole.error;
  EXPECT_EQ(whole.text.size(), 40001u) << "a file longer than one read comes whole";

  const eng::FileRead missing = files.Read(dir + "/lst_1.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("no such file"), std::string::npos) << missing.error;

  const eng::FileRead big = files.Read(dir + "/lst_0.txt", 1000);
  EXPECT_FALSE(big.ok);
  EXPECT_TRUE(big.text.empty());
  EXPECT_NE(big.error.find("too big"), std::string::npos) << big.error;

  EXPECT_EQ(files.Resolve(dir + "/lst_0.txt"), dir + "/lst_0.txt") << "no links in a bundle";
}

}  // namespace
