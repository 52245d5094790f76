/*
 * Covers Line2, whose two ends are separate shared Vector2 objects, and TLine2, which holds its
 * ends by value. Both are written to and read from the same stored bytes, so their stream forms
 * must stay identical. The edge values are handled as bit patterns, because ordinary float
 * comparison cannot tell -0 from 0 and never finds a NaN equal to itself.
 */
#include "base/math/line2.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"

namespace CommonLang {
namespace {

using Vector::Line2;

// p = (-0, smallest denormal), q = (largest float, quiet NaN 0x7FC12345).
constexpr uint32_t kEdgeBits[4] = {0x80000000u, 0x00000001u, 0x7F7FFFFFu, 0x7FC12345u};

// Reinterprets the bits instead of converting the number: 0x80000000 becomes -0, not 2147483648.
float Bits(uint32_t b) { return std::bit_cast<float>(b); }

TEST(Line2Test, ConstructorsMakeTwoNewEnds) {
  const Line2 empty;
  ASSERT_NE(empty.p, nullptr);
  ASSERT_NE(empty.q, nullptr);
  // Two ends sharing one object would move together whenever either was changed.
  EXPECT_NE(empty.p, empty.q);
  EXPECT_EQ(empty.p->x, 0.0f);
  // The ends are (3, -1) and (1, 4), so the smallest x comes from q and the smallest y from p;
  // neither end is the minimum on both axes.
  const Line2 l(3, -1, 1, 4);
  EXPECT_EQ(l.getMinX(), 1.0f);
  EXPECT_EQ(l.getMaxX(), 3.0f);
  EXPECT_EQ(l.getMinY(), -1.0f);
  EXPECT_EQ(l.getMaxY(), 4.0f);
  const TLine2 t(3, -1, 1, 4);
  EXPECT_EQ(t.getMinX(), 1.0f);
  EXPECT_EQ(t.getMaxY(), 4.0f);
}

TEST(Line2Test, CloneMakesNewEndPoints) {
  const Line2 l(1, 2, 3, 4);
  const Ref<Object> clone = l.Clone();
  const auto* typed = dynamic_cast<const Line2*>(clone.get());
  ASSERT_NE(typed, nullptr);
  // The clone needs its own end objects with equal coordinates, or moving its ends would move the
  // original's.
  EXPECT_NE(typed->p, l.p);
  EXPECT_NE(typed->q, l.q);
  EXPECT_TRUE(typed->p->Equals(*l.p));
  EXPECT_TRUE(typed->q->Equals(*l.q));
}

TEST(Line2Test, StreamRoundTripIsBitExact) {
  const std::vector<uint8_t> golden = testing::ReadTestDataFile("base/streams/line2_edge_bits.bin");
  // Four floats of four bytes each, in the order p.x, p.y, q.x, q.y.
  ASSERT_EQ(golden.size(), 16u);
  const Line2 l(Bits(kEdgeBits[0]), Bits(kEdgeBits[1]), Bits(kEdgeBits[2]), Bits(kEdgeBits[3]));
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  const_cast<Line2&>(l).WriteExternal(output);
  EXPECT_EQ(testing::BytesOf(ms), golden) << testing::Hex(testing::BytesOf(ms));

  MemoryStream in(golden);
  InputStream input(&in, nullptr);
  Line2 back;
  back.ReadExternal(input);
  const float read[4] = {back.p->x, back.p->y, back.q->x, back.q->y};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(read[i]), kEdgeBits[i]) << i;
}

TEST(Line2Test, ReadExternalKeepsTheEndPointObjects) {
  const std::vector<uint8_t> golden = testing::ReadTestDataFile("base/streams/line2_edge_bits.bin");
  Line2 l(1, 2, 3, 4);
  // These references are taken before the read to show that ReadExternal fills the existing ends
  // in place. Code that holds an end from earlier sees the new coordinates through it; replacing
  // the objects would leave such holders with old values.
  const Ref<Vector::Vector2> p = l.p;
  const Ref<Vector::Vector2> q = l.q;
  MemoryStream in(golden);
  InputStream input(&in, nullptr);
  l.ReadExternal(input);
  EXPECT_EQ(l.p, p);
  EXPECT_EQ(l.q, q);
  EXPECT_EQ(std::bit_cast<uint32_t>(p->x), kEdgeBits[0]);  // seen through the old reference
  EXPECT_EQ(std::bit_cast<uint32_t>(q->x), kEdgeBits[2]);
}

TEST(Line2Test, ValueSegmentHasTheSameStreamForm) {
  const std::vector<uint8_t> golden = testing::ReadTestDataFile("base/streams/line2_edge_bits.bin");
  const TLine2 t(Bits(kEdgeBits[0]), Bits(kEdgeBits[1]), Bits(kEdgeBits[2]), Bits(kEdgeBits[3]));
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  t.WriteExternal(output);
  EXPECT_EQ(testing::BytesOf(ms), golden);
  MemoryStream in(golden);
  InputStream input(&in, nullptr);
  TLine2 back;
  back.ReadExternal(input);
  // Checking q.y covers the NaN with its payload, and p.y the denormal, which would become zero if
  // small values were flushed.
  EXPECT_EQ(std::bit_cast<uint32_t>(back.q.y), kEdgeBits[3]);
  EXPECT_EQ(std::bit_cast<uint32_t>(back.p.y), kEdgeBits[1]);
}

TEST(Line2Test, DescribedWithItsEnds) {
  // The types have to be registered before they can be looked up by name in the global registry.
  RegisterCommonLangTypes(TypeRegistry::Global());
  const TypeMeta* type = TypeRegistry::Global().FindType("CommonLang.Vector.Line2");
  ASSERT_NE(type, nullptr);
  ASSERT_GE(type->Fields().size(), 2u);
  EXPECT_EQ(type->Fields()[0]->Name(), "p");
  EXPECT_EQ(type->Fields()[1]->Name(), "q");
  // Addresses are compared, so the field must refer to the very same type description that Vector2
  // returns, not to an equal one.
  EXPECT_EQ(&type->Fields()[0]->ValueType(), &Vector::Vector2::StaticType());
  EXPECT_NE(TypeRegistry::Global().FindType("CommonLang.Polar2"), nullptr);
}

}  // namespace
}  // namespace CommonLang
