/*
 * Checks the extension helpers for objects, collections, byte conversion and numbers, mostly on
 * null, empty and boundary input. The helpers treat null differently: EnumerableExt answers false
 * to both of its questions, the IsNullOrEmpty forms answer true, GetClassName throws, and Last and
 * GetValue fall back to a default or empty text. Callers cannot swap one helper for another
 * without checking this.
 */
#include "base/ext/object_ext.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/binding/type_builder.h"
#include "base/ext/array_ext.h"
#include "base/ext/convert_ext.h"
#include "base/ext/dictionary_ext.h"
#include "base/ext/enumerable_ext.h"
#include "base/ext/list_ext.h"
#include "base/ext/number_ext.h"
#include "base/lang/md_array.h"

namespace CommonLangTestExt {

// Registered below under a name that differs from its C++ namespace, so the full-name test shows
// that the text comes from the registration.
class Squad : public CommonLang::Object {
  CL_REFLECT(Squad)
};
CL_TYPE(Squad, "CommonLangTest.Ext.Squad") {}

// Has no Object base and no registered type; GetFuncName still has to work from its `this`.
class Caller {
 public:
  // The call must stand directly in Probe, because the expected result is the name of the method
  // that makes it.
  CommonLang::Str Probe() { return CommonLang::ObjectExt::GetFuncName(this); }
};

}  // namespace CommonLangTestExt

