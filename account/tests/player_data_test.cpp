// The player's teams over a real loopback game server: team sameness, the
// deploy request and its reply, local deploys, leader choice, formations,
// equipment sums, saving an edited team and the level push.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "account/data_main_lua_types.h"
#include "account/player_data_lua_types.h"
#include "account/player_data.h"
#include "account/player_embattle_data.h"
#include "account/player_team_data.h"
#include "account/ports/personal_stage_port.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_event_manager.h"
#include "frame/ports/float_text_port.h"
#include "net/net_lua_types.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

using CommonLang::Ref;
using HalvoCommon::HalvoUnitView;
using NetTesting::LoopbackGameServer;

// Drives PlayerData and its team classes against a loopback game server, with the config lookups,
// floating texts and stage port replaced by recording fakes. DataMain and ConfigTools are shared
// static state, so the fixture fills them before each test and clears them afterwards. A team
// change enters through ReqCreateArmyGroup and ends at once, in a local handler, or in a request
// to the server. Server replies and pushes take effect only while the world is stepped, so those
// tests step before they check.
constexpr const char* kPdtDeployReq = "gamepb.VentureArmyGroupDeployReq";

// Records each text as "lang time type" and drops the message string. The time is cut to four
// characters, so 0.25 becomes "0.250000" and then "0.25".
class PdtFloats final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str&, float time, const std::string& type) override {
    shown.push_back(std::to_string(lang) + " " + std::to_string(time).substr(0, 4) + " " + type);
  }
  std::vector<std::string> shown;
};

class PdtStage final : public IPersonalStagePort {
 public:
  bool HasStageData() override { return true; }
  void ChangeArmyGroup(const gamepb::VentureArmyGroup& group) override { changed.push_back(group.id()); }
  std::vector<int32_t> changed;
};

// A group {id, (slot, uid)...}; petUid < 0 leaves the pet out.
std::shared_ptr<gamepb::VentureArmyGroup> PdtGroup(int32_t id, std::vector<std::pair<int32_t, int64_t>> units,
                                                   int64_t petUid = -1) {
  auto group = std::make_shared<gamepb::VentureArmyGroup>();
  group->set_id(id);
  for (const auto& [slot, uid] : units) {
    auto* unit = group->add_units();
    unit->set_index(slot);
    unit->set_herouid(uid);
  }
  // A uid of 0 still creates the pet message, so has_pet() is true for it; only a negative uid
  // leaves the field unset.
  if (petUid >= 0) group->mutable_pet()->set_herouid(petUid);
  return group;
}

