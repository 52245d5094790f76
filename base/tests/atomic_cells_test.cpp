#include "base/containers/atomic_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {
namespace {

template <class Cell>
class IntegerCellTest : public ::testing::Test {};
using IntegerCells = testing::Types<AtomicInteger, AtomicLong, AtomicUInt>;
TYPED_TEST_SUITE(IntegerCellTest, IntegerCells);

TYPED_TEST(IntegerCellTest, GetAndFormsReturnTheOldValueAndFormsAndGetTheNew) {
  using V = decltype(std::declval<TypeParam&>().Value());
  TypeParam c(5);
  EXPECT_EQ(c.GetAndIncrement(), V(5));
  EXPECT_EQ(c.Value(), V(6));
  EXPECT_EQ(c.IncrementAndGet(), V(7));
  EXPECT_EQ(c.GetAndDecrement(), V(7));
  EXPECT_EQ(c.DecrementAndGet(), V(5));
  EXPECT_EQ(c.GetAndAdd(10), V(5));
  EXPECT_EQ(c.AddAndGet(3), V(18));
  EXPECT_EQ(c.GetAndSet(2), V(18));
  c.SetValue(11);
  EXPECT_EQ(c.Value(), V(11));
}

TYPED_TEST(IntegerCellTest, CompareAndSetStoresOnlyOnAMatch) {
  using V = decltype(std::declval<TypeParam&>().Value());
  TypeParam c(4);
  EXPECT_FALSE(c.CompareAndSet(3, 9));
  EXPECT_EQ(c.Value(), V(4));
  c.SetValue(3);
  EXPECT_TRUE(c.CompareAndSet(3, 9));
  EXPECT_EQ(c.Value(), V(9));
}

TYPED_TEST(IntegerCellTest, OperatorsChangeTheCellItselfAndYieldIt) {
  using V = decltype(std::declval<TypeParam&>().Value());
  TypeParam c(10);
  TypeParam& alias = c;
  EXPECT_EQ(&(c + 5), &c);
  EXPECT_EQ(alias.Value(), V(15));
  EXPECT_EQ(&(c - 3), &c);
  EXPECT_EQ(c.Value(), V(12));
  EXPECT_EQ(&(c * 2), &c);
  EXPECT_EQ(c.Value(), V(24));
  EXPECT_EQ(&(c / 5), &c);
  EXPECT_EQ(c.Value(), V(4));
  EXPECT_EQ(&++c, &c);
  EXPECT_EQ(&c++, &c);
  EXPECT_EQ(c.Value(), V(6));
  EXPECT_EQ(&--c, &c);
  EXPECT_EQ(&c--, &c);
  EXPECT_EQ(c.Value(), V(4));
  ((c + 1) * 3) -= 5;
  EXPECT_EQ(c.Value(), V(10));
  c += 2;
  c *= 2;
  c /= 3;
  EXPECT_EQ(c.Value(), V(8));
}

TYPED_TEST(IntegerCellTest, TwoThreadsIncrementingLoseNoUpdate) {
  using V = decltype(std::declval<TypeParam&>().Value());
  TypeParam c(0);
  auto work = [&c] {
    for (int i = 0; i < 100000; ++i) ++c;
  };
  std::thread a(work);
  std::thread b(work);
  a.join();
  b.join();
  EXPECT_EQ(c.Value(), V(200000));
}

TEST(AtomicIntegerTest, ArithmeticWrapsAroundAndNeverTraps) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  using Op = std::function<void(AtomicInteger&)>;
  struct Case {
    const char* name;
    int32_t start;
    Op op;
    int32_t expected;
  };
  const Case cases[] = {
      {"max + 1", kMax, [](AtomicInteger& c) { c + 1; }, kMin},
      {"increment max", kMax, [](AtomicInteger& c) { c.IncrementAndGet(); }, kMin},
      {"decrement min", kMin, [](AtomicInteger& c) { --c; }, kMax},
      {"min - 1", kMin, [](AtomicInteger& c) { c - 1; }, kMax},
      {"max * 2", kMax, [](AtomicInteger& c) { c * 2; }, -2},
      {"min * -1", kMin, [](AtomicInteger& c) { c * -1; }, kMin},
      {"7 / 0", 7, [](AtomicInteger& c) { c / 0; }, 0},
      {"min / -1", kMin, [](AtomicInteger& c) { c / -1; }, kMin},
      {"-7 / 2", -7, [](AtomicInteger& c) { c / 2; }, -3},
      {"7 / -2", 7, [](AtomicInteger& c) { c / -2; }, -3},
      {"add min to min", kMin, [](AtomicInteger& c) { c.AddAndGet(kMin); }, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    AtomicInteger c(t.start);
    t.op(c);
    EXPECT_EQ(c.Value(), t.expected);
  }
}

TEST(AtomicLongTest, ArithmeticWrapsAroundAndNeverTraps) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  AtomicLong c(kMax);
  EXPECT_EQ(c.GetAndIncrement(), kMax);
  EXPECT_EQ(c.Value(), kMin);
  c / -1;
  EXPECT_EQ(c.Value(), kMin);
  c / 0;
  EXPECT_EQ(c.Value(), 0);
  c.SetValue(int64_t{1} << 40);
  c * (int64_t{1} << 30);
  EXPECT_EQ(c.Value(), 0);  // 2^70 wraps to 0
}

