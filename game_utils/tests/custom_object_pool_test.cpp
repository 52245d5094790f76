// The handler-driven pools: which idle object is lent, what is taken back,
// quitting, asynchronous creation, and one loan never given back twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game_utils/app_quit_state.h"
#include "game_utils/custom_object_async_pool.h"
#include "game_utils/custom_object_pool.h"

namespace {

// Held by shared_ptr, so a test can still read the counters after the pool has dropped the item.
struct PoolItem {
  int id = 0;
  bool valid = true;
  int resets = 0;
  int destroys = 0;
};
using ItemRef = std::shared_ptr<PoolItem>;

// Makes items numbered from 1 and counts the handler calls.
class CustomPoolTest : public ::testing::Test {
 protected:
  // The flag is global. Resetting it here keeps a test that stops early from leaving the next one
  // in the quitting state.
  void TearDown() override { GameUtils::AppQuitState::Flag = false; }

  ItemRef Make() {
    auto item = std::make_shared<PoolItem>();
    item->id = ++made;
    return item;
  }
  // The create handler captures the fixture, so the pool must not call it after the test has
  // ended. The explicit DestroyHandler type is needed because a lambda and nullptr have no common
  // type for the conditional.
  void Arm(CustomObjectPool<ItemRef>& pool, bool withDestroy = true) {
    pool.SetHandler([this] { return Make(); }, [](const ItemRef& t) { ++t->resets; },
                    [](const ItemRef& t) { return t->valid; },
                    withDestroy ? CustomObjectPool<ItemRef>::DestroyHandler(
                                      [](const ItemRef& t) { ++t->destroys; })
                                : nullptr);
  }

  // Counts direct calls to Make too, and equals the id of the newest item.
  int made = 0;
};

TEST_F(CustomPoolTest, GetMakesWhenEmptyAndLendsBackTheSameObjectReset) {
  CustomObjectPool<ItemRef> pool;
  Arm(pool);
  const ItemRef first = pool.Get();
  EXPECT_EQ(first->id, 1);
  pool.Put(first);
  const ItemRef again = pool.Get();
  EXPECT_EQ(again, first);
  // The one reset comes from Put; lending the item again adds none.
  EXPECT_EQ(again->resets, 1);
  EXPECT_EQ(pool.IdleCount(), 0);
}

TEST_F(CustomPoolTest, GetDropsInvalidIdleObjectsWithoutDestroyingThem) {
  CustomObjectPool<ItemRef> pool;
  Arm(pool);
  const ItemRef a = Make(), b = Make();
  pool.Put(a);
  pool.Put(b);
  // Both items were valid when put back, so Get has to repeat the check instead of relying on the
  // one made by Put.
  a->valid = false;
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.IdleCount(), 0);
  EXPECT_EQ(a->destroys, 0);
  EXPECT_EQ(a->resets, 1);  // only its own Put
}

TEST_F(CustomPoolTest, PutOfInvalidObjectIsNotResetNorKept) {
  CustomObjectPool<ItemRef> pool;
  Arm(pool);
  const ItemRef a = Make();
  a->valid = false;
  pool.Put(a);
  EXPECT_EQ(pool.IdleCount(), 0);
  EXPECT_EQ(a->resets, 0);
}

TEST_F(CustomPoolTest, ClearDestroysValidIdleObjectsAndDropsTheRest) {
  for (const bool withDestroy : {true, false}) {
    CustomObjectPool<ItemRef> pool;
    Arm(pool, withDestroy);
    const ItemRef a = Make(), b = Make();
    pool.Put(a);
    pool.Put(b);
    b->valid = false;
    pool.Clear();
    EXPECT_EQ(pool.IdleCount(), 0);
    // The destroy handler is optional in this pool: without it Clear still empties the pool but
    // calls nothing on the items.
    EXPECT_EQ(a->destroys, withDestroy ? 1 : 0);
    EXPECT_EQ(b->destroys, 0);
  }
}

