#include "chat/ui/ait_group.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "im/core/im_user_entity.h"

namespace {

using CommonLang::Str;

// A group holding "@Ann " at 0 and "@Bob " at 8 of "@Ann hi @Bob ".
AitGroup AitTestTwoMentions() {
  AitGroup group;
  EXPECT_EQ(group.appendAitMember(0, 1, "Ann"), Str("@Ann "));
  EXPECT_EQ(group.appendAitMember(8, 2, "Bob"), Str("@Bob "));
  return group;
}

std::vector<int64_t> AitTestIds(const AitGroup& group) {
  std::vector<int64_t> ids;
  if (auto list = group.toIdList())
    for (int64_t id : *list) ids.push_back(id);
  return ids;
}

}  // namespace

TEST(AitGroupTest, FormatColorWrapsEachMentionInTheColourTags) {
  AitGroup group = AitTestTwoMentions();
  EXPECT_EQ(group.formatColor("@Ann hi @Bob ").str(),
            "<color=#008FFF>@Ann </color>hi <color=#008FFF>@Bob </color>");
  EXPECT_EQ(AitGroup().formatColor("plain @Ann ").str(), "plain @Ann ");
}

TEST(AitGroupTest, FormatColorFollowsTheTextOrderNotTheAppendOrder) {
  AitGroup group;
  group.appendAitMember(8, 2, "Bob");  // mentioned in front of the earlier one
  group.appendAitMember(0, 1, "Ann");
  EXPECT_EQ(group.formatColor("@Ann hi @Bob ").str(),
            "<color=#008FFF>@Ann </color>hi <color=#008FFF>@Bob </color>");
  EXPECT_EQ(AitTestIds(group), (std::vector<int64_t>{2, 1}));  // the id list keeps the append order
}

TEST(AitGroupTest, FormatColorCountsUtf16AndLeavesMentionsThatMovedAway) {
  AitGroup group;
  group.appendAitMember(2, 1, "李");  // after "中文", two units
  EXPECT_EQ(group.formatColor("中文@李 ").str(), "中文<color=#008FFF>@李 </color>");
  // An edited text that no longer has the mention at its place is sent as it is.
  EXPECT_EQ(group.formatColor("中@李 ").str(), "中@李 ");
  EXPECT_EQ(group.formatColor("x").str(), "x");
}

TEST(AitGroupTest, AppendingAMentionedUserAgainChangesNothing) {
  AitGroup group = AitTestTwoMentions();
  EXPECT_TRUE(group.appendAitMember(20, 1, "Ann").IsNull());
  ASSERT_EQ(group.aitList->Count(), 2);
  EXPECT_EQ((*group.aitList)[0]->start, 0);
  EXPECT_EQ((*group.aitList)[0]->end, 5);
  EXPECT_EQ(group.indexOf(2), 1);
  EXPECT_EQ(group.indexOf(3), -1);
}

TEST(AitGroupTest, AMentionedNameCannotOpenATag) {
  AitGroup group;
  const Str text = group.appendAitMember(0, 1, "<b>x");
  EXPECT_EQ(text.str(), "@<\u200Bb>x ");
  EXPECT_EQ((*group.aitList)[0]->end, text.Length());
}

TEST(AitGroupTest, ToIdListOfNoneIsNull) {
  AitGroup group;
  EXPECT_EQ(group.toIdList(), nullptr);  // never appended
  EXPECT_FALSE(group.hasAit());
  group = AitTestTwoMentions();
  EXPECT_EQ(AitTestIds(group), (std::vector<int64_t>{1, 2}));
  group.clear();
  EXPECT_EQ(group.toIdList(), nullptr);  // emptied
}

TEST(AitGroupTest, GetAitModleByPosIncludesBothEnds) {
  AitGroup group = AitTestTwoMentions();
  struct Case {
    int32_t position;
    int64_t user;  // 0: none
  };
  for (const Case c : {Case{0, 1}, Case{5, 1}, Case{6, 0}, Case{7, 0}, Case{8, 2}, Case{13, 2}, Case{14, 0}}) {
    const auto found = group.GetAitModleByPos(c.position);
    EXPECT_EQ(found ? found->userId : 0, c.user) << "position " << c.position;
  }
  EXPECT_EQ(group.getAitModleByStartIndex(8)->userId, 2);
  EXPECT_EQ(group.getAitModleByStartIndex(5), nullptr);
}

