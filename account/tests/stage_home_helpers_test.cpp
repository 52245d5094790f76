// The stage and home event helpers: venture lookups by type, monster kinds
// and copies, team effects, a stage team as a formation, the monster-unit
// pool, the local venture user, log texts, and home events at the edge of
// their validity with their icons from the script tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "account/game_venture_helper.h"
#include "account/home_event_helper.h"
#include "account/ports/home_reward_eventment.h"
#include "account/venture_user_helper.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/config_tools.h"
#include "game_utils/time_helper.h"
#include "platform/engine/wall_clock.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "protocol/gamepb/home_state.pb.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

using G = GameVentureHelper;
using V = VentureUserHelper;

// Monsters 11 and 12 share position 3, so a lookup by position has to choose between them; 13
// stands alone at position 4.
gamepb::VentureUser ShhCronUser() {
  gamepb::VentureUser user;
  for (const auto& [id, pos] : {std::pair<int64_t, int32_t>{11, 3}, {12, 3}, {13, 4}}) {
    gamepb::VentureMonster* m = user.mutable_cron()->add_monster();
    m->set_id(id);
    m->set_pos(pos);
  }
  return user;
}

// Turns null into -1, so that the expected results can be a plain column of ids.
int64_t ShhIdOf(const gamepb::VentureMonster* m) { return m == nullptr ? -1 : m->id(); }

TEST(GameVentureHelperTest, CronMonstersAreFoundOnlyForEventAndCronTypes) {
  const gamepb::VentureUser user = ShhCronUser();
  // Event and Cron both search the user's cron monsters. For the other types the answer is null
  // even when the key would match, as with position 3 and Explore. Position 3 gives 11, the first
  // of the two that stand there.
  const struct {
    bool byPos;
    int64_t key;
    int32_t type;
    int64_t expected;  // -1: none
  } cases[] = {
      {true, 3, gamepb::VentureType_Event, 11},  {true, 4, gamepb::Venture_Cron, 13},
      {true, 3, gamepb::Venture_Explore, -1},    {true, 3, gamepb::Venture_None, -1},
      {true, 3, gamepb::Venture_Building, -1},   {true, 5, gamepb::Venture_Cron, -1},
      {false, 12, gamepb::Venture_Cron, 12},     {false, 12, gamepb::VentureType_Event, 12},
      {false, 11, gamepb::Venture_Explore, -1},  {false, 99, gamepb::Venture_Cron, -1},
  };
  for (const auto& c : cases) {
    // The key is 64 bits wide to hold ids; positions are small, so narrowing them loses nothing.
    const gamepb::VentureMonster* found = c.byPos
                                              ? G::FindVentureMonsterByPos(&user, static_cast<int32_t>(c.key), c.type)
                                              : G::FindVentureMonsterById(&user, c.key, c.type);
    EXPECT_EQ(ShhIdOf(found), c.expected) << (c.byPos ? "pos " : "id ") << c.key << " type " << c.type;
  }
  // A user without cron data, and even a null user, is answered with null, so callers need no
  // check of their own.
  const gamepb::VentureUser noCron;
  EXPECT_EQ(G::FindVentureMonsterByPos(&noCron, 3, gamepb::Venture_Cron), nullptr);
  EXPECT_EQ(G::FindVentureMonsterById(nullptr, 11, gamepb::Venture_Cron), nullptr);
}

