// The parked helpers that rasterise a new scene's shapes: every job runs each
// of its items exactly once, whether the helpers are still awake from the
// last job, parked, or only starting as the first job is posted.
#include "frontend/sdl/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    bool parkedBetween;  // jobs far enough apart for the helpers to park
    bool posted;         // every other job posted, the calling thread busy elsewhere until it joins
  };
  const Case cases[] = {
      {"helpers at work", 4, true, 97, false, false},
      {"helpers parked between jobs", 4, true, 97, true, false},
      {"no helpers", 0, true, 40, false, false},
      {"a narrow job stays on the calling thread", 4, false, 40, false, false},
      {"a single item", 3, true, 1, false, false},
      {"more helpers than items", 7, true, 3, false, false},
      {"more helpers than items, parked", 7, true, 3, true, false},
      {"posted jobs, helpers at work", 4, true, 97, false, true},
      {"posted jobs, helpers parked between jobs", 4, true, 97, true, true},
      {"posted jobs, no helpers", 0, true, 40, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A pool made afresh each round posts its first job while its helpers
    // are still starting; the later jobs find them awake or parked.
    for (int round = 0; round < 20; ++round) {
      eng::sdl::WorkPool pool(c.helpers);
      for (int job = 0; job < 5; ++job) {
        if (c.parkedBetween && job > 0) std::this_thread::sleep_for(eng::sdl::WorkPool::kStayAwake * 2);
        std::vector<std::atomic<int>> runs(c.items);
        const std::function<void(std::size_t)> task = [&](std::size_t k) { runs[k].fetch_add(1); };
        if (c.posted && job % 2 == 0) {
          pool.Post(c.items, task);
          // The calling thread's own work meanwhile; the helpers may be
          // done with every item, some, or none when it joins.
          std::this_thread::sleep_for(std::chrono::microseconds(job * 50));
          pool.Join();
        } else {
          pool.Run(c.items, task, c.wide);
        }
        for (std::size_t k = 0; k < c.items; ++k) ASSERT_EQ(runs[k].load(), 1) << "item " << k << " of job " << job;
      }
    }
  }
}

// What a helper's library keeps for it (SDL's error message, say) is freed
// by the exit step each helper runs as the pool ends, on that helper itself.
TEST(WorkPool, EveryHelperRunsTheExitStepOnItsOwnThreadAsThePoolEnds) {
  std::atomic<int> exits{0};
  std::atomic<int> onCaller{0};
  const std::thread::id caller = std::this_thread::get_id();
  {
    eng::sdl::WorkPool pool(3, [&] {
      exits.fetch_add(1);
      if (std::this_thread::get_id() == caller) onCaller.fetch_add(1);
    });
    pool.Run(
        50, [](std::size_t) {}, true);
    EXPECT_EQ(exits.load(), 0) << "a helper ran its exit step while the pool still stands";
    ASSERT_EQ(pool.helpers(), 3u);
  }
  EXPECT_EQ(exits.load(), 3);
  EXPECT_EQ(onCaller.load(), 0);
}

// A job returns only once every helper has left it: the task and what it
// works on belong to the caller and go when the job returns. Each helper
// lingers inside the job after its items; a job that closed without waiting
// for it returns while it is still there.
TEST(WorkPool, AJobReturnsOnlyWhenItsHelpersHaveLeftIt) {
  eng::sdl::WorkPool pool(3);
  std::atomic<int> returnedJobs{0};
  std::atomic<int> helperItems{0};
  std::atomic<int> lateHelpers{0};
  static thread_local int jobOfItem = 0;  // the job of the item this thread did last
  pool.SetHelperItemHook([&] {
    helperItems.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (returnedJobs.load() > jobOfItem) lateHelpers.fetch_add(1);
  });
  for (int job = 0; job < 20; ++job) {
    std::vector<std::atomic<bool>> done(64);
    pool.Run(
        done.size(),
        [&](std::size_t k) {
          // Long enough that the helpers take items of their own.
          const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
          while (std::chrono::steady_clock::now() < until) {
          }
          jobOfItem = job;
          done[k].store(true);
        },
        true);
    returnedJobs.store(job + 1);
    for (std::size_t k = 0; k < done.size(); ++k) ASSERT_TRUE(done[k].load()) << "item " << k << " of job " << job;
  }
  ASSERT_GT(helperItems.load(), 0) << "no helper took part: the test shows nothing";
  EXPECT_EQ(lateHelpers.load(), 0) << "helpers were still inside jobs that had returned";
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

TEST(WorkPool, WhatFollowsEachItemRunsInOrderOnTheCallingThread) {
  struct Case {
    const char* what;
    unsigned helpers;
    bool wide;
  };
  const Case cases[] = {
      {"helpers at work", 4, true},
      {"no helpers", 0, true},
      {"a narrow job", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 0; round < 10; ++round) {
      eng::sdl::WorkPool pool(c.helpers);
      constexpr std::size_t kItems = 61;
      std::vector<std::atomic<int>> runs(kItems);
      std::vector<std::size_t> order;
      bool allOnCaller = true;
      bool allAfterTheirItem = true;
      const std::thread::id caller = std::this_thread::get_id();
      pool.RunInOrder(
          kItems,
          [&](std::size_t k) {
            // Uneven items, so that later ones are often over first.
            volatile unsigned sink = 0;
            for (unsigned i = 0; i < (k % 7 == 0 ? 200000u : 2000u); ++i) sink = sink + i;
            runs[k].fetch_add(1);
          },
          c.wide,
          [&](std::size_t k) {
            allOnCaller = allOnCaller && std::this_thread::get_id() == caller;
            allAfterTheirItem = allAfterTheirItem && runs[k].load() == 1;
            order.push_back(k);
          });
      ASSERT_EQ(order.size(), kItems);
      for (std::size_t k = 0; k < kItems; ++k) {
        ASSERT_EQ(order[k], k);
        ASSERT_EQ(runs[k].load(), 1) << "item " << k;
      }
      EXPECT_TRUE(allOnCaller);
      EXPECT_TRUE(allAfterTheirItem);
    }
  }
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
