#include "base/containers/hash_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/containers/for_each_hash_map.h"

namespace CommonLang {
namespace {

template <class M>
std::vector<typename M::key_type> KeysOf(const M& map) {
  std::vector<typename M::key_type> keys;
  for (const auto& k : map.Keys()) keys.push_back(k);
  return keys;
}

// One step of a store/remove script: '+' stores, '-' removes, 'c' clears.
struct Step {
  char op;
  int key;
};

struct OrderCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<int> expected;
};

TEST(HashMapTest, IterationFollowsSlotOrder) {
  const OrderCase cases[] = {
      {"insertion order", {{'+', 1}, {'+', 2}, {'+', 3}}, {1, 2, 3}},
      {"newest hole first", {{'+', 1}, {'+', 2}, {'+', 3}, {'+', 4}, {'-', 2}, {'-', 3}, {'+', 5}, {'+', 6}},
       {1, 6, 5, 4}},
      {"replace keeps slot", {{'+', 1}, {'+', 2}, {'+', 3}, {'+', 1}}, {1, 2, 3}},
      {"remove then put moves", {{'+', 1}, {'+', 2}, {'+', 3}, {'-', 1}, {'+', 1}}, {1, 2, 3}},
      {"re-put fills the hole", {{'+', 1}, {'+', 2}, {'+', 3}, {'-', 2}, {'+', 9}, {'+', 2}}, {1, 9, 3, 2}},
      {"clear restarts", {{'+', 5}, {'+', 6}, {'-', 5}, {'c', 0}, {'+', 7}, {'+', 5}}, {7, 5}},
      {"removing a missing key", {{'+', 1}, {'-', 8}, {'+', 2}}, {1, 2}},
      {"growth keeps order",
       {{'+', 10}, {'+', 20}, {'+', 30}, {'+', 40}, {'+', 50}, {'-', 20}, {'+', 60}, {'+', 70}, {'+', 80}, {'+', 90}},
       {10, 60, 30, 40, 50, 70, 80, 90}},
  };
  for (const auto& c : cases) {
    HashMap<int, int> map;
    for (const auto& s : c.steps) {
      if (s.op == '+') map.Put(s.key, s.key * 10);
      if (s.op == '-') map.Remove(s.key);
      if (s.op == 'c') map.Clear();
    }
    EXPECT_EQ(KeysOf(map), c.expected) << c.name;
    EXPECT_EQ(map.Count(), static_cast<int32_t>(c.expected.size())) << c.name;
    std::vector<int> values;
    for (int v : map.Values()) values.push_back(v);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], c.expected[i] * 10) << c.name;
  }
}

TEST(HashMapTest, OrderSurvivesManyHolesAndGrowth) {
  HashMap<int, int> map;
  std::vector<int> model;  // slot model: -1 is a hole
  std::vector<size_t> holes;
  for (int k = 0; k < 2000; ++k) {
    map.Put(k, k);
    if (!holes.empty()) {
      model[holes.back()] = k;
      holes.pop_back();
    } else {
      model.push_back(k);
    }
    if (k % 3 == 2) {
      const int victim = k - 1;
      map.Remove(victim);
      for (size_t i = 0; i < model.size(); ++i)
        if (model[i] == victim) {
          model[i] = -1;
          holes.push_back(i);
        }
    }
  }
  std::vector<int> expected;
  for (int k : model)
    if (k >= 0) expected.push_back(k);
  EXPECT_EQ(KeysOf(map), expected);
}

TEST(HashMapTest, OwnOperationsOnMissingAndPresentKeys) {
  HashMap<int, int> map;
  EXPECT_EQ(map.Get(4), 0);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_TRUE(map.TryAdd(4, 40));
  EXPECT_FALSE(map.TryAdd(4, 41));
  EXPECT_EQ(map.Get(4), 40);
  EXPECT_EQ(map.RemoveByKey(4), 40);
  EXPECT_EQ(map.RemoveByKey(4), 0);
  EXPECT_EQ(map.Count(), 0);

  map.Put(1, 0);  // a stored default value removes like a missing key reads
  EXPECT_EQ(map.RemoveByKey(1), 0);
  EXPECT_FALSE(map.ContainsKey(1));

  HashMap<int, bool> flags;
  EXPECT_FALSE(flags.Get(3));
  HashMap<int, Ref<Object>> objects;
  EXPECT_EQ(objects.Get(3), nullptr);
  EXPECT_EQ(objects.Count(), 0);
}

