// Blocks kept for reuse must never be handed out twice or too small: a
// block taken again after a free holds what its new owner writes, whatever
// sizes were freed before it.
#include "engine/block_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Live {
  unsigned char* p;
  std::size_t size;
  unsigned char fill;
};

void FillAll(std::vector<Live>& live) {
  for (const Live& b : live) std::memset(b.p, b.fill, b.size);
}

void ExpectIntact(const std::vector<Live>& live) {
  for (const Live& b : live)
    for (std::size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.p[k], b.fill) << "block of " << b.size << " at byte " << k;
}

TEST(BlockCache, ReusedBlocksAreWholeAndNeverShared) {
  // Class edges, sizes past the kept range, and repeats of each.
  const std::vector<std::size_t> sizes = {1, 15, 16, 17, 31, 32, 48, 100, 200, 496, 511, 512, 513, 1000, 4096};
  std::vector<Live> live;
  unsigned char fill = 1;
  for (int round = 0; round < 3; ++round)
    for (std::size_t s : sizes) live.push_back({static_cast<unsigned char*>(eng::TakeBlock(s)), s, fill++});
  FillAll(live);
  ExpectIntact(live);
  // Free every other block, then take the sizes again in the other order.
  std::vector<Live> kept;
  for (std::size_t k = 0; k < live.size(); ++k) {
    if (k % 2 == 0)
      eng::GiveBlock(live[k].p, live[k].size);
    else
      kept.push_back(live[k]);
  }
  for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
    kept.push_back({static_cast<unsigned char*>(eng::TakeBlock(*it)), *it, fill++});
  FillAll(kept);
  ExpectIntact(kept);
  for (const Live& b : kept) eng::GiveBlock(b.p, b.size);
}

}  // namespace
