// The growable list: growth, insert and remove, out-of-range positions,
// sort stability, adding a list to itself, and the shared array of
// ToArray.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "game_utils/better_list.h"

namespace {

// Reads the raw buffer rather than the indexer and stops at size, so stale or default slots beyond
// the items never show up here. A list without a buffer gives an empty vector, because size 0
// keeps the loop from touching the null pointer.
template <class T>
std::vector<T> BetterListItems(const BetterList<T>& list) {
  std::vector<T> items;
  for (int32_t i = 0; i < list.size; ++i) items.push_back(list.buffer->data()[i]);
  return items;
}

// Returns -1 for an absent buffer so that it stays distinct from a buffer of length 0, which a
// cacheSize of 0 produces.
template <class T>
int32_t BetterListCapacity(const BetterList<T>& list) {
  return list.buffer == nullptr ? -1 : list.buffer->Length();
}

// Goes through Add from a default list, so a short non-empty result has capacity 32 and an empty
// one has no buffer. Tests below count on that spare room.
BetterList<int> BetterListOf(std::initializer_list<int> items) {
  BetterList<int> list;
  for (int item : items) list.Add(item);
  return list;
}

// -1 stands for "no buffer".
struct BetterListGrowthCase {
  const char* name;
  int cacheSize;  // -1: default construction
  int adds;
  int capacity;
};

// The expected capacity after growth is the larger of twice the old one and 32: 10 doubles to 20
// and is raised to 32, while 40 doubles to 80 and stays. Growth happens only when an add finds the
// buffer full, hence 32 adds still fit in 32.
TEST(BetterListTest, GrowsTo32ThenDoublesAtLeast32) {
  const BetterListGrowthCase cases[] = {
      {"new list, no add", -1, 0, -1},    {"first add", -1, 1, 32},
      {"32 adds", -1, 32, 32},            {"33rd add", -1, 33, 64},
      {"65th add", -1, 65, 128},          {"cacheSize 0, no add", 0, 0, 0},
      {"cacheSize 0, first add", 0, 1, 32}, {"cacheSize 10, 10 adds", 10, 10, 10},
      {"cacheSize 10, 11th add", 10, 11, 32}, {"cacheSize 40, 41st add", 40, 41, 80},
  };
  for (const BetterListGrowthCase& c : cases) {
    // A negative cacheSize picks the default constructor here; passed to the sized constructor it
    // would throw.
    BetterList<int> list = c.cacheSize < 0 ? BetterList<int>() : BetterList<int>(c.cacheSize);
    for (int i = 0; i < c.adds; ++i) list.Add(i);
    EXPECT_EQ(BetterListCapacity(list), c.capacity) << c.name;
    EXPECT_EQ(list.size, c.adds) << c.name;
    std::vector<int> expected;
    for (int i = 0; i < c.adds; ++i) expected.push_back(i);
    EXPECT_EQ(BetterListItems(list), expected) << c.name;
  }
}

TEST(BetterListTest, NegativeCacheSizeIsRefused) {
  EXPECT_THROW(BetterList<int>(-1), CommonLang::ArgumentOutOfRangeException);
}

// An operation at `index` on the list (1, 2, 3), and the items after it.
struct BetterListIndexCase {
  const char* name;
  int index;
  std::vector<int> after;
};

// An index outside the list is not an error for Insert: both 7 and -1 put the 9 at the end, the
// same as index 3.
TEST(BetterListTest, InsertPlacesBeforeIndexOrAppends) {
  const BetterListIndexCase cases[] = {
      {"at 0", 0, {9, 1, 2, 3}},        {"at 1", 1, {1, 9, 2, 3}},
      {"at size - 1", 2, {1, 2, 9, 3}}, {"at size", 3, {1, 2, 3, 9}},
      {"past the end", 7, {1, 2, 3, 9}}, {"negative", -1, {1, 2, 3, 9}},
  };
  for (const BetterListIndexCase& c : cases) {
    BetterList<int> list = BetterListOf({1, 2, 3});
    list.Insert(c.index, 9);
    EXPECT_EQ(BetterListItems(list), c.after) << c.name;
  }
}

TEST(BetterListTest, InsertIntoAFullOrAbsentBufferGrowsOnce) {
  BetterList<int> none;
  none.Insert(5, 1);
  EXPECT_EQ(BetterListCapacity(none), 32);
  EXPECT_EQ(BetterListItems(none), std::vector<int>{1});

  // Two adds fill this buffer exactly, so the insert at 0 must grow and shift in one operation.
  // Twice 2 is below the minimum, so the capacity becomes 32.
  BetterList<int> full(2);
  full.Add(1);
  full.Add(2);
  full.Insert(0, 0);
  EXPECT_EQ(BetterListCapacity(full), 32);
  EXPECT_EQ(BetterListItems(full), (std::vector<int>{0, 1, 2}));
}

// Index 3 equals size but lies inside the capacity of 32, so it shows that the bound is the item
// count and not the buffer length.
TEST(BetterListTest, RemoveAtShiftsDownAndIgnoresPositionsOutsideTheList) {
  const BetterListIndexCase cases[] = {
      {"first", 0, {2, 3}}, {"middle", 1, {1, 3}}, {"last", 2, {1, 2}},
      {"-1", -1, {1, 2, 3}}, {"size", 3, {1, 2, 3}}, {"past capacity", 99, {1, 2, 3}},
  };
  for (const BetterListIndexCase& c : cases) {
    BetterList<int> list = BetterListOf({1, 2, 3});
    list.RemoveAt(c.index);
    EXPECT_EQ(BetterListItems(list), c.after) << c.name;
    // The freed slot holds the default value again.
    for (int32_t i = list.size; i < BetterListCapacity(list); ++i) EXPECT_EQ(list.buffer->data()[i], 0) << c.name;
  }
  BetterList<int> none;
  none.RemoveAt(0);
  EXPECT_EQ(none.size, 0);
}

TEST(BetterListTest, RemoveTakesOnlyTheFirstEqualItemAndLetsGoOfIt) {
  BetterList<std::shared_ptr<int>> list;
  const auto held = std::make_shared<int>(7);
  list.Add(held);
  list.Add(std::make_shared<int>(8));
  list.Add(held);
  // The three owners are the local variable and two slots of the list.
  ASSERT_EQ(held.use_count(), 3);
  EXPECT_TRUE(list.Remove(held));
  EXPECT_EQ(list.size, 2);
  EXPECT_EQ(*list[0], 8);
  EXPECT_EQ(list[1], held);
  EXPECT_EQ(list[2], nullptr);         // the slot past the list is cleared
  EXPECT_EQ(held.use_count(), 2);      // and no longer holds the item
  EXPECT_FALSE(list.Remove(std::make_shared<int>(7)));  // identity, not content
  EXPECT_FALSE(BetterList<std::shared_ptr<int>>().Remove(held));
}

// Strings compare by content, so a separately built "b" is found, unlike the shared pointers in
// the previous test. With "b" stored at 1 and 2, IndexOf reports the first.
TEST(BetterListTest, ContainsAndIndexOfUseTheItemsEquality) {
  BetterList<std::string> list;
  EXPECT_FALSE(list.Contains("a"));
  EXPECT_EQ(list.IndexOf("a"), -1);
  list.Add("a");
  list.Add("b");
  list.Add("b");
  EXPECT_TRUE(list.Contains(std::string("b")));
  EXPECT_EQ(list.IndexOf("b"), 1);
  EXPECT_EQ(list.IndexOf("c"), -1);
  list.Clear();
  EXPECT_FALSE(list.Contains("a"));  // cleared slots are not searched
}

TEST(BetterListTest, PopTakesTheLastItemAndGivesTheDefaultWhenEmpty) {
  BetterList<std::string> none;
  EXPECT_EQ(none.Pop(), "");
  EXPECT_EQ(none.size, 0);

  BetterList<std::string> list;
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(list.Pop(), "b");
  EXPECT_EQ(list.size, 1);
  // Position 1 is now past size but within capacity, so the indexer can show that Pop reset the
  // slot it emptied.
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list.Pop(), "a");
  EXPECT_EQ(list.Pop(), "");
  EXPECT_EQ(list.size, 0);
  EXPECT_EQ(BetterListCapacity(list), 32);
}

