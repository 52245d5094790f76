/*
 * Drives ObjectPool, the handles that return an object by themselves, and the totals in
 * ObjectPoolStatus. Get reuses the most recently returned object before making a new one; Release
 * or a handle puts it back, with callbacks around each loan. ObjectPoolStatus sums over pools, so
 * tests compare it with values read earlier instead of fixed numbers. The last test loads a shared
 * ListObjectPool from eight threads.
 */
#include "base/pools/object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/pools/list_object_pool.h"
#include "base/pools/object_pool_status.h"

namespace CommonLang {
namespace {

// The value marks an object across loans: a pool without a release callback leaves it as it was.
class Widget : public Object {
 public:
  int value = 0;
};

using WidgetPool = ObjectPool<Widget>;

// Expects `call` to fail with the pool's double-return message.
template <class F>
void ExpectAlreadyReleased(F call) {
  // Caught by hand because EXPECT_THROW checks the type but not the message. Another exception
  // type escapes and fails the test.
  try {
    call();
    ADD_FAILURE() << "no failure";
  } catch (const InvalidOperationException& e) {
    EXPECT_EQ(e.Message(),
              "Internal error. Trying to destroy object that is already released to pool.");
  }
}

TEST(ObjectPoolTest, LendsLastReturnedObjectFirst) {
  WidgetPool pool;
  Ref<Widget> a = pool.Get();
  Ref<Widget> b = pool.Get();
  EXPECT_NE(a, b);
  pool.Release(a);
  pool.Release(b);
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.Get(), a);
  // Four loans were served by two objects, since reuse does not raise countAll.
  EXPECT_EQ(pool.countAll(), 2);
}

TEST(ObjectPoolTest, RunsCallbacksAroundEachLoan) {
  std::vector<std::string> calls;
  // The release callback logs the value before zeroing it, which is why the log shows "release 7"
  // and then "get 0" for the same object.
  WidgetPool pool(
      [&] {
        calls.push_back("create");
        return New<Widget>();
      },
      [&](Widget& w) { calls.push_back("get " + std::to_string(w.value)); },
      [&](Widget& w) {
        calls.push_back("release " + std::to_string(w.value));
        w.value = 0;
      });
  Ref<Widget> w = pool.Get();
  w->value = 7;
  pool.Release(w);
  pool.Get();
  EXPECT_EQ(calls, (std::vector<std::string>{"create", "get 0", "release 7", "get 0"}));
}

TEST(ObjectPoolTest, CountsCreatedIdleAndLentObjects) {
  WidgetPool pool;
  const int64_t total = ObjectPoolStatus::TotalCount();
  const int64_t active = ObjectPoolStatus::TotalActive();
  Ref<Widget> a = pool.Get();
  Ref<Widget> b = pool.Get();
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active + 2);
  pool.Release(a);
  EXPECT_EQ(pool.countAll(), 2);
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.countActive(), 1);
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active + 1);
  // The result is dropped at once yet still counts as lent: the counters follow Get and Release,
  // not references.
  pool.Get();  // reused: nothing made
  EXPECT_EQ(ObjectPoolStatus::TotalCount(), total + 2);
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active + 2);
}

// A second return is caught wherever the object lies in the idle stack:
// `b` is on top, `a` below it.
TEST(ObjectPoolTest, SecondReturnFailsAndChangesNothing) {
  WidgetPool pool;
  Ref<Widget> a = pool.Get();
  Ref<Widget> b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  const int64_t inactive = ObjectPoolStatus::TotalInactive();
  ExpectAlreadyReleased([&] { pool.Release(b); });
  ExpectAlreadyReleased([&] { pool.Release(a); });
  EXPECT_EQ(pool.countInactive(), 2);
  EXPECT_EQ(ObjectPoolStatus::TotalInactive(), inactive);
  // Had a second return been stored, the same object would now be lent twice and x would equal y.
  Ref<Widget> x = pool.Get();
  Ref<Widget> y = pool.Get();
  EXPECT_NE(x, y);
  EXPECT_EQ(pool.countInactive(), 0);
  EXPECT_EQ(pool.countAll(), 2);
}