TEST(GameVentureHelperTest, MonsterKindsAndCopies) {
  const struct {
    gamepb::VentureMonsterType type;
    bool boss;
    bool elite;
  } cases[] = {
      {gamepb::VentureMonster_None, false, false},
      {gamepb::VentureMonster_Elite, false, true},
      {gamepb::VentureMonster_Boss, true, false},
      {gamepb::VentureMonster_AbyssBoss, true, false},
  };
  for (const auto& c : cases) {
    gamepb::VentureMonster m;
    m.set_monstertype(c.type);
    EXPECT_EQ(G::IsBossType(m), c.boss) << c.type;
    EXPECT_EQ(G::IsEliteType(m), c.elite) << c.type;
  }

  gamepb::VentureMonster m;
  m.set_id(7);
  m.set_cfgid(8);
  m.set_pos(9);
  m.set_monstertype(gamepb::VentureMonster_Boss);
  m.set_expiretime(10);
  m.set_venturetype(gamepb::Venture_Cron);
  // Sets the challenge as present though it is empty, which gives the copy something to leave out.
  m.mutable_challenge();
  const auto copy = G::Copy(m);
  EXPECT_FALSE(copy->has_challenge());
  // With an empty challenge added back, both messages must serialize to the same bytes. That shows
  // the challenge is the one field the copy drops, with no need to compare the others one by one.
  copy->mutable_challenge();
  EXPECT_EQ(copy->SerializeAsString(), m.SerializeAsString());
  EXPECT_EQ(G::BattleFormation(m), nullptr);
}

TEST(GameVentureHelperTest, TeamEffectsAreTheTeamsItemsInOrder) {
  gamepb::VentureUser user;
  // Null means the user has no items at all. When there are items but none belongs to the team, as
  // for team 5 below, the result is an empty list.
  EXPECT_EQ(G::GetTeamEffects(user, 1), nullptr) << "no items";
  for (const auto& [id, owner] : {std::pair<int64_t, int32_t>{1, 2}, {2, 1}, {3, 2}}) {
    gamepb::VentureEffectItem* item = user.add_items();
    item->set_id(id);
    item->set_owner(owner);
  }
  const auto mine = G::GetTeamEffects(user, 2);
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->size(), 2u);
  EXPECT_EQ((*mine)[0].id(), 1);
  EXPECT_EQ((*mine)[1].id(), 3);
  const auto others = G::GetTeamEffects(user, 5);
  ASSERT_NE(others, nullptr);
  EXPECT_TRUE(others->empty());
}

TEST(GameVentureHelperTest, AStageTeamBecomesAFormationInGroupOrder) {
  auto info = std::make_shared<gamepb::PersonalBaseInfo>();
  info->set_userid(555);
  DataMain::userInfo = info;
  // Stands in for the hero lookup. The view's TemplateID repeats the hero's uid, so that units can
  // be recognised in the formation, and 999 plays a hero that has no view.
  ConfigTools::GetHeroUnitView = [](int64_t heroUid) -> CommonLang::Ref<HalvoCommon::HalvoUnitView> {
    if (heroUid == 999) return nullptr;
    auto view = CommonLang::New<HalvoCommon::HalvoUnitView>();
    view->TemplateID = static_cast<int32_t>(heroUid);
    return view;
  };
  gamepb::VentureArmyGroup group;
  group.set_id(1);
  // The indexes run 3, 2, 1, against the order of the group, so a result sorted by index would be
  // noticed.
  for (const auto& [uid, index] : {std::pair<int64_t, int32_t>{301, 3}, {999, 2}, {302, 1}}) {
    gamepb::UnitInfo* unit = group.add_units();
    unit->set_herouid(uid);
    unit->set_index(index);
  }
  group.mutable_pet()->set_herouid(400);

  const auto formation = G::ToBattleFormation(group);
  // The hook and the user are static state that other tests would see. They are reset before the
  // assertions, because a failing ASSERT leaves the test at once.
  ConfigTools::GetHeroUnitView = nullptr;
  DataMain::userInfo = nullptr;

  ASSERT_NE(formation->RoleView, nullptr);
  EXPECT_EQ(formation->RoleView->ID, 555);
  // Hero 999 has no view and is skipped without leaving a gap: 302 moves up to second place but
  // keeps its own Index of 1.
  ASSERT_EQ(formation->UnitList->Count(), 2);
  EXPECT_EQ((*formation->UnitList)[0]->TemplateID, 301);
  EXPECT_EQ((*formation->UnitList)[0]->Index, 3);
  EXPECT_EQ((*formation->UnitList)[1]->TemplateID, 302);
  EXPECT_EQ((*formation->UnitList)[1]->Index, 1);
  EXPECT_EQ(formation->PetList->Count(), 0) << "the pet is not added";
}

