// The chat profile record: its exact JSON text, with the honour ids as a
// string holding an array, and the lenient decoding every chat user record
// goes through.

#include "im/core/im_game_user_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// A null list and an empty one both come back as an empty vector, so a test that must tell them
// apart checks HonourList itself.
std::vector<int32_t> HonoursOf(const IMGameUserInfo& info) {
  if (!info.HonourList) return {};
  return {info.HonourList->begin(), info.HonourList->end()};
}

// The ids and numbers are chosen to exceed 32 bits where the field is wider: 4294967297 is 2^32 +
// 1, and 3000000000 is above INT32_MAX. HonourList is left null so that each test can add its own.
IMGameUserInfo SampleProfile() {
  IMGameUserInfo p;
  p.GameUserID = 4294967297;
  p.UserName = "J\xC3\xB6rg \"x\"";
  p.UserHeadIcon = "h1";
  p.UserHeadFrame = "f1";
  p.UserBubbleIcon = "b1";
  p.UnionID = 12;
  p.UnionNick = "UN";
  p.UnionName = "Union";
  p.UserPower = 3000000000;
  p.ServerID = 7;
  p.OfflineTime = 0;
  p.PrivateChannelID = Str::Empty();
  return p;
}

TEST(IMGameUserInfoTest, EncodesTheGoldenText) {
  IMGameUserInfo p = SampleProfile();
  // The comparison is on exact text, so key order, upper-case hex escapes and the absence of
  // blanks are all part of what is pinned.
  const char* kWithout =
      R"({"GameUserID":4294967297,"UserName":"J\u00F6rg \"x\"","UserHeadIcon":"h1","UserHeadFrame":"f1",)"
      R"("UserBubbleIcon":"b1","UnionID":12,"UnionNick":"UN","UnionName":"Union","UserPower":3000000000,)"
      R"("ServerID":7,"OfflineTime":0,"PrivateChannelID":""})";
  EXPECT_EQ(p.EncodeGameUserInfo(), kWithout);
  p.HonourList = New<CommonLang::List<int32_t>>();
  EXPECT_EQ(p.EncodeGameUserInfo(), kWithout);  // an empty list is left out

  p.HonourList->Add(3);
  p.HonourList->Add(-1);
  // The closing brace is cut off and the extra key appended, which places HonourList last. Its
  // value is a quoted string holding an array, not an array itself.
  const std::string with = std::string(kWithout, std::string(kWithout).size() - 1) + R"(,"HonourList":"[3,-1]"})";
  EXPECT_EQ(p.EncodeGameUserInfo().str(), with);

  // In a fresh record unset texts are written as null and numbers as 0; no key but HonourList is
  // left out.
  IMGameUserInfo fresh;
  EXPECT_EQ(fresh.EncodeGameUserInfo(),
            R"({"GameUserID":0,"UserName":null,"UserHeadIcon":null,"UserHeadFrame":null,"UserBubbleIcon":null,)"
            R"("UnionID":0,"UnionNick":null,"UnionName":null,"UserPower":0,"ServerID":0,"OfflineTime":0,)"
            R"("PrivateChannelID":null})");
}

TEST(IMGameUserInfoTest, RoundTripsEveryField) {
  IMGameUserInfo p = SampleProfile();
  p.HonourList = New<CommonLang::List<int32_t>>(std::initializer_list<int32_t>{5, 9});
  Ref<IMGameUserInfo> back = IMGameUserInfo::Create(p.EncodeGameUserInfo());
  ASSERT_NE(back, nullptr);
  // Comparing the two encodings covers the fields in one step, including any that a field-by-field
  // list might forget.
  EXPECT_EQ(back->EncodeGameUserInfo(), p.EncodeGameUserInfo());
  EXPECT_EQ(HonoursOf(*back), (std::vector<int32_t>{5, 9}));
}

TEST(IMGameUserInfoTest, DecodeTakesPresentKeysOnly) {
  struct Case {
    const char* json;
    int64_t gameUserId;
    const char* name;  // nullptr: no text
    std::vector<int32_t> honours;
    bool hasList;
  } cases[] = {
      {"{}", 0, nullptr, {}, false},
      {R"({"GameUserID":9007199254740993,"UserName":"a"})", 9007199254740993, "a", {}, false},
      {R"({"HonourList":[1,2]})", 0, nullptr, {}, false},           // an array value is ignored
      {R"({"HonourList":""})", 0, nullptr, {}, false},
      {R"({"HonourList":"[4,4294967301]"})", 0, nullptr, {4, 5}, true},  // s32: low 32 bits
      {R"({"HonourList":"[]"})", 0, nullptr, {}, true},
      {R"({"HonourList":"oops","UserName":"b"})", 0, "b", {}, false},
      {R"({"UserName":null,"GameUserID":"12","Extra":1})", 0, nullptr, {}, false},
  };
  // A value of the wrong type is skipped, not converted: "12" leaves GameUserID at 0. In the
  // honours text 4294967301 is 2^32 + 5, so 5 is stored, and "oops" yields no list while UserName
  // is still read. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it shows that ids
  // are read as integers.
  for (const Case& c : cases) {
    Ref<IMGameUserInfo> p = IMGameUserInfo::Create(c.json);
    ASSERT_NE(p, nullptr) << c.json;
    EXPECT_EQ(p->GameUserID, c.gameUserId) << c.json;
    if (c.name == nullptr) EXPECT_TRUE(p->UserName.IsNull()) << c.json;
    else EXPECT_EQ(p->UserName, c.name) << c.json;
    EXPECT_EQ(p->HonourList != nullptr, c.hasList) << c.json;
    EXPECT_EQ(HonoursOf(*p), c.honours) << c.json;
    EXPECT_EQ(p->UnionID, 0);
    EXPECT_TRUE(p->PrivateChannelID.IsNull());
  }
}

TEST(IMGameUserInfoTest, CreateGivesNothingForEmptyOrUnreadableText) {
  // "[]" and "12" are valid JSON but not objects, so they count as unreadable just like the
  // cut-off text.
  for (const char* json : {"", "[]", "{\"UserName\":", "12"}) EXPECT_EQ(IMGameUserInfo::Create(json), nullptr) << json;
  EXPECT_EQ(IMGameUserInfo::Create(Str()), nullptr);

  // Decoding works on the existing record. Unreadable text returns false and changes nothing,
  // while readable text overwrites the keys it carries, so UserHeadIcon survives an update of
  // UnionID.
  IMGameUserInfo keep = SampleProfile();
  EXPECT_FALSE(keep.DecodeGameUserInfo("nope"));
  EXPECT_EQ(keep.UserName, "J\xC3\xB6rg \"x\"");
  EXPECT_TRUE(keep.DecodeGameUserInfo(R"({"UnionID":99})"));
  EXPECT_EQ(keep.UnionID, 99);
  EXPECT_EQ(keep.UserHeadIcon, "h1");
}

}  // namespace
