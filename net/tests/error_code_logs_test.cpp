// The error-code tips, the stamped server messages and the platform type
// conversions, natively and from scripts.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/time_helper.h"
#include "net/error_code_logs.h"
#include "net/net_lua_types.h"
#include "net/platform_type_tools.h"
#include "net/proto_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/wall_clock.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/home_state.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

// Drives the tip, stamp and conversion helpers from C++ first and then from Lua, watching two
// outlets: a float-text port that stores each tip it is given, and a log capture. The language
// hook decides which outlet a code reaches: a positive language id floats a tip, and 0 or a
// negative one leaves a log line. That hook, the notice level, the server time and the wall clock
// are process-wide, so the fixture puts them back after each test.
struct TipsShown {
  int32_t lang = 0;
  bool textIsNull = false;
  float time = 0;
  std::string style;
};

class TipsRecordingFloatText final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str& str, float time, const std::string& showTextType) override {
    shown.push_back({lang, str.IsNull(), time, showTextType});
  }
  std::vector<TipsShown> shown;
};

// Every log level through, a recording tip port, and the hooks restored.
class ErrorCodeTipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old level has to be read before it is overwritten, or TearDown would restore 0.
    mNotice = Fun::NoticeLv.load();
    Fun::SetNoticeLv(0);
    FloatText::Install(port);
  }
  void TearDown() override {
    FloatText::Reset();
    // A test may install a lambda that holds its own locals by reference, as the one filling
    // `asked` does, so the hook must not outlive the test.
    ConfigToolsHooks::GetErrorCodeLanguage = nullptr;
    Fun::SetNoticeLv(mNotice);
    TimeHelper::ClearServerTime();
    Platform::Engine::WallClock::UseReal();
  }

  std::shared_ptr<TipsRecordingFloatText> port = std::make_shared<TipsRecordingFloatText>();
  Platform::Engine::LogCapture log;

 private:
  int32_t mNotice = 4;
};

TEST_F(ErrorCodeTipsTest, ACodeWithATextFloatsItAndOneWithoutLogsOneLine) {
  // The hook gives three kinds of answer: 9101, -1 for code 5, and 0. Code 5 ends in the same
  // error line as a code answered with 0, so the rule is "greater than zero", not "other than
  // zero".
  ConfigToolsHooks::GetErrorCodeLanguage = [](int32_t code) { return code == 700101020 ? 9101 : code == 5 ? -1 : 0; };
  struct Case {
    int32_t code;
    std::vector<std::string> lines;
    int32_t shownLang;  // 0: nothing shown
  };
  // 701812010 is logged in yellow under its enum name, while the other codes without a text are
  // logged in red by number, the negative one included.
  const Case cases[] = {
      {700101020, {}, 9101},
      {701812010, {"Log: <color=#FFFF00> >>> ErrorCode.Venture_BattleVerifyFailed  </color>"}, 0},
      {701812040, {"Log: <color=#FF8D8D>ERR:  >>> ErrorCode : 701812040  </color>"}, 0},
      {5, {"Log: <color=#FF8D8D>ERR:  >>> ErrorCode : 5  </color>"}, 0},
      {-3, {"Log: <color=#FF8D8D>ERR:  >>> ErrorCode : -3  </color>"}, 0},
  };
  for (const Case& c : cases) {
    // Both recorders keep growing, so they are emptied here to judge each row alone.
    log.Clear();
    port->shown.clear();
    ErrorCodeLogs::Instance()->ShowText(c.code);
    EXPECT_EQ(log.Lines(), c.lines) << c.code;
    if (c.shownLang == 0) {
      EXPECT_TRUE(port->shown.empty()) << c.code;
    } else {
      ASSERT_EQ(port->shown.size(), 1u) << c.code;
      EXPECT_EQ(port->shown[0].lang, c.shownLang);
      EXPECT_TRUE(port->shown[0].textIsNull);
      EXPECT_EQ(port->shown[0].time, 1.0f);
      EXPECT_EQ(port->shown[0].style, "Warning");
    }
  }
  // No hook: no code has a text.
  ConfigToolsHooks::GetErrorCodeLanguage = nullptr;
  // With the hook installed this same code floated a tip and logged nothing; without it the call
  // must still work and take the log path.
  log.Clear();
  ErrorCodeLogs::Instance()->ShowText(700101020);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(ErrorCodeLogs::Instance(), ErrorCodeLogs::Instance());
}