TEST(GameVentureHelperTest, APooledMonsterUnitComesBackCleared) {
  // A null put back must not enter the pool, or the next Get would hand it out.
  G::PutVMonsterUnit(nullptr);
  const auto fresh = G::GetVMonsterUnit();
  ASSERT_NE(fresh, nullptr);
  fresh->set_id(5);
  fresh->set_cfgid(6);
  fresh->set_pos(7);
  fresh->set_monstertype(gamepb::VentureMonster_Elite);
  G::PutVMonsterUnit(fresh);
  const auto again = G::GetVMonsterUnit();
  EXPECT_EQ(again, fresh);
  EXPECT_EQ(again->SerializeAsString(), "") << "every field back at 0";
  // Both handles still keep the first object alive, so a newly made one cannot happen to have its
  // address.
  EXPECT_NE(G::GetVMonsterUnit(), fresh) << "the pool is empty again";
  EXPECT_TRUE(G::CreateVMonsterUnitList()->empty());
}

TEST(StageHomeHelpersTest, LogTexts) {
  gamepb::VentureArea area;
  area.set_id(4);
  area.set_cronstageid(88);

  gamepb::VentureEventS2C added;
  gamepb::VentureEvent* e = added.add_addevents();
  e->set_id(21);
  e->set_cfgid(22);
  // Differs from rewardpos on purpose: the log's "pos =" shows the reward position, 23, and not
  // this 1.
  e->set_pos(1);
  e->set_rewardpos(23);
  e->set_expiretime(24);
  // Copied before the removals are added, so the first message still has none and its text must
  // end without a removeEvents part.
  gamepb::VentureEventS2C both = added;
  both.add_removeevents(31);
  both.add_removeevents(32);

  gamepb::VentureArmyGroup group;
  group.set_id(2);
  for (const auto& [uid, index] : {std::pair<int64_t, int32_t>{101, 1}, {102, 3}}) {
    gamepb::UnitInfo* unit = group.add_units();
    unit->set_herouid(uid);
    unit->set_index(index);
  }
  gamepb::VentureArmyGroup withPet = group;
  // The hero uid is 0, yet the pet is printed: what counts is that the field is present, not its
  // value.
  withPet.mutable_pet()->set_herouid(0);

  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {G::ToAreaString(area), "ventureArea.id = 4 ventureArea.cronStageUid = 88"},
      {G::ToEventString(gamepb::VentureEventS2C()), "addEvents count = 0 : \n"},
      {G::ToEventString(added), "addEvents count = 1 : \n21 cfgId = 22 pos = 23 expireTime = 24\n"},
      {G::ToEventString(both),
       "addEvents count = 1 : \n21 cfgId = 22 pos = 23 expireTime = 24\nremoveEvents : \n31\n32\n"},
      {V::ToStr(group), "VentureArmyGroup id:2 units = 2:101-1102-3"},
      {V::ToStr(withPet), "VentureArmyGroup id:2 units = 2:101-1102-3  pet : 0"},
  };
  // Units are written as uid-index with nothing between them, so 101 at 1 and 102 at 3 read
  // "101-1102-3".
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(VentureUserHelperTest, ALocalUserIsBuiltStepByStep) {
  const auto user = V::CreateLocalVentureUser();
  // Three groups with ids 0 to 2 exist from the start, so the id of a group is also its index
  // here.
  ASSERT_EQ(user->groups_size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(user->groups(i).id(), i);
    EXPECT_EQ(user->groups(i).units_size(), 0);
  }
  EXPECT_TRUE(user->has_cron() && user->has_building() && user->has_lamp());

  V::AppendLocalVentureUserPassedArea(*user, {101, 102});
  // Each call writes from slot 0 on and leaves the slots past its own list alone. After {101,
  // 102}, the call with {201} replaces 101 and keeps 102, so two areas remain, not three.
  V::AppendLocalVentureUserPassedArea(*user, {201});
  ASSERT_EQ(user->passedareas_size(), 2);
  EXPECT_EQ(user->passedareas(0).id(), 201);
  EXPECT_EQ(user->passedareas(1).id(), 102);

  // Set beforehand to show that the call below replaces the area: a mere update of the id would
  // leave this 5 in the serialized bytes.
  user->mutable_area()->set_cronstageid(5);
  V::SetLocalVentureUserVentureArea(*user, 9, 3, true, {1, 2});
  EXPECT_EQ(user->area().SerializeAsString(), [] {
    gamepb::VentureArea area;
    area.set_id(9);
    return area.SerializeAsString();
  }()) << "a new area";

  V::AppendLocalVentureUserArmy(*user, 42, 7);
  V::AppendLocalVentureUserExploreArmy(*user, 8);
  ASSERT_EQ(user->army_size(), 2);
  EXPECT_EQ(user->army(0).id(), 42);
  // An exploring army is added without an id but with its deploy part present.
  EXPECT_EQ(user->army(1).id(), 0);
  EXPECT_TRUE(user->army(1).has_deploy());

  gamepb::UnitInfo a;
  a.set_herouid(71);
  a.set_index(2);
  gamepb::UnitInfo b;
  b.set_herouid(72);
  b.set_index(1);
  // A unit already in the group; the text checked below lists 71 and 72 alone, so setting a
  // group's units replaces the old ones.
  user->mutable_groups(1)->add_units()->set_herouid(5);
  V::AppendLocalVentureUserArmyGroup(*user, 1, {a, b});
  EXPECT_EQ(V::ToStr(user->groups(1)), "VentureArmyGroup id:1 units = 2:71-272-1");
  EXPECT_EQ(user->groups(2).units_size(), 0);

  const auto monster = V::CreateLocalVentureMonster(61, 3, 62, gamepb::Venture_Explore,
                                                    gamepb::VentureMonster_AbyssBoss, 63);
  EXPECT_EQ(monster->id(), 61);
  EXPECT_EQ(monster->pos(), 3);
  EXPECT_EQ(monster->cfgid(), 62);
  EXPECT_EQ(monster->venturetype(), gamepb::Venture_Explore);
  EXPECT_EQ(monster->monstertype(), gamepb::VentureMonster_AbyssBoss);
  EXPECT_EQ(monster->expiretime(), 63);
  EXPECT_TRUE(V::CreateUnitInfoList()->empty());
  EXPECT_TRUE(V::CreateVentureEffectItemList()->empty());
}

