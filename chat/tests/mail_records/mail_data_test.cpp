// The display wrapper of a filed mail: its config row, content and title
// row by mail type, through the config hooks the scripts install.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chat/mail/mail_data.h"
#include "config/config_tools.h"
#include "platform/engine/wall_clock.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;

constexpr int64_t kChinaMorning = 1709600730000;  // 2024/03/05 09:05:30 at UTC+8

// Installs the config hooks and a fixed time zone for each test and takes them down again, because
// both are global state that other tests in the process share.
class MailDataTest : public ::testing::Test {
 protected:
  MailDataTest() {
    // In the POSIX notation the sign is reversed: CST-8 means eight hours ahead of UTC.
    Platform::Engine::TimeZone::Set("CST-8");
    ConfigTools::SetMailConfigParam = [this](int32_t cid, const Ref<MailConfigParam>& row) {
      // Counts how often a config row is filled, which lets the tests prove that the row is kept
      // after the first use.
      ++configFills;
      row->Addresser = "{0}{1}";
      row->Title = "T<{0}>";
      // Stores the config id in MailType, so a test can see which id the wrapper asked for.
      row->MailType = cid;
    };
    // Type 3 leads to a limit pack name, 2 to a gift pack, 1 to a daily one and 0 to a depot.
    // Unlisted ids give 9, which has no name. The letters L, G, P and D in the hooks below show
    // which source was used.
    ConfigTools::GetGiftPackType = [](int32_t id) {
      static const std::map<int32_t, int32_t> kTypes = {
          {11, 3}, {12, 2}, {13, 1}, {14, 0}, {30, 0}};
      const auto it = kTypes.find(id);
      return it != kTypes.end() ? it->second : 9;
    };
    ConfigTools::GetLimitPackName = [](int32_t id) { return Str("L" + std::to_string(id)); };
    ConfigTools::GetGiftPackName = [](int32_t id) { return Str("G" + std::to_string(id)); };
    ConfigTools::GetDailyPerName = [](int32_t id) { return Str("P" + std::to_string(id)); };
    ConfigTools::GetDepotName = [](int32_t id) { return Str("D" + std::to_string(id)); };
  }
  ~MailDataTest() override {
    // The hook captures the fixture, so it must be gone before the fixture is destroyed.
    ConfigTools::SetMailConfigParam = nullptr;
    ConfigTools::GetGiftPackType = nullptr;
    ConfigTools::GetLimitPackName = nullptr;
    ConfigTools::GetGiftPackName = nullptr;
    ConfigTools::GetDailyPerName = nullptr;
    ConfigTools::GetDepotName = nullptr;
    Platform::Engine::TimeZone::Reset();
  }

  static Ref<MailData> Filed(int32_t type, const Str& title, const Str& content = "",
                             const Str& senderUnion = "Wolves") {
    // Sender "Ann" and receivers "Bob,Cy" differ on purpose: the description shows which of the
    // two was used.
    auto m = std::make_shared<ClientMail>();
    m->mailType = static_cast<MailTypeEnum>(type);
    m->title = title;
    m->mailConfigID = 1001;
    m->receiveTime = kChinaMorning;
    m->from = std::make_shared<ContactPerson>(7, "Ann", senderUnion, "", "");
    m->personNameList = "Bob,Cy";
    std::static_pointer_cast<MailTextBody>(m->mailBody)->content = content;
    return std::make_shared<MailData>(m);
  }

  int configFills = 0;
};

