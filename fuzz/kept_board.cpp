// The kept board's text: whatever the store holds, reading and checking it
// never crashes, and a board that reads is written back to the same board.
#include "common/kept_board.h"

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  KeptBoard kb;
  std::string why;
  if (!KeptBoard::FromText(text, kb, why)) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  const std::string written = kb.ToText();
  KeptBoard again;
  FUZZ_CHECK(KeptBoard::FromText(written, again, why));
  FUZZ_CHECK(again.ToText() == written);

  // Checked against a level of three targets on the usual grid and pools.
  static const std::vector<std::string> strs{"401", "445", "769"};
  KeptBoard::Level lv;
  lv.listHash = KeptBoard::HashList(strs);
  lv.rows = 11;
  lv.cols = 10;
  lv.targetStrs = &strs;
  lv.labels = 3;
  lv.groupSizes.assign(18, 16);
  kb.Check(lv);
  return 0;
}