TEST(AtomicUIntTest, WrapsModuloTwoToTheThirtySecond) {
  AtomicUInt c(0);
  EXPECT_EQ(c.GetAndDecrement(), 0u);
  EXPECT_EQ(c.Value(), 4294967295u);
  EXPECT_EQ(c.IncrementAndGet(), 0u);
  c - 2;
  EXPECT_EQ(c.Value(), 4294967294u);
  c / 0;
  EXPECT_EQ(c.Value(), 0u);
  c.SetValue(0x80000000u);
  c * 2;
  EXPECT_EQ(c.Value(), 0u);
}

TEST(AtomicFloatTest, FollowsIeeeFloat) {
  AtomicFloat c(7.0f);
  EXPECT_EQ(&(c / 0), &c);
  EXPECT_EQ(c.Value(), std::numeric_limits<float>::infinity());

  c.SetValue(-7.0f);
  c / 0;
  EXPECT_EQ(c.Value(), -std::numeric_limits<float>::infinity());

  c.SetValue(0.0f);
  c / 0;
  EXPECT_TRUE(std::isnan(c.Value()));
  const float nan = c.Value();
  EXPECT_FALSE(c.CompareAndSet(nan, 1.0f));
  EXPECT_TRUE(std::isnan(c.Value()));

  c.SetValue(0.0f);
  EXPECT_TRUE(c.CompareAndSet(-0.0f, 2.5f));
  EXPECT_EQ(c.Value(), 2.5f);
}

TEST(AtomicFloatTest, StepsByOneAndOperatorsChangeTheCell) {
  AtomicFloat c(0.5f);
  EXPECT_EQ(c.GetAndIncrement(), 0.5f);
  EXPECT_EQ(c.Value(), 1.5f);
  EXPECT_EQ(c.GetAndDecrement(), 1.5f);
  EXPECT_EQ(c.AddAndGet(0.25f), 0.75f);
  EXPECT_EQ(c.GetAndAdd(1.0f), 0.75f);
  EXPECT_EQ(&++c, &c);
  EXPECT_EQ(c.Value(), 2.75f);
  c-- * 2;
  EXPECT_EQ(c.Value(), 3.5f);
  c - 0.5f;
  EXPECT_EQ(c.GetAndSet(9.0f), 3.0f);
}

TEST(AtomicCellThreadTest, CombinedOperationsAreIndivisible) {
  AtomicLong sum(0);
  AtomicInteger tickets(0);
  std::vector<int32_t> drawn[2];
  auto work = [&](int t) {
    for (int i = 0; i < 100000; ++i) {
      sum + 3;
      sum - 1;
      drawn[t].push_back(tickets.GetAndIncrement());
    }
  };
  std::thread a(work, 0);
  std::thread b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(sum.Value(), 400000);
  std::vector<bool> seen(200000, false);
  for (const auto& list : drawn)
    for (int32_t ticket : list) {
      ASSERT_GE(ticket, 0);
      ASSERT_LT(ticket, 200000);
      EXPECT_FALSE(seen[static_cast<size_t>(ticket)]);
      seen[static_cast<size_t>(ticket)] = true;
    }
}

