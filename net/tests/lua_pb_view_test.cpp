// Protocol messages in scripts: building, reading and writing by name,
// the namespace tables, the refusals, and what reaches the native side.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "net/lua_pb_view.h"
#include "net/net_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/home_state.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/gamepb/user_profile.pb.h"

namespace {

using Platform::Lua::AppLuaState;
using Platform::Lua::LuaError;

// Each test builds one of these and so gets a fresh Lua state. Run executes a chunk and its
// globals stay for later chunks, which is how one build script feeds many checks. Eval brings a
// result back as text, ErrorOf as an error message, and Native as a C++ copy of the message.
struct PbViewWorld {
  // The member `state` is already built when this body runs, because its initializer sits at its
  // declaration. The registry is a local that is gone after the constructor, so what it registers
  // must live in the state.
  PbViewWorld() {
    Platform::Lua::LuaTypeRegistry registry;
    RegisterNetLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // The expression is put after `return `, so it has to be one expression; statements need a
  // function call around them, as the ipairs case does. Results are compared as text, so nil comes
  // back as "nil" and a false match between 7 and '7' is possible unless math.type is asked.
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "pbview").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "pbview"); }
  // The error text of `chunk`, or "" when it runs.
  std::string ErrorOf(const std::string& chunk) {
    // A chunk that runs gives "", so a test that searches the text for an expected message fails
    // on it. An exception of another type is let through and fails the test by itself.
    try {
      Run(chunk);
    } catch (const LuaError& e) {
      return e.what();
    }
    return "";
  }
  // The message of the view the expression gives, as the native side reads it.
  template <class T>
  T Native(const std::string& expression) {
    // The returned reference keeps the value reachable after the chunk has ended, so its message
    // can't be collected before it is copied below. The state lock is taken after the chunk has
    // run and covers the stack work.
    std::vector<Platform::Lua::LuaRef> result = state.DoString("return " + expression, "pbview");
    auto lock = state.Lock();
    lua_State* L = result.at(0).Push();
    const google::protobuf::Message& m =
        LuaPbView::CheckMessage(L, -1, T::descriptor()->full_name(), {"test", 1, "msg"});
    // CopyFrom on a base Message needs both sides to have the same descriptor, so the check by
    // full name has to come first. The copy owes nothing to the script and can be used after the
    // view is gone.
    T copy;
    copy.CopyFrom(m);
    lua_pop(L, 1);
    return copy;
  }

  // The callback answers nullopt for any name, so these tests get no script text through it and
  // depend on nothing but the chunks they pass in.
  AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// One message built in a script, then read back by name.
constexpr const char* kPbViewBuild = R"(
M = gamepb.UserInfo()
M.nick = 'ann'
M.level = 7
M.exp = 1 << 40
M.initNick = true
M.UnionPosition = 3
M.Gold = -5
M.resWood = 12.0
M.guideId = {1, -1, 3}
M.guideId:Add(9)
M.guideId[1] = 2
local t = M.talentPoint:Add()
t.key = 1
t.value = 10
M.talentPoint:Add({key = 2, value = 20})
M.talentPoint[3] = {key = 3}
M.baseInfo = {roleName = 'Ann', power = -1}
M.baseInfo.userID = 77
Nick = gamepb.PersonalUpdateUserNickReq()
Nick.Nick = 'Bo'
Deploy = gamepb.VentureArmyEffectItemDeploy.New({SharedBuffIds = {5, 6}})
Statue = gamepb.HomeStatueUpgradeRep()
Statue.double = true
Home = gamepb.HomeOtherPlayerHomeData()
Home.union = {unionName = 'U'}
)";

