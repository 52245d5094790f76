/*
 * Checks that two polar coordinate types, Polar2 and TPolar2, compare field by field and share one
 * stream form. Polar2 is also an Object, so it has identity equality beside the field overload,
 * and the static type of the argument picks between them.
 */
#include "base/math/polar2.h"

#include <gtest/gtest.h>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"

namespace CommonLang {
namespace {

TEST(Polar2Test, FieldEqualityIsAnOverloadNotTheObjectEquality) {
  const Polar2 a(0.5f, 100), b(0.5f, 100);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(static_cast<const Object&>(b)));  // identity
  EXPECT_TRUE(a.Equals(static_cast<const Object&>(a)));
  EXPECT_FALSE(a.Equals(Polar2(0.5f, 99)));
  EXPECT_TRUE(TPolar2(1, 2).Equals(TPolar2(1, 2)));
  EXPECT_FALSE(TPolar2(1, 2).Equals(TPolar2(2, 1)));
}

TEST(Polar2Test, CloneCopiesTheFields) {
  const Polar2 a(0.5f, 100);
  const Ref<Object> clone = a.Clone();
  const auto* typed = dynamic_cast<const Polar2*>(clone.get());
  ASSERT_NE(typed, nullptr);
  // A different address rules out that Clone handed back the same object.
  EXPECT_NE(typed, &a);
  EXPECT_TRUE(typed->Equals(a));
}

TEST(Polar2Test, StreamFormIsDirectionThenDistance) {
  const std::vector<uint8_t> golden = testing::ReadTestDataFile("base/streams/polar2_half_100.bin");
  MemoryStream ms, tms;
  OutputStream output(&ms, nullptr), toutput(&tms, nullptr);
  Polar2(0.5f, 100).WriteExternal(output);
  TPolar2(0.5f, 100).WriteExternal(toutput);
  EXPECT_EQ(testing::BytesOf(ms), golden);
  EXPECT_EQ(testing::BytesOf(tms), golden);

  // Reading starts from the golden file and not from the bytes just written, so matching mistakes
  // in writer and reader cannot cancel out.
  MemoryStream in(golden), tin(golden);
  InputStream input(&in, nullptr), tinput(&tin, nullptr);
  Polar2 back;
  back.ReadExternal(input);
  TPolar2 tback;
  tback.ReadExternal(tinput);
  EXPECT_TRUE(back.Equals(Polar2(0.5f, 100)));
  EXPECT_TRUE(tback.Equals(TPolar2(0.5f, 100)));
}

}  // namespace
}  // namespace CommonLang