TEST_F(ErrorCodeTipsTest, EveryNamespacesCodeAsksForItsText) {
  std::vector<int32_t> asked;
  ConfigToolsHooks::GetErrorCodeLanguage = [&asked](int32_t code) {
    asked.push_back(code);
    return 1;
  };
  const ErrorCodeLogs& logs = *ErrorCodeLogs::Instance();
  logs.ShowErrorCodeTips(gamepb::Verify_Token_Expired);
  logs.ShowErrorCode(gamepb::Venture_BattleVerifyFailed);
  logs.ShowIMErrorCodeTips(impb::Verify_Token_Expired);
  logs.ShowLoginErrorCode(loginpb::Verify_Token_Expired);
  logs.ShowDirErrorCode(dirpb::Verify_Token_Expired);
  // The same enum name stands for 700101020 in gamepb and impb but for 101100000 in loginpb and
  // dirpb. The recorded order therefore shows that each method hands its own namespace's number to
  // the hook unchanged.
  EXPECT_EQ(asked, (std::vector<int32_t>{700101020, 701812010, 700101020, 101100000, 101100000}));
  EXPECT_EQ(port->shown.size(), 5u);
}

TEST_F(ErrorCodeTipsTest, AStampedMessageParsesOnlyAsTheTypeItWasStampedAs) {
  Platform::Engine::WallClock::SetFixed(1'700'000'000'000);
  // Clock and offset are set before the message is made, because the stamp and its log line are
  // taken from them at that moment.
  TimeHelper::SetServerTimeOffset(5);
  auto info = std::make_shared<gamepb::UserInfo>();
  info->set_level(9);
  const std::shared_ptr<ServerMsg> msg = ProtoHelper::ToServerMsg(info, gamepb::UserInfo::descriptor());
  // The stamp is the wall clock plus the offset, 1700000000000 + 5, and InvokeMS lies 200 ms after
  // the stamp.
  EXPECT_EQ(msg->MS, 1'700'000'000'005);
  EXPECT_EQ(msg->InvokeMS(), 1'700'000'000'205);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Log: <color=#FFFF00>ServerMsg currentTime  = 1700000000005  "
                                                   "Type = gamepb.UserInfo  </color>"}));
  // Comparing the raw pointers shows that Parse returns the stamped object itself, not a copy.
  EXPECT_EQ(msg->Parse<gamepb::UserInfo>().get(), info.get());
  EXPECT_EQ(msg->Parse<gamepb::HomeBuildingLevelUpReq>(), nullptr);
  // Stamped as another type than the message is: never a cast.
  const auto mislabelled = ProtoHelper::ToServerMsg(info, gamepb::HomeBuildingLevelUpReq::descriptor());
  // Stamp and real class must both match the type asked for. Here the stamp agrees with the first
  // request and the class with the second, so neither gets the message.
  EXPECT_EQ(mislabelled->Parse<gamepb::HomeBuildingLevelUpReq>(), nullptr);
  EXPECT_EQ(mislabelled->Parse<gamepb::UserInfo>(), nullptr);
  EXPECT_EQ(mislabelled->Parse("gamepb.HomeBuildingLevelUpReq"), nullptr);
  // Even a null message with a null type gives a usable ServerMsg, whose Parse answers null.
  EXPECT_EQ(ProtoHelper::ToServerMsg(nullptr, nullptr)->Parse<gamepb::UserInfo>(), nullptr);

  const auto rewards = ProtoHelper::CreatePbHomeRewards();
  ASSERT_NE(rewards, nullptr);
  EXPECT_TRUE(rewards->empty());
  // `rewards` is still alive here, so a different pointer proves that a new list is made for each
  // call.
  EXPECT_NE(rewards, ProtoHelper::CreatePbHomeRewards());
}

