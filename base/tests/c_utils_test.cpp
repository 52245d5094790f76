/*
 * Checks the static CUtils helpers for random picks, clones, list and array edits, text formats
 * and multi-dimensional indices. Tests of random helpers queue draws in a ScriptedRandom, run the
 * helper, and compare both the result and the recorded calls, so the number, kind and bounds of
 * the draws are fixed too. The small enums and classes near the top supply cases such as an empty
 * enum or an object that cannot be cloned. Tables of cases run through one loop, with fresh
 * containers or random sources for each row where the helper changes them.
 */
#include "base/ext/c_utils.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <list>
#include <queue>
#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/tests/support/scripted_random.h"

namespace CommonLang {
namespace {

using testing::RandomCall;
using testing::ScriptedRandom;

// The values are chosen so that three orders differ: declared Red, Blue, Green; signed Blue,
// Green, Red; unsigned Green, Red, Blue. A pick by index therefore shows which order is in use.
enum class Tint : int32_t { Red = 5, Blue = -1, Green = 0 };
CL_ENUM_DECLARE(Tint);
CL_ENUM(Tint, "CommonLangTest.Tint", Red, Blue, Green) {}

enum class Nothing : int32_t {};
CL_ENUM_DECLARE(Nothing);
CL_ENUM(Nothing, "CommonLangTest.Nothing") {}

class Unit : public Object, public ICloneable {
 public:
  explicit Unit(int32_t hp = 0) : hp(hp) {}
  Ref<Object> Clone() const override { return New<Unit>(hp); }
  int32_t hp;
};

// An Object without ICloneable, used where a cast or a clone has to fail.
class Plain : public Object {};

// A cloneable whose clone is of another class.
class Changeling : public Unit {
 public:
  Ref<Object> Clone() const override { return New<Plain>(); }
};

std::vector<int32_t> Items(const List<int32_t>& list) {
  return {list.begin(), list.end()};
}
std::vector<int32_t> Items(const Array<int32_t>& array) {
  return {array.begin(), array.end()};
}

// ---- Random ----

TEST(CUtilsTest, RandomPercentComparesOneDoubleDrawTimesHundred) {
  // The draw times 100 must be strictly below the percentage: 0.49 gives 49 < 50, while 0.5 gives
  // 50 and fails. So with draws in [0, 1), 0 percent never hits and 100 percent always does.
  struct Case {
    double draw;
    float percent;
    bool expected;
  } cases[] = {
      {0.0, 0.0f, false},       {0.49, 50.0f, true}, {0.5, 50.0f, false},
      {0.999999, 100.0f, true}, {-0.5, 0.0f, true},  // a source outside [0, 1) is taken as it comes
  };
  for (const auto& c : cases) {
    ScriptedRandom random;
    random.QueueDoubles({c.draw});
    EXPECT_EQ(CUtils::RandomPercent(random, c.percent), c.expected)
        << c.draw << " vs " << c.percent;
    EXPECT_EQ(random.Calls(), std::vector<RandomCall>{RandomCall::Double()});
  }
}

TEST(CUtilsTest, RandomFactorScalesByTheDrawAndHalfTheFactor) {
  // The rows follow value * (1 + factor * (0.5 + draw)): for 8 and 0.5, draw 0 gives 8 * 1.25 = 10
  // and draw 0.75 gives 8 * 1.625 = 13. The lowest result for a positive factor thus already
  // includes half of it.
  struct Case {
    double draw;
    float value, factor, expected;
  } cases[] = {{0.0, 8.0f, 0.5f, 10.0f},
               {0.5, 8.0f, 0.5f, 12.0f},
               {0.75, 8.0f, 0.5f, 13.0f},
               {0.5, 4.0f, -1.0f, 0.0f}};
  for (const auto& c : cases) {
    ScriptedRandom random;
    random.QueueDoubles({c.draw});
    EXPECT_EQ(CUtils::RandomFactor(random, c.value, c.factor), c.expected);
    EXPECT_EQ(random.Calls().size(), 1u);
  }
  // Narrowed to float once, then float arithmetic.
  ScriptedRandom random;
  random.QueueDoubles({1.0 / 3.0});
  EXPECT_EQ(std::bit_cast<uint32_t>(CUtils::RandomFactor(random, 100.0f, 0.1f)), 0x42d8aaabu);
}

TEST(CUtilsTest, RandomFactorOfZeroMakesNoDraw) {
  ScriptedRandom random;
  // A factor of 0 returns before the source is touched, so later users of the same source see an
  // unshifted sequence. -0.0f compares equal to 0 and takes the same way.
  EXPECT_EQ(CUtils::RandomFactor(random, 7.5f, 0.0f), 7.5f);
  EXPECT_EQ(CUtils::RandomFactor(random, 7.5f, -0.0f), 7.5f);
  EXPECT_TRUE(random.Calls().empty());
}

TEST(CUtilsTest, GetRandomInArrayDrawsOneBoundIndex) {
  List<int32_t> list{10, 20, 30};
  Array<int32_t> array{4, 5};
  ScriptedRandom random;
  random.QueueInts({2, 1});
  EXPECT_EQ(CUtils::GetRandomInArray(list, random), 30);
  EXPECT_EQ(CUtils::GetRandomInArray(array, random), 5);
  // The bound passed to the source is the element count itself, 3 and then 2, so the drawn number
  // is used directly as the index.
  EXPECT_EQ(random.Calls(), (std::vector<RandomCall>{RandomCall::Max(3), RandomCall::Max(2)}));
}

TEST(CUtilsTest, GetRandomInArrayOfEmptySequenceGivesNullWithoutDraw) {
  ScriptedRandom random;
  EXPECT_EQ(CUtils::GetRandomInArray(List<Ref<Unit>>(), random), nullptr);
  // An empty sequence gives the element type's default value: a null Ref above, a null Str here.
  EXPECT_EQ(CUtils::GetRandomInArray(Array<Str>(0), random), Str());
  EXPECT_TRUE(random.Calls().empty());
}

TEST(CUtilsTest, ShufflesSwapWithWholeRangeDrawsFromTheEnd) {
  // In the first row 1 2 3 4 becomes 4 2 3 1, then 4 2 1 3, then swaps an element with itself, and
  // ends as 2 4 1 3. Each draw covers the whole range 0 to count, also for small n; narrowing it
  // as Fisher-Yates does would change the order that a given seed produces.
  struct Case {
    std::vector<int32_t> start;
    std::initializer_list<int32_t> draws;
    std::vector<int32_t> expected;
  } cases[] = {
      // n=3 j=0, n=2 j=3, n=1 j=1, n=0 j=1
      {{1, 2, 3, 4}, {0, 3, 1, 1}, {2, 4, 1, 3}},
      {{9}, {0}, {9}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    const auto count = static_cast<int32_t>(c.start.size());
    // One draw per element, the last step at n = 0 included, so a single element still costs a
    // draw and an empty list costs none.
    const std::vector<RandomCall> calls(c.start.size(), RandomCall::Range(0, count));
    List<int32_t> list;
    list.AddRange(c.start);
    ScriptedRandom r1;
    r1.QueueInts(c.draws);
    CUtils::RandomList(r1, list);
    EXPECT_EQ(Items(list), c.expected);
    EXPECT_EQ(r1.Calls(), calls);

    Array<int32_t> array(std::span<const int32_t>(c.start));
    ScriptedRandom r2;
    r2.QueueInts(c.draws);
    CUtils::RandomArray(r2, array);
    EXPECT_EQ(Items(array), c.expected);
    EXPECT_EQ(r2.Calls(), calls);
  }
}

TEST(CUtilsTest, RandomEnumValuePicksInUnsignedValueOrder) {
  ScriptedRandom random;
  random.QueueInts({0, 1, 2});
  EXPECT_EQ(CUtils::RandomEnumValue<Tint>(random), Tint::Green);
  EXPECT_EQ(CUtils::RandomEnumValue<Tint>(random), Tint::Red);
  EXPECT_EQ(CUtils::RandomEnumValue<Tint>(random), Tint::Blue);  // -1 is the largest unsigned value
  EXPECT_EQ(random.Calls(), std::vector<RandomCall>(3, RandomCall::Range(0, 3)));
}

TEST(CUtilsTest, RandomEnumValueOfEmptyEnumIsDefaultWithoutDraw) {
  ScriptedRandom random;
  EXPECT_EQ(CUtils::RandomEnumValue<Nothing>(random), Nothing{});
  EXPECT_TRUE(random.Calls().empty());
}

TEST(CUtilsTest, RandomHelpersWorkWithTheReferenceSource) {
  // Two sources with the same seed give the same numbers, so b can replay by hand the draws that
  // RandomList takes from a. This holds only while both draw the same bounds in the same order.
  Random a(9), b(9);
  List<int32_t> list{1, 2, 3, 4, 5};
  CUtils::RandomList(a, list);
  std::vector<int32_t> expected{1, 2, 3, 4, 5};
  for (int32_t n = 4; n >= 0; --n)
    std::swap(expected[static_cast<size_t>(b.Next(0, 5))], expected[static_cast<size_t>(n)]);
  EXPECT_EQ(Items(list), expected);
}

// ---- Clones ----

TEST(CUtilsTest, TryCloneCopiesThroughICloneable) {
  EXPECT_EQ(CUtils::TryClone(Ref<Unit>()), nullptr);
  auto unit = New<Unit>(12);
  Ref<Unit> copy = CUtils::TryClone(unit);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, unit);
  EXPECT_EQ(copy->hp, 12);
  Ref<Object> asObject = unit;
  // The template argument names the wanted type, so a clone can be made from a Ref<Object> and
  // come back as a Unit.
  EXPECT_EQ(CUtils::TryClone<Unit>(asObject)->hp, 12);
}

TEST(CUtilsTest, TryCloneFailsAsInvalidCast) {
  Ref<Object> plain = New<Plain>();
  // Two different steps fail with the same exception: Plain does not implement ICloneable, and the
  // Changeling clones well but yields a Plain, which is not the requested Unit.
  EXPECT_THROW(CUtils::TryClone(plain), InvalidCastException);
  EXPECT_THROW(CUtils::TryClone(Ref<Unit>(New<Changeling>())), InvalidCastException);
}

TEST(CUtilsTest, ICloneableIsADescribedInterfaceOfTheBaseModule) {
  RegisterCommonLangTypes(TypeRegistry::Global());
  const TypeMeta* type = TypeRegistry::Global().FindType("CommonLang.ICloneable");
  ASSERT_EQ(type, &ICloneable::StaticType());
  EXPECT_TRUE(type->IsInterface());
}

TEST(CUtilsTest, CloneArrayAndListCloneEachElementKeepingNulls) {
  EXPECT_EQ(CUtils::CloneArray(Ref<Array<Ref<Unit>>>()), nullptr);
  EXPECT_EQ(CUtils::CloneList(Ref<List<Ref<Unit>>>()), nullptr);

  auto array =
      New<Array<Ref<Unit>>>(std::initializer_list<Ref<Unit>>{New<Unit>(1), nullptr, New<Unit>(3)});
  auto arrayCopy = CUtils::CloneArray(array);
  ASSERT_EQ(arrayCopy->Length(), 3);
  EXPECT_EQ((*arrayCopy)[1], nullptr);
  EXPECT_NE((*arrayCopy)[0], (*array)[0]);
  EXPECT_EQ((*arrayCopy)[2]->hp, 3);

  auto list =
      New<List<Ref<Unit>>>(std::initializer_list<Ref<Unit>>{New<Unit>(1), nullptr, New<Unit>(3)});
  auto listCopy = CUtils::CloneList(list);
  ASSERT_EQ(listCopy->Count(), 3);
  // The capacity is exactly the element count, with no room left over from growing.
  EXPECT_EQ(listCopy->Capacity(), 3);
  EXPECT_EQ((*listCopy)[0]->hp, 1);
  EXPECT_EQ((*listCopy)[1], nullptr);
  EXPECT_NE((*listCopy)[2], (*list)[2]);
}

TEST(CUtilsTest, CloneMapKeepsKeysAndKeyOrderAndClonesValues) {
  EXPECT_EQ((CUtils::CloneMap(Ref<HashMap<Str, Ref<Unit>>>())), nullptr);
  auto map = New<HashMap<Str, Ref<Unit>>>();
  map->Put("a", New<Unit>(1));
  map->Put("b", New<Unit>(2));
  map->Put("c", New<Unit>(3));
  map->Remove("a");
  map->Put("d", nullptr);  // takes a's freed slot, so it comes first
  // The copy has to list its keys in the source's order d, b, c, which is not the order in which
  // they were put in. The null value of d is kept as an entry, as the key list shows; Get alone
  // would not prove that.
  auto copy = CUtils::CloneMap(map);
  ASSERT_EQ(copy->Count(), 3);
  std::vector<std::string> keys;
  for (const auto& k : copy->Keys()) keys.push_back(k.str());
  EXPECT_EQ(keys, (std::vector<std::string>{"d", "b", "c"}));
  EXPECT_EQ(copy->Get("d"), nullptr);
  EXPECT_EQ(copy->Get("b")->hp, 2);
  EXPECT_NE(copy->Get("b"), map->Get("b"));
  EXPECT_EQ(map->Count(), 3);
  EXPECT_EQ(map->Get("c")->hp, 3);
}

// ---- Lists and arrays ----

TEST(CUtilsTest, SetListSizeTrimsOrPadsWithDefaults) {
  struct Case {
    std::vector<int32_t> start;
    int32_t length;
    std::vector<int32_t> expected;
  } cases[] = {{{1, 2, 3}, 1, {1}},
               {{1, 2, 3}, 3, {1, 2, 3}},
               {{1}, 3, {1, 0, 0}},
               {{}, 0, {}},
               {{4, 5}, 0, {}}};
  for (const auto& c : cases) {
    List<int32_t> list;
    list.AddRange(c.start);
    CUtils::SetListSize(list, c.length);
    EXPECT_EQ(Items(list), c.expected);
  }
  List<Str> texts{"x"};
  CUtils::SetListSize(texts, 2);
  // Padding uses the element type's default, which for Str is null and not an empty text.
  EXPECT_TRUE(texts[1].IsNull());
}

TEST(CUtilsTest, RemoveAllOfCollectionSkipsNullsAndReturnsSource) {
  List<Str> src{"a", Str(), "b", "a"};
  // The null in this collection is ignored, so the null in src stays, while both "a" entries go
  // and not just the first.
  const List<Str> collection{"a", Str()};
  List<Str>& result = CUtils::RemoveAll(src, collection);
  EXPECT_EQ(&result, &src);
  ASSERT_EQ(src.Count(), 2);
  EXPECT_TRUE(src[0].IsNull());
  EXPECT_EQ(src[1], "b");

  List<Str> untouched{"a"};
  CUtils::RemoveAll(untouched, List<Str>());
  EXPECT_EQ(untouched.Count(), 1);
}

TEST(CUtilsTest, RemoveAllOfIndexListTestsFromTheEndAndRemovesByValue) {
  List<int32_t> list{1, 2, 3, 2, 4};
  std::vector<int32_t> tested;
  CUtils::RemoveAll(list, [&](const int32_t& v) {
    tested.push_back(v);
    return v % 2 == 0;
  });
  // The test sees the five original elements from last to first. That needs all tests to run
  // before the removals: if 2 were removed by value at once, the first 2 would go, the rest would
  // shift, and the third test would see 2 again instead of 3.
  EXPECT_EQ(tested, (std::vector<int32_t>{4, 2, 3, 2, 1}));
  EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 3}));

  // Removal by value takes the first equal element, not the tested one
  // (kept for result parity).
  List<Str> names{"x", "y", "x"};
  // The flag lets the test hit only once, on the last "x", because testing starts at the end. The
  // result y, x shows that the "x" at index 0 went; removing the tested one would leave x, y.
  bool first = true;
  CUtils::RemoveAll(names, [&](const Str& v) {
    const bool hit = v == "x" && first;
    if (hit) first = false;
    return hit;
  });
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names[0], "y");
  EXPECT_EQ(names[1], "x");
}

