#include "base/math/t_vector2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/math/vector2.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"

namespace CommonLang {
namespace {

// An IVector2 that counts its reads.
class CountingVector : public IVector2 {
 public:
  CountingVector(float x, float y) : mX(x), mY(y) {}
  float X() const override {
    ++xReads;
    return mX;
  }
  void SetX(float value) override { mX = value; }
  float Y() const override {
    ++yReads;
    return mY;
  }
  void SetY(float value) override { mY = value; }
  mutable int xReads = 0;
  mutable int yReads = 0;

 private:
  float mX, mY;
};

TEST(TVector2Test, MagnitudeAndNormalising) {
  TVector2 v(3, 4);
  EXPECT_EQ(v.Magnitude(), 5.0f);
  const TVector2 n = v.GetNormalized();
  EXPECT_EQ(n.x, 0.6f);
  EXPECT_EQ(n.y, 0.8f);
  EXPECT_EQ(v.x, 3.0f);  // unchanged
  v.Normalize();
  EXPECT_EQ(v.x, 0.6f);
  EXPECT_EQ(v.y, 0.8f);
  TVector2 zero = TVector2::Zero;
  zero.Normalize();
  EXPECT_TRUE(std::isnan(zero.x));
  EXPECT_TRUE(std::isnan(zero.y));
}

TEST(TVector2Test, Arithmetic) {
  const TVector2 a(1.5f, -2);
  const TVector2 byInt = a * 2;
  EXPECT_EQ(byInt.x, 3.0f);
  EXPECT_EQ(byInt.y, -4.0f);
  const TVector2 byDouble = a * 0.5;
  EXPECT_EQ(byDouble.x, 0.75f);
  const TVector2 sum = a + TVector2(1, 1), diff = a - TVector2(1, 1), neg = -a;
  EXPECT_EQ(sum.x, 2.5f);
  EXPECT_EQ(diff.y, -3.0f);
  EXPECT_EQ(neg.x, -1.5f);
  EXPECT_EQ(a.DotProduct(TVector2(2, 1)), 1.0f);
  EXPECT_EQ(TVector2(0, 0).DistanceTo(TVector2(3, 4)), 5.0f);
}

TEST(TVector2Test, EqualityReadsYOnlyWhenXMatched) {
  const TVector2 v(1, 2);
  CountingVector other(9, 2);
  EXPECT_FALSE(v.Equals(static_cast<const IVector2&>(other)));
  EXPECT_EQ(other.xReads, 1);
  EXPECT_EQ(other.yReads, 0);
  CountingVector same(1, 2);
  EXPECT_TRUE(v.Equals(static_cast<const IVector2&>(same)));
  EXPECT_EQ(same.yReads, 1);

  EXPECT_TRUE(v.Equals(static_cast<const Object&>(Box<TVector2>(TVector2(1, 2)))));
  EXPECT_FALSE(v.Equals(static_cast<const Object&>(Vector::Vector2(1, 2))));  // not a TVector2
  // Boxed values (dynamic values) compare and hash alike.
  const Box<TVector2> boxed(TVector2(1, 2)), again(TVector2(1, 2));
  EXPECT_TRUE(boxed.Equals(again));
  EXPECT_EQ(boxed.GetHashCode(), v.GetHashCode());
}

TEST(TVector2Test, HashAndTextMatchTheObjectVector) {
  for (const TVector2& v : {TVector2(1.5f, 2), TVector2(0, -0.0f), TVector2(2.5f, -3.5f)}) {
    const Vector::Vector2 o(v.x, v.y);
    EXPECT_EQ(v.GetHashCode(), o.GetHashCode());
    EXPECT_EQ(v.ToString(), o.ToString());
    EXPECT_EQ(v.ToString(true), o.ToString(true));
  }
  EXPECT_EQ(TVector2(1.5f, 2).ToString(), "1.5, 2");
}

TEST(TVector2Test, StreamFormIsTwoFloats) {
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  TVector2(1.5f, -2).WriteExternal(output);
  const std::vector<uint8_t> bytes = testing::BytesOf(ms);
  EXPECT_EQ(bytes, testing::ReadTestDataFile("base/streams/vector2_1p5_minus2.bin"));
  MemoryStream in(bytes);
  InputStream input(&in, nullptr);
  TVector2 back;
  back.ReadExternal(input);
  EXPECT_EQ(back.x, 1.5f);
  EXPECT_EQ(back.y, -2.0f);
}

}  // namespace
}  // namespace CommonLang
