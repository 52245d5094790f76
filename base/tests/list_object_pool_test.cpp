/*
 * Checks the pools that lend lists, dictionaries and heaps through handles: ending or disposing a
 * handle gives the object back, and the next loan is expected to be the same object, emptied.
 * Pools belong to one thread and one element type and outlive a single test. Counts read on the
 * test's own thread, and the process-wide ObjectPoolStatus totals, are therefore compared with a
 * snapshot taken earlier; absolute counts are expected only on a freshly started thread.
 */
#include "base/pools/list_object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/array.h"
#include "base/pools/dictionary_object_pool.h"
#include "base/pools/min_heap_pool.h"
#include "base/pools/object_pool_status.h"

namespace CommonLang {
namespace {

using IntPool = ListObjectPool<int32_t>;

// Copies into a std::vector so that a whole list can be compared in one EXPECT_EQ.
std::vector<int32_t> Items(const List<int32_t>& list) {
  return std::vector<int32_t>(list.begin(), list.end());
}

// Takes a plain List reference, so a call with a handle compiles only through the handle's
// implicit conversion. The sum is 64 bits wide, so adding int32_t values does not overflow.
int64_t Sum(List<int32_t>& list) {
  int64_t s = 0;
  for (int32_t v : list) s += v;
  return s;
}

TEST(ListObjectPoolTest, DisposedListIsLentAgainEmpty) {
  auto first = IntPool::AllocAutoRelease();
  auto second = IntPool::AllocAutoRelease();
  EXPECT_NE(first.get(), second.get());
  // The address is noted before Dispose and serves only to recognise the object afterwards.
  IntPool::AutoReleaseList* object = first.get();
  first->Add(4);
  first.Dispose();
  auto again = IntPool::AllocAutoRelease();
  EXPECT_EQ(again.get(), object);
  EXPECT_EQ(again->Count(), 0);
}

TEST(ListObjectPoolTest, ReturnedListKeepsItsCapacity) {
  int32_t capacity = 0;
  IntPool::AutoReleaseList* object = nullptr;
  {
    auto list = IntPool::AllocAutoRelease();
    // A hundred elements make the buffer grow, so an equal capacity later means the buffer was
    // kept and only the count went back to 0.
    for (int i = 0; i < 100; ++i) list->Add(i);
    capacity = list->Capacity();
    object = list.get();
  }
  auto list = IntPool::AllocAutoRelease();
  // Other lists may lie idle from earlier tests, so this match relies on the pool lending the most
  // recently returned list first.
  ASSERT_EQ(list.get(), object);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->Capacity(), capacity);
}

TEST(ListObjectPoolTest, DisposingTwiceFailsAndPoolHoldsListOnce) {
  auto list = IntPool::AllocAutoRelease();
  // Taken after the loan, so one successful return gives exactly idle + 1, and a second one that
  // slipped through would give idle + 2.
  const int64_t idle = IntPool::Pool().countInactive();
  list->Dispose();
  // A try block instead of EXPECT_THROW, because the message text is checked as well.
  try {
    list->Dispose();
    ADD_FAILURE() << "no failure";
  } catch (const InvalidOperationException& e) {
    EXPECT_EQ(e.Message(),
              "Internal error. Trying to destroy object that is already released to pool.");
  }
  EXPECT_EQ(IntPool::Pool().countInactive(), idle + 1);
  // If the pool held the list twice, these two loans would share one address.
  auto a = IntPool::AllocAutoRelease();
  auto b = IntPool::AllocAutoRelease();
  EXPECT_NE(a.get(), b.get());
}

TEST(ListObjectPoolTest, FillingOverloads) {
  const auto list = New<List<int32_t>>(std::initializer_list<int32_t>{1, 2, 3});
  const auto array = New<Array<int32_t>>(std::initializer_list<int32_t>{4, 5});
  const std::vector<int32_t> vector{6};
  struct Case {
    const char* name;
    IntPool::Handle lent;
    std::vector<int32_t> expected;
  };
  // The handles live as long as the table, so all loans overlap and no case can reuse another's
  // list. Absent sources, whether typed null references or a bare nullptr, give an empty list
  // instead of an exception.
  Case cases[] = {
      {"size 3", IntPool::AllocAutoRelease(3), {0, 0, 0}},
      {"size 0", IntPool::AllocAutoRelease(0), {}},
      {"list", IntPool::AllocAutoRelease(list), {1, 2, 3}},
      {"list by reference", IntPool::AllocAutoRelease(*list), {1, 2, 3}},
      {"array", IntPool::AllocAutoRelease(array), {4, 5}},
      {"vector", IntPool::AllocAutoRelease(vector), {6}},
      {"missing list", IntPool::AllocAutoRelease(Ref<List<int32_t>>()), {}},
      {"missing array", IntPool::AllocAutoRelease(Ref<Array<int32_t>>()), {}},
      {"null", IntPool::AllocAutoRelease(nullptr), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Items(*c.lent), c.expected);
  }
}

// The slots of a sized list hold each type's default: a null reference for Ref, and for Str a null
// text.
TEST(ListObjectPoolTest, SizedListHoldsDefaultValues) {
  auto refs = ListObjectPool<Ref<Object>>::AllocAutoRelease(2);
  ASSERT_EQ(refs->Count(), 2);
  EXPECT_EQ((*refs)[0], nullptr);
  auto texts = ListObjectPool<Str>::AllocAutoRelease(1);
  EXPECT_TRUE((*texts)[0].IsNull());
}

TEST(ListObjectPoolTest, NegativeSizeFailsAndLendsNothing) {
  const int64_t active = ObjectPoolStatus::TotalActive();
  EXPECT_THROW(IntPool::AllocAutoRelease(-1), ArgumentOutOfRangeException);
  // The caller gets no handle after the throw and could never return a list, so none may be
  // counted as lent.
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active);
}