// Forty adds take the capacity from 32 to 64. The use count falling back to 1 proves that Clear
// let go of all forty references, not just reset size; Release then drops the buffer as well.
TEST(BetterListTest, ClearKeepsCapacityAndDefaultsEveryFormerSlot) {
  BetterList<std::shared_ptr<int>> list;
  const auto item = std::make_shared<int>(1);
  for (int i = 0; i < 40; ++i) list.Add(item);
  list.Clear();
  EXPECT_EQ(list.size, 0);
  EXPECT_EQ(BetterListCapacity(list), 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(list[i], nullptr) << i;
  EXPECT_EQ(item.use_count(), 1);

  list.Release();
  EXPECT_EQ(list.buffer, nullptr);
  EXPECT_EQ(list.size, 0);
}

TEST(BetterListTest, ToArrayTrimsAndSharesTheBuffer) {
  BetterList<int> list = BetterListOf({1, 2, 3, 4, 5});
  const auto array = list.ToArray();
  // ToArray cuts the buffer to exactly the item count and returns that same object, so until the
  // list next grows, a write through either side is visible in the other.
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->Length(), 5);
  EXPECT_EQ(array, list.buffer);
  EXPECT_EQ(list.ToArray(), array);  // full: nothing changes
  (*array)[0] = 10;
  EXPECT_EQ(list[0], 10);
  // The next Add grows into a new buffer and leaves the caller's array whole.
  list.Add(6);
  EXPECT_EQ(BetterListCapacity(list), 32);
  EXPECT_EQ(BetterListItems(list), (std::vector<int>{10, 2, 3, 4, 5, 6}));
  EXPECT_EQ(array->Length(), 5);
  EXPECT_EQ((*array)[4], 5);

  // With no items there is nothing to trim to: the result is null and even the reserved buffer of
  // 8 is dropped.
  BetterList<int> empty(8);
  EXPECT_EQ(empty.ToArray(), nullptr);
  EXPECT_EQ(empty.buffer, nullptr);
}