TEST_F(CustomPoolTest, MissingRequiredHandlerFailsTheCall) {
  CustomObjectPool<ItemRef> pool;
  EXPECT_THROW(pool.Get(), std::bad_function_call);
  EXPECT_THROW(pool.Put(Make()), std::bad_function_call);
  CustomObjectAsyncPool<ItemRef> async(
      nullptr, [](const ItemRef&) {}, [](const ItemRef&) { return true; });
  // Needs neither the create nor the destroy handler, so it succeeds. It also gives Clear a valid
  // item, for which the missing destroy handler is then called.
  async.Put(Make());
  EXPECT_THROW(async.Clear(), std::bad_function_call);  // destroy handler required here
}

// Both pools behave alike for Put, Clear, quitting and a second Put.
struct PoolUnderTest {
  const char* name;
  // The lambdas stored here share ownership of their pool, so it lives as long as its entry in the
  // list.
  std::function<void(const ItemRef&)> put;
  std::function<void()> clear;
  std::function<int()> idle;
};

class BothPoolsTest : public CustomPoolTest {
 protected:
  std::vector<PoolUnderTest> Pools() {
    auto sync = std::make_shared<CustomObjectPool<ItemRef>>();
    Arm(*sync);
    // This create handler answers before it returns, unlike the deferred ones in the asynchronous
    // tests below.
    auto async = std::make_shared<CustomObjectAsyncPool<ItemRef>>(
        [this](const CustomObjectAsyncPool<ItemRef>::Callback& done) { done(Make()); },
        [](const ItemRef& t) { ++t->resets; }, [](const ItemRef& t) { return t->valid; },
        [](const ItemRef& t) { ++t->destroys; });
    return {{"sync", [sync](const ItemRef& t) { sync->Put(t); }, [sync] { sync->Clear(); },
             [sync] { return sync->IdleCount(); }},
            {"async", [async](const ItemRef& t) { async->Put(t); }, [async] { async->Clear(); },
             [async] { return async->IdleCount(); }}};
  }
};

TEST_F(BothPoolsTest, WhileQuittingPutKeepsNothingAndClearDestroysNothing) {
  for (const PoolUnderTest& pool : Pools()) {
    const ItemRef idle = Make(), late = Make();
    pool.put(idle);
    GameUtils::AppQuitState::Flag = true;
    pool.put(late);
    pool.clear();
    // The one item is the early one: Clear left it in place and the late Put added nothing. The
    // late item was not even reset.
    EXPECT_EQ(pool.idle(), 1) << pool.name;
    EXPECT_EQ(late->resets, 0) << pool.name;
    EXPECT_EQ(idle->destroys, 0) << pool.name;
    // The next pass needs a normal Put first, which would be refused if the flag were still set.
    GameUtils::AppQuitState::Flag = false;
  }
}

TEST_F(BothPoolsTest, SecondPutOfAnIdleObjectIsRefused) {
  for (const PoolUnderTest& pool : Pools()) {
    const ItemRef a = Make();
    pool.put(a);
    pool.put(a);
    EXPECT_EQ(pool.idle(), 1) << pool.name;
    // The refusal comes before the reset handler, so a repeated Put leaves no mark on the item.
    EXPECT_EQ(a->resets, 1) << pool.name;
    pool.clear();
    EXPECT_EQ(a->destroys, 1) << pool.name;
  }
}