TEST(LuaPbViewTest, ScriptsBuildReadAndWriteMessagesByName) {
  PbViewWorld w;
  w.Run(kPbViewBuild);
  // The expressions read `M` or build new messages, and none of them changes `M`, so the cases
  // don't depend on their order.
  struct Case {
    const char* expression;
    const char* expected;
  };
  // The build script leaves guideId as 2, -1, 3, 9: the table gives three ids, Add appends 9, and
  // index 1 is then overwritten. The sum is 13. Its talentPoint list had two elements when index 3
  // was assigned, so writing one past the end appends; the keys 1, 2, 3 weighted by index give 1 +
  // 4 + 9 = 14.
  const Case cases[] = {
      // Scalars, capitalised names included.
      {"M.nick", "ann"},
      {"M.level", "7"},
      {"M.exp", "1099511627776"},
      {"M.initNick", "true"},
      {"M.UnionPosition", "3"},
      {"M.Gold", "-5"},
      {"M.resWood", "12"},
      {"M.diamond", "0"},
      {"math.type(M.level)", "integer"},
      {"Nick.Nick", "Bo"},
      {"Statue.double", "true"},
      {"Home.union.unionName", "U"},
      {"gamepb.HomeBuildReward({addition = 1.5}).addition", "1.5"},
      {"gamepb.Uint32MapTo({key = 4294967295}).key", "4294967295"},
      {"tostring(M)", "gamepb.UserInfo"},
      // Unknown names read nil; an unset nested message reads nil.
      {"M.nosuch", "nil"},
      {"gamepb.UserInfo().baseInfo", "nil"},
      {"M.baseInfo.roleName .. M.baseInfo.userID", "Ann77"},
      // A uint64 with the top bit set reads negative.
      {"M.baseInfo.power", "-1"},
      // Packed arrays: absent reads empty; set, index, append.
      {"#gamepb.UserInfo().guideId", "0"},
      {"#M.guideId", "4"},
      {"M.guideId[1] .. ',' .. M.guideId[2] .. ',' .. M.guideId[4]", "2,-1,9"},
      {"M.guideId[5]", "nil"},
      {"M.guideId.Count", "4"},
      {"#Deploy.SharedBuffIds .. ':' .. Deploy.SharedBuffIds[2]", "2:6"},
      // Message lists.
      {"#M.talentPoint", "3"},
      {"M.talentPoint[2].value", "20"},
      {"M.talentPoint[3].value", "0"},
      {"(function() local s = 0; for i, e in ipairs(M.talentPoint) do s = s + i * e.key end; return s end)()", "14"},
      {"(function() local s = 0; for _, v in pairs(M.guideId) do s = s + v end; return s end)()", "13"},
      {"#impb.IMAllChannelMessageListRep().ChannelMessageList", "0"},
      // Enums by name, in two namespaces, and nested.
      {"gamepb.ErrorCode.Verify_Token_Expired", "700101020"},
      {"loginpb.ErrorCode.Verify_Token_Expired", "101100000"},
      {"gamepb.PbType.TypeEnum.AdminCmdReq", "1"},
      {"dirpb.PlatformType.Type_Quick", "2"},
      // Types by full name; names that name nothing are nil.
      {"gamepb.HomeBuildingLevelUpReq.FullName", "gamepb.HomeBuildingLevelUpReq"},
      {"gamepb.HomeBuildingLevelUpReq({buildId = 9}).buildId", "9"},
      {"gamepb.HomeBuildingLevelUpReq:New().buildId", "0"},
      {"gamepb.NoSuchMessage", "nil"},
      {"gamepb.PbType.NoSuchEnum", "nil"},
      {"battlereportpb.ErrorCode.NoError", "0"},
      // A view equals another view of the same message.
      {"M.baseInfo == M.baseInfo", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(w.Eval(c.expression), c.expected) << c.expression;

  // Replacing a list as a whole, and emptying it.
  w.Run("M.talentPoint = {{key = 5}, gamepb.Int32MapTo({key = 6})}; M.guideId = {4}");
  // The new list mixes a plain table and a ready message, and both forms must be accepted as
  // elements. The text is the count 2, then the keys 5 and 6 joined together.
  EXPECT_EQ(w.Eval("#M.talentPoint .. ':' .. M.talentPoint[1].key .. M.talentPoint[2].key"), "2:56");
  EXPECT_EQ(w.Eval("#M.guideId"), "1");
  // Assigning nil clears a field, and what it reads afterwards depends on its kind: a list reads
  // empty, a nested message reads nil, and a string reads "".
  w.Run("M.guideId = nil; M.baseInfo = nil; M.nick = nil");
  EXPECT_EQ(w.Eval("#M.guideId"), "0");
  EXPECT_EQ(w.Eval("M.baseInfo"), "nil");
  EXPECT_EQ(w.Eval("M.nick"), "");
}

// A name read again, the same name on views of other types, keys that
// name no field and names built as the script runs all read what they
// read the first time (each type keeps the names it has seen).
TEST(LuaPbViewTest, NamesReadAgainOrOnOtherTypesReadTheirOwnField) {
  PbViewWorld w;
  w.Run(kPbViewBuild);
  // `I` and `U` share the field names key and value but have different types, so a name remembered
  // for one type must not serve the other. The 41-character name is just over the 40 characters up
  // to which Lua by default interns strings, so it takes the path for long strings.
  w.Run("I = gamepb.Int32MapTo({key = -1, value = 2}); U = gamepb.Uint32MapTo({key = 4294967295, value = 3}); "
        "H = gamepb.HomeInfo({level = 4}); Long = string.rep('x', 41)");
  struct Case {
    const char* expression;
    const char* expected;
  };
  // In the first case both keys have all 32 bits set; the signed type must read -1 and the
  // unsigned one 4294967295. Keys that are numbers, booleans, tables, functions or messages have
  // to read nil without an error.
  const Case cases[] = {
      {"I.key .. ',' .. U.key .. ',' .. I.value .. ',' .. U.value", "-1,4294967295,2,3"},
      {"M.level .. ',' .. H.level .. ',' .. M.baseInfo.power", "7,4,-1"},
      {"M['lev' .. 'el'] .. ',' .. M[string.format('%s', 'nick')]", "7,ann"},
      {"M[3] == nil and M[1.5] == nil and M[true] == nil and M[{}] == nil", "true"},
      {"M[M] == nil and M[print] == nil and M[I] == nil and M[Long] == nil", "true"},
      {"M.key == nil and I.level == nil and M.baseInfo.level == nil and M.nosuch == nil", "true"},
      {"#M.guideId .. ',' .. M.talentPoint[2].value", "4,20"},
  };
  // The first pass meets the names for the first time, and the later passes must get the same
  // answers from names already seen.
  for (int pass = 0; pass < 3; ++pass) {
    for (const Case& c : cases) EXPECT_EQ(w.Eval(c.expression), c.expected) << c.expression << " pass " << pass;
    // Strings made and dropped between passes take new addresses.
    w.Run("local t = {}; for i = 1, 2000 do t[i] = 'level' .. i end; t = nil; collectgarbage()");
  }
  // Writing goes through the remembered names too. The nil sets `H.level` back to its default 0,
  // while the level of `M`, a different type, becomes 8.
  w.Run("M.level = 8; H.level = nil");
  EXPECT_EQ(w.Eval("M.level .. ',' .. H.level"), "8,0");
}

TEST(LuaPbViewTest, BadWritesRaiseAClearErrorAndLeaveTheFieldAsItWas) {
  PbViewWorld w;
  w.Run(kPbViewBuild);
  // `error` is a part of the message that must occur in it, so the chunk name or position Lua may
  // add around it doesn't matter.
  struct Case {
    const char* chunk;
    const char* error;
  };
  // 2^31 is the float 2147483648.0 in Lua. It has an integer form but is one more than an int32
  // holds, so it is refused for range, whereas 1.5 is refused for having no integer form. `\255`
  // gives a byte that UTF-8 never contains. With three elements in talentPoint, indexes 1 to 4 can
  // be written, 4 being the append. The table that contains itself is stopped at its first level,
  // since the element type has no baseInfo.
  const Case cases[] = {
      {"M.nosuch = 1", "'gamepb.UserInfo' has no field 'nosuch'"},
      {"M.level = 'x'", "bad value for field 'gamepb.UserInfo.level' (integer expected, got string)"},
      {"M.level = 1.5", "bad value for field 'gamepb.UserInfo.level' (number has no integer representation)"},
      {"M.level = 2^31", "bad value for field 'gamepb.UserInfo.level' (integer out of range)"},
      {"gamepb.HomeBuildReward({addition = 1e300})", "bad value for field 'gamepb.HomeBuildReward.addition' (number out of range)"},
      {"gamepb.Uint32MapTo({key = -1})", "bad value for field 'gamepb.Uint32MapTo.key' (integer out of range)"},
      {"M.nick = 5", "bad value for field 'gamepb.UserInfo.nick' (string expected, got number)"},
      {"M.nick = 'a\\255b'", "bad value for field 'gamepb.UserInfo.nick' (text is not valid UTF-8)"},
      {"M.initNick = 1", "bad value for field 'gamepb.UserInfo.initNick' (boolean expected, got number)"},
      {"M.baseInfo = gamepb.UserInfo()",
       "bad value for field 'gamepb.UserInfo.baseInfo' (gamepb.UserBaseInfo expected, got gamepb.UserInfo)"},
      {"M.baseInfo = {roleName = 1}", "bad value for field 'gamepb.UserBaseInfo.roleName'"},
      {"M.baseInfo = {nope = 1}", "'gamepb.UserBaseInfo' has no field 'nope'"},
      {"M.guideId = {7, 'a'}", "bad value for field 'gamepb.UserInfo.guideId' (integer expected, got string)"},
      {"M.guideId = 3", "bad value for field 'gamepb.UserInfo.guideId' (table or list expected, got number)"},
      {"M.talentPoint = {{key = 1}, 5}", "bad value for field 'gamepb.UserInfo.talentPoint'"},
      {"M.talentPoint[9] = {}", "list index out of range (1 to 4)"},
      {"M.guideId:Add()", "needs a value"},
      {"M.guideId.Foo()", "has no member 'Foo'"},
      {"gamepb.UserInfo({level = 'x'})", "bad value for field 'gamepb.UserInfo.level'"},
      {"gamepb.UserInfo(3)", "'gamepb.UserInfo' is made from a table of fields, not number"},
      {"gamepb.Foo = 1", "protocol namespace 'gamepb' is read-only"},
      {"local t = {}; t.baseInfo = t; gamepb.UserInfo({talentPoint = {t}})", "has no field 'baseInfo'"},
  };
  // The message after `<<` is built when the check fails, so a chunk runs a second time just in
  // that case.
  for (const Case& c : cases) EXPECT_NE(w.ErrorOf(c.chunk).find(c.error), std::string::npos) << c.chunk << ": "
                                                                                             << w.ErrorOf(c.chunk);
  // Nothing of the failed writes landed.
  EXPECT_EQ(w.Eval("M.level .. M.nick .. M.baseInfo.roleName .. #M.guideId .. #M.talentPoint"), "7annAnn43");
  // The refused `{7, 'a'}` starts with a good value. Reading 2 here and not 7 shows that a list is
  // replaced as a whole or not at all.
  EXPECT_EQ(w.Eval("M.guideId[1]"), "2");
}

TEST(LuaPbViewTest, AMessageBuiltInAScriptEncodesAsTheSameMessageBuiltNatively) {
  PbViewWorld w;
  w.Run(kPbViewBuild);
  gamepb::UserInfo expected;
  expected.set_nick("ann");
  expected.set_level(7);
  expected.set_exp(int64_t{1} << 40);
  expected.set_initnick(true);
  expected.set_unionposition(3);
  expected.set_gold(-5);
  expected.set_reswood(12);
  // The order of the ids matters because a repeated field is encoded in order. The script's -1
  // fills all 64 bits, which is the largest uint64 on this side.
  for (uint64_t id : {uint64_t{2}, std::numeric_limits<uint64_t>::max(), uint64_t{3}, uint64_t{9}})
    expected.add_guideid(id);
  // The script gave its third element no value, while this side sets 0 outright. The bytes must
  // still agree, so an explicit default may not add anything to the encoding.
  for (auto [key, value] : {std::pair{1, 10}, std::pair{2, 20}, std::pair{3, 0}}) {
    gamepb::Int32MapTo* t = expected.add_talentpoint();
    t->set_key(key);
    t->set_value(value);
  }
  expected.mutable_baseinfo()->set_rolename("Ann");
  expected.mutable_baseinfo()->set_power(std::numeric_limits<uint64_t>::max());
  expected.mutable_baseinfo()->set_userid(77);

  const gamepb::UserInfo built = w.Native<gamepb::UserInfo>("M");
  // Comparing the encoded bytes covers all the fields at once, including any that the script set
  // without being asked to.
  EXPECT_EQ(built.SerializeAsString(), expected.SerializeAsString());
  gamepb::UserInfo parsed;
  ASSERT_TRUE(parsed.ParseFromString(built.SerializeAsString()));
  EXPECT_EQ(parsed.guideid(1), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(parsed.baseinfo().rolename(), "Ann");
  // A new message with every field at its default encodes as nothing.
  EXPECT_EQ(w.Native<gamepb::UserInfo>("gamepb.UserInfo()").ByteSizeLong(), 0u);
  // The wrong type is refused by full name.
  EXPECT_THROW(w.Native<gamepb::HomeBuildingLevelUpReq>("M"), LuaError);

  // Fields this build does not know survive a script's changes.
  gamepb::UserInfo received;
  // The bytes f8 07 are the varint 1016, which is field number 127 times 8 plus wire type 0, and
  // 05 is the value. UserInfo has no such field, so the parser keeps it as an unknown one.
  ASSERT_TRUE(received.ParseFromString(std::string("\xf8\x07\x05", 3)));  // field 127 = 5
  {
    auto lock = w.state.Lock();
    // No owner is given, so the view does not keep `received` alive. The message has to outlive
    // the script's use of it, and the chunk below drops the global when it is done.
    LuaPbView::PushBorrowed(w.state.State().Raw(), received, nullptr);
    lua_setglobal(w.state.State().Raw(), "Received");
  }
  w.Run("Received.level = 2; Received = nil");
  // 18 is field 3 with wire type 0 and 02 is the new level. The unknown field follows it
  // unchanged, so the script wrote into this very message and not into a copy.
  EXPECT_EQ(received.SerializeAsString(), std::string("\x18\x02\xf8\x07\x05", 5));
}

TEST(LuaPbViewTest, ViewsOfReplacedMessagesFailCleanlyWhileOthersStayUsable) {
  PbViewWorld w;
  w.Run(kPbViewBuild);
  // These are four kinds of view taken before any change: a nested message, two elements of one
  // list, and the list itself. Each later step replaces one of the messages and checks which views
  // go stale.
  w.Run("Old = M.baseInfo; Elem = M.talentPoint[1]; Other = M.talentPoint[2]; List = M.talentPoint");
  w.Run("M.baseInfo = {roleName = 'New'}");
  EXPECT_NE(w.ErrorOf("return Old.roleName").find("stale message view"), std::string::npos);
  EXPECT_EQ(w.Eval("Elem.key"), "1");  // not below the replaced field
  // Replacing one element makes stale the view of that element alone. The 28 below is key 2 from
  // the untouched neighbour followed by the new key 8.
  w.Run("M.talentPoint[1] = {key = 8}");
  EXPECT_NE(w.ErrorOf("return Elem.key").find("stale message view"), std::string::npos);
  EXPECT_EQ(w.Eval("Other.key .. M.talentPoint[1].key"), "28");
  w.Run("List:Clear()");
  EXPECT_NE(w.ErrorOf("return Other.key").find("stale message view"), std::string::npos);
  // A list view stands for the field and not for its elements, so it stays usable after Clear,
  // reads 0, and can take new elements.
  EXPECT_EQ(w.Eval("#List .. #M.talentPoint"), "00");
  EXPECT_EQ(w.Eval("List:Add({key = 4}).key .. M.talentPoint[1].key"), "44");
  EXPECT_NE(w.ErrorOf("M.talentPoint = List; return Elem.key").find("stale"), std::string::npos);
  // The list was assigned to the field it is itself a view of, and its one element must still be
  // there.
  EXPECT_EQ(w.Eval("#M.talentPoint"), "1");
}

TEST(LuaPbViewTest, NativeMessagesPassAsOwnedOrBorrowedViews) {
  PbViewWorld w;
  auto owner = std::make_shared<gamepb::UserInfo>();
  owner->set_level(3);
  owner->mutable_baseinfo()->set_rolename("Cy");
  {
    auto lock = w.state.Lock();
    lua_State* L = w.state.State().Raw();
    LuaPbView::Push(L, owner);
    lua_setglobal(L, "Owned");
    LuaPbView::Push(L, owner);  // the same message again shares its tree
    lua_setglobal(L, "Again");
    // The view points at a nested message but is given the whole message as owner. Without that
    // the nested part could be freed under the view once the other holders let go.
    LuaPbView::PushBorrowed(L, *owner->mutable_baseinfo(), owner);
    lua_setglobal(L, "Base");
    LuaPbView::Push(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
  }
  // A weak pointer does not count as a holder. After the reset below the views alone keep the
  // message alive, and this pointer tells when the last of them has gone.
  std::weak_ptr<gamepb::UserInfo> watch = owner;
  owner.reset();
  EXPECT_EQ(w.Eval("Owned.level .. Base.roleName"), "3Cy");  // kept alive by the views
  // `Nested` was taken through `Owned` and the replacement is made through `Again`. It can go
  // stale only if both globals share one record of what was replaced.
  w.Run("Nested = Owned.baseInfo; Again.baseInfo = {roleName = 'Di'}");
  EXPECT_NE(w.ErrorOf("return Nested.roleName").find("stale message view"), std::string::npos);
  // Each global that holds a view has to go, `Base` included, since it was given the owner too.
  // Two full collections leave room for objects whose finalizer runs in one cycle and which are
  // freed in the next.
  w.Run("Owned = nil; Again = nil; Base = nil; Nested = nil; collectgarbage(); collectgarbage()");
  EXPECT_TRUE(watch.expired());

  // A view handed back: the top of an owned tree is shared, anything
  // below it copied.
  w.Run("Top = gamepb.UserInfo({level = 4, baseInfo = {roleName = 'Ed'}})");
  std::vector<Platform::Lua::LuaRef> refs = w.state.DoString("return Top, Top.baseInfo, 5", "pbview");
  auto lock = w.state.Lock();
  lua_State* L = w.state.State().Raw();
  const Platform::Lua::ArgContext ctx{"test", 1, "msg"};
  refs.at(0).Push();
  refs.at(1).Push();
  refs.at(2).Push();
  // The three values were pushed in order, so the top message is at -3, the nested one at -2 and
  // the number 5 at -1.
  const std::shared_ptr<google::protobuf::Message> top = LuaPbView::Share(L, -3, ctx);
  const std::shared_ptr<google::protobuf::Message> below = LuaPbView::Share(L, -2, ctx);
  EXPECT_EQ(top.get(), LuaPbView::ToMessage(L, -3));
  EXPECT_NE(below.get(), LuaPbView::ToMessage(L, -2));
  EXPECT_EQ(below->GetDescriptor()->full_name(), "gamepb.UserBaseInfo");
  // On a value that is no message ToMessage answers null, while Share throws. Callers that can't
  // accept null get an error from Share instead.
  EXPECT_EQ(LuaPbView::ToMessage(L, -1), nullptr);
  EXPECT_THROW(LuaPbView::Share(L, -1, ctx), LuaError);
  lua_pop(L, 3);
}

}  // namespace