namespace CommonLang {
namespace {

using CommonLangTestExt::Squad;

TEST(ObjectExtTest, NullTests) {
  EXPECT_TRUE(ObjectExt::IsNull(Ref<Squad>()));
  EXPECT_FALSE(ObjectExt::IsNull(New<Squad>()));
  EXPECT_TRUE(ObjectExt::IsNull(Str()));
  // A default Str is null, while one built from an empty literal is empty but not null.
  EXPECT_FALSE(ObjectExt::IsNull(Str("")));
  EXPECT_TRUE(ObjectExt::IsNull(Dyn()));
  EXPECT_FALSE(ObjectExt::IsNull(0));  // a value is never null
  EXPECT_TRUE(ObjectExt::IsNotNull(New<Squad>()));
  EXPECT_FALSE(ObjectExt::IsNotNull(static_cast<const Object*>(nullptr)));
}

TEST(ObjectExtTest, ClassNamesComeFromTheRunTimeType) {
  auto squad = New<Squad>();
  Ref<Object> asObject = squad;
  // The static type is Object here, so the answer has to come from the object itself.
  EXPECT_EQ(ObjectExt::GetClassName(asObject), "Squad");
  EXPECT_EQ(ObjectExt::GetFullClassName(*squad), "CommonLangTest.Ext.Squad");
  EXPECT_THROW(ObjectExt::GetClassName(Ref<Squad>()), ArgumentNullException);
}

TEST(ObjectExtTest, GetFuncNameNamesTheCallingMethod) {
  CommonLangTestExt::Caller caller;
  EXPECT_EQ(caller.Probe(), "Probe");
}

TEST(EnumerableExtTest, NullIsNeitherEmptyNorNotEmpty) {
  // A false IsEmpty therefore does not prove there are items; null needs its own check.
  EXPECT_FALSE(EnumerableExt::IsEmpty(Ref<List<int32_t>>()));
  EXPECT_FALSE(EnumerableExt::IsNotEmpty(Ref<List<int32_t>>()));
  EXPECT_TRUE(EnumerableExt::IsEmpty(New<List<int32_t>>()));
  EXPECT_TRUE(EnumerableExt::IsNotEmpty(New<List<int32_t>>(std::initializer_list<int32_t>{1})));
  const std::vector<int32_t> none;
  EXPECT_TRUE(EnumerableExt::IsEmpty(&none));
  EXPECT_FALSE(EnumerableExt::IsNotEmpty(static_cast<const std::vector<int32_t>*>(nullptr)));
}

TEST(CollectionExtTest, EmptinessTests) {
  EXPECT_TRUE(ArrayExt::IsNullOrEmpty(Ref<Array<int32_t>>()));
  EXPECT_TRUE(ArrayExt::IsNullOrEmpty(New<Array<int32_t>>(0)));
  EXPECT_TRUE(ArrayExt::IsNotEmpty(New<Array<int32_t>>(1)));
  EXPECT_FALSE(ArrayExt::IsNotEmpty(Ref<Array<int32_t>>()));
  // A 2 by 0 array has a non-zero first dimension but no elements, so the total length decides.
  EXPECT_TRUE(ArrayExt::IsNullOrEmpty(New<MdArray<int32_t, 2>>(std::array<int32_t, 2>{2, 0})));
  EXPECT_TRUE(ListExt::IsNullOrEmpty(Ref<List<Str>>()));
  EXPECT_TRUE(ListExt::IsNullOrEmpty(New<List<Str>>()));
  // Elements are counted, not inspected: a single null string makes the list non-empty.
  EXPECT_TRUE(ListExt::IsNotEmpty(New<List<Str>>(std::initializer_list<Str>{Str()})));
  auto map = New<HashMap<int32_t, int32_t>>();
  EXPECT_TRUE(DictionaryExt::IsNullOrEmpty(map));
  EXPECT_FALSE(DictionaryExt::IsNotEmpty(Ref<HashMap<int32_t, int32_t>>()));
  map->Put(1, 2);
  EXPECT_TRUE(DictionaryExt::IsNotEmpty(map));
}

TEST(CollectionExtTest, ByteArrayTexts) {
  // C3 A9 is one two-byte UTF-8 character, and FF is never valid in UTF-8, so it decodes to the
  // replacement character.
  const ByteArray bytes{'a', 0xC3, 0xA9, 'b', 0xFF};
  EXPECT_EQ(ArrayExt::GetString(bytes).ToUtf16(), u"a\u00E9b\uFFFD");
  EXPECT_EQ(ArrayExt::GetString(bytes, 1, 2), "\xC3\xA9");
  EXPECT_EQ(ArrayExt::GetString(bytes, 1, 1).ToUtf16(), u"\uFFFD");  // half a character
  // An offset equal to the length is accepted when the count is 0. The next call fails because 4 +
  // 2 goes past the 5 bytes.
  EXPECT_EQ(ArrayExt::GetString(bytes, 5, 0), "");
  EXPECT_THROW(ArrayExt::GetString(bytes, 4, 2), ArgumentOutOfRangeException);
  EXPECT_THROW(ArrayExt::GetString(bytes, -1, 1), ArgumentOutOfRangeException);
}

TEST(CollectionExtTest, ListLastAndUnique) {
  EXPECT_EQ(ListExt::Last(Ref<List<Str>>()), Str());
  EXPECT_EQ(ListExt::Last(New<List<int32_t>>()), 0);
  EXPECT_EQ(ListExt::Last(New<List<int32_t>>(std::initializer_list<int32_t>{3, 4})), 4);
  auto names = New<List<Str>>(std::initializer_list<Str>{"a", "", Str(), "b", "a"});
  ListExt::Unique(names);
  // Null and empty entries are dropped, the order is kept, and the second "a" stays.
  EXPECT_EQ(std::vector<Str>(names->begin(), names->end()), (std::vector<Str>{"a", "b", "a"}));
  ListExt::Unique(nullptr);
}

TEST(CollectionExtTest, DictionaryValueText) {
  EXPECT_EQ(DictionaryExt::GetValue(Ref<HashMap<Str, Str>>()), "");
  auto map = New<HashMap<Str, Str>>();
  EXPECT_EQ(DictionaryExt::GetValue(map), "");
  map->Put("hp", "10");
  map->Put("name", Str());
  map->Put("mp", "");
  // A null value prints the same as an empty one, so the text cannot tell them apart.
  EXPECT_EQ(DictionaryExt::GetValue(map), "hp=10,name=,mp=");
  auto numbers = New<HashMap<int32_t, float>>();
  numbers->Put(7, 1.5f);
  EXPECT_EQ(DictionaryExt::GetValue(numbers), "7=1.5");
}

TEST(ConvertExtTest, EndianForms) {
  const struct {
    int32_t number;
    std::vector<uint8_t> little;
  } cases[] = {{0x01020304, {4, 3, 2, 1}},
               {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
               {INT32_MIN, {0, 0, 0, 0x80}},
               {0, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    auto le = ConvertExt::ToBytesLittleEndian(c.number);
    auto be = ConvertExt::ToBytesBigEndian(c.number);
    EXPECT_EQ(std::vector<uint8_t>(le->begin(), le->end()), c.little);
    // The big-endian expectation is the little-endian one read backwards, so the table needs only
    // one byte list.
    EXPECT_EQ(std::vector<uint8_t>(be->begin(), be->end()),
              std::vector<uint8_t>(c.little.rbegin(), c.little.rend()));
    EXPECT_EQ(ConvertExt::ToIntLittleEndian(*le), c.number);
    EXPECT_EQ(ConvertExt::ToIntBigEndian(*be), c.number);
  }
  // Only the first four bytes count. The leading 1 is the lowest byte in one order and the highest
  // in the other.
  const ByteArray longer{1, 0, 0, 0, 9, 9};
  EXPECT_EQ(ConvertExt::ToIntLittleEndian(longer), 1);
  EXPECT_EQ(ConvertExt::ToIntBigEndian(longer), 0x01000000);
  EXPECT_THROW(ConvertExt::ToIntLittleEndian(ByteArray{1, 2, 3}), IndexOutOfRangeException);
  EXPECT_THROW(ConvertExt::ToIntBigEndian(ByteArray(0)), IndexOutOfRangeException);
}

TEST(NumberExtTest, SizeTexts) {
  // The flag adds a division by 8: 3145728 / 8 is 393216, less than one MB, and the fraction is
  // dropped. Without the flag it is exactly 3 MB.
  EXPECT_EQ(NumberExt::ToMB(3145728, true), "0MB");
  EXPECT_EQ(NumberExt::ToMB(3145728, false), "3MB");
  EXPECT_EQ(NumberExt::ToMB(int64_t{5} << 40, false), "5242880MB");
  EXPECT_EQ(NumberExt::ToMB(int64_t{16} << 20, true), "2MB");
  EXPECT_EQ(NumberExt::ToMB(-1, false), "");
  EXPECT_EQ(NumberExt::ToMB(int64_t{-1}, false), "");
  EXPECT_EQ(NumberExt::ToKB(2047, false), "1KB");
  EXPECT_EQ(NumberExt::ToKB(16384, true), "2KB");
  EXPECT_EQ(NumberExt::ToKB(-5, true), "");
  // The 64-bit form keeps five decimals (1536 / 1024 = 1.5), whereas the 32-bit form above cuts
  // 2047 / 1024 down to 1.
  EXPECT_EQ(NumberExt::ToKB(int64_t{1536}, false), "1.50000KB");
  EXPECT_EQ(NumberExt::ToKB(int64_t{1536 * 8}, true), "1.50000KB");
  EXPECT_EQ(NumberExt::ToKB(int64_t{1}, false), "0.00098KB");
  EXPECT_EQ(NumberExt::ToKB(int64_t{-1}, false), "");
  // Narrowed to a 32-bit float before scaling.
  EXPECT_EQ(NumberExt::ToKB(int64_t{16777217} * 1024, false), "16777216.00000KB");
}

TEST(NumberExtTest, GetMaxAndMinKeepSelfOnTies) {
  EXPECT_EQ(NumberExt::GetMax(3, 5), 5);
  EXPECT_EQ(NumberExt::GetMax(5, 3), 5);
  EXPECT_EQ(NumberExt::GetMin(3, 5), 3);
  EXPECT_EQ(NumberExt::GetMin(Str("b"), Str("a")), "a");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN ranks below a number whichever side it is on: GetMax passes over it and GetMin picks it. A
  // bare < or > would make the result depend on argument order.
  EXPECT_EQ(NumberExt::GetMax(nan, 1.0f), 1.0f);
  EXPECT_EQ(NumberExt::GetMax(1.0f, nan), 1.0f);
  EXPECT_TRUE(std::isnan(NumberExt::GetMin(nan, 1.0f)));
  // A tie gives self: -0 and +0 compare equal.
  EXPECT_TRUE(std::signbit(NumberExt::GetMax(-0.0, 0.0)));
  // The sign bit is tested because == cannot tell the two zeros apart.
  EXPECT_FALSE(std::signbit(NumberExt::GetMin(0.0, -0.0)));
}

}  // namespace
}  // namespace CommonLang
