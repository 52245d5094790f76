// The developer test battles: the unit and formation records, the fixed
// formations of the normal battle, the other battles' ids, seeds and
// scenes, and the console's start through the battle port.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/data/config_helper.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/test_battles/test_battle.h"
#include "battle_flow/test_battles/test_battle_port.h"
#include "battle_flow/test_battles/test_big_map_battle.h"
#include "battle_flow/test_battles/test_endless_battle.h"
#include "battle_flow/test_battles/test_mice_battle.h"
#include "battle_flow/test_battles/test_normal_battle.h"
#include "battle_flow/test_battles/test_rebound_battle.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/ports/battle_port.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using A = HeroAttrEnum;
using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::Formation;
using HalvoCommon::HalvoActorProp;
using HalvoCommon::HalvoUnitView;

// Hooks as a script would set them: the hero and pet properties carry
// what they were asked for, and the unit-view hook adds rates and HP.
class TestBattlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooks and module state are static, so leftovers of an earlier test are cleared before new
    // hooks go in.
    ConfigHelper::ResetForTests();
    GameModuleBattle::ResetForTests();
    // Ignores the id and writes the other arguments into the properties, which lets a test read
    // back what a builder asked for. The pet hook takes a copy of this lambda, since the local one
    // is gone once SetUp returns.
    auto prop = [](int32_t, int32_t quality, int32_t level, int32_t starLevel, int32_t strongRate) {
      auto p = New<HalvoActorProp>();
      p->Quality = quality;
      p->Lv = level;
      p->StarLv = starLevel;
      p->StrongRate = strongRate;
      return p;
    };
    ConfigHelper::GetHeroProp = prop;
    ConfigHelper::GetPetProp = [prop](int32_t id, int32_t q, int32_t lv, int32_t star,
                                      int32_t strong) {
      auto p = prop(id, q, lv, star, strong);
      p->HPRec = 1;  // marks a pet's properties
      return p;
    };
    // Counts every call, even for an attribute the switch passes over, so addCalls tells how often
    // the hook was asked and not how many values changed. It captures this, so TearDown must clear
    // it.
    ConfigHelper::AddUnitViewProp = [this](const Ref<HalvoActorProp>& p, int32_t attr,
                                           int32_t value) {
      ++addCalls;
      switch (static_cast<A>(attr)) {
        case A::InitHp:
          p->InitHP += value;
          break;
        case A::HPRate:
          p->HpRate += value;
          break;
        case A::AtkRate:
          p->AtkRate += value;
          break;
        case A::CriRate:
          p->CriRate += value;
          break;
        case A::InitSp:
          p->InitSP += value;
          break;
        default:
          break;
      }
    };
  }
  void TearDown() override {
    ConfigHelper::ResetForTests();
    GameModuleBattle::ResetForTests();
  }

  int32_t addCalls = 0;
};

// One row per unit view: template, index, entry slot, level, quality,
// skills, Atk, Def, AtkRate.
std::string TestBattleRow(const Ref<HalvoUnitView>& v) {
  // Follows Prop without a check, so each listed view must have its properties. For example,
  // template 105603 at index 1 with entry slot 1 starts its row with "105603 1 1 lv6 q5".
  const auto& p = *v->Prop;
  return std::to_string(v->TemplateID) + " " + std::to_string(v->Index) + " " +
         std::to_string(v->EnterFormateIndex) + " lv" + std::to_string(v->Level) + " q" +
         std::to_string(v->Quality) + " [" + p.ToPropString().str() + "] atk" +
         std::to_string(p.Atk) + " def" + std::to_string(p.Def) + " rate" +
         std::to_string(p.AtkRate);
}

std::vector<std::string> TestBattleRows(const Ref<HalvoCommon::UnitViewList>& list) {
  std::vector<std::string> rows;
  // A null list gives no rows, the same as an empty one, so the rows alone can't tell the two
  // apart.
  if (list != nullptr)
    for (const auto& v : *list) rows.push_back(TestBattleRow(v));
  return rows;
}

