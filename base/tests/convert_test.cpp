/*
 * Exercises conversion of boxed values to a type chosen at run time. ConvertTo returns the
 * converted value or throws, and the refusals are grouped by exception: numbers out of range, text
 * that cannot be parsed, and pairs of types with no conversion. TryConvertTo reports the same kind
 * of failure through its return value. Accepted conversions run from a table that pairs a source
 * value with its target type and expected result.
 */
#include "base/binding/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/binding/type_of.h"
#include "base/tests/support/test_types.h"

namespace CommonLang {
namespace {

struct Good {
  Dyn from;
  const TypeMeta* to;
  Dyn expected;
};

TEST(ConvertToTest, ConvertsBetweenPrimitivesAndText) {
  const Good cases[] = {
      {Dyn(7), &TypeOf<int64_t>(), Dyn(int64_t{7})},
      {Dyn(int64_t{300}), &TypeOf<int16_t>(), Dyn(int16_t{300})},
      {Dyn(2.5), &TypeOf<int32_t>(), Dyn(2)},  // ties to even
      {Dyn(3.5), &TypeOf<int32_t>(), Dyn(4)},
      {Dyn(-2.5f), &TypeOf<int32_t>(), Dyn(-2)},
      {Dyn(0.1), &TypeOf<float>(), Dyn(0.1f)},
      {Dyn(5), &TypeOf<double>(), Dyn(5.0)},
      {Dyn(-5), &TypeOf<float>(), Dyn(-5.0f)},
      {Dyn(true), &TypeOf<int32_t>(), Dyn(1)},
      {Dyn(0), &TypeOf<bool>(), Dyn(false)},
      {Dyn(" 42 "), &TypeOf<int32_t>(), Dyn(42)},
      {Dyn("-7"), &TypeOf<int8_t>(), Dyn(int8_t{-7})},
      {Dyn("1.5"), &TypeOf<float>(), Dyn(1.5f)},
      {Dyn("1e3"), &TypeOf<double>(), Dyn(1000.0)},
      {Dyn("TRUE"), &TypeOf<bool>(), Dyn(true)},
      {Dyn("x"), &TypeOf<char16_t>(), Dyn(u'x')},
      {Dyn(12), &TypeOf<Str>(), Dyn("12")},
      {Dyn(1.5f), &TypeOf<Str>(), Dyn("1.5")},
      {Dyn(uint64_t{18446744073709551615ull}), &TypeOf<double>(), Dyn(18446744073709551616.0)},
      {Dyn(), &TypeOf<Str>(), Dyn()},
  };
  for (const auto& c : cases) {
    const Dyn got = ConvertTo(c.from, *c.to);
    EXPECT_TRUE(got.Equals(c.expected)) << c.from.ToString() << " -> " << c.to->FullName() << " gave "
                                        << got.ToString();
  }
}

TEST(ConvertToTest, RefusesWhatDoesNotFit) {
  // Text that is a well-formed integer but out of range, such as "-1" for uint16_t, counts as
  // overflow and not as a format error. NaN is an overflow as well.
  const std::pair<Dyn, const TypeMeta*> overflows[] = {
      {Dyn(300), &TypeOf<uint8_t>()},
      {Dyn(-1), &TypeOf<uint32_t>()},
      {Dyn(int64_t{1} << 40), &TypeOf<int32_t>()},
      {Dyn(std::numeric_limits<double>::quiet_NaN()), &TypeOf<int32_t>()},
      {Dyn(1e30), &TypeOf<int64_t>()},
      {Dyn("99999999999"), &TypeOf<int32_t>()},
      {Dyn("-1"), &TypeOf<uint16_t>()},
  };
  for (const auto& [from, to] : overflows) EXPECT_THROW(ConvertTo(from, *to), OverflowException) << from.ToString();
  // Text is not rounded the way numbers are: "1.5" is refused for int32_t, while the double 2.5
  // above converts to 2.
  for (const char* text : {"abc", "", "1.5", "12x"}) EXPECT_THROW(ConvertTo(Dyn(text), TypeOf<int32_t>()), FormatException);
  EXPECT_THROW(ConvertTo(Dyn("maybe"), TypeOf<bool>()), FormatException);
  EXPECT_THROW(ConvertTo(Dyn(), TypeOf<int32_t>()), InvalidCastException);
  Dyn out;
  // 300 exceeds the 255 that uint8_t can hold, so the call returns false where ConvertTo throws.
  EXPECT_FALSE(TryConvertTo(Dyn(300), TypeOf<uint8_t>(), out));
  EXPECT_TRUE(TryConvertTo(Dyn(200), TypeOf<uint8_t>(), out));
  EXPECT_TRUE(out.Equals(Dyn(uint8_t{200})));
}

TEST(ConvertToTest, ObjectsAndEnums) {
  CommonLangTest::RegisterTestTypes(TypeRegistry::Global());
  auto leaf = New<CommonLangTest::LeafRecord>();
  const Dyn same = ConvertTo(Dyn(leaf), TypeOf<CommonLangTest::BaseRecord>());
  // Converting to a base type keeps the identity: the result refers to the same object, not to a
  // copy.
  EXPECT_EQ(same.ObjectRef(), leaf);
  EXPECT_THROW(ConvertTo(Dyn(leaf), TypeOf<CommonLangTest::NoDefault>()), InvalidCastException);
  EXPECT_TRUE(ConvertTo(ToDyn(CommonLangTest::Color::Blue), TypeOf<int32_t>()).Equals(Dyn(4)));
  // Enums convert one way: Blue gives 4, but 4 does not give a Color.
  EXPECT_THROW(ConvertTo(Dyn(4), TypeOf<CommonLangTest::Color>()), InvalidCastException);
}

}  // namespace
}  // namespace CommonLang
