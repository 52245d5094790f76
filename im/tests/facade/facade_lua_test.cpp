// The facade as scripts see it: its instance, the settable hooks and
// fields, a few operations, and what scripts may not reach.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "im/core/im_lua_types.h"
#include "im/tests/facade/facade_world.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Runs Lua chunks in a live script state against the C++ facade. The constructor registers the
// chat types and binds the facade class to the global C; Run executes a chunk, and Eval returns
// the first result of an expression as text, so expectations compare strings such as "true" or
// "nil". Functions that scripts assign to hooks are held by the facade but belong to the script
// state.
class FacadeLuaTest : public FacadeWorld {
 protected:
  FacadeLuaTest() {
    Platform::Lua::LuaTypeRegistry registry;
    RegisterImLuaTypes(registry);
    registry.RegisterAll(state.State());
    Run("C = Game.IM.IMSDKCenter");
  }
  // The script hooks go before the script's state.
  ~FacadeLuaTest() override { ResetChat(); }

  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "im").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "im"); }

  // The loader finds no module for any name, so chunks must be complete in themselves. As a member
  // of this class the state is destroyed before the base fixture, so clearing the hooks in the
  // base destructor would come too late.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(FacadeLuaTest, ScriptsSetTheHooksAndTheLoggedInId) {
  SetUpUser();
  Run(R"(
Errors = {}
C.InvokeErrorCodeHandler = function(code) Errors[#Errors + 1] = code end
C.Instance.GetMessageSimpleDescAction = function(kind, text) return 'd' .. kind .. text end
C.Instance.LoginedUserId = 5
C.Instance:SetAppKey('key-1')
)");
  EXPECT_EQ(IMSDKCenter::Instance().LoginedUserId, 5);
  IMSDKCenter::InvokeErrorCode(703000300);
  EXPECT_EQ(Eval("Errors[1]"), "703000300");
  // The C++ call lands in the Lua function, which joins "d", 3 and "x".
  EXPECT_EQ(IMEntityHooks::Current().Describe(3, "x"), "d3x");
  EXPECT_EQ(Eval("C.Instance.AppKey"), "key-1");
  // Scripts can read the key but not assign it: the assignment raises an error, which pcall
  // reports as false. SetAppKey is their way to change it.
  EXPECT_EQ(Eval("pcall(function() C.Instance.AppKey = 'other' end)"), "false");
}

TEST_F(FacadeLuaTest, ScriptsCallTheFacadeButNotItsLocalOnlyRecordOrTheEventQueue) {
  SetUpUser();
  Run(R"(
C.Instance:OpenSession('s1', false)
Answered = 'no'
C.Instance:GetIMUsers(nil, function(users) Answered = tostring(users) end)
)");
  EXPECT_TRUE(IMSDKCenter::Instance().HasOpenedSession("s1"));
  EXPECT_EQ(Eval("C.Instance:HasOpenedSession('s1')"), "true");
  // The text "nil" shows that the callback ran and was given nil; if it had not run, the variable
  // would still be "no".
  EXPECT_EQ(Eval("Answered"), "nil");
  EXPECT_EQ(Eval("C.Instance:getChatSessionByMembers(1, nil) == nil"), "true");
  // A member counts as absent whether reading it raises an error or yields nil, so the test does
  // not depend on how the binding refuses.
  Run(R"(
function Absent(read)
  local ok, value = pcall(read)
  return not ok or value == nil
end
)");
  EXPECT_EQ(Eval("Absent(function() return C.Instance.SendLocalMessage end)"), "true");
  EXPECT_EQ(Eval("Absent(function() return C.RegistIMEvent end)"), "true");
}

TEST_F(FacadeLuaTest, AfterDestroyTheScriptsInstanceIsTheNewFacade) {
  Run("C.Instance.LoginedUserId = 9; C.Destroy()");
  EXPECT_EQ(IMSDKCenter::Existing(), nullptr);
  // Reading Instance creates a fresh facade, so the 9 set before Destroy is gone.
  EXPECT_EQ(Eval("C.Instance.LoginedUserId"), "0");
}

}  // namespace
