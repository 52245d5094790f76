#include "base/ext/string_ext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "base/log/debuger.h"

namespace CommonLang {
namespace {

// Captures the debug log's lines (bare texts, no caller prefix) and
// restores its settings afterwards.
class StringExtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mTrace = Debuger::EnableStackTrace;
    mLevel = Debuger::level;
    mEnable = Debuger::Enable;
    Debuger::EnableStackTrace = false;
    Debuger::SetLevel(Debuger::LogLevel::Log);
    Debuger::Enable = true;
  }
  void TearDown() override {
    Debuger::EnableStackTrace = mTrace;
    Debuger::level = mLevel;
    Debuger::Enable = mEnable;
  }
  std::vector<std::string> Logged() { return console.TakeLines(); }

  ScopedConsoleCapture console;

 private:
  bool mTrace = true;
  int32_t mLevel = 0;
  bool mEnable = true;
};

template <class T>
std::vector<T> Items(const Ref<Array<T>>& a) {
  return std::vector<T>(a->begin(), a->end());
}
template <class T>
std::vector<T> Items(const Ref<List<T>>& l) {
  return std::vector<T>(l->begin(), l->end());
}
std::vector<uint8_t> BytesOf(const Ref<ByteArray>& a) {
  return {a->begin(), a->end()};
}

TEST_F(StringExtTest, EmptinessTests) {
  EXPECT_TRUE(StringExt::IsNullOrEmpty(Str()));
  EXPECT_TRUE(StringExt::IsNullOrEmpty(""));
  EXPECT_FALSE(StringExt::IsNullOrEmpty(" "));
  EXPECT_FALSE(StringExt::IsNotEmpty(Str()));
  EXPECT_TRUE(StringExt::IsNotEmpty("a"));
}

TEST_F(StringExtTest, ByteFormsOfText) {
  EXPECT_EQ(BytesOf(StringExt::GetBytes("h\xC3\xA9")), (std::vector<uint8_t>{'h', 0xC3, 0xA9}));
  // One '?' per character outside ASCII, also for characters beyond the
  // 16-bit range and for malformed bytes.
  EXPECT_EQ(BytesOf(StringExt::GetASCIIBytes("a\xC3\xA9"
                                           "b\xF0\x9F\x98\x80"
                                           "c\xFF")),
            (std::vector<uint8_t>{'a', '?', 'b', '?', 'c', '?'}));
  EXPECT_EQ(StringExt::GetASCIIBytes("")->Length(), 0);
  EXPECT_THROW(StringExt::GetBytes(Str()), ArgumentNullException);
  EXPECT_THROW(StringExt::GetASCIIBytes(Str()), ArgumentNullException);
}

TEST_F(StringExtTest, ParseToIntAcceptsBlanksAndSign) {
  const std::pair<const char*, int32_t> good[] = {{"42", 42},
                                                  {" -7 ", -7},
                                                  {"+3", 3},
                                                  {"\t12\r\n", 12},
                                                  {"2147483647", INT32_MAX},
                                                  {"-2147483648", INT32_MIN},
                                                  {"007", 7}};
  for (const auto& [text, value] : good) EXPECT_EQ(StringExt::ParseToInt(text), value) << text;
  EXPECT_TRUE(Logged().empty());
}

TEST_F(StringExtTest, ParseToIntLogsFailuresAndGivesZero) {
  for (const char* bad : {"x", "", "1.5", "2147483648", "1 2", "--1", "+",
                          "\xE3\x80\x80"
                          "1"}) {
    EXPECT_EQ(StringExt::ParseToInt(bad), 0) << bad;
    EXPECT_EQ(Logged(), std::vector<std::string>{std::string("转换为Int数据格 data=") + bad});
  }
  EXPECT_EQ(StringExt::ParseToInt(Str()), 0);
  EXPECT_EQ(Logged(), std::vector<std::string>{"转换为Int数据格 data="});
}