TEST_F(TestBattlesTest, TheNormalBattleHasItsFixedFormationsAndScene) {
  const auto home = TestNormalBattle::CreateHomeFormation();
  EXPECT_EQ(home->RoleView->ID, 10000);
  EXPECT_EQ(home->RoleView->Name, "HomeTeam");
  EXPECT_EQ(TestBattleRows(home->UnitList),
            (std::vector<std::string>{
                "105603 1 1 lv6 q5 [10560301-1,10560302-1] atk156 def13 rate1000",
                "103501 3 3 lv1 q4 [10350101-1,10350102-1] atk100 def0 rate1000",
                "105501 5 5 lv1 q4 [10550101-1,10550102-1] atk100 def0 rate1000",
                "103602 7 7 lv1 q5 [10360201-1,10360202-1] atk100 def0 rate1000",
                "104501 9 9 lv1 q4 [10450101-1,10450102-1] atk100 def0 rate1000",
            }));
  EXPECT_EQ(TestBattleRows(home->PetList),
            (std::vector<std::string>{
                "501701 0 0 lv1 q0 [50130101-1,50018-1,50003-2,50001-2,50014-2,50002-2,50011-2] "
                "atk100 def0 rate0"}));
  // HPRec is set to 1 only by the pet hook, so this proves the pet didn't get its properties
  // through the hero hook.
  EXPECT_EQ((*home->PetList)[0]->Prop->HPRec, 1);
  EXPECT_EQ((*home->PetList)[0]->Prop->Quality, 0);
  // The trigger's properties are its own: no hook, no formation values.
  EXPECT_EQ(TestBattleRows(home->TriggerList),
            (std::vector<std::string>{"100001 100 0 lv0 q0 [] atk94862 def0 rate0"}));

  const auto visits = TestNormalBattle::CreateSingleVisitFormations();
  ASSERT_EQ(visits->Count(), 1);
  const auto& visit = (*visits)[0];
  EXPECT_EQ(visit->Index, 1);
  EXPECT_EQ(visit->RoleView->Name, "VisitTeam_1");
  // A visitor's entry slot is its index negated, index 3 enters from -3, while for the home units
  // the two are equal.
  EXPECT_EQ(TestBattleRows(visit->UnitList),
            (std::vector<std::string>{
                "105502 1 -1 lv4 q4 [10550201-1,10550202-1] atk100 def0 rate3500",
                "105302 3 -3 lv4 q3 [10530201-1,10530202-1] atk100 def0 rate3500",
                "106501 5 -5 lv4 q4 [10650101-1,10650102-1] atk100 def0 rate3500",
                "103301 7 -7 lv4 q4 [10330101-1,10330102-1] atk100 def0 rate3500",
                "105301 9 -9 lv4 q3 [10530101-1,10530102-1] atk100 def0 rate3500",
            }));
  // A default HalvoActorProp starts with 1000 InitHP, and the formation's value reaches it through
  // the unit-view hook as an addition, giving 4500. StrongRate comes by the other way, as an
  // argument of the hero hook.
  for (const auto& v : *visit->UnitList) {
    EXPECT_EQ(v->Prop->InitHP, 1000 + 3500);  // the formation's InitHp does apply
    EXPECT_EQ(v->Prop->CriRate, 1000);
    EXPECT_EQ(v->Prop->StrongRate, 10000);
  }

  const auto scenes = TestNormalBattle::CreateBattleScenes();
  ASSERT_EQ(scenes->Count(), 1);
  EXPECT_EQ((*scenes)[0]->stageName, "NormalBattleScene_0");
  EXPECT_EQ((*scenes)[0]->templateID, 200001);
  EXPECT_TRUE((*scenes)[0]->backFileName.IsNull());
  EXPECT_FALSE((*scenes)[0]->isBossStage);
}

