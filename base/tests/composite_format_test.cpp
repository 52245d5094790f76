#include "base/lang/composite_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/binding/dyn.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/test_types.h"

namespace CommonLang {
namespace {

TEST(CompositeFormatTest, PlaceholdersAlignmentAndBraces) {
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
  };
  const Case cases[] = {
      {"a{0}", {5}, "a5"},
      {"{1}{0}{1}", {"x", "y"}, "yxy"},
      {"[{0,4}]", {7}, "[   7]"},
      {"[{0,-4}]", {7}, "[7   ]"},
      {"{{{0}}}", {1}, "{1}"},
      {"0x{0:X8}", {0x20001}, "0x00020001"},
      {"{0:X}", {-1}, "FFFFFFFF"},
      {"{0:X}", {int8_t{-1}}, "FF"},
      {"{0:x4}", {uint16_t{0xAB}}, "00ab"},
      {"{0:D3}", {-5}, "-005"},
      {"{0:F5}KB", {1.5}, "1.50000KB"},
      {"{0:F2}", {2.0f / 3}, "0.67"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:00}:{1:00}", {5, 7}, "05:07"},
      {"{0:0,0}", {int64_t{1234567}}, "1,234,567"},
      {"{0:0,0}", {0}, "00"},
      {"{0}", {nullptr}, ""},
      {"{0}|{1}", {true, false}, "True|False"},
      {"{0}", {Str()}, ""},
      {"{0}", {1.5f}, "1.5"},
      {"{0}", {0.1}, "0.1"},
      {"{0}", {1e20}, "1E+20"},
      {"{0}", {1e-5}, "1E-05"},
      {"{0}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
      {"{0}", {-std::numeric_limits<float>::infinity()}, "-Infinity"},
      {"{0}", {u'\u00E9'}, "\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(CompositeFormatTest, MalformedFormatsThrow) {
  for (const char* bad : {"{", "}", "{x}", "{0", "{0:Q}", "{0,}", "a{1}"}) {
    EXPECT_THROW(Format(bad, {1}), FormatException) << bad;
  }
  EXPECT_THROW(Format("{0:D}", {1.5}), FormatException);  // decimal form of a float
}

TEST(CompositeFormatTest, FixedRoundsHalfAwayFromZeroOnTheExactValue) {
  const std::pair<double, const char*> cases[] = {
      {0.125, "0.13"}, {-0.125, "-0.13"}, {1.005, "1.00"},  // 1.005 is stored below the half
      {2.5, "2.50"},   {0.0, "0.00"},     {99.995, "100.00"}, {1e10, "10000000000.00"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(FormatFixed(v, 2), text) << v;
  EXPECT_EQ(FormatFixed(2.5, 0), "3");
  EXPECT_EQ(FormatFixed(9.8f, 2), "9.80");
}

TEST(CompositeFormatTest, DescribedEnumsAndDynamicValuesPrintTheirNames) {
  CommonLangTest::RegisterTestTypes(TypeRegistry::Global());
  EXPECT_EQ(FormatOf("{0}", CommonLangTest::Color::Green), "Green");
  EXPECT_EQ(FormatOf("{0}", static_cast<CommonLangTest::Color>(3)), "3");
  EXPECT_EQ(FormatOf("{0:D2}", CommonLangTest::Color::Blue), "04");
  EXPECT_EQ(FormatOf("{0}|{1}|{2}", Dyn(7), Dyn("t"), Dyn()), "7|t|");
  EXPECT_EQ(FormatOf("{0:X2}", Dyn(uint8_t{255})), "FF");
}

}  // namespace
}  // namespace CommonLang