// A collection that is no index list; it records its removals.
class Bag {
 public:
  std::vector<int32_t> items;
  // Values passed to Remove in call order, logged before the search, so a call that finds nothing
  // would show up as well.
  std::vector<int32_t> removed;
  int32_t Count() const { return static_cast<int32_t>(items.size()); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
  bool Remove(const int32_t& v) {
    removed.push_back(v);
    auto it = std::find(items.begin(), items.end(), v);
    if (it == items.end()) return false;
    items.erase(it);
    return true;
  }
};

TEST(CUtilsTest, RemoveAllOfCollectionEnumeratesForwardAndRemovesLastMatchFirst) {
  Bag bag;
  bag.items = {5, 6, 7, 8};
  std::vector<int32_t> tested;
  CUtils::RemoveAll(bag, [&](const int32_t& v) {
    tested.push_back(v);
    return v != 7;
  });
  EXPECT_EQ(tested, (std::vector<int32_t>{5, 6, 7, 8}));
  // The hits 5, 6 and 8 are removed after the enumeration, last one first. Erasing from the vector
  // during the loop would invalidate the iterators that the loop is using.
  EXPECT_EQ(bag.removed, (std::vector<int32_t>{8, 6, 5}));
  EXPECT_EQ(bag.items, std::vector<int32_t>{7});
}

TEST(CUtilsTest, RemoveAllOfLinkedListWalksBackward) {
  std::list<int32_t> list{1, 2, 3, 4};
  std::vector<int32_t> tested;
  CUtils::RemoveAll(list, [&](const int32_t& v) {
    tested.push_back(v);
    return v > 2;
  });
  EXPECT_EQ(tested, (std::vector<int32_t>{4, 3, 2, 1}));
  EXPECT_EQ(list, (std::list<int32_t>{1, 2}));
}

TEST(CUtilsTest, RemoveAllOfEmptyContainersNeverCallsTheTest) {
  int calls = 0;
  // Returns true on every call, so a stray call would be counted and would also ask for a removal.
  auto test = [&](const int32_t&) { return ++calls > 0; };
  List<int32_t> list;
  Bag bag;
  std::list<int32_t> linked;
  CUtils::RemoveAll(list, test);
  CUtils::RemoveAll(bag, test);
  CUtils::RemoveAll(linked, test);
  EXPECT_EQ(calls, 0);
}

TEST(CUtilsTest, GetMinOrMaxClampsTheIndex) {
  const List<int32_t> list{7, 8, 9};
  const Array<int32_t> array{7, 8, 9};
  // An index outside the list is moved to the nearest end: -5 reads element 0 and 99 reads element
  // 2. An empty sequence has no nearest element and gives the default value, as checked below.
  const std::pair<int32_t, int32_t> cases[] = {{-5, 7}, {0, 7}, {1, 8}, {2, 9}, {99, 9}};
  for (const auto& [index, expected] : cases) {
    EXPECT_EQ(CUtils::GetMinOrMax(list, index), expected);
    EXPECT_EQ(CUtils::GetMinOrMax(array, index), expected);
  }
  EXPECT_EQ(CUtils::GetMinOrMax(List<Str>(), 0), Str());
  EXPECT_EQ(CUtils::GetMinOrMax(Array<int32_t>(0), 3), 0);
}

TEST(CUtilsTest, ArraysEqualComparesIdentityLengthsThenElements) {
  auto a = New<Array<int32_t>>(std::initializer_list<int32_t>{1, 2});
  auto same = New<Array<int32_t>>(std::initializer_list<int32_t>{1, 2});
  auto other = New<Array<int32_t>>(std::initializer_list<int32_t>{1, 3});
  auto shorter = New<Array<int32_t>>(std::initializer_list<int32_t>{1});
  const Ref<Array<int32_t>> none;
  // Two null references count as equal, while null against an array is unequal from either side
  // and must not be dereferenced.
  EXPECT_TRUE(CUtils::ArraysEqual(none, none));
  EXPECT_TRUE(CUtils::ArraysEqual(a, a));
  EXPECT_TRUE(CUtils::ArraysEqual(a, same));
  EXPECT_FALSE(CUtils::ArraysEqual(a, none));
  EXPECT_FALSE(CUtils::ArraysEqual(none, a));
  EXPECT_FALSE(CUtils::ArraysEqual(a, other));
  EXPECT_FALSE(CUtils::ArraysEqual(a, shorter));
}

TEST(CUtilsTest, ArrayLinkCopyAndGenericList) {
  EXPECT_EQ(Items(*CUtils::ArrayLink(Array<int32_t>{1, 2}, Array<int32_t>{3})),
            (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(CUtils::ArrayLink(Array<int32_t>(0), Array<int32_t>(0))->Length(), 0);

  List<int32_t> dst{0};
  CUtils::ArrayCopy(Array<int32_t>{4, 5}, dst);
  // The copied elements are added behind the existing 0; the target is not cleared first.
  EXPECT_EQ(Items(dst), (std::vector<int32_t>{0, 4, 5}));
  std::queue<int32_t> queue;
  CUtils::ArrayCopy(List<int32_t>{6, 7}, queue);
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue.front(), 6);

  const List<Dyn> untyped{Dyn(int32_t{1}), Dyn(int32_t{2})};
  auto typed = CUtils::ToGenericList<int32_t>(untyped, 0);
  EXPECT_EQ(Items(*typed), (std::vector<int32_t>{1, 2}));
  // The second argument is the starting capacity. The calls with 0 still take all elements, so it
  // is no limit on the count.
  EXPECT_EQ(CUtils::ToGenericList<int32_t>(untyped, 8)->Capacity(), 8);
  const List<Dyn> mixed{Dyn(int32_t{1}), Dyn(Str("two"))};
  EXPECT_THROW(CUtils::ToGenericList<int32_t>(mixed, 0), InvalidCastException);
  const std::vector<Ref<Object>> objects{New<Unit>(4), nullptr};
  auto units = CUtils::ToGenericList<Ref<Unit>>(objects, 2);
  EXPECT_EQ((*units)[0]->hp, 4);
  // A null element passes the conversion as null; only an object of the wrong class makes it
  // throw.
  EXPECT_EQ((*units)[1], nullptr);
  const std::vector<Ref<Object>> wrong{New<Plain>()};
  EXPECT_THROW(CUtils::ToGenericList<Ref<Unit>>(wrong, 0), InvalidCastException);
}

TEST(CUtilsTest, SwapsExchangeValuesAndElements) {
  int32_t a = 1, b = 2;
  CUtils::Swap(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  Array<int32_t> array{1, 2, 3};
  CUtils::SwapInArray(array, 0, 2);
  EXPECT_EQ(Items(array), (std::vector<int32_t>{3, 2, 1}));
  List<bool> flags{true, false};
  CUtils::SwapInList(flags, 0, 1);
  EXPECT_FALSE(flags[0]);
  EXPECT_TRUE(flags[1]);
  volatile int32_t past =
      2;  // hidden from the optimizer, which would warn about the checked access
  EXPECT_THROW(CUtils::SwapInList(flags, 0, past), ArgumentOutOfRangeException);
}

// ---- Texts ----

TEST(CUtilsTest, HexTextsInBothCasesAndBack) {
  const uint8_t bytes[] = {0x0f, 0xa0, 0x00, 0xff};
  EXPECT_EQ(CUtils::ToHexString(bytes), "0fa000ff");
  EXPECT_EQ(CUtils::BinToHex(bytes), "0FA000FF");
  EXPECT_EQ(CUtils::ToHexString({}), "");

  // Digits are paired from the right, so with an odd count the first digit stands alone: "abc" is
  // 0a bc and "7" is 07. Both letter cases may be mixed.
  struct Case {
    const char* hex;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"abc", {0x0a, 0xbc}}, {"", {}}, {"0FA000ff", {0x0f, 0xa0, 0x00, 0xff}}, {"7", {0x07}}};
  for (const auto& c : cases) {
    auto bin = CUtils::HexToBin(c.hex);
    EXPECT_EQ(std::vector<uint8_t>(bin->begin(), bin->end()), c.expected) << c.hex;
  }
  // No prefix or blank is skipped: "0x" fails because x is not a hex digit, and "a b" fails on the
  // space.
  for (const char* bad : {"0g", "zz", "a b", "0x"})
    EXPECT_THROW(CUtils::HexToBin(bad), FormatException) << bad;
}

TEST(CUtilsTest, BytesSizeTextSwitchesUnitAtEleven) {
  constexpr int64_t k = 1024;
  // A unit is used from 11 of it upward, so 11263 stays in bytes and 11264 = 11 * 1024 becomes
  // 11.0k. The number after the dot is the rest in the next smaller unit, not a decimal fraction:
  // 12000 - 11264 = 736 gives 11.736k, and 11 * 1024 + 5 gives 11.5k, which means 5 bytes over.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0b"},
      {5000, "5000b"},
      {11263, "11263b"},
      {11264, "11.0k"},
      {11 * k + 5, "11.5k"},
      {12000, "11.736k"},
      {11 * k * k - 1, "11263.1023k"},
      {11 * k * k, "11.0m"},
      {15 * k * k + 3 * k, "15.3m"},
      {15 * k * k * k, "15.0g"},
      {11 * k * k * k + 512 * k * k, "11.512g"},
      {11 * k * k * k * k, "11.0t"},
      {-1, "-1b"},
  };
  for (const auto& [bytes, text] : cases)
    EXPECT_EQ(CUtils::ToBytesSizeString(bytes), text) << bytes;
}

TEST(CUtilsTest, ListAndArrayTextsPutTheSuffixAfterTheSeparator) {
  // For each element but the last the separator comes before the suffix, so the pieces are "<1,>"
  // and "<2>". MapToString below closes each entry first and then adds its line split.
  EXPECT_EQ(CUtils::ListToString(List<int32_t>{1, 2}, ",", "<", ">"), "<1,><2>");
  EXPECT_EQ(CUtils::ArrayToString(Array<int32_t>{1, 2}, ",", "<", ">"), "<1,><2>");
  // A null element adds no text but keeps its separator, so the positions can still be counted.
  EXPECT_EQ(CUtils::ListToString(List<Str>{"a", Str(), "c"}, ";", "", ""), "a;;c");
  EXPECT_EQ(CUtils::ListToString(List<int32_t>(), ",", "<", ">"), "");
  EXPECT_EQ(CUtils::ArrayToString(Array<bool>{true}, ",", "", ""), "True");
}

TEST(CUtilsTest, MapTextPutsTheLineSplitAfterTheSuffix) {
  HashMap<Str, int32_t> map;
  map.Put("a", 1);
  map.Put("b", 2);
  EXPECT_EQ(CUtils::MapToString(map, "=", ";", "[", "]"), "[a=1];[b=2]");
  EXPECT_EQ(CUtils::MapToString(HashMap<Str, int32_t>(), "=", ";", "[", "]"), "");
}

TEST(CUtilsTest, FormatTimeReplacesFieldsInOrder) {
  using namespace std::chrono;
  const auto at = local_days{2024y / March / 5} + 7h + 8min + 9s + 250ms;
  EXPECT_EQ(CUtils::FormatTime(at, "YY-MM-DD hh:mm:ss"), "2024-03-05 07:08:09");
  // YY stands for the whole four-digit year and is replaced wherever it occurs, so YYYY prints the
  // year twice.
  EXPECT_EQ(CUtils::FormatTime(at, "YYYY"), "20242024");
  EXPECT_EQ(CUtils::FormatTime(at, "{hh}"), "{07}");
  const auto early = local_days{year{5} / January / 31} + 23h;
  // The year is padded to four digits, month, day and hour to two.
  EXPECT_EQ(CUtils::FormatTime(early, "YY/MM/DD hh"), "0005/01/31 23");
  const local_seconds coarse = local_days{2000y / December / 31};
  EXPECT_EQ(CUtils::FormatTime(coarse, "DD.MM.YY"), "31.12.2000");
}

TEST(CUtilsTest, FormatTimeOfSecondsLeavesHoursUnpadded) {
  // 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not roll over into days: 90061 is 25 * 3600 + 61 and
  // prints 25.
  const std::pair<int32_t, const char*> cases[] = {
      {3725, "1:02:05"}, {0, "0:00:00"}, {90061, "25:01:01"}, {59, "0:00:59"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(CUtils::FormatTime(seconds, "hh:mm:ss"), text) << seconds;
}

TEST(CUtilsTest, DecodeUTF8KeepsTheMarkAsCharacter) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::u16string expected;
  } cases[] = {
      {{0xEF, 0xBB, 0xBF, 0x41}, u"\uFEFFA"},
      {{0xEF, 0xBB, 0xBF}, u"\uFEFF"},
      {{0x41, 0x42}, u"AB"},
      {{0x41, 0xFF, 0x42}, u"A\uFFFDB"},
      {{}, u""},
  };
  // 0xFF can never occur in valid UTF-8; it turns into one U+FFFD and decoding goes on with the
  // next byte.
  for (const auto& c : cases) EXPECT_EQ(CUtils::DecodeUTF8(c.bytes).ToUtf16(), c.expected);
}

TEST(CUtilsTest, SharedEncodingsDifferOnlyInPreamble) {
  EXPECT_EQ(CUtils::UTF8.GetPreamble()->Length(), 0);
  auto mark = CUtils::UTF8_BOM.GetPreamble();
  EXPECT_EQ(std::vector<uint8_t>(mark->begin(), mark->end()),
            (std::vector<uint8_t>{0xEF, 0xBB, 0xBF}));
  // GetBytes does not put the mark in front, even for UTF8_BOM; whoever writes a file has to write
  // GetPreamble first.
  auto bytes = CUtils::UTF8_BOM.GetBytes("h\xC3\xA9");
  EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()),
            (std::vector<uint8_t>{'h', 0xC3, 0xA9}));
  // The invalid byte is replaced by U+FFFD, which takes three bytes in UTF-8, so 1 + 3 = 4.
  EXPECT_EQ(CUtils::UTF8.GetBytes("a\xFF")->Length(), 4);  // a + U+FFFD
  EXPECT_THROW(CUtils::UTF8.GetBytes(Str()), ArgumentNullException);
}

