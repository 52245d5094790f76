/*
 * Exercises both directions of Parser, text to Dyn and Dyn to text, over numbers, decimals, enums,
 * arrays, lists and registered converters. Failure takes two forms: malformed or out-of-range
 * numbers throw, while empty text, unknown enum names and types without a text form give a null
 * Dyn. Read and Items turn the results into something the tests can compare. The float format and
 * the converters are set through static calls and outlast the test that sets them, so the format
 * is put back at the end of its test, while the converters for Point and Small stay registered.
 */
#include "base/binding/parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/lang/array.h"
#include "base/lang/decimal.h"
#include "base/lang/md_array.h"
#include "base/tests/support/test_types.h"

namespace CommonLangTest {
namespace {

using Grid2 = Ref<MdArray<int32_t, 2>>;
using Grid3 = Ref<MdArray<int32_t, 3>>;

// The result stays a Dyn so that a test can check for null or for the type before casting.
// Exceptions from the parser pass through to the caller.
template <class T>
Dyn Read(const char* text) {
  return Parser::StringToObject(Str(text), TypeOf<T>());
}

// Copies the elements of an array or a list into a vector for comparison. The array cast is tried
// first and yields null for a list, which then falls through to the list cast.
template <class T>
std::vector<T> Items(const Dyn& value) {
  std::vector<T> out;
  // The requires test drops the array branch at compile time for an element type whose Array<T>
  // has no usable Length.
  if constexpr (requires(Array<T> a) { a.Length(); }) {
    if (auto array = std::dynamic_pointer_cast<Array<T>>(value.ObjectRef())) {
      for (const T& v : *array) out.push_back(v);
      return out;
    }
  }
  auto list = DynCast<Ref<List<T>>>(value);
  for (const T& v : *list) out.push_back(v);
  return out;
}

TEST(ParserTest, EmptyOrNullTextIsNoValueForEveryType) {
  // Empty text and null text both read as null, even when a string is asked for, so an empty
  // string does not come back as one.
  EXPECT_TRUE(Parser::StringToObject(Str(""), StringType()).IsNull());
  EXPECT_TRUE(Parser::StringToObject(Str(), StringType()).IsNull());
  EXPECT_TRUE(Read<int32_t>("").IsNull());
  EXPECT_TRUE(Read<Ref<List<int32_t>>>("").IsNull());
  EXPECT_TRUE(Read<Ref<Array<int32_t>>>("").IsNull());
}

TEST(ParserTest, ReadsIntegersBooleansAndCharacters) {
  struct Case {
    const TypeMeta& type;
    const char* text;
    Dyn expected;
  };
  // Several rows sit on the edge of their type, such as -128 for int8_t and 65535 for uint16_t.
  // Blanks around a number, a leading plus and any letter case in booleans are accepted. The last
  // row decodes three UTF-8 bytes into one UTF-16 unit.
  const Case cases[] = {
      {TypeOf<int32_t>(), "-12", Dyn(int32_t{-12})},
      {TypeOf<int32_t>(), " 42 ", Dyn(int32_t{42})},
      {TypeOf<int32_t>(), "+7", Dyn(int32_t{7})},
      {TypeOf<uint8_t>(), "255", Dyn(uint8_t{255})},
      {TypeOf<int8_t>(), "-128", Dyn(int8_t{-128})},
      {TypeOf<int16_t>(), "-300", Dyn(int16_t{-300})},
      {TypeOf<uint16_t>(), "65535", Dyn(uint16_t{65535})},
      {TypeOf<uint32_t>(), "4000000000", Dyn(uint32_t{4000000000u})},
      {TypeOf<int64_t>(), "-9223372036854775808", Dyn(std::numeric_limits<int64_t>::min())},
      {TypeOf<uint64_t>(), "18446744073709551615", Dyn(std::numeric_limits<uint64_t>::max())},
      {TypeOf<bool>(), "tRuE", Dyn(true)},
      {TypeOf<bool>(), " False ", Dyn(false)},
      {TypeOf<char16_t>(), "x", Dyn(u'x')},
      {TypeOf<char16_t>(), "\xe4\xb8\xad", Dyn(u'\u4e2d')},
  };
  for (const Case& c : cases) {
    const Dyn got = Parser::StringToObject(Str(c.text), c.type);
    EXPECT_TRUE(got.Equals(c.expected))
        << c.text << " as " << c.type.FullName() << " gave " << got.ToString();
  }
}

TEST(ParserTest, RejectsMalformedAndOutOfRangeNumbers) {
  EXPECT_THROW(Read<int32_t>("abc"), FormatException);
  EXPECT_THROW(Read<int32_t>("1.5"), FormatException);
  EXPECT_THROW(Read<uint8_t>("300"), OverflowException);
  // A minus sign is well-formed even for an unsigned type, so the failure is one of range and not
  // of format.
  EXPECT_THROW(Read<uint32_t>("-1"), OverflowException);
  EXPECT_THROW(Read<int64_t>("9223372036854775808"), OverflowException);
  EXPECT_THROW(Read<bool>("yes"), FormatException);
  EXPECT_THROW(Read<char16_t>("xy"), FormatException);
  EXPECT_THROW(Read<double>("1.2.3"), FormatException);
  EXPECT_THROW(Read<double>("e5"), FormatException);
  EXPECT_THROW(Read<double>("1e"), FormatException);
  EXPECT_THROW(Read<double>("1e400"), OverflowException);
  // 1e39 fits a double but lies above the largest float, about 3.4e38, so the range check has to
  // use the target width.
  EXPECT_THROW(Read<float>("1e39"), OverflowException);
}

TEST(ParserTest, ReadsFloatsInTheInvariantForm) {
  EXPECT_EQ(DynCast<double>(Read<double>("1.5")), 1.5);
  EXPECT_EQ(DynCast<float>(Read<float>("1,5")), 15.0f);  // ',' is a digit-group separator
  EXPECT_EQ(DynCast<double>(Read<double>("1,000.25")), 1000.25);
  EXPECT_EQ(DynCast<double>(Read<double>(" -1.5e-3 ")), -1.5e-3);
  EXPECT_EQ(DynCast<double>(Read<double>("2E+2")), 200.0);
  EXPECT_EQ(DynCast<double>(Read<double>(".5")), 0.5);
  EXPECT_EQ(DynCast<float>(Read<float>("0.1")), 0.1f);  // rounded once, to 32 bits
  // Too small is not an error, unlike the too large 1e400: the value rounds to zero.
  EXPECT_EQ(DynCast<double>(Read<double>("1e-400")), 0.0);
  EXPECT_TRUE(std::isnan(DynCast<double>(Read<double>("NaN"))));
  EXPECT_EQ(DynCast<double>(Read<double>("-Infinity")), -std::numeric_limits<double>::infinity());
  // Type descriptors are compared by address. This shows that the Dyn holds a float and not a
  // double of equal value.
  EXPECT_EQ(Read<float>("1.5").Type(), &TypeOf<float>());
}

TEST(ParserTest, ReadsAndWritesDecimals) {
  const Decimal d = DynCast<Decimal>(Read<Decimal>("1.50"));
  // The digits are kept as written: 1.50 is 150 with two decimal places, which is how the trailing
  // zero gets back into the text.
  EXPECT_EQ(d.Mantissa, 150);
  EXPECT_EQ(d.Scale, 2);
  EXPECT_EQ(Parser::ObjectToString(ToDyn(d)), "1.50");
  EXPECT_EQ(Parser::ObjectToString(Read<Decimal>("-0.05")), "-0.05");
  EXPECT_EQ(Parser::ObjectToString(Read<Decimal>("1,234")), "1234");
  // Nineteen fractional digits are rounded to eighteen: the dropped 9 turns the 8 before it into a
  // 9.
  EXPECT_EQ(Parser::ObjectToString(Read<Decimal>("0.1234567890123456789")), "0.123456789012345679");
  // Equality goes by value and ignores the scale: 15 with one decimal place equals 1500 with
  // three.
  EXPECT_TRUE(Decimal::Parse("1.5") == Decimal::Parse("1.500"));
  EXPECT_THROW(Read<Decimal>("abc"), FormatException);
  EXPECT_THROW(Read<Decimal>("1e5"), FormatException);
  EXPECT_THROW(Read<Decimal>("99999999999999999999"), OverflowException);
  EXPECT_EQ(TypeOf<Decimal>().FullName(), "decimal");
  EXPECT_TRUE(TypeOf<Decimal>().IsValueType());
  RegisterCommonLangTypes(TypeRegistry::Global());
  EXPECT_EQ(TypeRegistry::Global().FindType("Decimal"), &TypeOf<Decimal>());
}

TEST(ParserTest, RankOneArraysDropEmptyPiecesAndKeepBlanks) {
  EXPECT_EQ(Items<int32_t>(Read<Ref<Array<int32_t>>>("1, 2 ,3")), (std::vector<int32_t>{1, 2, 3}));
  // Splitting leaves blanks alone and the number parser skips them, so a string element keeps its
  // own.
  EXPECT_EQ(Items<Str>(Read<Ref<Array<Str>>>("1, 2 ,3")), (std::vector<Str>{"1", " 2 ", "3"}));
  // An array drops the empty middle piece. A list of the same element type throws on this text.
  EXPECT_EQ(Items<int32_t>(Read<Ref<Array<int32_t>>>("1,,2")), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Items<Color>(Read<Ref<Array<Color>>>("red,purple,blue")),
            (std::vector<Color>{Color::Red, Color{}, Color::Blue}));  // no value stays zero
  EXPECT_THROW(Read<Ref<Array<int32_t>>>("1,x"), FormatException);
}

TEST(ParserTest, RankTwoArraysReadRowsInBraces) {
  // The first row fixes the width at 2, so the short second row leaves cell (1, 1) at zero. A
  // later row that is longer than the first runs out of range, as checked further down.
  auto grid = DynCast<Grid2>(Read<Grid2>("{1,2}, {3}"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetLength(0), 2);
  EXPECT_EQ(grid->GetLength(1), 2);
  EXPECT_EQ(grid->At(0, 0), 1);
  EXPECT_EQ(grid->At(0, 1), 2);
  EXPECT_EQ(grid->At(1, 0), 3);
  EXPECT_EQ(grid->At(1, 1), 0);

  // Text outside the braces is ignored, here the x, the y, the blank and the tab.
  auto spaced = DynCast<Grid2>(Read<Grid2>("x{5,6} ,\t{7,8}y"));
  EXPECT_EQ(spaced->At(1, 1), 8);

  EXPECT_THROW(Read<Grid2>("{1},{2,3}"), IndexOutOfRangeException);
  // Without an opening brace followed by a closing one there is no value, and this is not an
  // error. Rank three gives null even with proper braces.
  EXPECT_TRUE(Read<Grid2>("1,2").IsNull());
  EXPECT_TRUE(Read<Grid2>("}1,2{").IsNull());
  EXPECT_TRUE(Read<Grid3>("{1}").IsNull());
}

TEST(ParserTest, RegisteredListsKeepEmptyPieces) {
  EXPECT_EQ(Items<int32_t>(Read<Ref<List<int32_t>>>("1,2,3")), (std::vector<int32_t>{1, 2, 3}));
  // Lists keep the empty piece. It reads as null, which an int32_t element cannot hold, while the
  // string and Dyn lists below store it as a null element.
  EXPECT_THROW(Read<Ref<List<int32_t>>>("1,,2"), ArgumentNullException);
  EXPECT_EQ(Items<Str>(Read<Ref<List<Str>>>("1,,2")), (std::vector<Str>{"1", Str(), "2"}));
  // The trailing comma produces a second, empty piece, hence two elements.
  const auto objects = Items<Dyn>(Read<Ref<List<Dyn>>>("a,"));
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].Text(), "a");
  EXPECT_TRUE(objects[1].IsNull());
  // A list type without a converter has no text form.
  EXPECT_TRUE(Read<Ref<List<Color>>>("Red").IsNull());
}

TEST(ParserTest, EveryCommonListTypeRoundTrips) {
  struct Case {
    const TypeMeta& type;
    const char* text;
    const char* written;
  };
  // The written form differs from the input where reading loses the spelling: blanks around
  // numbers go, floats get two decimals and booleans a capital letter. 0.125 is exact in binary,
  // so it is a true tie and rounds away from zero to 0.13. Blanks inside string elements survive.
  const Case cases[] = {
      {TypeOf<Ref<List<int8_t>>>(), "-1,2", "-1,2"},
      {TypeOf<Ref<List<uint8_t>>>(), "1,255", "1,255"},
      {TypeOf<Ref<List<int16_t>>>(), "-300", "-300"},
      {TypeOf<Ref<List<uint16_t>>>(), "65535", "65535"},
      {TypeOf<Ref<List<int32_t>>>(), " 1, 2", "1,2"},
      {TypeOf<Ref<List<uint32_t>>>(), "4000000000", "4000000000"},
      {TypeOf<Ref<List<int64_t>>>(), "-5", "-5"},
      {TypeOf<Ref<List<uint64_t>>>(), "5", "5"},
      {TypeOf<Ref<List<float>>>(), "1.5,2", "1.50,2.00"},
      {TypeOf<Ref<List<double>>>(), "0.125", "0.13"},
      {TypeOf<Ref<List<Decimal>>>(), "1.50,2", "1.50,2"},
      {TypeOf<Ref<List<char16_t>>>(), "a,b", "a,b"},
      {TypeOf<Ref<List<bool>>>(), "true,FALSE", "True,False"},
      {TypeOf<Ref<List<Str>>>(), "x, y", "x, y"},
      {TypeOf<Ref<List<Dyn>>>(), "x,y", "x,y"},
  };
  for (const Case& c : cases) {
    const Dyn value = Parser::StringToObject(Str(c.text), c.type);
    ASSERT_FALSE(value.IsNull()) << c.type.FullName();
    EXPECT_EQ(value.Type(), &c.type);
    EXPECT_EQ(Parser::ObjectToString(value), c.written) << c.type.FullName();
  }
  // An empty list writes as empty text, which reads back as null, so it does not survive a round
  // trip.
  EXPECT_EQ(Parser::ObjectToString(Dyn(New<List<int32_t>>())), "");
}

TEST(ParserTest, EnumsReadByNameIgnoringCase) {
  EXPECT_EQ(DynCast<Color>(Read<Color>("red")), Color::Red);
  EXPECT_EQ(DynCast<Color>(Read<Color>("BLUE")), Color::Blue);
  // Digits are taken as the underlying value; Green is 2.
  EXPECT_EQ(DynCast<Color>(Read<Color>("2")), Color::Green);
  // Names separated by commas are combined into one value: 1 for Red and 2 for Green give 3.
  EXPECT_EQ(static_cast<int32_t>(DynCast<Color>(Read<Color>("Red, Green"))), 3);
  EXPECT_TRUE(Read<Color>("purple").IsNull());
  EXPECT_EQ(Parser::ObjectToString(ToDyn(Color::Green)), "Green");
  // No single member has the value 3, so the combination that could be read above has no text and
  // gives a null Str.
  EXPECT_TRUE(Parser::ObjectToString(ToDyn(static_cast<Color>(3))).IsNull());
}

TEST(ParserTest, TextsAndObjectsTakeTheTextItself) {
  EXPECT_EQ(Read<Str>(" a,b ").Text(), " a,b ");
  // With object as the target the text is kept as a string; "12" is not turned into a number.
  EXPECT_EQ(Read<Dyn>("12").Text(), "12");
  EXPECT_TRUE(Read<Point>("1").IsNull());  // a value record has no text form
  EXPECT_TRUE(Read<Ref<DerivedRecord>>("1").IsNull());
}

TEST(ParserTest, WritesValuesInTheirTextForms) {
  EXPECT_EQ(Parser::ObjectToString(Dyn(9.8f)), "9.80");
  EXPECT_EQ(Parser::ObjectToString(Dyn(-0.5f)), "-0.50");
  EXPECT_EQ(Parser::ObjectToString(Dyn(1.0 / 3.0)), "0.33");
  EXPECT_EQ(Parser::ObjectToString(Dyn(1e10)), "10000000000.00");
  EXPECT_EQ(Parser::ObjectToString(Dyn(2.675)), "2.67");  // the binary value lies below 2.675
  EXPECT_EQ(Parser::ObjectToString(Dyn(true)), "True");
  EXPECT_EQ(Parser::ObjectToString(Dyn(int64_t{-12})), "-12");
  EXPECT_EQ(Parser::ObjectToString(Dyn(u'z')), "z");
  EXPECT_EQ(Parser::ObjectToString(Dyn("text")), "text");
  EXPECT_EQ(Parser::ObjectToString(Dyn()), "");
  // A null value writes as empty text. That differs from the null Str an unnamed enum value gives.
  EXPECT_FALSE(Parser::ObjectToString(Dyn()).IsNull());

  auto grid = New<MdArray<int32_t, 2>>(std::array<int32_t, 2>{2, 2});
  grid->At(0, 0) = 1;
  grid->At(0, 1) = 2;
  grid->At(1, 0) = 3;
  grid->At(1, 1) = 4;
  EXPECT_EQ(Parser::ObjectToString(Dyn(grid)), "{1,2},{3,4}");
  EXPECT_EQ(
      Parser::ObjectToString(Dyn(New<Array<int32_t>>(std::initializer_list<int32_t>{1, 2, 3}))),
      "1,2,3");
  auto list = New<List<int32_t>>(std::initializer_list<int32_t>{1, 2, 3});
  EXPECT_EQ(Parser::ObjectToString(Dyn(list)), "1,2,3");
  // Other ranks have no text form of their own: the type's name.
  EXPECT_EQ(Parser::ObjectToString(Dyn(MdArray<int32_t, 3>::Create({}))), "int32[,,]");
}

TEST(ParserTest, TextsReadBackAsWritten) {
  const Dyn grid = Read<Grid2>("{1,2},{3,4}");
  EXPECT_EQ(Parser::ObjectToString(grid), "{1,2},{3,4}");
  const Dyn floats = Read<Ref<Array<float>>>("0.5,-2.25");
  EXPECT_EQ(Parser::ObjectToString(floats), "0.50,-2.25");
}

TEST(ParserTest, FloatFormatCanBeReplaced) {
  // The expectations below start from the default, so a format left behind by another test stops
  // this one here.
  ASSERT_EQ(Parser::FloatFormat(), "F");
  Parser::SetFloatFormat("F4");
  EXPECT_EQ(Parser::ObjectToString(Dyn(9.8f)), "9.8000");
  Parser::SetFloatFormat("F0");
  // F0 keeps no decimals, and the exact tie 2.5 rounds away from zero to 3.
  EXPECT_EQ(Parser::ObjectToString(Dyn(2.5)), "3");
  EXPECT_THROW(Parser::SetFloatFormat("Q"), FormatException);
  // The rejected "Q" left the earlier format in force.
  EXPECT_EQ(Parser::FloatFormat(), "F0");
  // The format is shared, and other tests expect two decimals, so the default has to be put back.
  Parser::SetFloatFormat("F");
  EXPECT_EQ(Parser::ObjectToString(Dyn(9.8f)), "9.80");
}

TEST(ParserTest, GenericFormCatchesFailures) {
  // Starting from 9 makes it visible that a failure resets the variable to its default and does
  // not leave the old value.
  int32_t i = 9;
  EXPECT_TRUE(Parser::StringToObject(Str("5"), i));
  EXPECT_EQ(i, 5);
  EXPECT_FALSE(Parser::StringToObject(Str("abc"), i));
  EXPECT_EQ(i, 0);
  i = 9;
  EXPECT_FALSE(Parser::StringToObject(Str(""), i));  // a value type needs a value
  EXPECT_EQ(i, 0);
  Str s = "old";
  // A Str can hold null, so empty text counts as success here, while the same text fails for an
  // int32_t.
  EXPECT_TRUE(Parser::StringToObject(Str(""), s));
  EXPECT_TRUE(s.IsNull());
  Color c = Color::Blue;
  EXPECT_FALSE(Parser::StringToObject(Str("purple"), c));
  EXPECT_EQ(c, Color{});
  Ref<List<int32_t>> list;
  // The ArgumentNullException that a direct read of this text throws is turned into false, with
  // the list left null.
  EXPECT_FALSE(Parser::StringToObject(Str("1,,2"), list));
  EXPECT_EQ(list, nullptr);
}

TEST(ParserTest, TryConvertToChecksInstancesAndPrimitiveRanges) {
  // The target starts with a value so that the check after the failed conversion shows it was
  // cleared.
  Dyn target = Dyn(1);
  EXPECT_FALSE(Parser::TryConvertTo(Dyn(int32_t{300}), TypeOf<uint8_t>(), target));
  EXPECT_TRUE(target.IsNull());
  EXPECT_TRUE(Parser::TryConvertTo(Dyn(int32_t{5}), TypeOf<double>(), target));
  EXPECT_EQ(target.Type(), &TypeOf<double>());
  EXPECT_EQ(target.Double(), 5.0);
  EXPECT_TRUE(Parser::TryConvertTo(Dyn("x"), ObjectType(), target));
  EXPECT_EQ(target.Text(), "x");
  // Null is refused even for a string target, which could hold it.
  EXPECT_FALSE(Parser::TryConvertTo(Dyn(), TypeOf<Str>(), target));
  EXPECT_FALSE(Parser::TryConvertTo(Dyn("5"), TypeOf<int32_t>()));  // text is not a primitive
}

// Handles "a;b" texts of the value record Point.
class PointParser : public Parser::ParserAdapter {
 public:
  PointParser() : ParserAdapter(TypeOf<Point>()) {}
  Dyn StringToObject(const Str& text) override {
    const size_t semi = text.view().find(';');
    // A null Dyn means the text was declined. Point has no built-in text form to fall back on, so
    // the caller gets null.
    if (semi == std::string_view::npos) return Dyn();
    Point p;
    // For "3;4" the separator is at index 1, giving "3" and "4". std::stoi throws when a half does
    // not start with a number.
    p.X = std::stoi(text.str().substr(0, semi));
    p.Y = std::stoi(text.str().substr(semi + 1));
    return ToDyn(p);
  }
  Str ObjectToString(const Dyn& obj) override {
    const Point p = DynCast<Point>(obj);
    return Str(std::to_string(p.X) + ";" + std::to_string(p.Y));
  }
};

// Handles only the word "huge"; everything else falls through.
class SmallParser : public Parser::ParserAdapter {
 public:
  SmallParser() : ParserAdapter(TypeOf<Small>()) {}
  Dyn StringToObject(const Str& text) override {
    // The comparison is exact. Other words get a null Dyn and so reach the built-in enum reading,
    // which is how "one" still gives Small::One.
    return text == "huge" ? ToDyn(Small::Big) : Dyn();
  }
  // A null Str declines the writing too, so Small::One is written by its member name.
  Str ObjectToString(const Dyn&) override { return Str(); }
};

TEST(ParserTest, RegisteredConvertersComeFirstAndMayDecline) {
  Parser::RegistParser(New<PointParser>());
  Parser::RegistParser(New<SmallParser>());
  const Point p = DynCast<Point>(Read<Point>("3;4"));
  EXPECT_EQ(p.X, 3);
  EXPECT_EQ(p.Y, 4);
  EXPECT_TRUE(Read<Point>("3").IsNull());
  EXPECT_EQ(Parser::ObjectToString(ToDyn(Point{5, 6})), "5;6");
  EXPECT_EQ(DynCast<Small>(Read<Small>("huge")), Small::Big);
  EXPECT_EQ(DynCast<Small>(Read<Small>("one")), Small::One);
  EXPECT_EQ(Parser::ObjectToString(ToDyn(Small::One)), "One");
}

TEST(ParserThreadsTest, ConvertsOnManyThreadsFromTheFirstUse) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so that no reallocation happens and the threads write to
  // separate elements without a lock.
  std::vector<std::string> results(8);
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while earlier threads are still running.
    threads.emplace_back([t, &results] {
      std::string out;
      for (int i = 0; i < 200; ++i) {
        const Dyn list = Parser::StringToObject(Str(std::to_string(t) + "," + std::to_string(i)),
                                                TypeOf<Ref<List<int32_t>>>());
        // Overwritten in each round, so the text compared at the end is that of i = 199, where 199
        // / 4.0f is 49.75.
        out =
            Parser::ObjectToString(list).str() + "|" + Parser::ObjectToString(Dyn(i / 4.0f)).str();
      }
      results[static_cast<size_t>(t)] = out;
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(results[static_cast<size_t>(t)], std::to_string(t) + ",199|49.75");
}

}  // namespace
}  // namespace CommonLangTest