// Covers a unit's own initial values, which work apart from the formation's: InitHp given here is
// dropped, while InitHp given to a whole formation is added by the hook.
TEST_F(TestBattlesTest, InitialHpEntriesHaveNoEffectAndTheFiveAttributesApply) {
  UnitViewParam unit(1, 2, 3, 4);
  // Neither call may leave a trace: InitHP stays at its default 1000, and the key isn't even
  // stored, as the last check on the unit shows.
  unit.SetInitPropValue(A::InitHp, 500).SetInitHpValue(A::InitHp, 700);
  // Repeated values for one attribute add up, so the default attack of 100 becomes 100 + 5 + 6 =
  // 111.
  unit.SetInitPropValue(A::Atk, 5).SetInitPropValue(A::Atk, 6);
  // Four of these six take effect, 10 each, which makes the sum of 40 below. CriRate and HPRate
  // are accepted without an error but stay at 0. Together with Atk that makes the five attributes
  // that apply.
  for (A attr : {A::Def, A::HitRate, A::DodgeRate, A::InitSp, A::CriRate, A::HPRate})
    unit.SetInitPropValue(attr, 10);
  const auto view = unit.ToHalvoUnitView();
  const auto& p = *view->Prop;
  EXPECT_EQ(p.InitHP, 1000);
  EXPECT_EQ(p.Atk, 111);
  EXPECT_EQ(p.Def + p.HitRate + p.DodgeRate + p.InitSP, 40);
  EXPECT_EQ(p.CriRate + p.HpRate, 0);
  EXPECT_FALSE(unit.initActorProp->allInitPropValue->ContainsKey(A::InitHp));

  // Only an HP value set directly counts, and removing takes back all.
  ActorPropInitValue values;
  values.AddPropValue(A::Def, 3);
  values.SetHpPropValue(250);
  auto prop = New<HalvoActorProp>();
  // AddValue and RemoveValue are a pair on the same properties: InitHP goes 1000, 1250, 1000 and
  // Def goes 0, 3, 0. The stored values mustn't change between the two calls, or the removal would
  // take back something else than was added.
  values.AddValue(prop);
  EXPECT_EQ(prop->InitHP, 1250);
  values.RemoveValue(prop);
  EXPECT_EQ(prop->InitHP, 1000);
  EXPECT_EQ(prop->Def, 0);
  // A negative HP value is ignored and not subtracted: InitHP reads 1000 afterwards, not 995. It
  // also replaces the 250 set before, which would otherwise give 1250.
  values.SetHpPropValue(-5);
  values.SetValue(prop);
  EXPECT_EQ(prop->InitHP, 1000);
  // SetValue has just brought Def to 3. Once the values are cleared, AddValue adds nothing; if
  // they were still there, Def would end at 6.
  values.ClearAllPropValue();
  values.AddValue(prop);
  EXPECT_EQ(prop->Def, 3);
}

TEST_F(TestBattlesTest, TheSameFormationAttributeTwiceIsAppliedOnceWithTheSum) {
  // The values are summed per attribute before the hook is asked: 100 and 250 reach each unit as a
  // single 350. With two fighting units that makes two calls, where applying each entry by itself
  // would make four.
  FormationUnitPropAddValue add;
  add.AppendPropAddValue(A::AtkRate, 100);
  add.AppendPropAddValue(A::AtkRate, 250);
  const auto formation = TestBattle::CreateHomeForamtion(
      {UnitViewParam(1, 1, 1, 1), UnitViewParam(2, 2, 1, 1)}, {UnitViewParam(3, 9, 1, 1)}, &add,
      {UnitViewParam(4, 1, 1, 1)});
  EXPECT_EQ(addCalls, 2);  // one call per fighting unit, none for the pet or the trigger
  for (const auto& v : *formation->UnitList) EXPECT_EQ(v->Prop->AtkRate, 350);
  EXPECT_EQ((*formation->PetList)[0]->Prop->AtkRate, 0);
}

TEST_F(TestBattlesTest, BuildingABattleTwiceGivesTheSameFormations) {
  // Each entry returns the text of freshly built formations, so a builder that changed shared
  // state on its first run would give another text on the second. The endless entry joins the
  // texts of all its visitors into one string.
  const std::vector<std::function<std::string()>> builds = {
      [] {
        return TestNormalBattle::CreateHomeFormation()->ToString().str() +
               (*TestNormalBattle::CreateSingleVisitFormations())[0]->ToString().str();
      },
      [] {
        std::string all = TestEndlessBattle::CreateHomeFormation()->ToString().str();
        const auto visits = TestEndlessBattle::CreateVisitFormations();
        for (const auto& f : *visits) all += f->ToString().str();
        return all;
      },
      [] { return TestMiceBattle::CreateHomeFormation()->ToFormationString().str(); },
  };
  for (const auto& build : builds) EXPECT_EQ(build(), build());
}

TEST_F(TestBattlesTest, TheEndlessExtraFormationDependsOnItsIndex) {
  struct Case {
    int32_t index;
    std::vector<int32_t> slots;
    int32_t strong;
  };
  // Index 0 fills the odd slots with a strong rate of 2000, index 3 the even slots with 8000. The
  // role name is VisitTeam_1 for both, so it doesn't follow the index here, unlike the names from
  // CreateVisitFormations.
  for (const Case& c : {Case{0, {1, 3, 5, 7, 9}, 2000}, Case{3, {0, 2, 4, 6, 8}, 8000}}) {
    const auto f = TestEndlessBattle::CreateVisitFormation(c.index);
    EXPECT_EQ(f->Index, c.index);
    EXPECT_EQ(f->RoleView->Name, "VisitTeam_1");
    std::vector<int32_t> slots;
    for (const auto& v : *f->UnitList) {
      slots.push_back(v->Index);
      EXPECT_EQ(v->Prop->StrongRate, c.strong);
      EXPECT_EQ(v->Prop->InitSP, 700);
    }
    EXPECT_EQ(slots, c.slots);
    EXPECT_EQ((*f->UnitList)[0]->Prop->ToPropString(), "10330101-1");  // added twice, kept once
  }
}