// ---- home events ----

class HomeEventHelperTest : public ::testing::Test {
 protected:
  // The fixed present, in milliseconds; the events' times are given relative to it.
  static constexpr int64_t kNow = 1700000000000;

  // Fixes the wall clock and sets the server offset to 0, so the server's time is exactly kNow.
  // The config hooks note each lookup as "table:key:title" and serve a few rows from Lua. The two
  // tables are linked: the Bubble of a HomeRndEvents row is the key of the icon's row in ArtRes.
  HomeEventHelperTest() : mState([](const std::string&) { return std::nullopt; }) {
    Platform::Lua::InstallMarshal(mState.State());
    Platform::Engine::WallClock::SetFixed(kNow);
    TimeHelper::SetServerTimeOffset(0);
    ConfigTools::FuncGetConfigIntKey = [this](CommonLang::Str table, int32_t key, CommonLang::Str title) {
      calls.push_back(table.str() + ":" + std::to_string(key) + ":" + title.str());
      if (table.str() == "HomeRndEvents" && key == 501) return Table("{ID = 501, Bubble = 'bub_1'}");
      if (table.str() == "HomeRndEvents" && key == 502) return Table("{ID = 502, Bubble = 'bub_none'}");
      // An empty reference stands for a row that does not exist.
      return Platform::Lua::LuaRef();
    };
    ConfigTools::FuncGetConfigStringKey = [this](CommonLang::Str table, CommonLang::Str key, CommonLang::Str title) {
      calls.push_back(table.str() + ":" + key.str() + ":" + title.str());
      if (table.str() == "ArtRes" && key.str() == "bub_1") return Table("{ID = 'bub_1', ResourcesPath = 'UI/Bub1'}");
      return Platform::Lua::LuaRef();
    };
  }
  // The hooks capture this fixture and, like the clock, are global. They are taken down here,
  // before the members go, since a later lookup would otherwise reach a dead object and its closed
  // Lua state.
  ~HomeEventHelperTest() override {
    ConfigTools::FuncGetConfigIntKey = nullptr;
    ConfigTools::FuncGetConfigStringKey = nullptr;
    TimeHelper::ClearServerTime();
    Platform::Engine::WallClock::UseReal();
  }

