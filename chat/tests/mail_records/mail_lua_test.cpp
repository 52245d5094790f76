// The mail records as scripts see them: construction, fields, the stored
// text, refusals as script errors, constants and enumerations.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chat/mail/mail_lua_types.h"
#include "config/config_tools.h"
#include "game_utils/game_utils_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Eval and Run share one Lua state, so a global set by one chunk can be read by later expressions,
// while a chunk's locals end with it.
class MailLuaTest : public ::testing::Test {
 protected:
  MailLuaTest() {
    // Both type sets go into the registry before RegisterAll puts them in the state. The alias D
    // comes last because Game.DataCenter exists only after that.
    Platform::Lua::LuaTypeRegistry registry;
    RegisterGameUtilsLuaTypes(registry);
    RegisterChatMailRecordLuaTypes(registry);
    registry.RegisterAll(state.State());
    Run("D = Game.DataCenter");
  }
  // The hook is static and may hold a function of this fixture's Lua state. The destructor body
  // runs before the members are destroyed, so the hook is dropped while that state still exists.
  ~MailLuaTest() override { ConfigTools::SetMailConfigParam = nullptr; }

  // Takes one expression, since "return " is put in front of it, and gives its first result as
  // text. Expectations therefore compare strings, "true" and "false" included.
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "mail").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "mail"); }

  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(MailLuaTest, ScriptsBuildAMailAndReadItsStoredTextBack) {
  Run(R"(
local m = D.ClientMail.New()
m.title = 'T'
m.mailType = D.MailTypeEnum.MT_System
m.mailConfigID = 9
m.from.playerId = 7
m.from.playerName = 'Ann'
local to = D.ContactPerson.New()
to.playerId = 8
m.to:Add(to)
local a = D.MailAward.New()
a.ID = 3
a.Num = 5000000000
m.awards:Add(a)
m.mailBody:decode('{"Content":"hi"}')
m.flag = D.ClientMail.FLAG_HAS_ITEMS
m:collectMail()
Text = m:Encode()
Back = D.ClientMail.New()
Back:decode(Text)
Flag = m.flag
Data = D.MailData.New(Back)
)");
  EXPECT_EQ(Eval("Flag"), "3");
  // 5000000000 does not fit in 32 bits, so the award count has to stay 64-bit through both the
  // script and the stored text.
  EXPECT_EQ(Eval("Back.awards[1].Num"), "5000000000");
  EXPECT_EQ(Eval("Back.to[1].playerId"), "8");
  EXPECT_EQ(Eval("Back.from:Equals(D.ContactPerson.New())"), "false");
  EXPECT_EQ(Eval("Back.mailType == D.MailTypeEnum.MT_System"), "true");
  EXPECT_EQ(Eval("Data.Content"), "hi");
  // The row goes back to the facade as it is (scripts do not read it).
  EXPECT_EQ(Eval("Back:ToMailEntity() ~= nil"), "true");
  EXPECT_EQ(Eval("Back.mailBody:encode()"), R"({"Content":"hi"})");
  // Here an unreadable text raises a script error, which pcall turns into false. The title read
  // next shows that the failed decode left the mail as it was.
  EXPECT_EQ(Eval("pcall(function() Back:decode('{') end)"), "false");
  EXPECT_EQ(Eval("Back.title"), "T");
}

TEST_F(MailLuaTest, ScriptsKeepTheContactRecordAndSeeTheEnumerations) {
  // The list grows as {1}, then {2, 1}. The third contact is 1 again with time 3, newer than the
  // front's 2, so it moves forward to give {1, 2}.
  Run(R"(
R = D.PlayerMailRecord.New('')
for i, id in ipairs({1, 2, 1}) do
  local c = D.ContactPerson.New()
  c.playerId = id
  c.recordTime = i
  R:appendContactPerson(c)
end
R:saveLastTime(99)
Copy = D.PlayerMailRecord.New(R:encode())
)");
  EXPECT_EQ(Eval("Copy.contactList[1].playerId"), "1");
  EXPECT_EQ(Eval("Copy.contactList[1].recordTime"), "3");
  EXPECT_EQ(Eval("#Copy.contactList"), "2");
  EXPECT_EQ(Eval("Copy.lastMailTime"), "99");
  // Unlike ClientMail's decode, this one reports unreadable text by its result and raises no
  // error.
  EXPECT_EQ(Eval("R:decode('{')"), "false");
  EXPECT_EQ(Eval("D.MailBigTagEnum.MBSystem"), "8");
  EXPECT_EQ(Eval("D.MailSmallTagEnum.MActivity"), "12");
  EXPECT_EQ(Eval("D.MailTypeEnum.MailType_OverlordGfit"), "64");
  EXPECT_EQ(Eval("D.WriteMailTypeEnum.Select"), "2");
  EXPECT_EQ(Eval("D.ClientMail.STATUS_READED"), "1");
  EXPECT_EQ(Eval("D.ClientMail.FLAG_NOTHAS_ITEMS"), "16");
  EXPECT_EQ(Eval("pcall(function() D.MailCollectBody.New() end)"), "false");
}

TEST_F(MailLuaTest, ScriptsFillTheMailConfigRowThatTitlesUse) {
  // The hook fills the row it is handed and returns nothing. It is set before MailData is built,
  // so the title pattern is there to take the mail's title at {0}.
  Run(R"(
D.ConfigTools.SetMailConfigParam = function(cid, row)
  row.Title = 'T<{0}>'
  row.Addresser = 'from ' .. cid
  row.GotDeleteMail = 1
end
local m = D.ClientMail.New()
m.mailType = D.MailTypeEnum.MT_Un_Join
m.title = 'Wolves'
m.mailConfigID = 7
m.mailBody.content = 'body'
Data = D.MailData.New(m)
)");
  EXPECT_EQ(Eval("Data.Title.Title"), "T<Wolves>");
  EXPECT_EQ(Eval("Data.Title.Desc"), "from 7");
  EXPECT_EQ(Eval("Data.ConfigParam.GotDeleteMail"), "1");
  EXPECT_EQ(Eval("Data.Content"), "body");
  EXPECT_EQ(Eval("Data.Mail.mailBody.content"), "body");
}

}  // namespace