TEST_F(TestBattlesTest, TheEndlessHomeAndVisitorsCarryTheirValues) {
  const auto home = TestEndlessBattle::CreateHomeFormation();
  // Keyed by template, so the comparison doesn't depend on the order of the units, and a unit
  // added twice would show only once.
  std::map<int32_t, int32_t> atkByTemplate;
  for (const auto& v : *home->UnitList) atkByTemplate[v->TemplateID] = v->Prop->Atk;
  EXPECT_EQ(atkByTemplate,
            (std::map<int32_t, int32_t>{
                {103302, 100}, {103602, 130725}, {104501, 130725}, {106302, 100}, {106501, 100}}));
  const auto visits = TestEndlessBattle::CreateVisitFormations();
  ASSERT_EQ(visits->Count(), 3);
  // One row per visitor: level, Atk, and a rate expected for AtkRate and HpRate alike. The last
  // two visitors differ only in that rate, 1000 against 1500.
  const std::vector<std::vector<int32_t>> expected = {
      {41, 663, 1000}, {42, 691, 1000}, {42, 691, 1500}};
  for (int32_t k = 0; k < 3; ++k) {
    const auto& f = (*visits)[k];
    EXPECT_EQ(f->Index, k);
    EXPECT_EQ(f->RoleView->Name.str(), "VisitTeam_" + std::to_string(k));
    // Checked with ASSERT because the loop below would pass without testing anything if the list
    // were empty.
    ASSERT_EQ(f->UnitList->Count(), 5);
    for (const auto& v : *f->UnitList) {
      EXPECT_EQ((std::vector<int32_t>{v->Level, v->Prop->Atk, v->Prop->AtkRate}),
                expected[static_cast<size_t>(k)]);
      EXPECT_EQ(v->Prop->HpRate, expected[static_cast<size_t>(k)][2]);
    }
  }
}

// ---- starting them ----

class TestBattlesStartTest : public TestBattlesTest {
 protected:
  // The base SetUp resets the module's static state, so it has to run before the module is created
  // here. The host stands in for the running game: a started battle is found in its StartedBattles
  // list.
  void SetUp() override {
    TestBattlesTest::SetUp();
    RegisterFrameComponents(runtime.Registry());
    runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>();
    module = std::make_unique<GameModuleBattle>();
    host = std::make_unique<BattleMain>();
  }
  // Undoes SetUp from the inside out: the battles are stopped while the host that lists them still
  // exists, then the host goes, then the port, and the static hooks last. A test may already have
  // dropped the module, so it isn't touched here.
  void TearDown() override {
    for (const auto& control : host->StartedBattles()) control->StopBattle();
    host.reset();
    BattlePort::Reset();
    TestBattlesTest::TearDown();
  }
  // Needs at least one started battle, as back() on an empty vector is undefined; tests that can't
  // be sure assert the size first.
  BattleControl& Last() { return *host->StartedBattles().back(); }
  // Writes each scene as name, template and background joined by slashes, with "-" for a null
  // background, as in "NormalBattleScene_0/410400/bg_battle".
  std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& s : *Last().StageScenes)
      names.push_back(s->stageName.str() + "/" + std::to_string(s->templateID) + "/" +
                      (s->backFileName.IsNull() ? "-" : s->backFileName.str()));
    return names;
  }

  // Declared first and so destroyed last: the module and the host go before the runtime that holds
  // the coroutine component.
  Platform::Engine::Runtime runtime;
  std::unique_ptr<GameModuleBattle> module;
  std::unique_ptr<BattleMain> host;
};