TEST(CUtilsTest, ToIntPtrIsTheAddress) {
  auto unit = New<Unit>();
  EXPECT_EQ(CUtils::ToIntPtr(unit), reinterpret_cast<intptr_t>(unit.get()));
  EXPECT_EQ(CUtils::ToIntPtr(Ref<Unit>()), 0);
  EXPECT_EQ(CUtils::ToIntPtr(static_cast<const Object*>(nullptr)), 0);
}

// ---- Multi-dimensional indices ----

TEST(CUtilsTest, GetArrayRangesListsEveryDimension) {
  EXPECT_EQ(CUtils::GetArrayRanges(Array<int32_t>(4)), std::vector<int32_t>{4});
  MdArray<int32_t, 3> cube({2, 3, 4});
  EXPECT_EQ(CUtils::GetArrayRanges(cube), (std::vector<int32_t>{2, 3, 4}));
  // Through a plain Object reference the number of dimensions is no longer known at compile time,
  // so it has to be found at run time; an object that is no array throws.
  const Object& untyped = cube;
  EXPECT_EQ(CUtils::GetArrayRanges(untyped), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_THROW(CUtils::GetArrayRanges(static_cast<const Object&>(Plain())), ArgumentException);
}

TEST(CUtilsTest, FlatIndexCases) {
  struct Case {
    // Despite its name this holds the length of each dimension, outermost first. The last index
    // runs fastest: for lengths 2, 3, 4 the indices 1, 2, 3 give 1 * 12 + 2 * 4 + 3 = 23.
    // Dimensions of length 1 take part but always have index 0.
    std::vector<int32_t> ranks;
    std::vector<int32_t> indices;
    int32_t total;
  } cases[] = {
      {{5}, {3}, 3},
      {{2, 3}, {1, 1}, 4},
      {{2, 3, 4}, {1, 2, 3}, 23},
      {{2, 3, 4, 5}, {1, 0, 2, 4}, 60 + 10 + 4},
      {{2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, 31},
      {{3, 1, 2, 1, 4, 2}, {2, 0, 1, 0, 3, 1}, 2 * 16 + 8 + 6 + 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CUtils::GetArrayTotalIndex(c.ranks, c.indices), c.total);
    EXPECT_EQ(CUtils::GetArrayRankIndex(c.ranks, c.total), c.indices);
  }
}

TEST(CUtilsTest, RankIndexRoundTripsOverWholeShapes) {
  const std::vector<std::vector<int32_t>> shapes = {
      {3}, {2, 3}, {3, 2, 2}, {2, 1, 3, 2}, {2, 3, 1, 2, 2}, {1, 2, 2, 3, 1, 2}};
  for (const auto& shape : shapes) {
    int32_t count = 1;
    for (const int32_t n : shape) count *= n;
    for (int32_t t = 0; t < count; ++t) {
      const auto indices = CUtils::GetArrayRankIndex(shape, t);
      ASSERT_EQ(indices.size(), shape.size());
      for (size_t d = 0; d < shape.size(); ++d) {
        // The range is checked separately because the round trip alone is not enough: in a 2 by 3
        // shape the indices 0, 3 and 1, 0 both give the total 3.
        EXPECT_GE(indices[d], 0);
        EXPECT_LT(indices[d], shape[d]);
      }
      EXPECT_EQ(CUtils::GetArrayTotalIndex(shape, indices), t);
    }
  }
}

// For lengths 2 and 3 the total 7 gives 7 / 3 = 2 and 7 % 3 = 1, although 2 is past the outer
// length. Callers with up to four dimensions must check the total themselves; with five, the
// function throws.
TEST(CUtilsTest, RankIndexChecksRangeFromFiveDimensionsOnly) {
  // Up to four dimensions the outermost index is not reduced.
  EXPECT_EQ(CUtils::GetArrayRankIndex(std::vector<int32_t>{2, 3}, 7), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(CUtils::GetArrayRankIndex(std::vector<int32_t>{2}, 9), std::vector<int32_t>{9});
  const std::vector<int32_t> five(5, 2);
  EXPECT_EQ(CUtils::GetArrayRankIndex(five, 31), std::vector<int32_t>(5, 1));
  for (const int32_t bad : {32, -1}) {
    // A hand-written try is used because the message is compared too, its leading space included.
    // 32 is the first total past the 2^5 = 32 elements.
    try {
      CUtils::GetArrayRankIndex(five, bad);
      FAIL() << "no throw for " << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), " Array Out of index " + std::to_string(bad));
    }
  }
  // Shapes whose product leaves 32 bits neither wrap nor overflow.
  const std::vector<int32_t> huge(5, 1 << 20);
  // INT32_MAX has 31 one bits: the low 20 fill the last index and the other 11 give 2047 in the
  // one before. The product of all lengths would be 2^100, so the range check cannot rely on a
  // 32-bit or 64-bit product.
  EXPECT_EQ(CUtils::GetArrayRankIndex(huge, INT32_MAX),
            (std::vector<int32_t>{0, 0, 0, (1 << 11) - 1, (1 << 20) - 1}));
}

TEST(CUtilsTest, RankIndexWithZeroLengthFailsInsteadOfTrapping) {
  // A length of 0 would become a divisor, and integer division by zero is undefined in C++ and
  // traps on common processors. The five-dimensional case below only requires some Exception, not
  // a certain class.
  EXPECT_THROW(CUtils::GetArrayRankIndex(std::vector<int32_t>{2, 0}, 1), ArgumentException);
  EXPECT_THROW(CUtils::GetArrayRankIndex(std::vector<int32_t>{2, 2, 0, 2, 2}, 0), Exception);
}

}  // namespace
}  // namespace CommonLang