TEST_F(StringExtTest, SplitToIntArray) {
  EXPECT_EQ(Items(StringExt::SplitToIntArray("1,,2")), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Items(StringExt::SplitToIntArray("1,x")), std::vector<int32_t>{});
  EXPECT_EQ(StringExt::SplitToIntArray(""), nullptr);
  EXPECT_EQ(StringExt::SplitToIntArray(Str()), nullptr);
  EXPECT_EQ(Items(StringExt::SplitToIntArray("3;4|5", ";|")), (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(Items(StringExt::SplitToIntArray(" 6 , -7", "")), (std::vector<int32_t>{6, -7}));
  EXPECT_EQ(Items(StringExt::SplitToIntArray("8\xE3\x80\x81"
                                             "9",
                                             "\xE3\x80\x81")),
            (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(Items(StringExt::SplitToIntArray(",,")), std::vector<int32_t>{});
  EXPECT_TRUE(Logged().empty());
}

TEST_F(StringExtTest, SplitToListReadsEachPartWithParseToInt) {
  EXPECT_EQ(Items(StringExt::SplitToList("1,x")), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(Logged(), std::vector<std::string>{"转换为Int数据格 data=x"});
  EXPECT_EQ(Items(StringExt::SplitToList("")), std::vector<int32_t>{});
  EXPECT_EQ(Items(StringExt::SplitToList(Str())), std::vector<int32_t>{});
  EXPECT_EQ(Items(StringExt::SplitToList("5 6", " ")), (std::vector<int32_t>{5, 6}));
}

TEST_F(StringExtTest, SplitToArrayConvertsPartsAndGivesNullOnFailure) {
  EXPECT_EQ(Items(StringExt::SplitToArray<int32_t>("1 2\t\n3")), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Items(StringExt::SplitToArray<float>("1.5,-2", ",")),
            (std::vector<float>{1.5f, -2.0f}));
  EXPECT_EQ(Items(StringExt::SplitToArray<bool>("true;False", ";")),
            (std::vector<bool>{true, false}));
  auto texts = StringExt::SplitToArray<Str>(
      "a\xE3\x80\x80"
      "b");  // U+3000 is white space
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(Items(texts), (std::vector<Str>{"a", "b"}));
  EXPECT_EQ(StringExt::SplitToArray<int32_t>("1 x"), nullptr);
  EXPECT_EQ(StringExt::SplitToArray<uint8_t>("300"), nullptr);
  EXPECT_EQ(StringExt::SplitToArray<int32_t>(""), nullptr);
  EXPECT_EQ(StringExt::SplitToArray<int32_t>("1,2"), nullptr);  // "1,2" is one part, and no number
  EXPECT_TRUE(Logged().empty());
}

TEST_F(StringExtTest, JoinToString) {
  EXPECT_EQ(StringExt::JoinToString(Ref<List<Str>>(), ","), "");
  EXPECT_EQ(StringExt::JoinToString(New<List<Str>>(), ","), "");
  EXPECT_EQ(
      StringExt::JoinToString(New<List<Str>>(std::initializer_list<Str>{"a", Str(), "c"}), ", "),
      "a, , c");
  EXPECT_EQ(StringExt::JoinToString(New<List<int32_t>>(std::initializer_list<int32_t>{1, 2}), "+"),
            "1+2");
}

TEST_F(StringExtTest, FilteredLists) {
  auto data = New<List<Str>>(std::initializer_list<Str>{"a", "", Str(), "b", "a", Str(), "", "c"});
  EXPECT_EQ(Items(StringExt::GetNotEmptyList(data)), (std::vector<Str>{"a", "b", "a", "c"}));
  EXPECT_EQ(Items(StringExt::GetUniqueList(data)), (std::vector<Str>{"a", "", Str(), "b", "c"}));
  EXPECT_EQ(Items(StringExt::GetUniqueNotEmptyList(data)), (std::vector<Str>{"a", "b", "c"}));
  EXPECT_EQ(data->Count(), 8);
  for (auto fn : {&StringExt::GetNotEmptyList, &StringExt::GetUniqueList,
                  &StringExt::GetUniqueNotEmptyList}) {
    auto fromNull = fn(nullptr);
    ASSERT_NE(fromNull, nullptr);
    EXPECT_EQ(fromNull->Count(), 0);
    auto empty = New<List<Str>>();
    auto fromEmpty = fn(empty);
    EXPECT_NE(fromEmpty, empty);
    EXPECT_EQ(fromEmpty->Count(), 0);
  }
}

TEST_F(StringExtTest, TryGetSurfixNumber) {
  struct Case {
    Str name;
    bool found;
    int32_t num;
  } cases[] = {
      {"unit12", true, 12},
      {"unit", false, 0},
      {"a-5", true, -5},
      {" unit7 ", true, 7},
      {"42", true, 42},
      {"", false, 0},
      {Str(), false, 0},
      {"   ", false, 0},
      {"5-", false, 0},
      {"x+3", true, 3},
      {"b 12", true, 12},                 // " 12" parses: blanks are allowed
      {"u99999999999", true, 999999999},  // stops where the value leaves 32 bits
      {"\xE5\x8D\x95\xE4\xBD\x8D"
       "3",
       true, 3},
  };
  for (const auto& c : cases) {
    int32_t num = -1;
    EXPECT_EQ(StringExt::TryGetSurfixNumber(c.name, num), c.found) << c.name;
    EXPECT_EQ(num, c.num) << c.name;
  }
  EXPECT_TRUE(Logged().empty());
}

}  // namespace
}  // namespace CommonLang
