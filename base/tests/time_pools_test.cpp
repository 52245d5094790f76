#include "base/time/time_pools.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "base/lang/str.h"

namespace CommonLang {
namespace {

// Takes every idle object out of `pool` so the next Get reuses the object
// that goes back first; puts them back at the end of the test.
template <class Pool, class Item>
class Drained {
 public:
  template <class GetFn>
  Drained(Pool& pool, GetFn get) : mPool(pool) {
    while (pool.Count() > 0) mItems.push_back(get());
  }
  ~Drained() {
    for (auto& item : mItems) mPool.Put(item);
  }

 private:
  Pool& mPool;
  std::vector<Ref<Item>> mItems;
};

TEST(TimeIntervalPoolTest, ReusedIntervalStartsFresh) {
  IntTimeIntervalPool& pool = IntTimeIntervalPool::Pool;
  Drained<IntTimeIntervalPool, TimeInterval<int32_t>> drained(pool,
                                                              [&] { return pool.GetInterval(1); });
  Ref<TimeInterval<int32_t>> first = IntTimeIntervalPool::Get(100);
  first->SetFirstTimeEnable(false);  // as a view trigger does
  first->Update(60);
  first->Update(60);
  first->Update(60);
  ASSERT_EQ(first->TotalTickCount(), 1);
  IntTimeIntervalPool::Put(first);
  EXPECT_EQ(pool.Count(), 1);

  Ref<TimeInterval<int32_t>> next = IntTimeIntervalPool::Get(40);
  ASSERT_EQ(next, first);
  EXPECT_EQ(next->IntervalTimeMS(), 40);
  EXPECT_EQ(next->TotalPassTimeMS(), 0);
  EXPECT_EQ(next->TotalTickCount(), 0);
  EXPECT_TRUE(next->FirstTimeEnable());
  EXPECT_TRUE(next->Update(33));  // fires at once, as a new interval does
  IntTimeIntervalPool::Put(next);
}

TEST(TimeIntervalPoolTest, GenericPoolSetsTagAndInterval) {
  TimeIntervalPool<Str> pool;
  Ref<TimeInterval<Str>> a = pool.Get(Str("spell"), 10);
  EXPECT_EQ(a->Tag, Str("spell"));
  a->SetFirstTimeEnable(false);
  a->Update(10);
  pool.Put(a);
  EXPECT_EQ(a->TotalPassTimeMS(), 0);
  Ref<TimeInterval<Str>> b = pool.Get(Str("buff"), 20);
  ASSERT_EQ(b, a);
  EXPECT_EQ(b->Tag, Str("buff"));
  EXPECT_EQ(b->IntervalTimeMS(), 20);
  EXPECT_TRUE(b->FirstTimeEnable());
  EXPECT_EQ(pool.Count(), 0);
}

TEST(TimeIntervalPoolTest, IdleObjectsAreLentFirstInFirstOut) {
  TimeIntervalPool<int32_t> pool;
  auto a = pool.Get(1, 10);
  auto b = pool.Get(2, 10);
  pool.Put(a);
  pool.Put(b);
  EXPECT_EQ(pool.Get(0, 10), a);
  EXPECT_EQ(pool.Get(0, 10), b);
}

TEST(TimeExpirePoolTest, PutClearsAndGetSetsTheTotal) {
  IntTimeExpirePool& pool = IntTimeExpirePool::TimePool;
  Drained<IntTimeExpirePool, TimeExpire<int32_t>> drained(pool, [&] { return pool.Get(1); });
  Ref<TimeExpire<int32_t>> e = pool.Get(100);
  e->Update(30);
  pool.Put(e);
  EXPECT_EQ(e->PassTimeMS(), 0);
  EXPECT_EQ(e->TotalTimeMS(), 0);
  Ref<TimeExpire<int32_t>> again = pool.Get(50);
  ASSERT_EQ(again, e);
  EXPECT_EQ(again->TotalTimeMS(), 50);
  EXPECT_EQ(again->PassTimeMS(), 0);
  pool.Put(again);
}

TEST(TimeExpirePoolTest, RepeatedAndMissingReturnsAreIgnored) {
  IntTimeExpirePool pool;
  Ref<TimeExpire<int32_t>> e = pool.Get(10);
  pool.Put(e);
  pool.Put(e);
  pool.Put(nullptr);
  EXPECT_EQ(pool.Count(), 1);
  Ref<TimeExpire<int32_t>> x = pool.Get(10);
  Ref<TimeExpire<int32_t>> y = pool.Get(10);
  EXPECT_NE(x, y);  // never lent to two borrowers
}

TEST(TimeExpirePoolTest, HandleEndsWhenTheObjectGoesBack) {
  IntTimeExpirePool pool;
  Ref<TimeExpire<int32_t>> e = pool.Get(10);
  PoolHandle<TimeExpire<int32_t>> handle(e);
  EXPECT_EQ(handle.Lock(), e);
  pool.Put(e);
  EXPECT_EQ(handle.Lock(), nullptr);
  Ref<TimeExpire<int32_t>> reissued = pool.Get(20);
  ASSERT_EQ(reissued, e);
  EXPECT_EQ(handle.Lock(), nullptr);
  EXPECT_TRUE(PoolHandle<TimeExpire<int32_t>>(reissued).IsCurrent());
}

#ifndef NDEBUG
TEST(TimeExpirePoolDeathTest, DebugBuildStopsUseOfAnIdleTimer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  IntTimeExpirePool expires;
  Ref<TimeExpire<int32_t>> e = expires.Get(10);
  expires.Put(e);
  EXPECT_DEATH(e->Update(1), "went back to its pool");
  IntTimeIntervalPool intervals;
  Ref<TimeInterval<int32_t>> t = intervals.GetInterval(10);
  intervals.PutInterval(t);
  EXPECT_DEATH(t->Update(1), "went back to its pool");
}
#endif

// A timer goes back to the queue of the thread that returns it and is lent
// again there only: battles on two threads never step timers that the
// other made and used last (neighbours in memory, written every tick).
TEST(TimePoolsThreadsTest, EachThreadLendsWhatItReturned) {
  IntTimeIntervalPool pool;
  Ref<TimeInterval<int32_t>> mine = pool.GetInterval(10);
  pool.PutInterval(mine);
  EXPECT_EQ(pool.Count(), 1);
  Ref<TimeInterval<int32_t>> theirs;
  int32_t seenThere = -1;
  std::thread([&] {
    seenThere = pool.Count();
    theirs = pool.GetInterval(20);
    pool.PutInterval(theirs);
  }).join();
  EXPECT_EQ(seenThere, 0);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.GetInterval(30), mine);
  EXPECT_EQ(pool.Count(), 0);
}

// A thread that ended takes its idle timers with it: the next thread, on
// the ended one's slot, finds none to lend (they lie in the ended thread's
// allocator arena, which another thread may have been given).
TEST(TimePoolsThreadsTest, AnEndedThreadsTimersAreNotLentAgain) {
  IntTimeIntervalPool pool;
  std::thread([&] { pool.PutInterval(pool.GetInterval(10)); }).join();
  int32_t seenNext = -1;
  Ref<TimeInterval<int32_t>> lentNext, again;
  std::thread([&] {
    seenNext = pool.Count();
    lentNext = pool.GetInterval(20);
    pool.PutInterval(lentNext);
    again = pool.GetInterval(30);
  }).join();
  EXPECT_EQ(seenNext, 0);
  EXPECT_EQ(again, lentNext);  // its own are lent again as before
}

TEST(TimePoolsThreadsTest, SharedPoolsNeverLendOneObjectTwice) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::latch start(kThreads);
  std::vector<int> clashes(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int r = 0; r < kRounds; ++r) {
        Ref<TimeExpire<int32_t>> e = IntTimeExpirePool::TimePool.Get(100);
        Ref<TimeInterval<int32_t>> i = IntTimeIntervalPool::Get(100);
        e->SetTag(t);
        i->Tag = t;
        e->Update(33);
        i->Update(33);
        std::this_thread::yield();
        if (e->Tag() != t || i->Tag != t || e->PassTimeMS() != 33 || i->TotalPassTimeMS() != 33) {
          ++clashes[static_cast<size_t>(t)];
        }
        IntTimeExpirePool::TimePool.Put(e);
        IntTimeIntervalPool::Put(i);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int c : clashes) EXPECT_EQ(c, 0);
}

}  // namespace
}  // namespace CommonLang
