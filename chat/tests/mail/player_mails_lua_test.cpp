// The mail model as scripts drive it: the model the player data holds,
// server lists and pushes handed over as protocol views, filing, the shown
// list, unread counts and a request answered into a script callback.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "account/ports/player_mails_port.h"
#include "chat/mail/mail_lua_types.h"
#include "chat/mail/player_mails_lua_types.h"
#include "chat/mail/player_mails_port_impl.h"
#include "chat/tests/mail/mail_model_world.h"
#include "game_utils/game_utils_lua_types.h"
#include "net/net_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace MailTesting {
namespace {

// Puts a Lua state on top of the mail fixture, with the scripts' model created through the port
// and held by DataMain::playerMails.
class PlayerMailsLuaTest : public MailModelTest {
 protected:
  PlayerMailsLuaTest() {
    // The port has to be installed before Get() can create the model, and RegisterAll has to
    // follow the four Register calls, since it hands what they collected to the state.
    PlayerMailsPort::Install(MakePlayerMailsPort());
    DataMain::playerMails = PlayerMailsPort::Get()->CreatePlayerMails();
    Platform::Lua::LuaTypeRegistry registry;
    RegisterGameUtilsLuaTypes(registry);
    RegisterNetLuaTypes(registry);
    RegisterChatMailRecordLuaTypes(registry);
    RegisterChatMailModelLuaTypes(registry);
    registry.RegisterAll(state.State());
    // D, P and Now are globals so that later chunks can use them; a local would end with its
    // chunk.
    Run("D = Game.DataCenter; P = D.PlayerMails.Current; Now = " + std::to_string(TimeHelper::ServerTime()));
  }
  ~PlayerMailsLuaTest() override {
    DataMain::playerMails = nullptr;
    PlayerMailsPort::Reset();
  }

  // Gives the first result as text, so the checks compare strings such as "true" and "2".
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "mails").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "mails"); }

  // Being a member, it is ready before the constructor body uses it and outlives the destructor
  // body that drops the model.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(PlayerMailsLuaTest, ScriptsHandTheModelServerMailsAndFileThem) {
  // The answer is set before the script asks, and the lambda is called on the spot to build it.
  world.AnswerWith<gamepb::MailReceiverNickCheckReq>([] {
    gamepb::MailReceiverNickCheckRep rep;
    rep.set_userid(31);
    return rep;
  }());
  ASSERT_NE(CurrentPlayerMails(), nullptr);
  // Mail 42 is sent one millisecond before 41, which decides the shown order. Again is empty
  // because the first call stored both ids.
  Run(R"(
local list = gamepb.MailListS2C()
for _, id in ipairs({41, 42}) do
  local m = list.mailList:Add()
  m.ID = id; m.mailType = 1; m.mailCfgID = 101; m.senderID = 5; m.sendTime = Now - id; m.isRead = 2
  m.content = '{}'
end
Fresh = P:GetNewClientMails(list)
Again = P:GetNewClientMails(list)
Filed = P:AppendMail(Fresh[1])
P:AppendMail(Fresh[2])
Shown = P:GetShowMail(true)
Copy = D.PlayerMails.CreateClientMail(41, 5, 1, 0, Fresh[1]:Encode())
P:ReqCheckNick('Eve', function(id) Found = id end)
)");
  EXPECT_EQ(Eval("#Fresh"), "2");
  EXPECT_EQ(Eval("#Again"), "0");
  EXPECT_EQ(Eval("Filed"), "true");
  EXPECT_EQ(Eval("Shown[1].Mail.id"), "42");  // unread both: the older first
  EXPECT_EQ(Eval("P:GetUnreadCount(1)"), "2");
  EXPECT_EQ(Eval("P.SelectMailType == D.MailBigTagEnum.MBMes"), "true");
  EXPECT_EQ(Eval("P:GetClientMailByID(42) == Fresh[2]"), "true");
  // Id and status come from the arguments, so the copy is read (1) although Fresh[1] is unread;
  // the config id comes from the encoded text.
  EXPECT_EQ(Eval("Copy.id .. ' ' .. Copy.status .. ' ' .. Copy.mailConfigID"), "41 1 101");
  // 60 days are 5,184,000,000 ms, more than 32 bits hold, so the value must cross into Lua whole.
  EXPECT_EQ(Eval("P:GetMailOutSaveTime(Fresh[1]) - Fresh[1].receiveTime"), std::to_string(60 * kDay));
  // The reply comes after the chunk has ended, so Found is polled.
  ASSERT_TRUE(Until([&] { return Eval("Found") == "31"; }));

  // Assigning MailSet changes the stored text, and Release then rebuilds MailRecord from it and
  // empties the shown list.
  Run(R"(
P.MailSet = '{"lastMailTime":5,"contactList":"[]"}'
P:Release()
)");
  EXPECT_EQ(Eval("P.MailRecord.lastMailTime"), "5");
  EXPECT_EQ(Eval("P:GetShowMail(false).Count"), "0");
}

TEST_F(PlayerMailsLuaTest, TheMailTypesStandWithoutANamespaceAndWhereScriptsFirstFoundThem) {
  for (const char* name : {"PlayerMails", "ClientMail", "WriteMailTypeEnum"})
    EXPECT_EQ(Eval(std::string(name) + " == D." + name), "true") << name;
  EXPECT_EQ(Eval("WriteMailTypeEnum.Select"), "2");
  EXPECT_EQ(Eval("PlayerMails.Current == P"), "true");
  // The title survives the trip through Encode, while id 7 comes from the argument.
  Run("local m = ClientMail.New(); m.title = 'Hi'; M = PlayerMails.CreateClientMail(7, 5, 1, 0, m:Encode())");
  EXPECT_EQ(Eval("M.title"), "Hi");
  EXPECT_EQ(Eval("M.id"), "7");
}

}  // namespace
}  // namespace MailTesting