// Trimming leaves capacity 1, so the second Add has to grow while the caller still holds the old
// buffer. Moving the strings across would empty the caller's array.
TEST(BetterListTest, GrowthAfterToArrayCopiesSharedObjectItems) {
  BetterList<std::string> list;
  list.Add("kept");
  const auto shared = list.ToArray();
  list.Add("more");
  EXPECT_EQ((*shared)[0], "kept");  // copied, not moved out of the caller's array
  EXPECT_EQ(list[0], "kept");
}

// Size plays no part in the indexer's check. With capacity 32, index 5 can be read and written
// though only two items exist, and index 32 is the first to throw. An absent buffer throws a
// different exception type.
TEST(BetterListTest, IndexerChecksAgainstTheCapacityOnly) {
  BetterList<int> none;
  EXPECT_THROW(none[0], CommonLang::NullReferenceException);
  BetterList<int> list = BetterListOf({1, 2});
  EXPECT_EQ(list[5], 0);  // past size, inside capacity: a default slot
  list[5] = 7;
  EXPECT_EQ(list.size, 2);
  EXPECT_THROW(list[32], CommonLang::IndexOutOfRangeException);
  EXPECT_THROW(list[-1], CommonLang::IndexOutOfRangeException);
  // Trimming keeps only the items: the stray slot is gone.
  EXPECT_EQ(list.ToArray()->Length(), 2);
  EXPECT_THROW(list[5], CommonLang::IndexOutOfRangeException);
}

// The tag tells items with equal keys apart, which makes their relative order observable after a
// sort that looks at key alone.
struct BetterListKeyed {
  int key;
  char tag;
  friend bool operator==(const BetterListKeyed&, const BetterListKeyed&) = default;
};