// A hero view per uid: template uid / 10, MaxExp uid; uids of 900 and
// above have no view, 5000 and above are pets.
Ref<HalvoUnitView> PdtView(int64_t uid) {
  if (uid >= 900 && uid < 5000) return nullptr;
  auto view = CommonLang::New<HalvoUnitView>();
  // Integer division lets heroes share a template: 100 and 101 both give 10, which the equipment
  // test relies on.
  view->TemplateID = static_cast<int32_t>(uid / 10);
  view->MaxExp = static_cast<int32_t>(uid);
  return view;
}

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The level push test raises its catch event through GameEventManager, so the component has to
    // exist in this world.
    world.runtime->CreateObject("Events")->AddComponent<GameEventManager>();
    ASSERT_TRUE(world.Connect());  // a new connection drops every handler: connect first
    FloatText::Install(floats);
    auto info = std::make_shared<gamepb::PersonalBaseInfo>();
    info->set_level(4);
    info->set_nickname("Ria");
    info->set_headicon("icon7");
    DataMain::userID = 2002;
    DataMain::userInfo = info;
    DataMain::lastUserInfo = info;
    ConfigTools::GetHeroUnitView = [](int64_t uid) { return PdtView(uid); };
    // Uids below 5000 get no pet view here, while the hero lookup above also answers for 5000 and
    // up.
    ConfigTools::GetPetUnitView = [](int64_t uid) { return uid >= 5000 ? PdtView(uid) : nullptr; };
    // These recorders capture the fixture, so TearDown has to clear them before it is destroyed. A
    // refresh is kept as "team: uid uid", and a team without members as "6:".
    ConfigTools::RefreshHeroStageTeamState = [this](int64_t teamId, Ref<CommonLang::List<int64_t>> uids) {
      std::string text = std::to_string(teamId) + ":";
      for (int64_t uid : *uids) text += " " + std::to_string(uid);
      refreshed.push_back(text);
    };
    ConfigTools::OnPetUp = [this](int32_t team, int64_t pet) { pets.push_back("up " + std::to_string(team) + " " + std::to_string(pet)); };
    ConfigTools::OnPetDown = [this](int32_t team, int64_t) { pets.push_back("down " + std::to_string(team)); };
    // Only this one code has a text, 77; the refused deploy uses it to show that the reply's code
    // was looked up.
    ConfigTools::GetErrorCodeLanguage = [](int32_t code) { return code == 700000000 ? 77 : 0; };
    // Runs last because it copies the base info set above, which must not be null by then.
    Renew();
  }
  // A new PlayerData with teams 5 {1=100, 2=200, pet 5009} and 6 (empty),
  // nothing recorded, no pop-up queued and the base info at level 4.
  void Renew() {
    // The fixture's two references are let go before the new object is built, so old and new are
    // not both held here.
    DataMain::playerData = nullptr;
    data.reset();
    data = std::make_shared<PlayerData>();
    DataMain::playerData = data;
    AddTeam(5, {{1, 100}, {2, 200}}, 5009);
    AddTeam(6, {}, 0);
    // The records are cleared after the teams are added, so a test sees only what its own calls
    // cause.
    refreshed.clear();
    pets.clear();
    GameAllToOneselfManager::Instance()->Stop();
    // The copy keeps the nickname and icon but sets the level back, since an earlier push in the
    // same test may have raised it. Both pointers then share one object again.
    auto info = std::make_shared<gamepb::PersonalBaseInfo>(*DataMain::userInfo);
    info->set_level(4);
    DataMain::userInfo = info;
    DataMain::lastUserInfo = info;
  }
  // Clears the static hooks and data. Some hooks capture the fixture or a test's local variables,
  // so none may stay installed for the next test.
  void TearDown() override {
    DataMain::playerData = nullptr;
    data.reset();
    GameAllToOneselfManager::Instance()->Stop();
    FloatText::Reset();
    PersonalStagePort::Reset();
    ConfigTools::GetHeroUnitView = nullptr;
    ConfigTools::GetPetUnitView = nullptr;
    ConfigTools::RefreshHeroStageTeamState = nullptr;
    ConfigTools::OnPetUp = nullptr;
    ConfigTools::OnPetDown = nullptr;
    ConfigTools::GetErrorCodeLanguage = nullptr;
    ConfigTools::GetHeroEquipAttribute = nullptr;
    ConfigTools::GetHeroEquipSkill = nullptr;
    DataMain::SyncTeamGroup = nullptr;
    DataMain::ReqChangeTeamGroup = nullptr;
    DataMain::userID = 0;
    DataMain::userInfo = nullptr;
    DataMain::lastUserInfo = nullptr;
  }

  // Writes directly into PlayerTeams without going through ReqCreateArmyGroup, so no request is
  // sent. The returned team is the stored object, and a test can edit it afterwards.
  std::shared_ptr<PlayerTeamData> AddTeam(int64_t id, std::vector<std::pair<int32_t, int64_t>> members, int64_t pet) {
    auto team = std::make_shared<PlayerTeamData>();
    team->TeamID = id;
    for (const auto& [slot, uid] : members) team->AllMembers->Put(slot, uid);
    team->PetUid = pet;
    data->PlayerTeams.Set(id, team);
    return team;
  }
  // Lists the slots in the map's own iteration order, so expected texts also check the order of
  // the members. The team must exist, as the lookup result is dereferenced.
  std::string Members(int64_t id) const {
    std::string text;
    for (const auto& m : *data->GetPlayerTeamData(id)->AllMembers)
      text += (text.empty() ? "" : " ") + std::to_string(m.Key) + "=" + std::to_string(m.Value);
    return text + " pet " + std::to_string(data->GetPlayerTeamData(id)->PetUid);
  }
  // Counts over everything the loopback server has received, not just since the last Renew.
  size_t DeploysSent() const {
    size_t count = 0;
    for (const auto& frame : world.loopback.Received())
      if (frame.type == kPdtDeployReq) ++count;
    return count;
  }
  // Sets the answer for deploy requests, so call it before the request is made. An err of 0
  // accepts the change.
  void ReplyToDeploys(int32_t err) {
    gamepb::VentureArmyGroupDeployRep rep;
    rep.set_err(static_cast<gamepb::ErrorCode>(err));
    world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::VentureArmyGroupDeployReq()), rep);
  }
  // The pop-ups queued so far, as "last>current".
  static std::vector<std::string> Upgrades() {
    std::vector<std::string> out;
    for (const auto& task : GameAllToOneselfManager::Instance()->AllTask()) {
      // Both casts must succeed for the levels to be printed. Any other queued task becomes "?",
      // so an unexpected pop-up fails the comparison instead of vanishing from it.
      const auto* upgrade = dynamic_cast<const AllToOneselfTaskGameUpgrade*>(task.get());
      const auto* lv = upgrade != nullptr ? dynamic_cast<const GameUpgradeParam_PlayerLv*>(upgrade->UpgradeParam.get())
                                          : nullptr;
      out.push_back(lv != nullptr ? std::to_string(lv->lastPlayerLv) + ">" + std::to_string(lv->currentPlayerLv) : "?");
    }
    return out;
  }

  // Declared first, so it is destroyed after the members below it.
  FacadeTestWorld world;
  std::shared_ptr<PlayerData> data;
  std::shared_ptr<PdtFloats> floats = std::make_shared<PdtFloats>();
  std::vector<std::string> refreshed;
  std::vector<std::string> pets;
};

