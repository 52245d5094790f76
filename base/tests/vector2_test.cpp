/*
 * Checks Vector2 as a pooled, comparable, printable, cloneable, streamable and reflected class.
 * The pool tests share one process-wide queue, so they drain it first and then follow vectors by
 * identity through Put and Get. The value tests fix the edge cases of floats: NaN, negative zero,
 * rounding of halves and numbers too large for an integer. The last tests compare the stream form
 * with stored bytes and reach the coordinates through the type registry.
 */
#include "base/math/vector2.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/ext/cloneable.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/math/t_vector2.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"

namespace CommonLang {
namespace {

using Vector::Vector2;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The reuse queue is process-wide: each pool test starts from it empty.
void DrainPool() {
  while (Vector2::PoolCount() > 0) Vector2::Get();
}

TEST(Vector2PoolTest, HandsBackPutVectorsZeroedOldestFirst) {
  DrainPool();
  // The queue is empty at this point, so Get has to make a vector, and a new one starts at (0, 0)
  // just like a reused one.
  const Ref<Vector2> fresh = Vector2::Get();
  EXPECT_EQ(fresh->x, 0.0f);
  EXPECT_EQ(fresh->y, 0.0f);

  auto a = New<Vector2>(1, 2);
  auto b = New<Vector2>(3, 4);
  Vector2::Put(a);
  EXPECT_EQ(a->x, 0.0f);  // zeroed on the way in
  Vector2::Put(b);
  Vector2::Put(nullptr);  // ignored
  EXPECT_EQ(Vector2::PoolCount(), 2);
  EXPECT_EQ(Vector2::Get(), a);
  EXPECT_EQ(Vector2::Get(), b);
  // The test still holds a, so a newly made vector cannot have the same address and the comparison
  // is reliable.
  EXPECT_NE(Vector2::Get(), a);  // empty again: a new vector
}

// Put does not look for duplicates. After two Puts of one vector, two callers of Get share the
// same object, so whoever puts a vector back must do so once and then stop using it.
TEST(Vector2PoolTest, AVectorPutTwiceIsHandedOutTwice) {
  DrainPool();
  auto v = New<Vector2>(5, 5);
  Vector2::Put(v);
  Vector2::Put(v);
  EXPECT_EQ(Vector2::Get(), v);
  EXPECT_EQ(Vector2::Get(), v);
  EXPECT_EQ(Vector2::PoolCount(), 0);
}

TEST(Vector2PoolTest, AFullQueueLetsFurtherVectorsGo) {
  DrainPool();
  for (int i = 0; i < Vector2::kPoolLimit; ++i) Vector2::Put(New<Vector2>(1, 1));
  auto extra = New<Vector2>(7, 7);
  Vector2::Put(extra);
  EXPECT_EQ(Vector2::PoolCount(), Vector2::kPoolLimit);
  // One reference means that only the local variable owns the vector; a queue that had kept it
  // would make the count two.
  EXPECT_EQ(extra.use_count(), 1);  // not kept by the queue
  EXPECT_EQ(extra->x, 0.0f);        // still zeroed: the caller gave it up
  DrainPool();
}

TEST(Vector2PoolTest, ThreadsPutAndGetWithoutLosingOrDoublingVectors) {
  DrainPool();
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  // Both tables hold references until the test ends. No vector is freed meanwhile, so no address
  // is used again and the sets of raw pointers below identify vectors correctly.
  std::vector<std::vector<Ref<Vector2>>> made(kThreads), taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing it. Each thread
    // appends only to its own two inner vectors, so the test needs no lock of its own.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        made[t].push_back(New<Vector2>(1, 1));
        Vector2::Put(made[t].back());
        taken[t].push_back(Vector2::Get());  // someone's vector, never null
      }
    });
  }
  for (auto& th : threads) th.join();
  std::set<Vector2*> put, seen;
  for (const auto& list : made)
    for (const auto& v : list) put.insert(v.get());
  size_t fromPool = 0;
  for (const auto& list : taken)
    for (const auto& v : list) {
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->x, 0.0f);
      seen.insert(v.get());
      fromPool += put.count(v.get());
    }
  // No vector was handed out twice, and every vector put in was either
  // taken again or is still waiting (a Get that found the queue empty made
  // a new one).
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kEach));
  // Each of the 800 vectors put in is counted once, either as taken or as still queued. A lost
  // vector would make the sum smaller.
  EXPECT_EQ(fromPool + static_cast<size_t>(Vector2::PoolCount()), static_cast<size_t>(kThreads * kEach));
}

TEST(Vector2Test, EqualityComparesCoordinatesOfVectorsOnly) {
  const Vector2 a(1, 2), b(1, 2), c(1, 3);
  // The cast selects the overload that takes any Object, which has to check the type before it
  // compares coordinates.
  EXPECT_TRUE(a.Equals(static_cast<const Object&>(b)));
  EXPECT_FALSE(a.Equals(static_cast<const Object&>(c)));
  const Box<TVector2> boxed(TVector2(1, 2));
  EXPECT_FALSE(a.Equals(static_cast<const Object&>(boxed)));  // a TVector2 is no Vector2
  EXPECT_TRUE(Vector2::Equals(static_cast<const Vector2*>(nullptr), nullptr));
  EXPECT_FALSE(Vector2::Equals(nullptr, &a));
  EXPECT_FALSE(Vector2::Equals(&a, nullptr));
  EXPECT_TRUE(Vector2::Equals(New<Vector2>(1, 2), New<Vector2>(1, 2)));
  const Vector2 nan(kNaN, 0);
  // Coordinates are compared as floats, and NaN is unequal to itself, so a vector holding NaN does
  // not even equal itself.
  EXPECT_FALSE(nan.Equals(nan));

  // The type check accepts subclasses: a derived vector with the same coordinates is equal.
  class Derived : public Vector2 {
   public:
    using Vector2::Vector2;
  };
  EXPECT_TRUE(a.Equals(static_cast<const Object&>(Derived(1, 2))));
}

