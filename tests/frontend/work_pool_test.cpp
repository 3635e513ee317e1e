// The parked helpers that rasterise a new scene's shapes: every job runs each
// of its items exactly once, whether the helpers are already waiting or are
// only starting as the first job is posted.
#include "engine/frontend/sdl/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

TEST(WorkPool, EveryItemOfEveryJobRunsOnce) {
  struct Case {
    const char* what;
    unsigned helpers;
    bool wide;
    std::size_t items;
  };
  const Case cases[] = {
      {"helpers at work", 4, true, 97},
      {"no helpers", 0, true, 40},
      {"a narrow job stays on the calling thread", 4, false, 40},
      {"a single item", 3, true, 1},
      {"more helpers than items", 7, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A pool made afresh each round posts its first job while its helpers
    // are still starting; the later jobs find them parked.
    for (int round = 0; round < 20; ++round) {
      eng::sdl::WorkPool pool(c.helpers);
      for (int job = 0; job < 5; ++job) {
        std::vector<std::atomic<int>> runs(c.items);
        pool.Run(
            c.items, [&](std::size_t k) { runs[k].fetch_add(1); }, c.wide);
        for (std::size_t k = 0; k < c.items; ++k) ASSERT_EQ(runs[k].load(), 1) << "item " << k << " of job " << job;
      }
    }
  }
}

TEST(WorkPool, JobsFromTwoThreadsTakeTurns) {
  // One pool serves every painter of the program, whichever thread paints.
  eng::sdl::WorkPool pool(3);
  auto poster = [&pool](std::atomic<int>& wrong) {
    for (int job = 0; job < 50; ++job) {
      std::vector<std::atomic<int>> runs(23);
      pool.Run(
          runs.size(), [&](std::size_t k) { runs[k].fetch_add(1); }, true);
      for (auto& r : runs) wrong += r.load() == 1 ? 0 : 1;
    }
  };
  std::atomic<int> wrongA{0};
  std::atomic<int> wrongB{0};
  std::thread a(poster, std::ref(wrongA));
  std::thread b(poster, std::ref(wrongB));
  a.join();
  b.join();
  EXPECT_EQ(wrongA.load(), 0);
  EXPECT_EQ(wrongB.load(), 0);
}

TEST(WorkPool, NothingToDoIsDoneAtOnce) {
  eng::sdl::WorkPool pool(3);
  int calls = 0;
  pool.Run(
      0, [&](std::size_t) { ++calls; }, true);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pool.helpers(), 0u);  // nothing started for it
}

}  // namespace