TEST(BetterListTest, SortByKeyKeepsEqualKeysInTheirEarlierOrder) {
  BetterList<BetterListKeyed> list;
  const std::vector<BetterListKeyed> items{{3, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'},
                                           {3, 'e'}, {0, 'f'}, {2, 'g'}, {1, 'h'}};
  for (const BetterListKeyed& item : items) list.Add(item);
  // Keys here are tiny, so subtracting them cannot overflow. Grouped by key the tags read f, then
  // b d h, then c g, then a e.
  list.Sort([](const BetterListKeyed& l, const BetterListKeyed& r) { return l.key - r.key; });
  std::string tags;
  for (const BetterListKeyed& item : BetterListItems(list)) tags += item.tag;
  EXPECT_EQ(tags, "fbdhcgae");
}

// The items start in ascending order because next_permutation returns false once it wraps to that
// order; starting there visits all 120 arrangements.
TEST(BetterListTest, SortOrdersEveryPermutationOfFive) {
  std::vector<int> items{0, 1, 2, 3, 4};
  int calls = 0;
  do {
    BetterList<int> list;
    for (int v : items) list.Add(v);
    list.Sort([&calls](int l, int r) {
      ++calls;
      return l > r ? 1 : (l < r ? -1 : 0);
    });
    EXPECT_EQ(BetterListItems(list), (std::vector<int>{0, 1, 2, 3, 4}));
  } while (std::next_permutation(items.begin(), items.end()));
  EXPECT_GT(calls, 0);
}

TEST(BetterListTest, SortOfFewerThanTwoItemsNeverCallsTheComparison) {
  int calls = 0;
  // Returns a positive number on each call and counts it, so a single unwanted comparison would
  // show in calls.
  const BetterList<int>::CompareFunc counting = [&calls](int, int) { return ++calls; };
  BetterList<int> none;
  none.Sort(counting);
  BetterList<int> one = BetterListOf({4});
  one.Sort(counting);
  one.Sort(nullptr);  // an absent comparison is not needed either
  EXPECT_EQ(calls, 0);
  BetterList<int> two = BetterListOf({2, 1});
  EXPECT_THROW(two.Sort(nullptr), CommonLang::ArgumentNullException);
}

// The source grows while it is being read. Ending at 40 items requires the source count to be
// taken before appending, and the buffer is replaced at the 33rd item, so reads must not cling to
// the old one.
TEST(BetterListTest, AddRangeOfItselfDoublesTheList) {
  BetterList<std::string> list;
  for (int i = 0; i < 20; ++i) list.Add(std::to_string(i));
  list.AddRange(list);  // grows from 32 to 64 on the way
  ASSERT_EQ(list.size, 40);
  EXPECT_EQ(BetterListCapacity(list), 64);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(list[i], std::to_string(i % 20)) << i;

  BetterList<int> full = BetterListOf({1, 2});
  full.ToArray();  // capacity 2: the first appended item grows the buffer
  full.AddRange(full);
  EXPECT_EQ(BetterListItems(full), (std::vector<int>{1, 2, 1, 2}));
}

TEST(BetterListTest, AddRangeFormsAppendInOrderAndSkipEmptySources) {
  BetterList<int> list = BetterListOf({1});
  // The four sources are a null list reference, a null array reference, a list without a buffer
  // and a list with an empty buffer of 4. Each leaves the target untouched.
  list.AddRange(CommonLang::Ref<CommonLang::List<int>>());
  list.AddRange(BetterList<int>::ArrayRef());
  list.AddRange(BetterList<int>());
  list.AddRange(BetterList<int>(4));
  EXPECT_EQ(BetterListItems(list), std::vector<int>{1});

  list.AddRange(CommonLang::New<CommonLang::List<int>>(std::initializer_list<int>{2, 3}));
  list.AddRange(CommonLang::New<CommonLang::Array<int>>(std::initializer_list<int>{4, 5}));
  list.AddRange(BetterListOf({6, 7}));
  EXPECT_EQ(BetterListItems(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// The walk goes by position. At 1 the list becomes 1 2 3 4; at 2, position 1, removing the front
// gives 2 3 4, so position 2 now holds 4 and the walk ends after it.
TEST(BetterListTest, EnumeratorReadsTheSizeAtEveryStep) {
  BetterList<int> none;
  auto empty = none.GetEnumerator();
  EXPECT_FALSE(empty.MoveNext());
  EXPECT_FALSE(empty.MoveNext());

  BetterList<int> list = BetterListOf({1, 2, 3});
  std::vector<int> seen;
  auto walk = list.GetEnumerator();
  while (walk.MoveNext()) {
    seen.push_back(walk.Current());
    if (walk.Current() == 1) list.Add(4);       // added during the walk: included
    if (walk.Current() == 2) list.RemoveAt(0);  // shifts under it: 3 is skipped
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
  EXPECT_FALSE(walk.MoveNext());  // ended for good
  EXPECT_THROW(walk.Reset(), CommonLang::NotSupportedException);
  walk.Dispose();

  std::vector<int> ranged;
  for (int v : list) ranged.push_back(v);
  EXPECT_EQ(ranged, (std::vector<int>{2, 3, 4}));
}

// One item at the start plus one added in each of the first 39 steps makes 40 items, so the loop
// ends by itself at step 40.
TEST(BetterListTest, EnumeratorSurvivesGrowthAndReleaseDuringTheWalk) {
  BetterList<std::string> list;
  list.Add("a");
  int steps = 0;
  for (const std::string& v : list) {
    if (++steps < 40) list.Add(v + "+");  // grows from 32 to 64 under the walk
  }
  EXPECT_EQ(steps, 40);
  auto walk = list.GetEnumerator();
  ASSERT_TRUE(walk.MoveNext());
  // Release takes away the buffer in the middle of the walk. Current still gives the item already
  // reached, and the next MoveNext sees size 0 and stops.
  list.Release();
  EXPECT_EQ(walk.Current(), "a");
  EXPECT_FALSE(walk.MoveNext());
}

}  // namespace