TEST(Vector2Test, HashIsTheXorOfTheBitPatterns) {
  // The raw bits of -0.0 are 0x80000000, so a plain XOR would not give 0. Negative zero must hash
  // like zero because the two compare equal, as the next line shows.
  EXPECT_EQ(Vector2(0, -0.0f).GetHashCode(), 0);
  EXPECT_TRUE(Vector2(0, -0.0f).Equals(Vector2(0, 0)));
  // The XOR gives 0x7F800000, which is also the hash of (NaN, 0) below. Different vectors may
  // share a hash, and two equal coordinates cancel to 0.
  EXPECT_EQ(Vector2(1, 2).GetHashCode(), 0x3F800000 ^ 0x40000000);
  EXPECT_EQ(Vector2(1, 1).GetHashCode(), 0);
  EXPECT_EQ(Vector2(kNaN, 0).GetHashCode(), 0x7F800000);
  EXPECT_EQ(Vector2(std::bit_cast<float>(0xFFC00001u), 0).GetHashCode(), 0x7F800000);  // any NaN
  EXPECT_EQ(Vector2(-1, 0).GetHashCode(), std::bit_cast<int32_t>(-1.0f));
}

TEST(Vector2Test, TextForms) {
  EXPECT_EQ(Vector2(1.5f, 2).ToString(), "1.5, 2");
  EXPECT_EQ(Vector2(0.5f, 1.5f).ToString(true), "0, 2");  // halves to even
  EXPECT_EQ(Vector2(2.5f, -3.5f).ToString(true), "2, -4");
  EXPECT_EQ(Vector2(2.6f, -0.4f).ToString(true), "3, 0");
  EXPECT_EQ(Vector2(3e9f, kNaN).ToString(true), "2147483647, 0");
  EXPECT_EQ(Vector2(1.5f, 2).ToString(false), "1.5, 2");

  class Labelled : public Vector2 {
   public:
    // ToString(false) has to go through the virtual ToString(), so a subclass changes both. The
    // using line is needed because this override would otherwise hide the overload that takes a
    // bool.
    Str ToString() const override { return "labelled"; }
    using Vector2::ToString;
  };
  EXPECT_EQ(Labelled().ToString(false), "labelled");  // the overridable form
}

// One vector waits in the queue throughout. A clone taken from the pool would bring the count from
// 1 to 0.
TEST(Vector2Test, ClonesAreNewVectorsNotFromThePool) {
  DrainPool();
  Vector2::Put(New<Vector2>());
  const Vector2 v(3, 4);
  const Ref<Object> clone = v.Clone();
  const auto* typed = dynamic_cast<const Vector2*>(clone.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(typed->Equals(v));
  EXPECT_NE(typed, &v);
  const Ref<Vector2> clone2 = v.CloneVector2();
  EXPECT_TRUE(clone2->Equals(v));
  EXPECT_EQ(Vector2::PoolCount(), 1);
  const ICloneable& cloneable = v;
  EXPECT_TRUE(cloneable.Clone()->Equals(v));
}

TEST(Vector2Test, StreamFormIsTwoFloats) {
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  Vector2(1.5f, -2).WriteExternal(output);
  const std::vector<uint8_t> bytes = testing::BytesOf(ms);
  EXPECT_EQ(bytes, testing::ReadTestDataFile("base/streams/vector2_1p5_minus2.bin")) << testing::Hex(bytes);

  MemoryStream in(bytes);
  InputStream input(&in, nullptr);
  Vector2 back;
  back.ReadExternal(input);
  EXPECT_TRUE(back.Equals(Vector2(1.5f, -2)));
}

TEST(Vector2Test, DescribedWithFieldsAndInterfaces) {
  // Registers the types so that the lookups by name below can find them. The entry found must be
  // the very object that StaticType returns, not an equal description.
  RegisterCommonLangTypes(TypeRegistry::Global());
  const TypeMeta* type = TypeRegistry::Global().FindType("CommonLang.Vector.Vector2");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type, &Vector2::StaticType());
  ASSERT_GE(type->Fields().size(), 2u);
  EXPECT_EQ(type->Fields()[0]->Name(), "x");
  EXPECT_EQ(type->Fields()[1]->Name(), "y");
  EXPECT_TRUE(TypeOf<IVector2>().IsAssignableFrom(*type));
  EXPECT_TRUE(TypeOf<ICloneable>().IsAssignableFrom(*type));
  EXPECT_TRUE(TypeOf<IExternalizable>().IsAssignableFrom(*type));

  auto v = New<Vector2>(1, 2);
  // The property X writes the field x: setting it to 7 through reflection shows in the plain
  // member.
  type->GetProperty("X")->SetValue(v.get(), Dyn(7.0f));
  EXPECT_EQ(v->x, 7.0f);
  EXPECT_TRUE(type->GetField("y")->GetValue(v.get()).Equals(Dyn(2.0f)));
  EXPECT_EQ(TypeRegistry::Global().FindType("CommonLang.TVector2"), &TypeOf<TVector2>());
}

}  // namespace
}  // namespace CommonLang