TEST(AtomicReferenceTest, UpdateStoresOnlyADifferentValue) {
  AtomicReference<Str> r(Str("a"));
  EXPECT_FALSE(r.Update(Str(std::string("a"))));
  EXPECT_EQ(r.Value(), "a");
  EXPECT_TRUE(r.Update(Str("b")));
  EXPECT_EQ(r.Value(), "b");
  EXPECT_EQ(r.GetAndSet(Str("c")), "b");
  r.SetValue(Str("d"));
  EXPECT_EQ(r.Value(), "d");
}

TEST(AtomicReferenceTest, CompareFormsUseTheValueEquality) {
  AtomicReference<int> r(4);
  EXPECT_FALSE(r.CompareAndSet(3, 9));
  EXPECT_EQ(r.Value(), 4);
  EXPECT_TRUE(r.CompareAndSet(4, 9));
  EXPECT_EQ(r.Value(), 9);
  EXPECT_FALSE(r.CompareNotAndSet(9, 1));
  EXPECT_EQ(r.Value(), 9);
  EXPECT_TRUE(r.CompareNotAndSet(8, 1));
  EXPECT_EQ(r.Value(), 1);
}

TEST(AtomicReferenceTest, PredicateRunsUnderTheLockAndMayReadTheCell) {
  AtomicReference<int> r(4);
  EXPECT_FALSE(r.CompareAndSet([](const int& v) { return v > 10; }, 0));
  EXPECT_EQ(r.Value(), 4);
  EXPECT_TRUE(r.CompareAndSet([&r](const int& v) { return v == r.Value() && v % 2 == 0; }, 6));
  EXPECT_EQ(r.Value(), 6);
}

class Named : public Object {
 public:
  explicit Named(int id) : mId(id) {}
  bool Equals(const Object& other) const override {
    const auto* o = dynamic_cast<const Named*>(&other);
    return o != nullptr && o->mId == mId;
  }

 private:
  int mId;
};

TEST(AtomicReferenceTest, NullEqualsOnlyNull) {
  const Ref<Object> plain = New<Object>();
  struct Case {
    const char* name;
    Ref<Object> current;
    Ref<Object> expect;
    bool equal;
  };
  const Case cases[] = {
      {"null, null", nullptr, nullptr, true},
      {"null current", nullptr, plain, false},
      {"null expected", plain, nullptr, false},
      {"same object", plain, plain, true},
      {"other plain object", plain, New<Object>(), false},
      {"own equality", New<Named>(1), New<Named>(1), true},
      {"own inequality", New<Named>(1), New<Named>(2), false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    const Ref<Object> marker = New<Object>();
    AtomicReference<Ref<Object>> cas(t.current);
    EXPECT_EQ(cas.CompareAndSet(t.expect, marker), t.equal);
    AtomicReference<Ref<Object>> casNot(t.current);
    EXPECT_EQ(casNot.CompareNotAndSet(t.expect, marker), !t.equal);
    AtomicReference<Ref<Object>> update(t.current);
    EXPECT_EQ(update.Update(t.expect), !t.equal);
    EXPECT_EQ(update.Value(), t.equal ? t.current : t.expect);
  }
}

TEST(AtomicReferenceTest, NullTextDiffersFromEmptyText) {
  AtomicReference<Str> r(Str::Null());
  EXPECT_FALSE(r.CompareAndSet(Str::Empty(), Str("x")));
  EXPECT_TRUE(r.CompareAndSet(Str::Null(), Str("x")));
  EXPECT_EQ(r.Value(), "x");
}

TEST(AtomicReferenceThreadTest, CompareAndSetLoopsLoseNoUpdate) {
  AtomicReference<int64_t> r(0);
  auto work = [&r] {
    for (int i = 0; i < 20000; ++i) {
      int64_t seen = r.Value();
      while (!r.CompareAndSet(seen, seen + 1)) seen = r.Value();
    }
  };
  std::thread a(work);
  std::thread b(work);
  a.join();
  b.join();
  EXPECT_EQ(r.Value(), 40000);
}

}  // namespace
}  // namespace CommonLang