TEST(PlatformTypeToolsTest, EveryConversionKeepsTheNumber) {
  // The negative value shows that the conversions neither clamp nor reject a number.
  for (int32_t v : {0, 1, 2, 7, -3}) {
    EXPECT_EQ(static_cast<int32_t>(PlatformTypeTools::ToGamePbType(v)), v);
    EXPECT_EQ(static_cast<int32_t>(PlatformTypeTools::ToLoginPbType(v)), v);
    EXPECT_EQ(static_cast<int32_t>(PlatformTypeTools::ToGamePbType(static_cast<dirpb::PlatformType>(v))), v);
    EXPECT_EQ(static_cast<int32_t>(PlatformTypeTools::ToLoginPbType(static_cast<gamepb::PlatformType>(v))), v);
  }
  EXPECT_EQ(PlatformTypeTools::ToGamePbType(dirpb::Type_Quick), gamepb::Type_Quick);
  EXPECT_EQ(PlatformTypeTools::ToLoginPbType(gamepb::Type_Self), dirpb::Type_Self);
}

TEST_F(ErrorCodeTipsTest, ScriptsReachTheTipsTheStampAndTheConversions) {
  Platform::Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  Platform::Lua::LuaTypeRegistry registry;
  RegisterGameUtilsLuaTypes(registry);
  RegisterNetLuaTypes(registry);
  // The types have to be in the registry before RegisterAll carries them into the Lua state.
  registry.RegisterAll(state.State());
  // Takes an expression, not statements, because "return " is put in front of it; the first result
  // comes back as text.
  const auto eval = [&state](const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "tips").at(0));
  };
  // Assigning the Lua field installs the native hook, so the tip shown below through the C++
  // singleton gets its 77 from this function.
  state.DoString("Game.DataCenter.ConfigTools.GetErrorCodeLanguage = function(code) "
                 "return code == gamepb.ErrorCode.Verify_Token_Expired and 77 or 0 end",
                 "tips");
  EXPECT_EQ(eval("Game.DataCenter.ConfigTools.GetErrorCodeLanguage(700101020)"), "77");
  state.DoString("ErrorCodeLogs.Instance():ShowErrorCodeTips(gamepb.ErrorCode.Verify_Token_Expired)", "tips");
  ASSERT_EQ(port->shown.size(), 1u);
  EXPECT_EQ(port->shown[0].lang, 77);
  state.DoString("ErrorCodeLogs.Instance():ShowDirErrorCode(dirpb.ErrorCode.Verify_Token_Expired)", "tips");
  EXPECT_EQ(log.Lines().back(), "Log: <color=#FF8D8D>ERR:  >>> ErrorCode : 101100000  </color>");

  state.DoString("S = ProtoHelper.ToServerMsg(gamepb.UserInfo({level = 6}), 'gamepb.UserInfo')", "tips");
  // `S` is a Lua global, so it lasts from one chunk to the next. The clock is not fixed in this
  // test, so only the 200 ms between the two times can be checked.
  EXPECT_EQ(eval("S.ProtoType .. ':' .. S.Proto.level .. ':' .. (S.InvokeMS - S.MS)"), "gamepb.UserInfo:6:200");
  EXPECT_EQ(eval("S:Parse('gamepb.UserInfo').level"), "6");
  EXPECT_EQ(eval("S:Parse('gamepb.PingReq')"), "nil");
  // Without a type name the message is stamped with its own type; an unknown name, as below,
  // raises a Lua error.
  EXPECT_EQ(eval("ProtoHelper.ToServerMsg(gamepb.PingReq()).ProtoType"), "gamepb.PingReq");
  EXPECT_THROW(state.DoString("ProtoHelper.ToServerMsg(gamepb.PingReq(), 'gamepb.Nope')", "tips"),
               Platform::Lua::LuaError);
  // The statements sit in a function called on the spot, because eval accepts only an expression.
  // "1:4" is the list's length followed by the `num` of its first entry.
  EXPECT_EQ(eval("(function() local l = ProtoHelper.CreatePbHomeRewards(); l:Add({id = 3, num = 4}); "
                 "return #l .. ':' .. l[1].num end)()"),
            "1:4");
  EXPECT_EQ(eval("PlatformTypeTools.ToGamePbType(dirpb.PlatformType.Type_Quick)"), "2");
  EXPECT_EQ(eval("PlatformTypeTools.ToLoginPbType(9)"), "9");
  // The Lua function is dropped while `state` still exists; afterwards the native hook can still
  // be called and answers 0.
  state.DoString("Game.DataCenter.ConfigTools.GetErrorCodeLanguage = nil", "tips");
  EXPECT_EQ(eval("Game.DataCenter.ConfigTools.GetErrorCodeLanguage"), "nil");
  EXPECT_EQ(ConfigToolsHooks::GetErrorCodeLanguage(700101020), 0);
}

}  // namespace