  // Runs the expression as a Lua return statement and takes its first result; at(0) throws if
  // there is none.
  Platform::Lua::LuaRef Table(const std::string& expression) {
    return std::move(mState.DoString("return " + expression, "rows").at(0));
  }
  static gamepb::HomeEvent Event(int32_t cfgId, int64_t expireTime) {
    gamepb::HomeEvent e;
    e.set_uid(9001);
    e.set_cfgid(cfgId);
    e.set_accepttime(kNow - 5000);
    e.set_expiretime(expireTime);
    e.set_heroportraitid(77);
    return e;
  }

  std::vector<std::string> calls;

 private:
  Platform::Lua::AppLuaState mState;
};

TEST_F(HomeEventHelperTest, AnEventIsValidOnlyBeforeItsExpiry) {
  // The expiry itself is already too late: an event that ends at kNow is invalid at kNow and valid
  // one millisecond before.
  const struct {
    int64_t expire;
    bool valid;
  } cases[] = {{kNow + 1, true}, {kNow, false}, {kNow - 1, false}};
  for (const auto& c : cases) {
    const gamepb::HomeEvent e = Event(501, c.expire);
    EXPECT_EQ(HomeEventHelper::IsValid(e), c.valid) << c.expire - kNow;
    // With a time passed in, the clock plays no part, so these two results are the same for all
    // three rows.
    EXPECT_EQ(HomeEventHelper::IsValid(e, c.expire - 1), true);
    EXPECT_EQ(HomeEventHelper::IsValid(e, c.expire), false);
    EXPECT_EQ(HomeEventHelper::ToHomeRewardEventment(e) != nullptr, c.valid) << c.expire - kNow;
  }
}

TEST_F(HomeEventHelperTest, TheRecordTakesTheEventAndItsIconFromTheTables) {
  // Follows the icon through both tables. 501 is found in each and gets its path. 502 names a
  // bubble that ArtRes lacks, so the path is empty after two lookups. 503 has no event row, so the
  // second lookup is never made. A missing icon does not stop the record from being built.
  const struct {
    int32_t cfgId;
    std::string iconPath;
    std::vector<std::string> calls;
  } cases[] = {
      {501, "UI/Bub1", {"HomeRndEvents:501:ID", "ArtRes:bub_1:ID"}},
      {502, "", {"HomeRndEvents:502:ID", "ArtRes:bub_none:ID"}},
      {503, "", {"HomeRndEvents:503:ID"}},
  };
  for (const auto& c : cases) {
    // The hooks append to one list for the whole test, so it is emptied before each row to compare
    // that row's lookups alone.
    calls.clear();
    const auto record = HomeEventHelper::ToHomeRewardEventment(Event(c.cfgId, kNow + 60000));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->eventmentId, 9001);
    EXPECT_EQ(record->eventmentConfigId, c.cfgId);
    EXPECT_EQ(record->heroConfigId, 77);
    EXPECT_EQ(record->startMS, kNow - 5000);
    EXPECT_EQ(record->stopMS, kNow + 60000);
    EXPECT_EQ(record->workerUnitId, -1);  // no worker yet
    EXPECT_EQ(record->iconPath, c.iconPath) << c.cfgId;
    EXPECT_EQ(calls, c.calls) << c.cfgId;
  }
}

}  // namespace