TEST_F(CustomPoolTest, SamePutFromFourThreadsAtOnceResetsAndQueuesEachObjectOnce) {
  CustomObjectPool<ItemRef> pool;
  Arm(pool);
  constexpr int kObjects = 500;
  std::vector<ItemRef> lent;
  // Nothing is put back during the loop, so the items are 500 different ones with ids 1 to 500.
  // The list is complete before the threads start, and they just read it.
  for (int i = 0; i < kObjects; ++i) lent.push_back(pool.Get());
  std::vector<std::thread> putters;
  for (int t = 0; t < 4; ++t)
    putters.emplace_back([&pool, &lent] {
      // Each thread puts back the whole list, which makes 2000 Puts for 500 items; 1500 of them
      // must be refused.
      for (const ItemRef& item : lent) pool.Put(item);
    });
  for (std::thread& putter : putters) putter.join();
  // Must stop the test on failure: with too few idle items a Get below would make id 501, and seen
  // has no slot past 500.
  ASSERT_EQ(pool.IdleCount(), kObjects);
  EXPECT_TRUE(
      std::all_of(lent.begin(), lent.end(), [](const ItemRef& t) { return t->resets == 1; }));
  // Ids start at 1, so slot 0 stays 0 and exactly 500 slots should hold a 1. An item queued twice
  // would show as a 2.
  std::vector<int> seen(kObjects + 1, 0);
  for (int i = 0; i < kObjects; ++i) ++seen[static_cast<size_t>(pool.Get()->id)];
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kObjects);
  EXPECT_EQ(made, kObjects);
}

TEST_F(CustomPoolTest, GetAsyncWithoutHandlerAnswersAtOnceFromGet) {
  CustomObjectPool<ItemRef> pool;
  Arm(pool);
  ItemRef got;
  // With no handler the pool falls back to its own create handler, and the callback has run by the
  // time GetAsync returns.
  pool.GetAsync([&got](const ItemRef& t) { got = t; }, nullptr);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->id, 1);
}

TEST_F(CustomPoolTest, GetAsyncKeepsTheFirstHandlerGiven) {
  CustomObjectPool<ItemRef> pool;
  Arm(pool);
  std::vector<std::string> calls;
  std::vector<CustomObjectPool<ItemRef>::Callback> pending;
  auto handler = [&](const char* name) {
    // The name is captured by value because the parameter is gone once this lambda is returned;
    // calls and pending are locals of the test and outlive it.
    return [&, name](CustomObjectPool<ItemRef>::Callback done) {
      calls.push_back(name);
      pending.push_back(std::move(done));
    };
  };
  std::vector<ItemRef> got;
  auto collect = [&got](const ItemRef& t) { got.push_back(t); };
  pool.GetAsync(collect, handler("first"));
  // The first handler is called again and the second is ignored, although nothing has been
  // delivered yet.
  pool.GetAsync(collect, handler("second"));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
  EXPECT_TRUE(got.empty());  // delivered when the handler finishes
  // Answers the first of the two waiting requests; the other stays open, so got holds one item.
  pending[0](Make());
  ASSERT_EQ(got.size(), 1u);

  pool.Put(got[0]);  // an idle object is delivered at once, no handler called
  pool.GetAsync(collect, handler("third"));
  EXPECT_EQ(calls.size(), 2u);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], got[0]);
}

TEST_F(CustomPoolTest, AsyncPoolDeliversIdleObjectOrAsksTheCreateHandler) {
  CustomObjectAsyncPool<ItemRef>::Callback later;
  CustomObjectAsyncPool<ItemRef> pool(
      [&later](const CustomObjectAsyncPool<ItemRef>::Callback& done) { later = done; },
      [](const ItemRef& t) { ++t->resets; }, [](const ItemRef& t) { return t->valid; },
      [](const ItemRef& t) { ++t->destroys; });
  ItemRef got;
  pool.Get([&got](const ItemRef& t) { got = t; });
  // The create handler has just stored the callback, so nothing arrives until the test calls it.
  EXPECT_EQ(got, nullptr);
  ASSERT_TRUE(later);
  later(Make());
  ASSERT_NE(got, nullptr);

  const ItemRef stale = Make();
  // Goes in before the good item and becomes invalid afterwards, so Get has to discard it on the
  // way to the other.
  pool.Put(stale);
  pool.Put(got);
  stale->valid = false;
  ItemRef again;
  // Emptied so that a new creation request would be visible: it stays empty if the idle item is
  // used.
  later = nullptr;
  pool.Get([&again](const ItemRef& t) { again = t; });
  EXPECT_EQ(again, got);
  EXPECT_FALSE(later);
  EXPECT_EQ(pool.IdleCount(), 0);
}

}  // namespace