TEST_F(MailDataTest, BuildsTheTitleRowByMailType) {
  struct Case {
    int32_t type;
    const char* mailTitle;
    const char* content;
    const char* senderUnion;
    const char* title;
    const char* desc;
  };
  // Types 1, 2 and 52 show the mail's own title. Type 1 describes the receivers and type 2 the
  // sender, each with the union in brackets if there is one. Other types use the config title and
  // leave the description format unfilled. For type 21, title "11" has pack type 3, giving
  // "T<L11>"; an id that cannot be resolved keeps "{0}".
  const std::vector<Case> cases = {
      {1, "Hello", "", "Wolves", "Hello", "[Wolves]Bob,Cy"},
      {1, "Hello", "", "", "Hello", "Bob,Cy"},  // no union: {0} is empty
      {2, "Hello", "", "Wolves", "Hello", "[Wolves]Ann"},
      {5, "X", "", "Wolves", "T<X>", "{0}{1}"},
      {6, "X", "", "Wolves", "T<X>", "{0}{1}"},
      {7, "X", "", "Wolves", "T<X>", "{0}{1}"},
      {17, "X", "", "Wolves", "T<X>", "{0}{1}"},
      {47, "X", "", "Wolves", "T<X>", "{0}{1}"},
      {21, "11", "", "Wolves", "T<L11>", "{0}{1}"},
      {21, "12", "", "Wolves", "T<G12>", "{0}{1}"},
      {21, "13", "", "Wolves", "T<P13>", "{0}{1}"},
      {21, "14", "", "Wolves", "T<{0}>", "{0}{1}"},   // another pack type
      {21, "12a", "", "Wolves", "T<{0}>", "{0}{1}"},  // not a decimal id
      {41, "12", "", "Wolves", "T<G12>", "{0}{1}"},
      {22, "30", "", "Wolves", "T<D30>", "{0}{1}"},
      {22, "11", "", "Wolves", "T<{0}>", "{0}{1}"},  // a pack, not a depot
      {22, "x", "", "Wolves", "T<{0}>", "{0}{1}"},
      {51, "X", R"({"newLeaderName":"Kim"})", "Wolves", "T<Kim>", "{0}{1}"},
      {51, "X", R"({"other":"Kim"})", "Wolves", "T<{0}>", "{0}{1}"},
      {51, "X", "Kim", "Wolves", "T<{0}>", "{0}{1}"},
      {52, "Sys", "", "Wolves", "Sys", "{0}{1}"},
      {3, "X", "", "Wolves", "T<{0}>", "{0}{1}"},
  };
  for (const Case& c : cases) {
    const Ref<MailData> d = Filed(c.type, c.mailTitle, c.content, c.senderUnion);
    const Ref<MailTitleData> row = d->Title();
    ASSERT_NE(row, nullptr) << c.type << " " << c.mailTitle;
    EXPECT_EQ(row->Title, c.title) << c.type << " " << c.mailTitle;
    EXPECT_EQ(row->Desc, c.desc) << c.type << " " << c.mailTitle;
    EXPECT_EQ(row->Time, "2024/03/05 09:05:30");
    // Compares the pointers, so an equal but newly built row would fail.
    EXPECT_EQ(d->Title(), row);  // cached
  }
}

// A missing row is not remembered: each call tries again, so a title that arrives later is picked
// up without a new wrapper.
TEST_F(MailDataTest, AGiftMailWithoutTitleHasNoRowUntilItHasOne) {
  const Ref<MailData> d = Filed(21, "");
  EXPECT_EQ(d->Title(), nullptr);
  EXPECT_TRUE(d->title.IsNull());
  EXPECT_EQ(d->Title(), nullptr);
  d->Mail->title = "12";
  ASSERT_NE(d->Title(), nullptr);
  EXPECT_EQ(d->Title()->Title, "T<G12>");
  EXPECT_EQ(configFills, 1);  // the config row is filled once and kept
}

TEST_F(MailDataTest, ConfigRowAndContentAreReadOnceAndKept) {
  const Ref<MailData> d = Filed(52, "Sys", "first");
  EXPECT_EQ(d->ConfigParam()->MailType, 1001);
  EXPECT_EQ(d->ConfigParam(), d->ConfigParam());
  EXPECT_EQ(configFills, 1);
  EXPECT_EQ(d->Content(), "first");
  // Changes the body after the first read; the wrapper must go on returning the text it took then.
  std::static_pointer_cast<MailTextBody>(d->Mail->mailBody)->content = "second";
  EXPECT_EQ(d->Content(), "first");

  const Ref<MailData> empty = Filed(52, "Sys", "");
  EXPECT_EQ(empty->Content(), "");
  std::static_pointer_cast<MailTextBody>(empty->Mail->mailBody)->content = "later";
  EXPECT_EQ(empty->Content(), "later");  // an empty content is read again
}

TEST_F(MailDataTest, AMalformedConfigFormatStaysAsWritten) {
  // Replaces the fixture's hook for this test; the destructor clears it as usual.
  ConfigTools::SetMailConfigParam = [](int32_t, const Ref<MailConfigParam>& row) {
    row->Addresser = "{0}{5}";
    row->Title = "T<{0";
  };
  const Ref<MailData> personal = Filed(1, "Hello");
  // One placeholder without an argument, {5}, keeps the whole format as it is: {0} is not filled
  // in either, and nothing is thrown. The unclosed brace in the title is treated the same way.
  EXPECT_EQ(personal->Title()->Desc, "{0}{5}");
  const Ref<MailData> union_ = Filed(5, "X");
  EXPECT_EQ(union_->Title()->Title, "T<{0");
}

}  // namespace