TEST_F(TestBattlesStartTest, EachBattleStartsUnderItsIdWithItsSeedAndScenes) {
  struct Case {
    std::function<void()> start;
    int64_t id;
    int64_t seed;
    int32_t visits;
    std::vector<std::string> scenes;
  };
  // The id is compared with both BattleID and FuncID. The map battle runs here with false and its
  // seed equals its id; with true the seed varies and can only be checked as a range after the
  // loop.
  const std::vector<Case> cases = {
      {[] { TestNormalBattle::StartBattle(1, true); },
       10001,
       902523224660536304,
       1,
       {"NormalBattleScene_0/200001/-"}},
      {[] { TestBigMapBattle::StartBattle(false); },
       60000,
       60000,
       1,
       {"NormalBattleScene_0/410400/bg_battle"}},
      {[] { TestEndlessBattle::StartBattle(2, 9, 4, true); },
       40002,
       902523226839760214,
       3,
       {"EndlessBattleScene_0/410400/-", "EndlessBattleScene_1/410400/-",
        "EndlessBattleScene_2/410400/-"}},
      {[] { TestMiceBattle::StartBattle(true); },
       20000,
       902523225681666195,
       1,
       {"MiceBattleScene/410600/-"}},
      {[] { TestReboundBattle::StartBattle(true); },
       30000,
       902523226051337410,
       1,
       {"ReboundBattleScene/410700/-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The host's list keeps growing from case to case, so a start is recognised by one more entry
    // than before, and Last() is then the battle just started.
    const size_t before = host->StartedBattles().size();
    c.start();
    ASSERT_EQ(host->StartedBattles().size(), before + 1);
    EXPECT_EQ(Last().BattleID, c.id);
    EXPECT_EQ(Last().FuncID, c.id);
    EXPECT_EQ(Last().rSeed, c.seed);
    EXPECT_FLOAT_EQ(Last().TimeScale(), 2.2f);
    EXPECT_EQ(Last().RightFormations->Count(), c.visits);
    EXPECT_EQ(SceneNames(), c.scenes);
  }
  // The map battle's random seed only adds the clock's millisecond.
  host->CloseAllRunningBattle();
  TestBigMapBattle::StartBattle(true);
  // A millisecond is between 0 and 999, so the seed can only lie from 60000 to 60999.
  EXPECT_GE(Last().rSeed, 60000);
  EXPECT_LE(Last().rSeed, 60999);
}

TEST_F(TestBattlesStartTest, TheStartedNormalBattleCarriesTheBuiltFormations) {
  TestNormalBattle::StartBattle(1, false);
  // Comparing with a newly built formation works because building twice gives the same text.
  EXPECT_EQ(Last().LeftFormation->ToString(), TestNormalBattle::CreateHomeFormation()->ToString());
  EXPECT_EQ((*Last().RightFormations)[0]->ToString(),
            (*TestNormalBattle::CreateSingleVisitFormations())[0]->ToString());
  // The mice home joins its own units to the normal ones, pet in slot 0.
  const auto mice = TestMiceBattle::CreateHomeFormation();
  // The normal home units stand in 1, 3, 5, 7 and 9, so 0, 2 and 4 are the mice battle's own.
  // Comparing vectors also fixes the order: the joined list must run by slot and not have the
  // added units at its end.
  std::vector<int32_t> slots;
  for (const auto& v : *mice->UnitList) slots.push_back(v->Index);
  EXPECT_EQ(slots, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 7, 9}));
  EXPECT_EQ(mice->PetList->Count(), 1);
  // The rebound home has a pet list that is empty but not null, since Count is called on it.
  EXPECT_EQ(TestReboundBattle::CreateHomeFormation()->PetList->Count(), 0);
}

TEST_F(TestBattlesStartTest, TheConsolesTestBattleGoesThroughTheBattlePort) {
  InstallGameModuleBattlePort();
  // The flag is set through the port and read from the module, then changed in the module and read
  // through the port. Agreement both ways shows that the port passes the module's flag on and
  // keeps no copy.
  BattlePort::Get()->SetSetFactorySuccess(true);
  EXPECT_TRUE(GameModuleBattle::SetFactorySuccess);
  GameModuleBattle::SetFactorySuccess = false;
  EXPECT_FALSE(BattlePort::Get()->SetFactorySuccess());
  // Ends in the same battle as a direct TestNormalBattle start with 1, hence id 10001.
  BattlePort::Get()->StartTestBattle(1, false);
  ASSERT_EQ(host->StartedBattles().size(), 1u);
  EXPECT_EQ(Last().BattleID, 10001);
}

TEST_F(TestBattlesStartTest, WithoutABattleModuleNothingStarts) {
  // Only the module goes; the host stays, so its empty list shows that the start was dropped
  // quietly, with no exception, and not that nobody was there to receive it.
  module.reset();
  TestNormalBattle::StartBattle(1, false);
  EXPECT_TRUE(host->StartedBattles().empty());
}

}  // namespace
