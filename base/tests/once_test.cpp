/*
 * Pins down a run-once guard: one initialiser takes effect across eight threads, one that throws
 * leaves the guard open for the next call, and a nested call on the same guard throws.
 */
#include "base/lang/once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace CommonLang {
namespace {

TEST(OnceTest, RunsOnceAcrossThreads) {
  Once once;
  std::atomic<int> runs{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { once.Run([&] { ++runs; }); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_TRUE(once.Done());
}

TEST(OnceTest, AFailedInitialiserIsRetried) {
  Once once;
  int tries = 0;
  EXPECT_THROW(once.Run([&] {
    ++tries;
    throw IOException("first");
  }),
               IOException);
  EXPECT_FALSE(once.Done());
  once.Run([&] { ++tries; });
  // The guard is done by now, so this lambda must not run: tries stays at 2, one failed and one
  // successful attempt.
  once.Run([&] { ++tries; });
  EXPECT_EQ(tries, 2);
}

TEST(OnceTest, ARecursiveUseThrowsInsteadOfHanging) {
  Once once;
  EXPECT_THROW(once.Run([&] { once.Run([] {}); }), InvalidOperationException);
  EXPECT_FALSE(once.Done());
}

}  // namespace
}  // namespace CommonLang