TEST(ObjectPoolTest, RefusesNull) {
  WidgetPool pool;
  EXPECT_THROW(pool.Release(nullptr), ArgumentNullException);
  EXPECT_EQ(pool.countInactive(), 0);
}

TEST(ObjectPoolTest, TakesInObjectItNeverLent) {
  WidgetPool pool;
  auto stranger = New<Widget>();
  // Release does not ask where an object came from; it only refuses null and objects already idle.
  pool.Release(stranger);
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.Get(), stranger);
}

TEST(ObjectPoolTest, FailingCallbacksPassFailureOn) {
  bool failCreate = false, failGet = false, failRelease = false;
  // The callbacks read the flags by reference, so one pool can be taken through each failure in
  // turn.
  WidgetPool pool(
      [&] {
        if (failCreate) throw std::runtime_error("create");
        return New<Widget>();
      },
      [&](Widget&) {
        if (failGet) throw std::runtime_error("get");
      },
      [&](Widget&) {
        if (failRelease) throw std::runtime_error("release");
      });

  failCreate = true;
  EXPECT_THROW(pool.Get(), std::runtime_error);
  EXPECT_EQ(pool.countAll(), 0);  // nothing made, nothing counted
  failCreate = false;

  Ref<Widget> w = pool.Get();
  failRelease = true;
  // The callback runs before the object joins the idle stack, so a failure leaves it on loan.
  EXPECT_THROW(pool.Release(w), std::runtime_error);
  EXPECT_EQ(pool.countInactive(), 0);  // not taken back
  failRelease = false;
  pool.Release(w);  // still out on loan, so it may come back later

  failGet = true;
  // Here the object has already left the stack when the callback fails. No caller receives it, yet
  // it still counts as active.
  EXPECT_THROW(pool.Get(), std::runtime_error);
  EXPECT_EQ(pool.countInactive(), 0);  // popped: lost to the pool
  EXPECT_EQ(pool.countActive(), 1);
}

TEST(ObjectPoolTest, CreatorThatReturnsNullFails) {
  // The null result is refused before it is counted, so countAll stays 0.
  WidgetPool pool([] { return Ref<Widget>(); });
  EXPECT_THROW(pool.Get(), InvalidOperationException);
  EXPECT_EQ(pool.countAll(), 0);
}

TEST(AutoReleaseHandleTest, ReturnsObjectOnceOnDisposeOrScopeEnd) {
  WidgetPool pool;
  {
    auto h = pool.AllocAutoRelease();
    h->value = 1;
    EXPECT_EQ(pool.countActive(), 1);
    h.Dispose();
    EXPECT_FALSE(h);
    EXPECT_EQ(pool.countInactive(), 1);
    h.Dispose();  // an empty handle does nothing
    EXPECT_EQ(pool.countInactive(), 1);
  }
  // The end of the scope must not return the object a second time after Dispose.
  EXPECT_EQ(pool.countInactive(), 1);
  {
    auto h = pool.AllocAutoRelease();
    // Moving empties the source, so only `moved` returns the object when the scope ends.
    auto moved = std::move(h);
    EXPECT_FALSE(h);
    EXPECT_EQ(moved->value, 1);  // the same object came back
  }
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.countAll(), 1);
}

TEST(AutoReleaseHandleTest, MoveAssignmentReturnsTheObjectItReplaces) {
  WidgetPool pool;
  auto a = pool.AllocAutoRelease();
  auto b = pool.AllocAutoRelease();
  // Remembered before the move, which leaves b empty.
  Widget* second = b.get();
  a = std::move(b);
  EXPECT_EQ(a.get(), second);
  // The idle object is the one a held before; the one taken over from b is still lent.
  EXPECT_EQ(pool.countInactive(), 1);
}