// The order of the units in the group does not matter, only which uid sits in which slot. A team
// that PlayerData does not hold counts as the same, and a missing pet equals pet 0, so it differs
// from 5009.
TEST_F(PlayerDataTest, IsSameTeamComparesPetCountAndEverySlot) {
  struct Case {
    const char* what;
    std::shared_ptr<gamepb::VentureArmyGroup> group;
    bool same;
  } cases[] = {
      {"no units", PdtGroup(5, {}, 5009), false},
      {"unknown team", PdtGroup(77, {{1, 1}}), true},
      {"equal", PdtGroup(5, {{2, 200}, {1, 100}}, 5009), true},
      {"other pet", PdtGroup(5, {{1, 100}, {2, 200}}, 5008), false},
      {"no pet counts as 0", PdtGroup(5, {{1, 100}, {2, 200}}), false},
      {"fewer members", PdtGroup(5, {{1, 100}}, 5009), false},
      {"other uid", PdtGroup(5, {{1, 100}, {2, 201}}, 5009), false},
      {"other slot", PdtGroup(5, {{1, 100}, {3, 200}}, 5009), false},
      {"empty team, pet 0", PdtGroup(6, {{1, 100}}, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(data->IsSameTeam(*c.group), c.same) << c.what;
}

// The callback is checked before any step, which shows that it runs inside the call itself. The
// steps afterwards give a wrongly sent request time to reach the server.
TEST_F(PlayerDataTest, AnUnchangedTeamCallsBackAtOnceAndSendsNothing) {
  int called = 0;
  data->ReqCreateArmyGroup(PdtGroup(5, {{1, 100}, {2, 200}}, 5009), [&] { ++called; });
  EXPECT_EQ(called, 1);
  // An empty group for a team that is already empty changes nothing either.
  data->ReqCreateArmyGroup(PdtGroup(6, {}), [&] { ++called; });
  EXPECT_EQ(called, 2);
  world.Step(8);
  EXPECT_EQ(DeploysSent(), 0u);
  EXPECT_TRUE(floats->shown.empty());
}

// Unlike the unchanged case, the callback does not run, so the caller is not told that the change
// went through.
TEST_F(PlayerDataTest, AnEmptyGroupOfIdZeroForAFilledTeamWarnsAndSendsNothing) {
  AddTeam(0, {{1, 300}}, 0);
  int called = 0;
  data->ReqCreateArmyGroup(PdtGroup(0, {}), [&] { ++called; });
  world.Step(8);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(DeploysSent(), 0u);
  EXPECT_EQ(floats->shown, std::vector<std::string>{"950110083 0.25 Warning"});
}

TEST_F(PlayerDataTest, ADeployTheServerAcceptsChangesTheTeamAndCallsBack) {
  ReplyToDeploys(0);
  auto stage = std::make_shared<PdtStage>();
  PersonalStagePort::Install(stage);
  int called = 0;
  data->ReqCreateArmyGroup(PdtGroup(5, {{3, 300}, {1, 100}}), [&] { ++called; });
  ASSERT_TRUE(world.loopback.WaitReceivedType(kPdtDeployReq));
  gamepb::VentureArmyGroupDeployReq sent;
  // Each matching frame is parsed into the same message, so the last deploy request is the one
  // checked below.
  for (const auto& frame : world.loopback.Received())
    if (frame.type == kPdtDeployReq) {
      ASSERT_TRUE(sent.ParseFromString(frame.body));
    }
  EXPECT_EQ(sent.army().id(), 5);
  ASSERT_EQ(sent.army().units_size(), 2);
  // The units go out in the order of the given group, slot 3 before slot 1, and are not sorted.
  // The stored team keeps that order too.
  EXPECT_EQ(sent.army().units(0).herouid(), 300);
  // Nothing is applied until the reply is handled during a step, so the team is only checked once
  // the callback has run.
  ASSERT_TRUE(world.StepUntil([&] { return called == 1; }));

  EXPECT_EQ(Members(5), "3=300 1=100 pet 0");
  EXPECT_EQ(stage->changed, std::vector<int32_t>{5});
  // Both held teams are refreshed, not just the changed one: team 5 with its new uids, then team
  // 6, which has no members.
  EXPECT_EQ(refreshed, (std::vector<std::string>{"5: 300 100", "6:"}));
  // The group carries no pet, so 5009 is replaced by 0 and this is reported as a pet going down.
  EXPECT_EQ(pets, std::vector<std::string>{"down 5"});
  EXPECT_EQ(data->changeGroups, nullptr);
}

TEST_F(PlayerDataTest, ADeployTheServerRefusesLeavesTheTeamAndShowsTheCode) {
  ReplyToDeploys(700000000);
  int called = 0;
  data->ReqCreateArmyGroup(PdtGroup(5, {{3, 300}}), [&] { ++called; });
  // A refusal runs no callback to wait for. The pending group becoming null is the sign that the
  // reply was handled.
  ASSERT_TRUE(world.StepUntil([&] { return data->changeGroups == nullptr; }));
  world.Step(2);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(Members(5), "1=100 2=200 pet 5009");
  EXPECT_TRUE(refreshed.empty());
  EXPECT_EQ(floats->shown, std::vector<std::string>{"77 1.00 Warning"});
}

// The handler's answer decides the outcome. On true the team changes and the callback runs before
// the call returns; on false neither happens. The server is left out in both cases, even after the
// refusal.
TEST_F(PlayerDataTest, ALocalHandlerAppliesTheChangeWithoutTheServer) {
  struct Case {
    bool applies;
    const char* members;
    int called;
  } cases[] = {{true, "2=250 pet 5010", 1}, {false, "1=100 2=200 pet 5009", 0}};
  for (const Case& c : cases) {
    // Starts each case without the previous handler, its pending group or its changed team.
    Renew();
    std::vector<int32_t> asked;
    data->RegistLocalRequestDeployHandler([&](int32_t id) {
      asked.push_back(id);
      return c.applies;
    });
    int called = 0;
    data->ReqCreateArmyGroup(PdtGroup(5, {{2, 250}}, 5010), [&] { ++called; });
    EXPECT_EQ(asked, std::vector<int32_t>{5});
    EXPECT_EQ(Members(5), c.members);
    EXPECT_EQ(called, c.called);
    EXPECT_NE(data->changeGroups, nullptr);  // a local change stays in flight
    // Replacing pet 5009 with 5010 reports only the new pet going up, with no separate call for
    // the old one.
    EXPECT_EQ(pets, c.applies ? std::vector<std::string>{"up 5 5010"} : std::vector<std::string>{});
    world.Step(4);
    EXPECT_EQ(DeploysSent(), 0u);
  }
}

// A script installs the local handler on DataMain.playerData; the change
// asks it and applies locally on its yes, and the script clears it again.
TEST_F(PlayerDataTest, AScriptsLocalHandlerAppliesTheChange) {
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::optional<std::string>(); }};
  Platform::Lua::LuaTypeRegistry registry;
  RegisterNetLuaTypes(registry);
  RegisterDataMainLuaTypes(registry);
  RegisterPlayerDataLuaTypes(registry);
  registry.RegisterAll(lua.State());
  // The colon call passes playerData as the object, so the script's function is the only written
  // argument. It must return true for the change to be applied.
  lua.DoString("asked = {} DataMain.playerData:RegistLocalRequestDeployHandler(function(teamId) "
               "asked[#asked + 1] = teamId return true end)",
               "deploy");
  int called = 0;
  data->ReqCreateArmyGroup(PdtGroup(5, {{2, 250}}, 5010), [&] { ++called; });
  EXPECT_EQ(lua.ToText(lua.DoString("return table.concat(asked, ' ')", "deploy").at(0)), "5");
  EXPECT_EQ(Members(5), "2=250 pet 5010");
  EXPECT_EQ(called, 1);
  world.Step(4);
  EXPECT_EQ(DeploysSent(), 0u);
  // The handler refers to a script function, and the local state is destroyed before TearDown
  // releases the player data, so it is cleared here first.
  lua.DoString("DataMain.playerData:ClearLocalRequestDeployHandler()", "deploy");
  EXPECT_FALSE(static_cast<bool>(data->onLocalRequestDeploy));
}

// Slots above 99 are ignored, and without a usable slot the leader is 0. With slots 100, 99 and 7
// filled, slot 7 wins and gives uid 3, whatever the order of insertion.
TEST_F(PlayerDataTest, TheLeaderSitsInTheSmallestSlotUpTo99) {
  struct Case {
    std::vector<std::pair<int32_t, int64_t>> members;
    int64_t leader;
  } cases[] = {
      {{{3, 30}, {1, 10}}, 10}, {{{100, 1000}}, 0}, {{{99, 990}}, 990}, {{}, 0}, {{{100, 1}, {99, 2}, {7, 3}}, 3},
  };
  for (const Case& c : cases) {
    PlayerTeamData team;
    for (const auto& [slot, uid] : c.members) team.AllMembers->Put(slot, uid);
    EXPECT_EQ(team.GetLeaderID(), c.leader) << c.members.size();
  }
}

TEST_F(PlayerDataTest, ATeamFormationIsRebuiltInPlaceFromTheViews) {
  const auto team = AddTeam(8, {{4, 400}, {2, 950}, {1, 120}}, 5009);
  const auto first = data->GetTeamFormation(8);
  ASSERT_NE(first, nullptr);
  // Added to the first result so that the check after the rebuild can tell kept triggers from
  // rebuilt lists.
  first->addTrigger(PdtView(7));
  EXPECT_EQ(data->GetTeamFormation(99), nullptr);

  // Leaves slots 2 and 1, and only uid 120 in slot 1 has a view, so the rebuilt list has a single
  // unit.
  team->AllMembers->Remove(4);
  const auto again = team->Formation();
  EXPECT_EQ(again, first);  // the same object, rebuilt
  ASSERT_EQ(again->UnitList->Count(), 1);  // 950 has no view
  EXPECT_EQ((*again->UnitList)[0]->Index, 1);
  EXPECT_EQ(again->PetList->Count(), 1);
  EXPECT_EQ(again->TriggerList->Count(), 1);  // triggers stay
  EXPECT_EQ(again->RoleView->ID, 2002);
  EXPECT_EQ(again->RoleView->Name, "Ria");
  EXPECT_EQ(again->RoleView->IconName, "icon7");
  // This equals the MaxExp of the one hero view left, 120. Hero 950 adds nothing without a view,
  // and the pet's 5009 is not counted.
  EXPECT_EQ(again->RoleView->CombatPower, 120);

  // An edited formation differs from a stored team's: it has no role view and no pet entry even
  // though petUid is set. Its units come out by slot, 1 before 3, though slot 3 was put in first.
  TeamFormation edited;
  edited.heroIdDic->Put(3, 300);
  edited.heroIdDic->Put(1, 100);
  edited.petUid = 5009;
  const auto built = edited.Formation();
  ASSERT_EQ(built->UnitList->Count(), 2);
  EXPECT_EQ((*built->UnitList)[0]->Index, 1);
  EXPECT_EQ(built->PetList->Count(), 0);
  EXPECT_EQ(built->RoleView, nullptr);
}

TEST_F(PlayerDataTest, EquipmentAttributesMergePerHeroAndSkillsPerTemplate) {
  auto attr = [](HeroAttrEnum a, int64_t num, int32_t per) {
    auto s = std::make_shared<HeroAttrTypeStruct>();
    s->HAT_HeroAttr = a;
    s->HAT_Num = num;
    s->HAT_Per = per;
    return s;
  };
  const auto atk = static_cast<HeroAttrEnum>(2);
  const auto def = static_cast<HeroAttrEnum>(3);
  ConfigTools::GetHeroEquipAttribute = [&](int64_t uid) {
    auto list = CommonLang::New<CommonLang::List<Ref<HeroAttrTypeStruct>>>();
    // Hero 100 lists attribute 2 three times, so the merge has to add both parts: amounts 10 + 0 +
    // 2 = 12 and percentages 0 + 5 + 0 = 5.
    if (uid == 100) {
      list->Add(attr(atk, 10, 0));
      list->Add(attr(atk, 0, 5));
      list->Add(attr(def, 3, 0));
      list->Add(attr(atk, 2, 0));
    } else {
      list->Add(attr(def, 1, 1));
    }
    return list;
  };
  // Each hero gives a shared key 1 holding its own uid and a key equal to its uid. This shows both
  // overwriting and merging within one template.
  ConfigTools::GetHeroEquipSkill = [](int64_t uid) {
    auto skills = CommonLang::New<CommonLang::HashMap<int32_t, int32_t>>();
    skills->Put(1, static_cast<int32_t>(uid));
    skills->Put(static_cast<int32_t>(uid), 9);
    return skills;
  };
  AddTeam(9, {{1, 100}, {2, 101}, {3, 200}}, 0);  // 100 and 101 share template 10

  const PlayerData::HeroEquipAttributes sums = data->GetHeroEquipAttribute(9);
  std::string text;
  for (const auto& [templateId, list] : sums) {
    text += std::to_string(templateId) + ":";
    for (const auto& s : list)
      text += " " + std::to_string(static_cast<int32_t>(s->HAT_HeroAttr)) + "/" + std::to_string(s->HAT_Num) + "/" +
              std::to_string(s->HAT_Per);
    text += ";";
  }
  // Attributes merge within one hero only. Heroes 100 and 101 are both under template 10, yet
  // 101's attribute 3 stays a separate entry, 3/1/1, after 100's 3/3/0.
  EXPECT_EQ(text, "10: 2/12/5 3/3/0 3/1/1;20: 3/1/1;");
  EXPECT_TRUE(data->GetHeroEquipAttribute(99).Empty());

  const PlayerData::HeroEquipSkills skills = data->GetHeroEquipSkills(9);
  const auto* ten = skills.Find(10);
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(*ten->Find(1), 101);  // the later member's value of a shared key
  EXPECT_EQ(*ten->Find(100), 9);
  EXPECT_EQ(*ten->Find(101), 9);
  EXPECT_TRUE(data->GetHeroEquipSkills(6).Empty());  // no members
}

// Slots are put in as 3, 1, 2 and must leave as 1, 2, 3. A pet uid of 0 still yields a pet
// message, with index 0.
TEST_F(PlayerDataTest, SavingAnEditedTeamSendsSlotsInOrderAndAlwaysAPet) {
  TeamMemberMap slots;
  slots.Put(3, 30);
  slots.Put(1, 10);
  slots.Put(2, 20);
  int called = 0;
  PlayerEmbattleData::SaveBattleEmbattle(4, &slots, [&] { ++called; }, 0);
  EXPECT_EQ(called, 0);  // no hook: nothing happens

  DataMain::ReqChangeTeamGroup = [&](DataMain::ArmyGroup group, std::function<void()> callback) {
    std::string text = std::to_string(group->id()) + ":";
    for (const auto& u : group->units()) text += " " + std::to_string(u.index()) + "=" + std::to_string(u.herouid());
    ASSERT_TRUE(group->has_pet());
    text += " pet " + std::to_string(group->pet().index()) + "=" + std::to_string(group->pet().herouid());
    EXPECT_EQ(text, "4: 1=10 2=20 3=30 pet 0=0");
    // The completion action is handed to the hook, which decides when to run it. Without this call
    // the count below would stay 0.
    callback();
  };
  PlayerEmbattleData::SaveBattleEmbattle(4, &slots, [&] { ++called; }, 0);
  EXPECT_EQ(called, 1);

  // A new embattle info starts with empty containers rather than null ones.
  const auto info = PlayerEmbattleData::CreateEmbattleInfo();
  ASSERT_NE(info->HeroIdDic, nullptr);
  EXPECT_EQ(info->HeroIdDic->Count(), 0);
  EXPECT_EQ(info->EnemyUnitViewList->Count(), 0);
}

TEST_F(PlayerDataTest, StageTeamsGoToTheSyncHook) {
  data->SyncTeam({PdtGroup(1, {}), PdtGroup(2, {})});  // no hook: nothing
  std::vector<int32_t> ids;
  DataMain::SyncTeamGroup = [&](const std::vector<DataMain::ArmyGroup>& groups) {
    for (const auto& g : groups) ids.push_back(g->id());
  };
  data->SyncTeam({PdtGroup(1, {}), PdtGroup(2, {})});
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
}

// The reason in the push picks the path: 1 queues the pop-up at once, while 42 and 43 hold it
// until the catch event. Its first number is the new level minus one, not the level before the
// push, so going from 4 to 6 shows "5>6".
TEST_F(PlayerDataTest, ALevelPushShowsTheUpgradeOrHoldsItForTheCatchEvent) {
  struct Case {
    int32_t reason;
    std::vector<std::string> atOnce;
    std::vector<std::string> afterCatch;
  } cases[] = {{1, {"5>6"}, {"5>6"}}, {42, {}, {"5>6"}}, {43, {}, {"5>6"}}};
  for (const Case& c : cases) {
    Renew();
    gamepb::PlayerLevelS2C push;
    push.set_userlevel(6);
    push.set_reason(c.reason);
    ASSERT_TRUE(world.loopback.Push(push));
    // The pushed level shows that the message was handled, so the queue can then be checked even
    // when it should be empty.
    ASSERT_TRUE(world.StepUntil([] { return PlayerData::PlayerLevel() == 6; })) << c.reason;
    EXPECT_EQ(DataMain::lastUserInfo->level(), 6);
    EXPECT_EQ(Upgrades(), c.atOnce) << c.reason;
    // A second catch event shows nothing more.
    for (int i = 0; i < 2; ++i) {
      GameEventManager::CallEvent("OnCatchPlayerLvUp", false, nullptr);
      world.Step(4);
    }
    EXPECT_EQ(Upgrades(), c.afterCatch) << c.reason;
  }
}

TEST_F(PlayerDataTest, APushAfterThePlayerDataWasReplacedReachesTheCurrentOne) {
  Renew();  // the first PlayerData's handler is the one the connection runs
  gamepb::PlayerLevelS2C push;
  push.set_userlevel(9);
  push.set_reason(42);
  ASSERT_TRUE(world.loopback.Push(push));
  ASSERT_TRUE(world.StepUntil([] { return PlayerData::PlayerLevel() == 9; }));
  // The held upgrade is marked on the replacement object, so the handler looks up the current
  // player data and does not use the one that registered it.
  EXPECT_TRUE(data->catchLvUp);

  DataMain::playerData = nullptr;
  push.set_userlevel(10);
  ASSERT_TRUE(world.loopback.Push(push));
  // There is no change to wait for, so a fixed number of steps gives the push time to arrive and
  // be ignored.
  world.Step(8);
  EXPECT_EQ(PlayerData::PlayerLevel(), 9);  // no player data: nobody takes it
}

}  // namespace