TEST(AitGroupTest, DeleteCheckDropsTheMentionWhoseBlankWasErased) {
  AitGroup group = AitTestTwoMentions();
  EXPECT_EQ(group.deleteCheck("@Ann hi @Bob").str(), "@Ann hi ");
  EXPECT_EQ(AitTestIds(group), (std::vector<int64_t>{1}));
  // Untouched mentions leave the text alone.
  EXPECT_EQ(group.deleteCheck("@Ann hi ").str(), "@Ann hi ");

  AitGroup only;
  only.appendAitMember(0, 7, "Ann");
  EXPECT_EQ(only.deleteCheck("@Ann").str(), "");
  EXPECT_FALSE(only.hasAit());

  AitGroup cleared = AitTestTwoMentions();
  EXPECT_EQ(cleared.deleteCheck("").str(), "");
  EXPECT_FALSE(cleared.hasAit());
  EXPECT_EQ(AitGroup().deleteCheck("abc").str(), "abc");
}

TEST(AitGroupTest, RemoveCheckFollowsMovedMentionsAndCutsBrokenOnes) {
  AitGroup group = AitTestTwoMentions();
  EXPECT_EQ(group.removeCheck("xx@Ann hi @Bob ").str(), "xx@Ann hi @Bob ");
  EXPECT_EQ((*group.aitList)[0]->start, 2);
  EXPECT_EQ((*group.aitList)[0]->end, 7);
  EXPECT_EQ((*group.aitList)[1]->start, 10);

  // "@Bob " broken at the end: its remains go with it.
  EXPECT_EQ(group.removeCheck("xx@Ann hi @Bo").str(), "xx@Ann hi ");
  EXPECT_EQ(AitTestIds(group), (std::vector<int64_t>{1}));

  // Broken in the middle: only the mention goes.
  EXPECT_EQ(group.removeCheck("xx@An hi").str(), "xx@An hi");
  EXPECT_FALSE(group.hasAit());

  AitGroup emptied = AitTestTwoMentions();
  EXPECT_TRUE(emptied.removeCheck(Str()).IsNull());
  EXPECT_FALSE(emptied.hasAit());
}

TEST(AitGroupTest, UpdateAndFilterUseTheMentionTexts) {
  AitGroup group = AitTestTwoMentions();
  group.update("@Bobby @Ann ");
  EXPECT_EQ((*group.aitList)[0]->start, 7);   // Ann
  EXPECT_EQ((*group.aitList)[1]->start, -1);  // "@Bob " no longer stands with its blank
  EXPECT_EQ((*group.aitList)[1]->end, 4);

  auto users = CommonLang::New<CommonLang::List<CommonLang::Ref<IMUserEntity>>>();
  for (int64_t id : {1, 3, 2, 4}) {
    auto u = CommonLang::New<IMUserEntity>();
    u->IMUserID = id;
    users->Add(u);
  }
  group.filter(users);
  std::vector<int64_t> left;
  for (const auto& u : *users) left.push_back(u->IMUserID);
  EXPECT_EQ(left, (std::vector<int64_t>{3, 4}));
}

TEST(AitGroupTest, OddInputStaysInBounds) {
  AitGroup group;
  group.appendAitMember(INT32_MAX - 2, 1, "Ann");
  EXPECT_EQ((*group.aitList)[0]->end, INT32_MAX);  // no overflow past the last position
  EXPECT_EQ(group.formatColor("@Ann ").str(), "@Ann ");
  EXPECT_EQ(group.deleteCheck("x").str(), "x");  // the cut is no longer than the text

  // A name that is not UTF-8 gives a mention that is.
  AitGroup bad;
  const Str mention = bad.appendAitMember(0, 2, Str(std::string("A\xFF")));
  EXPECT_EQ(mention.str(), "@A\xEF\xBF\xBD ");
  // A cut keeps the bytes before it as they were.
  const std::string text = std::string("\xFFq") + mention.str();
  bad.update(Str(text));
  EXPECT_EQ(bad.deleteCheck(Str(text.substr(0, text.size() - 1))).str(), "\xFFq");
}