TEST(ListObjectPoolTest, HandleGivesPlainListReference) {
  auto lent = IntPool::AllocAutoRelease();
  // The reference aliases the lent list and does not extend the loan.
  List<int32_t>& raw = lent;
  raw.Add(2);
  raw.Add(5);
  EXPECT_EQ(Sum(lent), 7);
  EXPECT_EQ(&raw, lent.get());
}

TEST(ListObjectPoolTest, ElementTypesHaveTheirOwnPools) {
  auto ints = ListObjectPool<int32_t>::AllocAutoRelease();
  // Snapshot of the uint32_t pool: the int32_t loan that follows must leave it unchanged, and only
  // a loan of its own type raises it by one.
  const int64_t unsignedActive = ListObjectPool<uint32_t>::Pool().countActive();
  auto more = ListObjectPool<int32_t>::AllocAutoRelease();
  EXPECT_EQ(ListObjectPool<uint32_t>::Pool().countActive(), unsignedActive);
  auto u = ListObjectPool<uint32_t>::AllocAutoRelease();
  EXPECT_EQ(ListObjectPool<uint32_t>::Pool().countActive(), unsignedActive + 1);
}

// Lending and returning shows up in the process-wide counters; making shows
// up only when the pool has nothing idle.
TEST(ListObjectPoolTest, StatusFollowsLoans) {
  // Leaves one idle list behind, as no other test here uses int16_t. The loan a then reuses it,
  // while b finds nothing idle and raises the total by one.
  auto warm = ListObjectPool<int16_t>::AllocAutoRelease();
  warm.Dispose();
  const int64_t total = ObjectPoolStatus::TotalCount();
  const int64_t active = ObjectPoolStatus::TotalActive();
  auto a = ListObjectPool<int16_t>::AllocAutoRelease();
  EXPECT_EQ(ObjectPoolStatus::TotalCount(), total);
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active + 1);
  auto b = ListObjectPool<int16_t>::AllocAutoRelease();
  EXPECT_EQ(ObjectPoolStatus::TotalCount(), total + 1);
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active + 2);
  a.Dispose();
  b.Dispose();
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active);
}

// Each thread lends from its own pool; a list returned from another
// thread goes home. A finished thread's idle lists go with it (they lie
// in its allocator arena), so the next thread starts on an empty pool and
// the status counts only what is left.
TEST(ListObjectPoolTest, ThreadsHaveTheirOwnPools) {
  using Pool = ListObjectPool<int8_t>;
  auto mine = Pool::AllocAutoRelease();
  mine->Add(1);
  const int64_t idle = Pool::Pool().countInactive();
  std::thread([&] {
    EXPECT_EQ(Pool::Pool().countAll(), 0);  // nothing shared with the lender
    // The lender's list is given back on a foreign thread; that thread's own idle count must stay
    // 0.
    mine.Dispose();
    EXPECT_EQ(Pool::Pool().countInactive(), 0);
  }).join();
  // The join has completed, so the return made on the other thread is finished and visible here.
  EXPECT_EQ(Pool::Pool().countInactive(), idle + 1);
  auto again = Pool::AllocAutoRelease();
  EXPECT_EQ(again->Count(), 0);

  const int64_t total = ObjectPoolStatus::TotalCount(), active = ObjectPoolStatus::TotalActive();
  // One thread's whole life: it makes a list, returns it and ends. Both totals must then read as
  // before.
  std::thread([] { Pool::AllocAutoRelease().Dispose(); }).join();
  EXPECT_EQ(ObjectPoolStatus::TotalCount(), total);
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active);
  std::thread([] {
    EXPECT_EQ(Pool::Pool().countAll(), 0);
    EXPECT_EQ(Pool::Pool().countInactive(), 0);
  }).join();
}

// Same contract as for lists; key 1 from the first loan must not be found in the second, and the
// emptied map must still accept new entries.
TEST(DictionaryObjectPoolTest, DisposedMapIsLentAgainEmpty) {
  using Pool = DictionaryObjectPool<int32_t, std::string>;
  Pool::AutoReleaseDictionary* object = nullptr;
  {
    auto map = Pool::AllocAutoRelease();
    map->Put(1, "one");
    map->Put(2, "two");
    object = map.get();
  }
  auto map = Pool::AllocAutoRelease();
  ASSERT_EQ(map.get(), object);
  EXPECT_EQ(map->Count(), 0);
  EXPECT_FALSE(map->Find(1));
  map->Put(3, "three");
  EXPECT_EQ(map->Get(3), "three");
  map->Dispose();
  EXPECT_THROW(map->Dispose(), InvalidOperationException);
}

TEST(MinHeapPoolTest, DisposedHeapIsLentAgainEmpty) {
  using Pool = MinHeapPool<int32_t>;
  Pool::AutoReleaseMinHeap* object = nullptr;
  {
    auto heap = Pool::AllocAutoRelease();
    heap->Add(5);
    heap->Add(1);
    // 5 was added before 1, so peeking 1 shows the order comes from the values.
    EXPECT_EQ(heap->Peek(), 1);
    object = heap.get();
  }
  auto heap = Pool::AllocAutoRelease();
  ASSERT_EQ(heap.get(), object);
  EXPECT_EQ(heap->Count(), 0);
  heap->Dispose();
  // The heap went back through its own Dispose, so the pool's static Release must refuse it too.
  EXPECT_THROW(Pool::Release(*object), InvalidOperationException);
}

}  // namespace
}  // namespace CommonLang