TEST(HashMapTest, DictionaryOperations) {
  HashMap<Str, int> map;
  map.Add("a", 1);
  EXPECT_THROW(map.Add("a", 2), DuplicateKeyException);
  EXPECT_EQ(map.At("a"), 1);
  EXPECT_THROW(map.At("b"), KeyNotFoundException);
  int v = 7;
  EXPECT_FALSE(map.TryGetValue("b", v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(map.TryGetValue("a", v));
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(map.Remove("a"));
  EXPECT_FALSE(map.Remove("a"));
  // Text keys are exact and case-sensitive.
  map.Put("Key", 1);
  EXPECT_FALSE(map.ContainsKey("key"));
  EXPECT_FALSE(map.ContainsKey(Str("")));
}

TEST(HashMapTest, RefusesNullKeys) {
  HashMap<Str, int> map;
  map.Put("a", 1);
  EXPECT_THROW(map.Get(Str()), ArgumentNullException);
  EXPECT_THROW(map.Put(Str(), 1), ArgumentNullException);
  EXPECT_THROW(map.TryAdd(Str(), 1), ArgumentNullException);
  EXPECT_THROW(map.RemoveByKey(Str()), ArgumentNullException);
  EXPECT_THROW(map.ContainsKey(Str()), ArgumentNullException);
  EXPECT_EQ(map.Count(), 1);

  HashMap<Ref<Object>, int> byObject;
  EXPECT_THROW(byObject.Put(nullptr, 1), ArgumentNullException);
}

TEST(HashMapTest, PutAllReplacesInPlaceAndAppendsInSourceOrder) {
  HashMap<int, int> map;
  map.Put(1, 10);
  map.Put(2, 20);
  HashMap<int, int> src;
  src.Put(3, 300);
  src.Put(1, 100);
  map.PutAll(src);
  EXPECT_EQ(KeysOf(map), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(map.Get(1), 100);
  map.PutAll(HashMap<int, int>());
  EXPECT_EQ(map.Count(), 3);

  HashMap<int, int> copy(map);
  EXPECT_EQ(KeysOf(copy), (std::vector<int>{1, 2, 3}));
}

struct CaseFoldComparer {
  bool Equals(const Str& a, const Str& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a.str()[i])) != std::tolower(static_cast<unsigned char>(b.str()[i])))
        return false;
    return true;
  }
  int32_t GetHashCode(const Str& a) const {
    std::string s = a.str();
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return HashText(s);
  }
};

TEST(HashMapTest, CustomComparerAndCopyThatMergesKeys) {
  HashMap<Str, int, CaseFoldComparer> map;
  map.Put("Abc", 1);
  map.Put("ABC", 2);
  EXPECT_EQ(map.Count(), 1);
  EXPECT_EQ(map.Get("abc"), 2);

  HashMap<Str, int> exact;
  exact.Put("a", 1);
  exact.Put("A", 2);
  using Folded = HashMap<Str, int, CaseFoldComparer>;
  EXPECT_THROW(Folded{exact}, DuplicateKeyException);
}

TEST(HashMapTest, ChangeDuringIterationFailsAtNextStep) {
  using Change = void (*)(HashMap<int, int>&);
  const Change changes[] = {
      [](HashMap<int, int>& m) { m.Put(9, 9); },
      [](HashMap<int, int>& m) { m.Put(1, 5); },  // replacing a value is a change too
      [](HashMap<int, int>& m) { m.Remove(2); },
      [](HashMap<int, int>& m) { m.Clear(); },
  };
  const auto fresh = [] {
    HashMap<int, int> map;
    map.Put(1, 1);
    map.Put(2, 2);
    map.Put(3, 3);
    return map;
  };
  for (const auto change : changes) {
    HashMap<int, int> map = fresh();
    EXPECT_THROW(
        {
          for (const auto& e : map) {
            (void)e;
            change(map);
          }
        },
        InvalidOperationException);
    map = fresh();
    EXPECT_THROW(
        {
          for (int v : map.Values()) {
            (void)v;
            change(map);
          }
        },
        InvalidOperationException);
  }
}

TEST(HashMapTest, UnchangedOperationsDoNotBreakIteration) {
  HashMap<int, int> map;
  map.Put(1, 1);
  map.Put(2, 2);
  int seen = 0;
  for (const auto& e : map) {
    map.TryAdd(e.Key, 0);  // present: no change
    map.Remove(42);         // missing: no change
    (void)map.Get(e.Key);
    ++seen;
  }
  EXPECT_EQ(seen, 2);
}

TEST(HashMapTest, WalkingACopyAllowsRemoval) {
  HashMap<int, int> map;
  for (int i = 0; i < 5; ++i) map.Put(i, i);
  auto keys = map.Keys().ToList();
  for (int k : *keys)
    if (k % 2 == 0) map.Remove(k);
  EXPECT_EQ(KeysOf(map), (std::vector<int>{1, 3}));
}

TEST(HashMapTest, ValuesCanBeWrittenThroughIteration) {
  HashMap<int, int> map;
  map.Put(1, 1);
  map.Put(2, 2);
  for (auto [k, v] : map) v = k * 100;
  EXPECT_EQ(map.Get(2), 200);
}

class Keyed : public Object {
 public:
  explicit Keyed(int id) : mId(id) {}
  bool Equals(const Object& other) const override {
    const auto* k = dynamic_cast<const Keyed*>(&other);
    return k != nullptr && k->mId == mId;
  }
  int32_t GetHashCode() const override { return mId; }

 private:
  int mId;
};

TEST(HashMapTest, ObjectKeysUseTheirOwnEquality) {
  HashMap<Ref<Object>, int> byIdentity;
  auto a = New<Object>();
  byIdentity.Put(a, 1);
  byIdentity.Put(New<Object>(), 2);
  EXPECT_EQ(byIdentity.Count(), 2);
  EXPECT_EQ(byIdentity.Get(a), 1);

  HashMap<Ref<Keyed>, int> byValue;
  byValue.Put(New<Keyed>(3), 1);
  byValue.Put(New<Keyed>(3), 2);
  EXPECT_EQ(byValue.Count(), 1);
  EXPECT_EQ(byValue.Get(New<Keyed>(3)), 2);
}

TEST(ForEachHashMapTest, EveryOperationIsNotImplemented) {
  ForEachHashMap<int, int> map;
  EXPECT_THROW(map.Count(), NotImplementedException);
  EXPECT_THROW(map.Add(1, 2), NotImplementedException);
  EXPECT_THROW(map.ContainsKey(1), NotImplementedException);
  int v = 0;
  EXPECT_THROW(map.TryGetValue(1, v), NotImplementedException);
}

}  // namespace
}  // namespace CommonLang
