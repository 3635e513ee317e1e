// The log keeps what the dump and the tests read, and no more: a long run
// must not grow it without end.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Line(std::size_t k) { return "INFO: line " + std::to_string(k); }

TEST(Log, HistoryKeepsTheLatestLinesInOrder) {
  eng::Log log;
  log.SetEcho(false);
  const std::size_t n = eng::Log::kHistory * 2 + 5;
  for (std::size_t k = 0; k < n; ++k) log.Info("line " + std::to_string(k));
  const auto all = log.AllLines();
  ASSERT_EQ(all.size(), eng::Log::kHistory);
  EXPECT_EQ(all.front(), Line(n - eng::Log::kHistory));
  EXPECT_EQ(all.back(), Line(n - 1));
  EXPECT_TRUE(log.Contains(Line(n - 1)));
  EXPECT_FALSE(log.Contains(Line(0)));
}

TEST(Log, TakeLinesSaysHowManyWereDropped) {
  struct Case {
    std::size_t written;
    std::size_t taken;  // lines returned, the note included
    const char* first;
  };
  const Case cases[] = {
      {3, 3, "INFO: line 0"},
      {eng::Log::kPending, eng::Log::kPending, "INFO: line 0"},
      {eng::Log::kPending + 7, eng::Log::kPending + 1, "WARN: 7 earlier log lines were dropped"},
  };
  for (const Case& c : cases) {
    eng::Log log;
    log.SetEcho(false);
    for (std::size_t k = 0; k < c.written; ++k) log.Info("line " + std::to_string(k));
    const auto taken = log.TakeLines();
    ASSERT_EQ(taken.size(), c.taken) << c.written;
    EXPECT_EQ(taken.front(), c.first) << c.written;
    EXPECT_EQ(taken.back(), Line(c.written - 1)) << c.written;
    // Taken once: the next take starts afresh.
    log.Info("after");
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"INFO: after"}) << c.written;
  }
}

TEST(Log, WithoutAReaderLinesGoToTheHistoryOnly) {
  eng::Log log;
  log.SetEcho(false);
  log.Info("before");
  log.SetKeepPending(false);
  log.Warn("unread");
  EXPECT_TRUE(log.TakeLines().empty());
  EXPECT_TRUE(log.Contains("WARN: unread"));
}

}  // namespace
