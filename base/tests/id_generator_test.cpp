/*
 * Pins down how IDGenerator hands out unsigned 32-bit ids: single ids count upward, a block is
 * reserved in one call, and registering an id in use moves the counter past it. Each test builds
 * its own generator, so its expected numbers follow from the order of calls inside it.
 */
#include "base/containers/id_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace CommonLang {
namespace {

TEST(IDGeneratorTest, CountsUpFromOneAndKeepsAboveRegisteredIds) {
  IDGenerator gen;
  EXPECT_EQ(gen.NextID(), 1u);
  EXPECT_EQ(gen.NextID(), 2u);
  EXPECT_EQ(gen.NextID(), 3u);
  EXPECT_EQ(gen.Regist(100), 100u);
  EXPECT_EQ(gen.NextID(), 101u);
  // 50 lies below the 101 already handed out, so it is accepted without pulling the counter back.
  EXPECT_EQ(gen.Regist(50), 50u);
  EXPECT_EQ(gen.NextID(), 102u);
}

TEST(IDGeneratorTest, ABlockOfIdsIsPassedOverAtOnce) {
  IDGenerator gen;
  EXPECT_EQ(gen.NextID(), 1u);
  EXPECT_EQ(gen.NextIDs(10), 2u);
  EXPECT_EQ(gen.NextID(), 12u);
  // The block of three then covers 0xFFFFFFFF, 0 and 1, which leaves 2 as the next id.
  gen.Regist(0xFFFFFFFEu);
  EXPECT_EQ(gen.NextIDs(3), 0xFFFFFFFFu);  // wraps like NextID
  EXPECT_EQ(gen.NextID(), 2u);
}

TEST(IDGeneratorTest, ComparesUnsignedAndWrapsToZero) {
  IDGenerator gen;
  gen.Regist(0x80000000u);  // above every signed value
  EXPECT_EQ(gen.NextID(), 0x80000001u);
  gen.Regist(0xFFFFFFFFu);
  EXPECT_EQ(gen.NextID(), 0u);
  EXPECT_EQ(gen.NextID(), 1u);
}

TEST(IDGeneratorTest, ThreadsNeverGetTheSameId) {
  IDGenerator gen;
  constexpr int kThreads = 8;
  constexpr int kEach = 5000;
  std::vector<std::vector<uint32_t>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) got[t].push_back(gen.NextID());
    });
  }
  for (auto& th : threads) th.join();
  std::vector<uint32_t> all;
  for (const auto& g : got) all.insert(all.end(), g.begin(), g.end());
  std::sort(all.begin(), all.end());
  // 40000 sorted values from 1 to 40000 without equal neighbours leave no room for a gap.
  ASSERT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
  EXPECT_EQ(all.front(), 1u);
  EXPECT_EQ(all.back(), static_cast<uint32_t>(kThreads * kEach));
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

}  // namespace
}  // namespace CommonLang
