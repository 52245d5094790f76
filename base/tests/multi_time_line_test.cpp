/*
 * Checks how a MultiTimeLine borrows countdowns from the shared IntTimeExpirePool and when it
 * hands them back: after they run out, on Clear and on destruction, but not on Remove. Pool counts
 * are compared with a value read after the Adds, because the pool may already hold idle
 * countdowns. Tests that depend on which object is lent next call DrainPool first, and TearDown
 * puts the drained countdowns back.
 */
#include "base/time/multi_time_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/time/time_pools.h"

namespace CommonLang {
namespace {

class MultiTimeLineTest : public ::testing::Test {
 protected:
  // Takes every idle countdown out of the shared pool, so the next Get
  // returns the countdown that goes back first. Restored by the fixture.
  void DrainPool() {
    while (pool.Count() > 0) mDrained.push_back(pool.Get(1));
  }
  // Runs after the test body, so the lines local to a test are already destroyed by then.
  void TearDown() override {
    for (auto& e : mDrained) pool.Put(e);
  }

  IntTimeExpirePool& pool = IntTimeExpirePool::TimePool;
  std::vector<Ref<TimeExpire<int32_t>>> mDrained;
};

TEST_F(MultiTimeLineTest, CountdownLeavesInTheUpdateAfterItsTimeRanOut) {
  MultiTimeLine line;
  line.Add(100);
  line.Add(50);
  // Read after both Adds, so it does not matter whether they took idle countdowns or made new
  // ones.
  const int pooled = pool.Count();
  struct Step {
    size_t listed;
    int32_t firstTotal;
    bool enable;
    int pooledMore;
  };
  // After 50 ms the shorter countdown has run out but is still listed. The second update drops it
  // while the longer one reaches 100, and the third drops that one too and disables the line.
  const Step steps[] = {{2, 100, true, 0}, {1, 100, true, 1}, {0, 0, false, 2}};
  for (const Step& s : steps) {
    line.Update(50);
    ASSERT_EQ(line.Times().size(), s.listed);
    if (s.listed > 0) {
      EXPECT_EQ(line.Times()[0]->TotalTimeMS(), s.firstTotal);
    }
    EXPECT_EQ(line.Enable(), s.enable);
    EXPECT_EQ(pool.Count(), pooled + s.pooledMore);
  }
}

TEST_F(MultiTimeLineTest, StepsFromTheLastCountdownToTheFirst) {
  DrainPool();
  MultiTimeLine line;
  TimeExpire<int32_t>* a = line.Add(50).Lock().get();
  TimeExpire<int32_t>* b = line.Add(50).Lock().get();
  line.Update(50);
  line.Update(50);  // both report: b goes back first
  ASSERT_FALSE(line.Enable());
  Ref<TimeExpire<int32_t>> first = pool.Get(1);
  Ref<TimeExpire<int32_t>> second = pool.Get(1);
  EXPECT_EQ(first.get(), b);
  EXPECT_EQ(second.get(), a);
  pool.Put(first);
  pool.Put(second);
}

TEST_F(MultiTimeLineTest, RemoveEndsTheCountdownAndDoesNotPoolIt) {
  MultiTimeLine line;
  TimeExpireHandle keep = line.Add(100);
  TimeExpireHandle gone = line.Add(100);
  const int pooled = pool.Count();
  EXPECT_TRUE(line.Remove(gone));
  EXPECT_TRUE(gone.Lock()->IsEnd());
  ASSERT_EQ(line.Times().size(), 1u);
  EXPECT_EQ(line.Times()[0], keep.Lock());
  EXPECT_EQ(pool.Count(), pooled);
  EXPECT_FALSE(line.Remove(gone));  // no longer listed
}

TEST_F(MultiTimeLineTest, RemoveOfAnUnlistedCountdownEndsItAnyway) {
  MultiTimeLine line;
  MultiTimeLine other;
  line.Add(100);
  TimeExpireHandle foreign = other.Add(100);
  // The false result only says that this line did not list it; the owner still does.
  EXPECT_FALSE(line.Remove(foreign));
  EXPECT_TRUE(foreign.Lock()->IsEnd());
  EXPECT_EQ(line.Times().size(), 1u);
  EXPECT_EQ(other.Times().size(), 1u);
}

TEST_F(MultiTimeLineTest, LateRemoveDoesNotEndACountdownServingAnotherLine) {
  DrainPool();
  MultiTimeLine first;
  TimeExpireHandle stale = first.Add(50);
  // Kept for comparing identity only, because the handle stops being current once its countdown is
  // pooled.
  TimeExpire<int32_t>* const countdown = stale.Lock().get();
  first.Update(50);
  first.Update(50);  // back in the pool
  EXPECT_FALSE(stale.IsCurrent());
  MultiTimeLine second;
  TimeExpireHandle live = second.Add(70);
  // If another object were lent here, the checks below would prove nothing about stale handles.
  ASSERT_EQ(live.Lock().get(), countdown);  // the same object serves the second line
  EXPECT_FALSE(first.Remove(stale));
  EXPECT_FALSE(live.Lock()->IsEnd());
  EXPECT_EQ(live.Lock()->PassTimeMS(), 0);
}

TEST_F(MultiTimeLineTest, ClearEndsAndPoolsEveryCountdown) {
  {
    MultiTimeLine line;
    TimeExpireHandle a = line.Add(100);
    line.Add(200);
    const int pooled = pool.Count();
    // Locked before Clear, since the handle is no longer current afterwards.
    Ref<TimeExpire<int32_t>> held = a.Lock();
    line.Clear();
    EXPECT_FALSE(line.Enable());
    EXPECT_EQ(pool.Count(), pooled + 2);
    EXPECT_EQ(held->TotalTimeMS(), 0);  // pooled: cleared
    EXPECT_FALSE(a.IsCurrent());
  }
  auto line = std::make_unique<MultiTimeLine>();
  line->Add(10);
  line->Add(20);
  const int pooled = pool.Count();
  line.reset();  // clears itself
  EXPECT_EQ(pool.Count(), pooled + 2);
}

}  // namespace
}  // namespace CommonLang
