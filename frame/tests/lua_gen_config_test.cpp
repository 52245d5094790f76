// The binding lists: their sizes and make-up, a few exact entries, no
// repeats, the black list's overload rule, and the coverage report.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/lua_gen_config.h"

namespace {

// An origin that does not occur has no key, so the callers' at() throws for it and the test fails
// instead of reading a zero.
std::map<LuaTypeOrigin, int> LgcCountByOrigin(std::span<const LuaGenType> types) {
  std::map<LuaTypeOrigin, int> counts;
  for (const LuaGenType& t : types) ++counts[t.Origin];
  return counts;
}

TEST(LuaGenConfigTest, TheCalledTypesAre188OwnAnd72Others) {
  const std::span<const LuaGenType> types = LuaGenConfig::LuaCallCorvel();
  EXPECT_EQ(types.size(), 260u);
  const std::map<LuaTypeOrigin, int> counts = LgcCountByOrigin(types);
  // The four counts add up to the whole list: 188 + 61 + 6 + 5 = 260, where the last three are the
  // 72 others.
  EXPECT_EQ(counts.at(LuaTypeOrigin::Own), 188);
  EXPECT_EQ(counts.at(LuaTypeOrigin::Engine), 61);
  EXPECT_EQ(counts.at(LuaTypeOrigin::Package), 6);
  EXPECT_EQ(counts.at(LuaTypeOrigin::Runtime), 5);

  std::set<std::string> names;
  for (const LuaGenType& t : types) EXPECT_TRUE(names.insert(t.FullName()).second) << t.FullName();

  std::vector<std::string> twice;
  for (const LuaGenType& t : types)
    if (t.StandsTwice) twice.push_back(t.FullName());
  // Each name occurs once in the list, as checked above, so a type that stands twice is recorded
  // by a flag on its single entry.
  EXPECT_EQ(twice,
            (std::vector<std::string>{"CommonAI.Zone.ModeSelectTargetEnum", "PlayerEmbattleData"}));
}

TEST(LuaGenConfigTest, OwnTypesKeepTheirNamespacesAndSpellings) {
  std::set<std::string> names;
  // The set answers whether a name is present but sorts its contents, so the vector keeps the list
  // order for the first and last checks.
  std::vector<std::string> order;
  for (const LuaGenType& t : LuaGenConfig::LuaCallCorvel())
    if (t.Origin == LuaTypeOrigin::Own) {
      names.insert(t.FullName());
      order.push_back(t.FullName());
    }
  // Spelling is compared exactly, including forms such as ParticelsOrderSet. Tidying a name in the
  // list would break this check.
  for (const char* name :
       {"Game.App.SdkAccountInfo", "Game.App.Lua.EventLuaScript", "GameResource.AssetLoader",
        "Game.Battle.FlyWords::NumType", "Game.Battle.GameModuleBattle::BattleResultType",
        "CommonAI.Zone.SkillTemplate::CastTarget", "CommonLang.Vector.Vector2", "gamepb.ErrorCode",
        "dirpb.ErrorCode", "loginpb.ErrorCode", "ServerMain::Http", "ParticelsOrderSet",
        "Equip_EnchantmentAniHelper", "LifecycleObjPool", "RewardItemHelper", "TimeHelper"})
    EXPECT_EQ(names.count(name), 1u) << name;
  EXPECT_EQ(order.front(), "Game.App.SdkAccountInfo");
  EXPECT_EQ(order.back(), "RewardItemHelper");
}

TEST(LuaGenConfigTest, CallbackTypesAre433ByOwnerWithoutRepeats) {
  const LuaGenConfig::CorvelCallLuaLists lists = LuaGenConfig::CorvelCallLua();
  ASSERT_EQ(lists.OwnCallbacks.size(), 433u);
  std::set<std::string> names;
  std::map<std::string_view, int> byOwner;
  for (const LuaHookType& h : lists.OwnCallbacks) {
    EXPECT_TRUE(names.insert(h.FullName()).second) << h.FullName();
    ++byOwner[h.Owner];
  }
  // This must come before the loop below, where operator[] adds an owner that is absent and would
  // change the size.
  EXPECT_EQ(byOwner.size(), 73u);
  const std::pair<std::string_view, int> counts[] = {{"Game.DataCenter.ConfigTools", 134},
                                                     {"Game.GameMap.MapHomeObject", 21},
                                                     {"Game.DataCenter.DataTools", 20},
                                                     {"Game.GameModuleMgr", 4},
                                                     {"LuaCor", 2},
                                                     {"CorouineTask", 1},
                                                     {"Engine.Network", 3},
                                                     {"ServerMain", 1}};
  // An owner missing from the list reads as 0 here, so the failure reports a wrong count along
  // with the owner's name. The eight owners listed cover 186 of the 433 callbacks.
  for (const auto& [owner, count] : counts) EXPECT_EQ(byOwner[owner], count) << owner;
  for (const char* name : {"CorouineTask::TaskInvokeHandler", "LuaCor::HandlerLuaEnumerator",
                           "Game.GameModuleMgr::HandlerModuleMapInitlized",
                           "Game.DataCenter.ConfigTools::DeletageSetTeamBattleCombs",
                           "Game.DataCenter.ConfigTools::DelegateGetStageRefresheBattleScene",
                           "Game.UI.UITools::DelegageShowUpgradePanel",
                           "Game.DataCenter.DataTools::DelegateFinishBattleInBackgound",
                           "Game.GameNotification::HandlerSendAllGameNotification"})
    EXPECT_EQ(names.count(name), 1u) << name;
  EXPECT_EQ(lists.OwnCallbacks.front().FullName(),
            "Game.DataCenter.ConfigTools::GetConfigByStringKey");
  EXPECT_EQ(lists.OwnCallbacks.back().FullName(), "ServerMain::RepCallback");
}

TEST(LuaGenConfigTest, TheOtherCallbackListsHaveTheirSizes) {
  const LuaGenConfig::CorvelCallLuaLists lists = LuaGenConfig::CorvelCallLua();
  // ASSERT stops the test on a wrong size, so the fixed indices 0 and 21 below stay within the
  // list.
  ASSERT_EQ(lists.OwnOthers.size(), 22u);
  // The pointer to member serves as the predicate, so this counts the entries whose InList is
  // true.
  EXPECT_EQ(std::ranges::count_if(lists.OwnOthers, &LuaOtherHookType::InList), 3);
  EXPECT_EQ(lists.OwnOthers[0].FullName, "UnionPosTagHelper");
  EXPECT_EQ(lists.OwnOthers[21].FullName, "Game.GameMap.MapDropItemObject");

  std::map<LuaGenericKind, int> kinds;
  std::set<std::string_view> signatures;
  for (const LuaGenericHookType& g : lists.Generic) {
    ++kinds[g.Kind];
    EXPECT_TRUE(signatures.insert(g.Signature).second) << g.Signature;
  }
  EXPECT_EQ(lists.Generic.size(), 52u);
  // The four kinds make up the whole list: 39 + 7 + 4 + 2 = 52.
  EXPECT_EQ(kinds[LuaGenericKind::Callback], 39);
  EXPECT_EQ(kinds[LuaGenericKind::Function], 7);
  EXPECT_EQ(kinds[LuaGenericKind::Interface], 4);
  EXPECT_EQ(kinds[LuaGenericKind::List], 2);
  EXPECT_EQ(signatures.count("(bool, SdkAccountInfo)"), 1u);

  const std::map<LuaTypeOrigin, int> foreign = LgcCountByOrigin(lists.Foreign);
  EXPECT_EQ(foreign.at(LuaTypeOrigin::Engine), 6);
  EXPECT_EQ(foreign.at(LuaTypeOrigin::Package), 4);
}

TEST(LuaGenConfigTest, TheBlackListHas79MembersWithTheOwnNamesExact) {
  EXPECT_EQ(LuaGenConfig::BlackListCount(), 79);
  std::map<LuaTypeOrigin, int> byOrigin;
  std::vector<std::vector<std::string_view>> exact;
  for (const LuaBlackListEntry& e : LuaGenConfig::BlackList()) {
    // An entry may stand for several members, so the sum of Count is taken, not the number of
    // entries: 57 + 19 + 3 = 79.
    byOrigin[e.Origin] += e.Count;
    EXPECT_GT(e.Count, 0);
    // Entries without strings are skipped. Those that remain are exactly the three own ones, in
    // list order.
    if (!e.Strings.empty()) exact.emplace_back(e.Strings.begin(), e.Strings.end());
  }
  EXPECT_EQ(byOrigin[LuaTypeOrigin::Engine], 57);
  EXPECT_EQ(byOrigin[LuaTypeOrigin::Runtime], 19);
  EXPECT_EQ(byOrigin[LuaTypeOrigin::Own], 3);
  EXPECT_EQ(exact, (std::vector<std::vector<std::string_view>>{
                       {"Game.Asset.AssetDepot", "IsEditorMode"},
                       {"Game.WorldMap.World", "HandleClickPos"},
                       {"Game.WorldMap.World", "HandleCurrentPos"}}));
  EXPECT_TRUE(LuaGenConfig::IsBlackListed("Game.WorldMap.World", "HandleClickPos"));
  // The member name must match in full: HandleClick is merely the beginning of the listed
  // HandleClickPos.
  EXPECT_FALSE(LuaGenConfig::IsBlackListed("Game.WorldMap.World", "HandleClick"));
}

TEST(LuaGenConfigTest, AnEntryWithParameterTypesExcludesOnlyThatOverload) {
  constexpr std::string_view kAny[] = {"Tests.Box", "Open"};
  // The first two strings are the type and the member, and any after them are parameter types. The
  // "&" is part of the comparison, so Tests.Label does not match Tests.Label&.
  constexpr std::string_view kOne[] = {"Tests.Box", "Put", "Tests.Count", "Tests.Label&"};
  const LuaBlackListEntry list[] = {{LuaTypeOrigin::Own, "Tests.Box", "Open", 1, kAny},
                                    {LuaTypeOrigin::Own, "Tests.Box", "Put", 1, kOne}};
  struct Case {
    std::string_view type, member;
    std::vector<std::string_view> params;
    bool expect;
  };
  const Case cases[] = {
      {"Tests.Box", "Open", {}, true},
      {"Tests.Box", "Open", {"Tests.Count"}, true},  // every overload
      {"Tests.Box", "Put", {"Tests.Count", "Tests.Label&"}, true},
      {"Tests.Box", "Put", {"Tests.Count", "Tests.Label"}, false},
      {"Tests.Box", "Put", {"Tests.Count"}, false},
      {"Tests.Box", "Put", {}, false},
      {"Tests.Crate", "Open", {}, false},
  };
  // The rule is tested on the small list above, passed in explicitly, so these results do not
  // depend on the real black list.
  for (const Case& c : cases)
    EXPECT_EQ(LuaGenConfig::IsBlackListed(list, c.type, c.member, c.params), c.expect)
        << c.type << "." << c.member << " with " << c.params.size() << " parameters";
}

TEST(LuaGenConfigTest, CoverageReportsEveryTypeInListOrder) {
  // Without a predicate no type counts as bound, so all 260 are pending.
  const LuaCoverageReport none = LuaGenConfig::CoverageReport(nullptr);
  EXPECT_EQ(none.BoundCount, 0);
  EXPECT_EQ(none.PendingCount, 260);

  // The namespace is compared as a whole: types in Game.App count as bound, but those in
  // Game.App.Lua do not.
  const LuaCoverageReport some = LuaGenConfig::CoverageReport(
      [](const LuaGenType& t) { return t.Namespace == "Game.App" || t.Name == "scene object"; });
  ASSERT_EQ(some.Lines.size(), 260u);
  EXPECT_EQ(some.BoundCount, 6);
  EXPECT_EQ(some.PendingCount, 254);
  const std::span<const LuaGenType> types = LuaGenConfig::LuaCallCorvel();
  // Line i must describe type i. The size was asserted first, so the index is valid in both lists.
  for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(some.Lines[i].TypeName, types[i].FullName());
  EXPECT_TRUE(some.Lines[1].Bound);
  EXPECT_FALSE(some.Lines[5].Bound);  // Game.App.Lua.LuaScript

  const std::string text = some.Text();
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the text begins with these two lines.
  EXPECT_EQ(text.rfind("bound Game.App.SdkAccountInfo\nbound Game.App.GameApp\n", 0), 0u);
  EXPECT_NE(text.find("\npending Game.App.Lua.LuaScript\n"), std::string::npos);
  // An engine type is printed with its origin in front, while own types appear under their full
  // name alone.
  EXPECT_NE(text.find("\nbound engine: scene object\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n6 of 260 bound\n"));
}

}  // namespace