// A handle whose object went back another way never returns the object
// while it serves its next borrower.
TEST(AutoReleaseHandleTest, StaleHandleLeavesReLentObjectAlone) {
  WidgetPool pool;
  auto first = pool.AllocAutoRelease();
  // Returns the object directly while `first` still points at it.
  pool.Release(RefOf(first.get()));
  auto second = pool.AllocAutoRelease();
  // Both handles hold the same pointer, so comparing pointers could not tell the old loan from the
  // new one.
  ASSERT_EQ(second.get(), first.get());
  first.Dispose();
  EXPECT_EQ(pool.countInactive(), 0);
  second.Dispose();
  EXPECT_EQ(pool.countInactive(), 1);
}

TEST(AutoReleaseHandleTest, DisposedHandleRefusesAccess) {
  WidgetPool pool;
  auto h = pool.AllocAutoRelease();
  h.Dispose();
  // get() may be used to probe an empty handle, while -> and * throw.
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_THROW(h->value++, InvalidOperationException);
  EXPECT_THROW(*h, InvalidOperationException);
}

// Eight threads borrow and return lists many times. No list is ever held
// by two borrowers at once, the contents stay each borrower's own, and the
// counters balance at the end.
struct StressItem {
  int64_t owner = 0;
};

TEST(ObjectPoolStressTest, EightThreadsNeverShareALoan) {
  using Pool = ListObjectPool<StressItem>;
  constexpr int kThreads = 8;
  constexpr int kRounds = 3000;
  const int64_t active = ObjectPoolStatus::TotalActive();
  std::mutex outLock;
  // Addresses currently on loan. An insert that finds its address already present means two
  // borrowers hold the same list.
  std::set<const void*> out;
  std::vector<std::string> faults;

  auto borrow = [&](const void* p) {
    std::lock_guard<std::mutex> lock(outLock);
    if (!out.insert(p).second) faults.push_back("shared loan");
  };
  auto giveBack = [&](const void* p) {
    std::lock_guard<std::mutex> lock(outLock);
    out.erase(p);
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        auto a = Pool::AllocAutoRelease();
        // The argument cycles through 0 to 3, so both ways of borrowing are mixed on one pool.
        auto b = Pool::AllocAutoRelease(r % 4);
        borrow(a.get());
        borrow(b.get());
        if (a->Count() != 0) {
          std::lock_guard<std::mutex> lock(outLock);
          faults.push_back("lent list not empty");
        }
        // The tag is unique to thread and round, as r stays below 1000000: thread 2, round 5
        // writes 2000005.
        for (int i = 0; i < 3; ++i) a->Add(StressItem{t * 1000000 + r});
        // Gives other threads a chance to run between the writes and the check, where a shared
        // list would show.
        std::this_thread::yield();
        for (const StressItem& item : *a) {
          if (item.owner != t * 1000000 + r) {
            std::lock_guard<std::mutex> lock(outLock);
            faults.push_back("contents changed");
          }
        }
        // Must come before the real return. Once a list is back in the pool, another thread may
        // borrow it and would find its address still in `out`, a false "shared loan".
        giveBack(a.get());
        giveBack(b.get());
        if (r % 2 == 0) {
          // Even rounds return the list this way and odd rounds leave it to the handle, so both
          // paths run under load.
          a->Dispose();  // the list's own return; the handle then does nothing
        }
      }
    });
  }
  // After the joins no thread touches `faults`, so it can be read without the lock.
  for (auto& th : threads) th.join();

  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(Pool::Pool().countActive(), 0);
  // Each thread holds at most two lists at a time, so at most 2 * 8 = 16 are ever needed at once.
  EXPECT_LE(Pool::Pool().countAll(), 2 * kThreads);
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active);
}

}  // namespace
}  // namespace CommonLang
