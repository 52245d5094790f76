// The game unit's skill driver: the skill tables and levels, the choice of
// the next skill, launches and interruptions, pre-cool-downs, the big
// skill's feature show, skill-set changes, the in-place-effect play and the
// formula's skill hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/time/time_pools.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "battle_rules/tests/kit/skill_unit_kit.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_action_data.h"
#include "zone/formula/attack_source.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/kit/counting_random.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::SkillTemplate;
using CommonLang::New;
using CommonLang::Ref;
using Testing::DebugLogCapture;
using Testing::DriverUnit;
using Testing::SkillUnitKit;
using StateSkill = CommonAI::Zone::Instance::InstanceUnit::StateSkill;
using Levels = std::vector<std::pair<int32_t, int32_t>>;

// The ids are also written out inside script function names such as IPE_401 and
// LaunchExpandSkill_201, so changing a value here means changing those strings as well.
constexpr int32_t kNormal = 101;
constexpr int32_t kSmallA = 201;
constexpr int32_t kSmallB = 202;
constexpr int32_t kBig = 301;
constexpr int32_t kPassive = 401;
constexpr int32_t kExpand = 501;

std::vector<int32_t> Ids(const std::vector<Ref<HalvoSkill>>& list) {
  std::vector<int32_t> ids;
  for (const auto& s : list) ids.push_back(s->TemplateID());
  return ids;
}

// A null list gives an empty vector, so a caller that has to tell null from empty must check the
// reference itself.
std::vector<int32_t> Ids(const Ref<CommonLang::List<int32_t>>& list) {
  std::vector<int32_t> ids;
  if (list != nullptr)
    for (int32_t i = 0; i < list->Count(); ++i) ids.push_back((*list)[i]);
  return ids;
}

// Wraps the raw pointer from GetSkill in a reference, as curSkill holds one.
Ref<HalvoSkill> RefOfSkill(HalvoUnit* u, int32_t id) { return CommonLang::RefOf(u->GetSkill(id)); }

// The skill the unit runs once its requested state is entered.
int32_t RunningSkill(DriverUnit& u) {
  // A launch or an interruption only requests a state. Settling first makes the unit enter it,
  // without which the previous state would be read. The result is 0 when the unit is not in a
  // skill state.
  u.Settle();
  const auto* s = dynamic_cast<const StateSkill*>(u.CurrentState());
  return s != nullptr && s->Skill() != nullptr ? s->Skill()->ID() : 0;
}

// One skill of every kind, a unit and its enemy in range under a real
// hate system.
struct Duel {
  // `templates` may register skills or scripts before any unit exists, and `record` may change the
  // actor record of `u`. The order matters: a unit builds its skills from the templates when it is
  // added, so those must be complete by then.
  explicit Duel(const Levels& levels = {{kNormal, 1}, {kSmallA, 1}, {kSmallB, 1}, {kBig, 1}},
                const std::function<void(SkillUnitKit&)>& templates = {},
                const std::function<void(HalvoActorProp&)>& record = {}, uint8_t force = 0) {
    if (templates) templates(kit);
    for (const auto& [id, type] : std::vector<std::pair<int32_t, HalvoSkillType>>{
             {kNormal, HalvoSkillType::NormalSkill},
             {kSmallA, HalvoSkillType::SmallSkill},
             {kSmallB, HalvoSkillType::SmallSkill},
             {kBig, HalvoSkillType::BigSkill},
             {kPassive, HalvoSkillType::PassiveSkill},
             {kExpand, HalvoSkillType::ExpandSkill}}) {
      // A skill already registered by the test's own callback is kept; the plain version fills in
      // just the ones that are absent.
      if (kit.scene->Templates().getSkill(id) == nullptr) kit.Skill(id, type);
    }
    u = kit.Add(force, levels, 0, 0, record);
    foe = kit.Add(force == 0 ? 1 : 0, {}, 1, 0);
    // Launches take their target from the hate system, so without this entry a skill aimed at an
    // enemy would find none and be refused.
    kit.Hate(u).AddUnit(*foe);
  }
  void FullRage() { u->CurrentMP(u->MaxMP()); }

  SkillUnitKit kit;
  DriverUnit* u = nullptr;
  DriverUnit* foe = nullptr;
};

// ---- Tables ----

TEST(SkillDriverTables, SkillsGoToTheListsOfTheirTypes) {
  // The capture starts before the duel is built, because the error about the unknown skill type is
  // logged during construction.
  DebugLogCapture capture;
  Duel d({{kSmallA, 1}, {kNormal, 1}, {kBig, 1}, {kPassive, 1}, {kExpand, 1}, {kSmallB, 2}, {601, 1}},
         [](SkillUnitKit& kit) { kit.Skill(601, static_cast<HalvoSkillType>(9)); });
  DriverUnit& u = *d.u;
  ASSERT_NE(u.normalSkill, nullptr);
  EXPECT_EQ(u.normalSkill->TemplateID(), kNormal);
  ASSERT_NE(u.conSkill, nullptr);
  EXPECT_EQ(u.conSkill->TemplateID(), kBig);
  EXPECT_EQ(Ids(u.passiveSkillList), std::vector<int32_t>{kPassive});
  EXPECT_EQ(Ids(u.expandSkillList), std::vector<int32_t>{kExpand});
  // The engine lists the normal attack first.
  EXPECT_EQ(Ids(u.smallSkillList), (std::vector<int32_t>{kNormal, kSmallA, kSmallB}));
  EXPECT_EQ(u.Queue(), (std::vector<int32_t>{kNormal, kSmallA, kSmallB}));
  EXPECT_EQ(u.GetSkill(kSmallB)->Level, 2);
  // An unknown type stays out of every list but is a skill of the unit.
  EXPECT_NE(u.GetSkill(601), nullptr);
  EXPECT_EQ(u.GetSkillBySkillId(601), nullptr);
  const auto errors = capture.Texts(LogLevel::Error);
  // Type 9 was cast from a number with no list of its own, and the message must appear exactly
  // once. The failure text shows how many errors were logged in total.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "601 InitSkillStatus error 9"), 1) << errors.size();
}

TEST(SkillDriverTables, TheRotationFollowsTheRecordOrWritesTheEngineOrderBack) {
  using List = CommonLang::List<int32_t>;
  struct Case {
    const char* name;
    std::function<Ref<List>()> order;
    std::vector<int32_t> queue;
    std::vector<int32_t> recordAfter;
    bool recordNull;
  };
  // Three states of the record are told apart. A null rotation stays null and the unit uses the
  // engine's order; an empty one is filled with that order; a given one is followed and left
  // unchanged, including its unknown and low-level ids.
  const Case cases[] = {
      {"none", [] { return Ref<List>(); }, {kNormal, kSmallA, kSmallB}, {}, true},
      // The record gets every small skill, also one below level 1.
      {"empty", [] { return New<List>(); }, {kNormal, kSmallA, kSmallB}, {kNormal, kSmallA, kSmallB, 203}, false},
      // Unknown ids and skills below level 1 are left out.
      {"given",
       [] {
         auto l = New<List>();
         for (int32_t id : {kSmallB, 999, kSmallA, 203}) l->Add(id);
         return l;
       },
       {kSmallB, kSmallA},
       {kSmallB, 999, kSmallA, 203},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel d({{kNormal, 1}, {kSmallA, 1}, {kSmallB, 1}, {203, 0}},
           [](SkillUnitKit& kit) {
             // Skill 203 has level 0 but is always active, so it becomes a skill of the unit and
             // still has to be kept out of the rotation because of its level.
             kit.Skill(203, HalvoSkillType::SmallSkill, [](HalvoSkillProp& p, SkillTemplate&) {
               p.IsAlwaysActive = true;
             });
           },
           [&](HalvoActorProp& p) { p.SkillQueue = c.order(); });
    EXPECT_EQ(d.u->Queue(), c.queue);
    const auto& record = d.kit.records.front();
    // Ids returns an empty vector for null and for an empty list, so null is checked separately
    // here.
    EXPECT_EQ(record->SkillQueue == nullptr, c.recordNull);
    EXPECT_EQ(Ids(record->SkillQueue), c.recordAfter);
  }
}

TEST(SkillDriverTables, ActivityComesFromTypeLevelPermanenceOrTheBornSkill) {
  struct Case {
    int32_t id;
    HalvoSkillType type;
    int32_t level;
    bool alwaysActive;
    int32_t bearSkill;
    bool active;
  };
  // Skills 204 and 205 have level 0 and depend on the skill they name in BearSkill. 204 names 203,
  // which has level 2, and is active; 205 names 201, which has level 0, and is not. A normal
  // attack is active at any level, while a big skill at level 0 is inactive.
  const Case cases[] = {
      {101, HalvoSkillType::NormalSkill, 0, false, 0, true},
      {201, HalvoSkillType::SmallSkill, 0, false, 0, false},
      {202, HalvoSkillType::SmallSkill, 0, true, 0, true},
      {203, HalvoSkillType::SmallSkill, 2, false, 0, true},
      {204, HalvoSkillType::SmallSkill, 0, false, 203, true},
      {205, HalvoSkillType::SmallSkill, 0, false, 201, false},
      {301, HalvoSkillType::BigSkill, 0, false, 0, false},
  };
  SkillUnitKit kit;
  Levels levels;
  for (const Case& c : cases) {
    kit.Skill(c.id, c.type, [&](HalvoSkillProp& p, SkillTemplate&) {
      p.IsAlwaysActive = c.alwaysActive;
      p.BearSkill = c.bearSkill;
    });
    levels.emplace_back(c.id, c.level);
  }
  DriverUnit* u = kit.Add(0, levels);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto state = u->getSkillState(c.id);
    // The engine keeps a state even for an inactive skill; being inactive just keeps the skill out
    // of skillDic.
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(u->IsActiveSkill(*state), c.active);
    EXPECT_EQ(u->skillDic.ContainsKey(c.id), c.active);
    // Being fit for the rotation depends on the type alone here, so inactive skills pass too.
    // Activity has to be tested separately.
    EXPECT_EQ(HalvoUnit::IsQueueSkill(*state), c.type != HalvoSkillType::BigSkill);
  }
}

TEST(SkillDriverTables, LevelsClimbTheSummonerChain) {
  SkillUnitKit kit;
  for (int32_t id : {701, 702, 703}) kit.Skill(id, HalvoSkillType::SmallSkill);
  DriverUnit* root = kit.Add(0, {{701, 3}, {702, 2}});
  // The last argument is the summoner, so the chain runs from leaf to mid to root.
  DriverUnit* mid = kit.Add(0, {{702, 5}, {703, 0}}, 0, 0, {}, root);
  DriverUnit* leaf = kit.Add(0, {{703, 0}}, 0, 0, {}, mid);
  ASSERT_EQ(leaf->Summoner(), mid);
  const struct {
    DriverUnit* unit;
    int32_t id;
    // The nearest unit with a level wins. The leaf has no 702 and takes 5 from mid, not 2 from
    // root; 701 is missing from both lower units, so the root's 3 is used. A lookup never goes
    // downwards, so the root keeps its own 2. An id that nobody has gives 0.
    int32_t level;
  } cases[] = {{leaf, 701, 3}, {leaf, 702, 5}, {mid, 702, 5}, {root, 702, 2}, {leaf, 703, 0}, {leaf, 999, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.unit->GetSkillLevel(c.id), c.level) << c.id;
    EXPECT_EQ(c.unit->GetSkillLvByID(c.id), c.level) << c.id;
  }
  CommonAI::Zone::Formula::AttackSource source;
  // A source that names no skill has level 0; once FromSkill is set, the same climb up the chain
  // applies.
  EXPECT_EQ(leaf->GetSkillLevel(source), 0);
  source.FromSkill = kit.scene->Templates().getSkill(701);
  EXPECT_EQ(leaf->GetSkillLevel(source), 3);
}

TEST(SkillDriverTables, AMissingSkillIsLoggedWithTheUnitsName) {
  Duel d;
  // Starting the capture after the duel is built keeps messages from construction out of the exact
  // comparison below.
  DebugLogCapture capture;
  EXPECT_EQ(d.u->GetSkill(999), nullptr);
  EXPECT_EQ(capture.Texts(LogLevel::Error),
            std::vector<std::string>{std::string(d.u->DesName.view()) + " 不包含技能 skillID = 999"});
}

TEST(SkillDriverTables, WithScriptsOffEveryIdIsTheNormalAttack) {
  Duel d({{kNormal, 1}, {kSmallA, 1}, {kBig, 1}, {kPassive, 1}, {kExpand, 1}});
  // The configuration is set through static methods and outlives this test, so the current one is
  // kept here and put back at the end. Otherwise later tests would run with scripts off.
  const Ref<HalvoConfigProp> saved = GameFormula::Config();
  auto config = New<HalvoConfigProp>();
  for (const bool lua : {true, false}) {
    SCOPED_TRACE(lua);
    config->IsUseLua = lua;
    GameFormula::SetConfig(config);
    for (int32_t id : {kNormal, kSmallA, kBig, kPassive, kExpand, 999}) {
      const HalvoSkill* found = d.u->GetSkillBySkillId(id);
      // With scripts off even the unknown id 999 resolves to the normal attack and counts as one.
      // With scripts on, the same id finds nothing.
      EXPECT_EQ(d.u->IsNormalSkill(id), !lua || id == kNormal) << id;
      if (!lua || id == kNormal) {
        EXPECT_EQ(found, d.u->normalSkill.get()) << id;
      } else if (id == 999) {
        EXPECT_EQ(found, nullptr);
      } else {
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->TemplateID(), id);
      }
    }
  }
  GameFormula::SetConfig(saved);
}

TEST(SkillDriverTables, PreCoolDownsEndThroughTheTick) {
  Duel d({{kNormal, 1}, {kSmallA, 1}, {kSmallB, 1}}, [](SkillUnitKit& kit) {
    kit.Skill(kSmallA, HalvoSkillType::SmallSkill, [](HalvoSkillProp& p, SkillTemplate&) { p.PreCD = 100; });
  });
  // A pre-cool-down is running as soon as the unit is built, and it blocks the launch although the
  // skill has not been used yet. Skills without a PreCD are not tracked at all.
  EXPECT_TRUE(d.u->IsPreCD(kSmallA));
  EXPECT_FALSE(d.u->IsPreCD(kSmallB));
  EXPECT_FALSE(d.u->GetSkill(kSmallA)->CanLaunchSkill());
  // A 33 ms tick: the countdown reaches 100 at the fourth and reports its
  // end at the fifth.
  for (int i = 0; i < 4; ++i) d.u->UpdatePreCDSkill();
  EXPECT_TRUE(d.u->IsPreCD(kSmallA));
  d.u->UpdatePreCDSkill();
  EXPECT_FALSE(d.u->IsPreCD(kSmallA));
  // The ended entry must leave the table as well, so that later ticks do not report its end again.
  EXPECT_EQ(d.u->PerCDSkills.Count(), 0);
  EXPECT_TRUE(d.u->GetSkill(kSmallA)->CanLaunchSkill());
}

TEST(SkillDriverTables, ARepeatedPreCoolDownFailsTheConstruction) {
  DebugLogCapture capture;
  Duel d({{kNormal, 1}},
         [](SkillUnitKit& kit) {
           kit.Skill(kSmallA, HalvoSkillType::SmallSkill, [](HalvoSkillProp& p, SkillTemplate&) { p.PreCD = 100; });
         },
         [](HalvoActorProp& p) {
           // The same skill is listed twice, so its pre-cool-down would be registered twice. The
           // error does not leave the constructor as an exception but appears in the log.
           p.AddSkillLevel(kSmallA, 1);
           p.AddSkillLevel(kSmallA, 1);
         });
  bool failed = false;
  // rfind with position 0 matches only at the start, so this is a test for the message's prefix;
  // the text after it may vary.
  for (const auto& t : capture.Texts()) failed |= t.rfind("HalvoUnit单位初始化错误!", 0) == 0;
  EXPECT_TRUE(failed);
}

// ---- Choice ----

TEST(SkillDriverChoice, BigSkillReadinessFollowsTheControlFlags) {
  struct Case {
    const char* name;
    std::function<void(HalvoUnitVirtual&)> set;
    bool can;
  };
  const Case cases[] = {
      {"free", [](HalvoUnitVirtual&) {}, true},
      {"silent", [](HalvoUnitVirtual& v) { v.IsSilent = true; }, false},
      {"charm", [](HalvoUnitVirtual& v) { v.IsCharm = true; }, false},
      {"taunt", [](HalvoUnitVirtual& v) { v.IsScoff = true; }, false},
      {"taunt with skills",
       [](HalvoUnitVirtual& v) {
         v.IsScoff = true;
         v.IsScoffCanSkill = true;
       },
       true},
      {"stun", [](HalvoUnitVirtual& v) { v.IsStun = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel d;
    d.FullRage();
    c.set(SkillUnitKit::V(d.u));
    // The flag starts at the opposite of the expected value, so FreshConSkill has to change it in
    // every case. That change is what raises IsSkillChange and asks for a new choice.
    d.u->CanLauCon = !c.can;
    d.u->FreshConSkill();
    EXPECT_EQ(d.u->CanLauCon, c.can);
    EXPECT_TRUE(d.u->IsSkillChange);
    // No change, no new choice.
    d.u->IsSkillChange = false;
    d.u->FreshConSkill();
    EXPECT_FALSE(d.u->IsSkillChange);
  }
  // Without rage the big skill waits.
  Duel d;
  // The flag starts as true while the rage is 0, so the refresh has to withdraw the readiness.
  d.u->CurrentMP(0);
  d.u->CanLauCon = true;
  d.u->FreshConSkill();
  EXPECT_FALSE(d.u->CanLauCon);
}

TEST(SkillDriverChoice, ControlledUnitsFallBackOnTheNormalAttack) {
  struct Case {
    const char* name;
    std::function<void(HalvoUnitVirtual&)> set;
    int32_t chosen;
  };
  const Case cases[] = {
      {"free", [](HalvoUnitVirtual&) {}, kSmallA},
      {"silent", [](HalvoUnitVirtual& v) { v.IsSilent = true; }, kNormal},
      {"charm", [](HalvoUnitVirtual& v) { v.IsCharm = true; }, kNormal},
      {"taunt", [](HalvoUnitVirtual& v) { v.IsScoff = true; }, kNormal},
      {"taunt with skills",
       [](HalvoUnitVirtual& v) {
         v.IsScoff = true;
         v.IsScoffCanSkill = true;
       },
       kSmallA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel d({{kNormal, 1}, {kSmallA, 1}, {kSmallB, 1}}, {}, [](HalvoActorProp& p) {
      // The rotation leaves out the normal attack on purpose. When a controlled unit still chooses
      // it, the choice must come from normalSkill and not from the queue, which is why the queue
      // is expected unchanged.
      p.SkillQueue = New<CommonLang::List<int32_t>>();
      p.SkillQueue->Add(kSmallA);
      p.SkillQueue->Add(kSmallB);
    });
    c.set(SkillUnitKit::V(d.u));
    d.u->FreshSkillChange();
    ASSERT_NE(d.u->curSkill, nullptr);
    EXPECT_EQ(d.u->curSkill->TemplateID(), c.chosen);
    EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kSmallA, kSmallB}));
    EXPECT_FALSE(d.u->IsSkillChange);
  }
}

TEST(SkillDriverChoice, ALiberatedUnitSkipsNormalAttacksAtTheHead) {
  Duel d;
  ASSERT_EQ(d.u->Queue(), (std::vector<int32_t>{kNormal, kSmallA, kSmallB}));
  SkillUnitKit::V(d.u).IsLiberate = true;
  d.u->FreshSkillChange();
  ASSERT_NE(d.u->curSkill, nullptr);
  EXPECT_EQ(d.u->curSkill->TemplateID(), kSmallA);
  // The normal attack at the head is moved to the back and the next skill is chosen; it is not
  // removed from the rotation.
  EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kSmallA, kSmallB, kNormal}));

  // A rotation of the normal attack alone turns once and keeps it.
  Duel alone({{kNormal, 1}});
  SkillUnitKit::V(alone.u).IsLiberate = true;
  // Skipping normal attacks must stop after one turn here, as every entry is a normal attack and
  // the search would otherwise never end.
  alone.u->FreshSkillChange();
  ASSERT_NE(alone.u->curSkill, nullptr);
  EXPECT_EQ(alone.u->curSkill->TemplateID(), kNormal);
}

TEST(SkillDriverChoice, AnUnreadyChoiceGoesToTheBackAndIsMadeAgain) {
  Duel d({{kSmallA, 1}, {kSmallB, 1}});
  // The cool-down makes the head of the queue unready. The first refresh moves it back and leaves
  // no choice, with IsSkillChange still set so that the next refresh tries the new head. It takes
  // two refreshes, not one, to reach the ready skill.
  d.u->getSkillState(kSmallA)->StartCD(5000);
  d.u->FreshSkillChange();
  EXPECT_EQ(d.u->curSkill, nullptr);
  EXPECT_TRUE(d.u->IsSkillChange);
  EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kSmallB, kSmallA}));
  d.u->FreshSkillChange();
  ASSERT_NE(d.u->curSkill, nullptr);
  EXPECT_EQ(d.u->curSkill->TemplateID(), kSmallB);
  EXPECT_FALSE(d.u->IsSkillChange);
  EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kSmallB, kSmallA}));
}

TEST(SkillDriverChoice, TheChoiceWaitsForTheIntervalOrAReason) {
  Duel d;
  // While the interval between skills is running, no choice is made even though none exists.
  d.u->IsSkillCDOver = false;
  d.u->FreshSkillChange();
  EXPECT_EQ(d.u->curSkill, nullptr);

  d.u->IsSkillCDOver = true;
  // A choice already made is kept when nothing has asked for a new one, and the rotation does not
  // move.
  d.u->curSkill = d.u->normalSkill;
  SkillUnitKit::V(d.u).IsSilent = false;
  d.u->FreshSkillChange();
  EXPECT_EQ(d.u->curSkill, d.u->normalSkill);
  EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kNormal, kSmallA, kSmallB}));

  // A unit with no rotation and no normal attack drops a stale choice.
  Duel bigOnly({{kBig, 1}});
  // With the automatic launch off, the big skill cannot be chosen again, so the stale choice has
  // to end as null.
  bigOnly.kit.scene->Switch().IsOurAuto = false;
  bigOnly.u->curSkill = bigOnly.u->conSkill;
  bigOnly.u->IsSkillChange = true;
  bigOnly.u->FreshSkillChange();
  EXPECT_EQ(bigOnly.u->curSkill, nullptr);
}

TEST(SkillDriverChoice, TheBigSkillIsChosenOnTheSidesAutoSwitch) {
  for (const uint8_t force : {0, 1}) {
    // Both switch settings are tried for both sides, with the other side's switch set to the
    // opposite value, so reading the wrong one would fail each combination.
    for (const bool autoOn : {true, false}) {
      SCOPED_TRACE(::testing::Message() << int{force} << autoOn);
      Duel d({{kNormal, 1}, {kSmallA, 1}, {kBig, 1}}, {}, {}, force);
      BattleSwitch& sw = d.kit.scene->Switch();
      (force == 0 ? sw.IsOurAuto : sw.IsEnemyAuto) = autoOn;
      // The other side's switch does not count.
      (force == 0 ? sw.IsEnemyAuto : sw.IsOurAuto) = !autoOn;
      d.FullRage();
      d.u->FreshConSkill();
      // Readiness is asserted first: it does not depend on the switch, so the result below shows
      // the effect of the switch alone.
      ASSERT_TRUE(d.u->CanLauCon);
      EXPECT_EQ(d.u->IsAuto(), autoOn);
      d.u->FreshSkillChange();
      ASSERT_NE(d.u->curSkill, nullptr);
      EXPECT_EQ(d.u->curSkill->TemplateID(), autoOn ? kBig : kNormal);
    }
  }
}

TEST(SkillDriverChoice, AnExpandSkillTakesTheParentsLevelWhenHigher) {
  struct Case {
    const char* name;
    int32_t named;
    bool queueFlag;
    int32_t chosen;
    int32_t level;
    std::vector<int32_t> queue;
  };
  // The parent is at level 4. Skill 501 has no level of its own and takes the 4, while 502 keeps
  // its higher 9. The rotation turns only when the flag is set and the script names another known
  // skill; naming the parent itself or an unknown id changes nothing.
  const Case cases[] = {
      {"first time", 501, true, 501, 4, {kSmallB, kSmallA}},
      {"own level higher", 502, true, 502, 9, {kSmallB, kSmallA}},
      {"without queue", 501, false, 501, 4, {kSmallA, kSmallB}},
      {"own id", kSmallA, true, kSmallA, 4, {kSmallA, kSmallB}},
      {"unknown id", 999, true, kSmallA, 4, {kSmallA, kSmallB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel d({{kSmallA, 4}, {kSmallB, 1}, {501, 0}, {502, 9}}, [&](SkillUnitKit& kit) {
      kit.Skill(kSmallA, HalvoSkillType::SmallSkill, [](HalvoSkillProp& p, SkillTemplate&) {
        p.ExpandSkillList = New<LaunchSkillList>();
        for (int32_t e : {501, 502}) p.ExpandSkillList->Add(New<CommonAI::Zone::LaunchSkill>(e));
      });
      for (int32_t e : {501, 502}) {
        kit.Skill(e, HalvoSkillType::ExpandSkill, [](HalvoSkillProp& p, SkillTemplate&) {
          p.IsAlwaysActive = true;
          // Level sharing is switched off for these skills, so the level comes from the comparison
          // with the parent.
          p.ExpandSkillSameLv = false;
        });
      }
      kit.File(kSmallA).Define("LaunchExpandSkill_201", [&](const LuaArgs&) { return LuaValue(c.named); });
    });
    // As a skill the record does not list.
    d.u->skillLevel.RemoveByKey(501);
    d.u->curSkill = d.u->skillQueue.front();
    d.u->CheckExpandSkill(c.queueFlag);
    ASSERT_NE(d.u->curSkill, nullptr);
    EXPECT_EQ(d.u->curSkill->TemplateID(), c.chosen);
    EXPECT_EQ(d.u->curSkill->Level, c.level);
    EXPECT_EQ(d.u->GetSkillLevel(c.chosen), c.level);
    EXPECT_EQ(d.u->Queue(), c.queue);
  }
}

TEST(SkillDriverChoice, ARangeChangeIsReportedOnce) {
  Duel d({{kSmallA, 1}, {kSmallB, 1}}, [](SkillUnitKit& kit) {
    kit.Skill(kSmallA, HalvoSkillType::SmallSkill, [](HalvoSkillProp&, SkillTemplate& t) { t.AttackAngle = 30; });
    kit.Skill(kSmallB, HalvoSkillType::SmallSkill, [](HalvoSkillProp&, SkillTemplate& t) { t.AttackRange = 7; });
  });
  // Collects range and angle of each skill event since the last mark, in order.
  auto sent = [&] {
    std::vector<std::pair<float, float>> v;
    for (const auto* e : d.kit.Events<HalvoSkillEvent>()) v.emplace_back(e->AttackRange, e->AttackAngle);
    return v;
  };
  d.kit.Mark();
  // Without a current skill there are no values to report, so no event is sent.
  d.u->FreshSkill();
  EXPECT_TRUE(sent().empty());
  d.u->curSkill = RefOfSkill(d.u, kSmallA);
  d.u->FreshSkill();
  d.u->FreshSkill();
  d.u->curSkill = RefOfSkill(d.u, kSmallB);
  d.u->FreshSkill();
  // Two refreshes with the same skill give one event. Each event carries both values: the first
  // skill changes only the angle, so it comes with range 5, and the second brings range 7 and
  // angle 0.
  EXPECT_EQ(sent(), (std::vector<std::pair<float, float>>{{5.0f, 30.0f}, {7.0f, 0.0f}}));
  // While events are suppressed the values are still taken.
  d.kit.scene->CloseQueueEvent(true);
  d.u->curSkill = RefOfSkill(d.u, kSmallA);
  d.u->FreshSkill();
  d.kit.scene->CloseQueueEvent(false);
  EXPECT_EQ(sent().size(), 2u);
  // The stored values have moved on although the count of events stayed at 2. Opening the queue
  // again does not send the change that was missed.
  EXPECT_FLOAT_EQ(d.u->attackAngle, 30.0f);
  EXPECT_FLOAT_EQ(d.u->attackRange, 5.0f);
}

TEST(SkillDriverChoice, AHypnotisedUnitWalksToItsHypnotiserUntilTheyTouch) {
  Duel d;
  d.foe->setPos(5, 0, false);
  d.u->InitMoveSpeed(2);
  HalvoUnitVirtual& v = SkillUnitKit::V(d.u);
  v.IsHypnosis = true;
  // The sender is needed along with the flag, as it is the unit to walk to.
  v.HypnosisSender = CommonLang::RefOf(&SkillUnitKit::V(d.foe));
  d.u->curSkill = d.u->normalSkill;
  d.u->MoveToTarget();
  // The skill picked before the hypnosis is dropped, so the unit does not attack when it arrives.
  EXPECT_EQ(d.u->curSkill, nullptr);
  EXPECT_GT(d.u->X(), 0.0f);
  EXPECT_EQ(d.u->CurrentActionStatus(), CommonAI::Zone::UnitActionStatus::Move);
  // Touching: no further step.
  d.foe->setPos(d.u->X() + d.u->BodyHitSize() + d.foe->BodyHitSize(), 0, false);
  const float x = d.u->X();
  d.u->MoveToTarget();
  EXPECT_FLOAT_EQ(d.u->X(), x);
  EXPECT_EQ(d.u->CurrentActionStatus(), CommonAI::Zone::UnitActionStatus::Idle);
}

// ---- Launch ----

TEST(SkillDriverLaunch, TheLaunchPositionFollowsTheKind) {
  using CommonLang::testing::CountingRandom;
  using CommonLang::testing::RandomCall;
  struct Case {
    LaunchPosEnum kind;
    float x, y;
    size_t draws;
  };
  // Target at (3, 4) facing 0.5, range 2; Round draws 0.25, a quarter turn
  // past pi.
  const Case cases[] = {
      {LaunchPosEnum::Body, 3.0f, 4.0f, 0},
      {LaunchPosEnum::Front, 3.0f + 2.0f * std::cos(0.5f), 4.0f, 0},
      {LaunchPosEnum::Behind, 3.0f - 2.0f * std::cos(0.5f), 4.0f, 0},
      {LaunchPosEnum::Round, 3.0f, 2.0f, 1},
      {static_cast<LaunchPosEnum>(7), 3.0f, 4.0f, 0},
  };
  Duel d;
  d.foe->setPos(3, 4, false);
  d.foe->faceTo(0.5f);
  HalvoSkill& skill = *d.u->GetSkill(kSmallA);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Each case gets a new generator holding one prepared draw. The count then shows that Round
    // alone consumes a random number, which matters because an extra draw would shift later random
    // results in a battle.
    auto draws = CountingRandom::Replaying({{RandomCall::Double(), 0, 0.25}});
    d.kit.scene->UseRandom(draws);
    skill.Prop->LaunchPosType = c.kind;
    skill.Prop->LaunchRange = 2;
    auto pos = d.u->GetLaunchPos(skill, *d.foe);
    EXPECT_NEAR(pos->X(), c.x, 1e-5);
    EXPECT_NEAR(pos->Y(), c.y, 1e-5);
    EXPECT_EQ(draws->Count(), c.draws);
  }
}

TEST(SkillDriverLaunch, ATargetSkillLaunchesOnTheHateSystemsPick) {
  Duel d;
  auto begin = d.kit.File(kNormal).Define("OnSkillBegin_101");
  // Rebuild so the skill sees its file.
  d.u->InitSkillStatus(d.u->SkillStatus());
  d.u->FreshSkillChange();
  ASSERT_EQ(d.u->curSkill, d.u->normalSkill);
  // The starting rage is below the maximum by enough for the gain to show: 100 + 80 = 180.
  d.u->CurrentMP(100);
  DebugLogCapture capture;
  // With null for the skill the unit launches its current choice. On success the choice and the
  // skill's target are cleared, and the launched head of the rotation goes to the back.
  EXPECT_TRUE(d.u->LaunchSkill(nullptr, false));
  EXPECT_EQ(RunningSkill(*d.u), kNormal);
  EXPECT_EQ(begin->calls.size(), 1u);
  // The normal attack's default gain of 80 rage.
  EXPECT_EQ(d.u->CurrentMP(), 180);
  EXPECT_TRUE(d.u->IsLaunchSkill);
  EXPECT_EQ(d.u->curSkill, nullptr);
  EXPECT_EQ(d.u->normalSkill->SkillTarget(), nullptr);
  EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kSmallA, kSmallB, kNormal}));
  const std::string me(d.u->DesName.view()), foe(d.foe->DesName.view());
  const std::string foeTag = foe + "[" + std::to_string(d.foe->ID()) + "]";
  // The target appears twice in this message, and the frame number is read from the scene. The
  // comparison is on the full text, so the wording has to match exactly.
  const std::string line = me + "[" + std::to_string(d.u->ID()) + "]尝试对" + foeTag + "释放技能101成功. 目标:" +
                           foeTag + " frame:" + std::to_string(d.kit.scene->Frame());
  const auto texts = capture.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;

  // A skill other than the head leaves the rotation alone.
  d.u->BlockExcNorSkill();
  d.u->BlockNormalSkill();
  ASSERT_EQ(RunningSkill(*d.u), 0);
  EXPECT_TRUE(d.u->LaunchSkill(d.u->GetSkill(kSmallB), false));
  EXPECT_EQ(RunningSkill(*d.u), kSmallB);
  EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kSmallA, kSmallB, kNormal}));
}

TEST(SkillDriverLaunch, RefusedLaunchesReportFalse) {
  struct Case {
    const char* name;
    std::function<void(Duel&)> set;
    // The skill left as the current choice, or 0 for none. A cooling skill or a missing target
    // leaves the skill chosen, so it can be tried again, while a unit unable to launch and a
    // refusal by the engine leave no choice.
    int32_t choiceAfter;
  };
  const Case cases[] = {
      {"cannot launch", [](Duel& d) { SkillUnitKit::V(d.u).IsStun = true; }, 0},
      {"cooling", [](Duel& d) { d.u->getSkillState(kSmallA)->StartCD(5000); }, kSmallA},
      {"no target", [](Duel& d) { d.u->HateSystem->RemoveUnit(*d.foe); }, kSmallA},
      // The engine asks for rage the skill does not count.
      {"engine refuses", [](Duel& d) { d.u->getSkillState(kSmallA)->Data->CostMP = 50; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel d;
    // Rage is 0 so that the engine's cost of 50 in the last case cannot be paid. The skill's own
    // check passes there, which brings the launch as far as the engine.
    d.u->CurrentMP(0);
    c.set(d);
    EXPECT_FALSE(d.u->LaunchSkill(d.u->GetSkill(kSmallA), false));
    EXPECT_EQ(RunningSkill(*d.u), 0);
    EXPECT_FALSE(d.u->IsLaunchSkill);
    EXPECT_EQ(d.u->curSkill != nullptr ? d.u->curSkill->TemplateID() : 0, c.choiceAfter);
    // A refused launch must not turn the rotation.
    EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kNormal, kSmallA, kSmallB}));
  }
}

TEST(SkillDriverLaunch, AUnitMoveSkillLaunchesOnce) {
  Duel d({{kNormal, 1}, {203, 1}}, [](SkillUnitKit& kit) {
    kit.Skill(203, HalvoSkillType::SmallSkill, [](HalvoSkillProp& p, SkillTemplate&) {
      // Aiming at a random scene position is what makes this a move skill: the scene is asked for
      // a point, and no enemy is used as the target.
      p.TargetProperties = Testing::HateKit::Select(SkillTemplate::CastTarget::Enemy, TargetType::RandomScenePos);
    });
  });
  HalvoSkill* skill = d.u->GetSkill(203);
  DebugLogCapture capture;
  EXPECT_TRUE(d.u->LaunchSkill(skill, false));
  EXPECT_EQ(d.kit.scene->movePointAsks, 1);
  ASSERT_NE(skill->TargetPoint, nullptr);
  EXPECT_EQ(skill->TargetPoint, d.kit.scene->movePoint);
  // The point stays and so does the choice.
  EXPECT_EQ(d.u->curSkill.get(), skill);
  const std::string line = std::to_string(d.u->ID()) + "释放单位移动技能，targetPos : " +
                           std::string(skill->TargetPoint->ToString().view());
  const auto texts = capture.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;

  // The cool-down is cleared, the state updated and the running skill stopped, so that readiness
  // cannot be the cause of the refusal below. TargetPoint is still set from the first launch, and
  // the scene is not asked for another point.
  skill->ClearCD();
  d.u->getSkillState(203)->Update(0);
  d.u->BlockExcNorSkill();
  ASSERT_TRUE(skill->CanLaunchSkill());
  EXPECT_FALSE(d.u->LaunchSkill(skill, false));
  EXPECT_EQ(d.kit.scene->movePointAsks, 1);
}

TEST(SkillDriverLaunch, TheIgnoreRageFlagAsksOnlyReadinessAndRange) {
  Duel d;
  d.u->CurrentMP(0);
  // The same skill at 0 rage is refused without the flag and launched with it. A small skill's
  // rage gain cannot blur the result, as this is the big skill.
  EXPECT_FALSE(d.u->LaunchSkill(d.u->conSkill.get(), false));
  EXPECT_TRUE(d.u->LaunchSkill(d.u->conSkill.get(), true));
  EXPECT_EQ(RunningSkill(*d.u), kBig);
}

TEST(SkillDriverLaunch, RageIsSpentByBigSkillsAndGainedByOthers) {
  struct Case {
    int32_t id;
    bool costMP;
    int32_t after;
  };
  // A big skill takes all the rage when IsCostMP is set and leaves the 1000 untouched when it is
  // not. The small skill ignores that flag and gains 80, from 500 to 580.
  const Case cases[] = {{kBig, true, 0}, {kBig, false, 1000}, {kSmallA, true, 580}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << c.costMP);
    Duel d;
    d.u->GetSkill(c.id)->Prop->IsCostMP = c.costMP;
    d.u->CurrentMP(c.id == kBig ? 1000 : 500);
    ASSERT_TRUE(d.u->LaunchSkill(d.u->GetSkill(c.id), false));
    EXPECT_EQ(d.u->CurrentMP(), c.after);
  }
}

TEST(SkillDriverLaunch, OnlyOurSideRequestsTheFeatureShow) {
  struct Case {
    const char* name;
    int32_t id;
    uint8_t force;
    bool open, canFeature, timers;
    int32_t featureTime;
    bool requested;
  };
  // A big skill needs an open scene, its side's switch and the unit's timers together; each of
  // those cases takes one away. An expand skill is requested on its own FeatureTime even with the
  // switch off and no timers. A small skill never is, even with a FeatureTime, and neither is one
  // from the enemy side.
  const Case cases[] = {
      {"big skill", kBig, 0, true, true, true, 0, true},
      {"enemy", kBig, 1, true, true, true, 0, false},
      {"scene closed", kBig, 0, false, true, true, 0, false},
      {"switch off", kBig, 0, true, false, true, 0, false},
      {"no timers", kBig, 0, true, true, false, 0, false},
      {"expand skill", kExpand, 0, true, false, false, 500, true},
      {"expand without show", kExpand, 0, true, true, true, 0, false},
      {"small skill", kSmallA, 0, true, true, true, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel d({{kNormal, 1}, {kSmallA, 1}, {kBig, 1}, {kExpand, 1}}, {}, {}, c.force);
    d.kit.scene->SceneProp()->OpenBigSkillFeature = c.open;
    (c.force == 0 ? d.kit.scene->Switch().CanOurFeature : d.kit.scene->Switch().CanEnemyFeature) = c.canFeature;
    // The skills are built without a show time, so the unit has no timers of its own and is given
    // one here. FeatureTime is set afterwards on the finished skill and does not create any.
    if (c.timers) d.u->FeatureCD = CommonLang::IntTimeExpirePool::TimePool.Get(100);
    HalvoSkill* skill = d.u->GetSkill(c.id);
    skill->Prop->FeatureTime = c.featureTime;
    d.FullRage();
    ASSERT_TRUE(d.u->LaunchSkill(skill, false));
    using Requests = std::vector<std::pair<uint32_t, bool>>;
    const Requests expected = c.requested ? Requests{{d.u->ID(), true}} : Requests{};
    EXPECT_EQ(d.kit.scene->featureRequests, expected);
  }
}

TEST(SkillDriverLaunch, ThePlayersBigSkillInterruptsOtherSkills) {
  Duel d;
  ASSERT_TRUE(d.u->LaunchSkill(d.u->GetSkill(kSmallA), false));
  ASSERT_EQ(RunningSkill(*d.u), kSmallA);
  // Without full rage the button does nothing.
  d.u->CurrentMP(0);
  // The call must not stop the running skill when the big one cannot follow; checking readiness
  // after the interruption would cost the unit its attack.
  d.u->LauConSkill();
  EXPECT_EQ(RunningSkill(*d.u), kSmallA);
  d.FullRage();
  d.u->LauConSkill();
  EXPECT_EQ(RunningSkill(*d.u), kBig);
  // The player's launch spends the rage in the same way as an automatic one.
  EXPECT_EQ(d.u->CurrentMP(), 0);
}

TEST(SkillDriverLaunch, ThePlayersBigSkillMayTurnIntoAnExpandSkill) {
  Duel d({{kNormal, 1}, {kBig, 1}, {kExpand, 1}}, [](SkillUnitKit& kit) {
    kit.Skill(kBig, HalvoSkillType::BigSkill, [](HalvoSkillProp& p, SkillTemplate&) {
      p.ExpandSkillList = New<LaunchSkillList>();
      p.ExpandSkillList->Add(New<CommonAI::Zone::LaunchSkill>(kExpand));
      p.IsCostMP = false;
    });
    // The script is registered before the unit is built, so the skill finds it without a rebuild.
    // Its answer replaces the big skill with the expand skill at the moment of launch.
    kit.File(kBig).Define("LaunchExpandSkill_301", [](const LuaArgs&) { return LuaValue(kExpand); });
  });
  d.FullRage();
  d.u->LauConSkill();
  EXPECT_EQ(RunningSkill(*d.u), kExpand);
}

TEST(SkillDriverLaunch, ClearingACoolDownMakesTheSkillTheChoice) {
  Duel d;
  d.u->getSkillState(kSmallB)->StartCD(5000);
  // Besides ending the cool-down, the call puts the skill in curSkill, ahead of the head of the
  // rotation.
  d.u->ClearSkillCDAndReadyLaunch(kSmallB);
  EXPECT_EQ(d.u->GetSkill(kSmallB)->RemainCD(), 0);
  EXPECT_EQ(d.u->curSkill.get(), d.u->GetSkill(kSmallB));
  DebugLogCapture capture;
  // An unknown id is logged as one error and leaves the existing choice in place.
  d.u->ClearSkillCDAndReadyLaunch(999);
  EXPECT_EQ(d.u->curSkill.get(), d.u->GetSkill(kSmallB));
  EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

// ---- Interruptions ----

TEST(SkillDriverBlock, EachInterruptionSparesItsKind) {
  enum Op { Cur, ExcCon, Normal, ExcNor };
  const struct {
    int32_t running;
    Op op;
    bool interrupted;
  } cases[] = {
      {kNormal, Cur, true},    {kSmallA, Cur, true},     {kBig, Cur, false},
      {kNormal, ExcCon, true}, {kSmallA, ExcCon, true},  {kBig, ExcCon, false},
      {kNormal, Normal, true}, {kSmallA, Normal, false}, {kBig, Normal, false},
      {kNormal, ExcNor, false}, {kSmallA, ExcNor, true}, {kBig, ExcNor, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.running << " op " << c.op);
    Duel d;
    // Full rage is needed for the cases that start with the big skill, which would not launch
    // without it.
    d.FullRage();
    ASSERT_TRUE(d.u->LaunchSkill(d.u->GetSkill(c.running), false));
    ASSERT_EQ(RunningSkill(*d.u), c.running);
    switch (c.op) {
      case Cur: d.u->BlockCurSkill(&SkillUnitKit::V(d.foe), 42); break;
      case ExcCon: d.u->BlockExcConSkill(); break;
      case Normal: d.u->BlockNormalSkill(&SkillUnitKit::V(d.foe), 42); break;
      case ExcNor: d.u->BlockExcNorSkill(&SkillUnitKit::V(d.foe), 42); break;
    }
    EXPECT_EQ(RunningSkill(*d.u), c.interrupted ? 0 : c.running);
  }
  // Out of a skill nothing happens.
  Duel idle;
  DebugLogCapture capture;
  // Interrupting an idle unit must do nothing, and a null attacker must be accepted.
  idle.u->BlockCurSkill(nullptr, 0);
  idle.u->BlockExcNorSkill();
  EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
}

// ---- Feature show ----

TEST(SkillDriverFeature, TheShowPausesTheUnitUntilItsTimersRunOut) {
  Duel d({{kNormal, 1}, {kBig, 1}}, [](SkillUnitKit& kit) {
    kit.Skill(kBig, HalvoSkillType::BigSkill, [](HalvoSkillProp& p, SkillTemplate&) {
      // With a tick of 33 ms the times are exact multiples: 66 is reached on the second refresh,
      // 165 on the fifth.
      p.FeatureTime = 165;
      p.DisplayerFeatureStartTime = 66;
    });
  });
  DriverUnit& u = *d.u;
  const auto shows = [&] {
    std::vector<std::pair<bool, int32_t>> v;
    for (const auto* e : d.kit.Events<HalvoFeatureEvent>()) v.emplace_back(e->IsFeature, e->FeatureSkillID);
    return v;
  };
  const auto displays = [&] { return d.kit.Events<HalvoDisplayerFeatureEvent>().size(); };
  // A big skill with a show gives the unit both timers when it is made,
  // already ended.
  ASSERT_NE(u.FeatureCD, nullptr);
  ASSERT_NE(u.DisplayerPauseCD, nullptr);
  EXPECT_TRUE(u.FeatureCD->IsEnd());
  EXPECT_TRUE(u.DisplayerPauseCD->IsEnd());
  // Both timers start as ended. A refresh outside a show must not take that for the end of one.
  u.FreshFeature();
  EXPECT_FALSE(u.IsFeature);

  // The second round shows that the timers are started anew for each show and that nothing from
  // the first is left over.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    d.kit.Mark();
    d.kit.scene->featureRequests.clear();
    u.StartFeature();
    EXPECT_TRUE(u.IsFeature);
    EXPECT_TRUE(u.IsPaused());
    ASSERT_NE(u.FeatureCD, nullptr);
    EXPECT_EQ(shows(), (std::vector<std::pair<bool, int32_t>>{{true, kBig}}));
    u.FreshFeature();
    EXPECT_TRUE(u.IsPaused());
    // The second refresh reaches the start time of the display: the pause ends and the display
    // event goes out, once per show. The show itself continues for three more refreshes.
    u.FreshFeature();
    EXPECT_FALSE(u.IsPaused());
    ASSERT_EQ(displays(), 1u);
    EXPECT_EQ(d.kit.Events<HalvoDisplayerFeatureEvent>()[0]->FeatureSkillID, kBig);
    u.FreshFeature();
    u.FreshFeature();
    EXPECT_TRUE(d.kit.scene->featureRequests.empty());
    u.FreshFeature();
    using Requests = std::vector<std::pair<uint32_t, bool>>;
    // When its time is up, the unit asks the scene to end the show and does not end it alone.
    // IsFeature stays set until StopFeature is called.
    EXPECT_EQ(d.kit.scene->featureRequests, (Requests{{u.ID(), false}}));
    EXPECT_EQ(displays(), 1u);
    u.StopFeature();
    EXPECT_FALSE(u.IsFeature);
    EXPECT_EQ(shows(), (std::vector<std::pair<bool, int32_t>>{{true, kBig}, {false, 0}}));
    // After the stop a further refresh must not repeat the request.
    u.FreshFeature();
    EXPECT_EQ(d.kit.scene->featureRequests.size(), 1u);
  }

  // Suppressed events: the show still runs.
  d.kit.Mark();
  d.kit.scene->CloseQueueEvent(true);
  // Pausing and resuming depend on the timers and not on the events, so the unit is running again
  // after two refreshes even though nothing was sent.
  u.StartFeature();
  u.FreshFeature();
  u.FreshFeature();
  u.StopFeature();
  d.kit.scene->CloseQueueEvent(false);
  EXPECT_FALSE(u.IsPaused());
  EXPECT_TRUE(shows().empty());
  EXPECT_EQ(displays(), 0u);
}

// ---- Skill-set changes and the in-place-effect play ----

TEST(SkillDriverChanges, EveryOtherChangeMakesAnAvatarOfEveryActiveSkill) {
  Duel d({{kNormal, 1}, {kSmallA, 1}, {kPassive, 1}, {kBig, 1}});
  int effects = 0;
  d.kit.File(kPassive).Define("IPE_401", [&](const LuaArgs&) {
    ++effects;
    return LuaValue();
  });
  auto state = [&](int32_t id) { return d.u->getSkillState(id); };
  const std::vector<Ref<HalvoUnit::SkillState>> skills{state(kSmallA), state(kPassive), state(kBig)};
  // The handler takes the normal attack apart from the other skills. Each call flips isMakeAvatar,
  // so the same list is treated differently on the first and second call.
  d.u->OnSkillChangedHandler(state(kNormal), skills);
  EXPECT_TRUE(d.u->isMakeAvatar);
  // In the avatar state every active skill enters the rotation, also passive and big ones, which
  // otherwise stay out; the normal attack comes last. The passive effects are applied once at this
  // point.
  EXPECT_EQ(d.u->Queue(), (std::vector<int32_t>{kSmallA, kPassive, kBig, kNormal}));
  EXPECT_EQ(effects, 1);
  // Null means that the unit no longer has a normal attack, so normalSkill is cleared and its id
  // drops out of the rotation restored from the record.
  d.u->OnSkillChangedHandler(nullptr, skills);
  EXPECT_FALSE(d.u->isMakeAvatar);
  // Back to the record's rotation, which construction wrote back.
  EXPECT_EQ(d.u->Queue(), std::vector<int32_t>{kSmallA});
  EXPECT_EQ(d.u->normalSkill, nullptr);
  EXPECT_EQ(effects, 1);

  // The engine's notice reaches the handler.
  d.kit.Skill(kSmallB, HalvoSkillType::SmallSkill);
  // The level has to be recorded before the skill is added, as a small skill without a level would
  // not be active and would not reach skillDic.
  d.u->skillLevel.Put(kSmallB, 1);
  d.u->AddSkill(d.kit.scene->Templates().getSkill(kSmallB), false);
  EXPECT_TRUE(d.u->isMakeAvatar);
  EXPECT_NE(d.u->skillDic.Find(kSmallB), nullptr);
}

TEST(SkillDriverChanges, PassiveEffectsApplyInIdOrder) {
  // The record lists the passive skills as 403, 401, 402, so the expected ascending order cannot
  // come from the record.
  Duel d({{kNormal, 1}, {403, 1}, {kPassive, 1}, {402, 1}}, [](SkillUnitKit& kit) {
    for (int32_t id : {402, 403}) kit.Skill(id, HalvoSkillType::PassiveSkill);
  });
  std::vector<int32_t> order;
  for (int32_t id : {kPassive, 402, 403}) {
    // The id is captured by value because the loop variable is gone by the time the script runs,
    // while `order` is shared by reference.
    d.kit.File(id).Define("IPE_" + std::to_string(id), [&order, id](const LuaArgs&) {
      order.push_back(id);
      return LuaValue();
    });
  }
  // The skills were built before their files had these functions, so they are built again to find
  // them.
  d.u->InitSkillStatus(d.u->SkillStatus());
  d.u->InitPasSkill();
  EXPECT_EQ(order, (std::vector<int32_t>{kPassive, 402, 403}));
  EXPECT_EQ(Ids(d.u->passiveSkillList), (std::vector<int32_t>{kPassive, 402, 403}));
}

// A passive skill whose action, at play speed 0.5, has effects at 10 ms,
// an attack without effects at 40 ms and an attack with an effect at 50 ms.
struct IpeDuel : Duel {
  IpeDuel()
      : Duel({{kNormal, 1}, {kPassive, 1}}, [](SkillUnitKit& kit) {
          kit.Skill(kPassive, HalvoSkillType::PassiveSkill, [](HalvoSkillProp&, SkillTemplate& t) {
            t.ActionSpeedRate = 0.5f;
            auto action = CommonAI::Zone::testing::ActionBuilder(100).Name("ipe").Build();
            // Adds a key frame at the given time. With no effects the list is set to null, not
            // left empty, so the play also has to cope with a frame that has no list.
            auto frame = [&](int32_t ms, int effects, bool attack) {
              auto k = CommonAI::Zone::testing::KeyFrameBuilder(ms).Build();
              if (effects > 0) {
                k->Effects = New<CommonLang::List<Ref<CommonAI::Zone::LaunchEffect>>>();
                for (int i = 0; i < effects; ++i) k->Effects->Add(New<CommonAI::Zone::LaunchEffect>());
              }
              if (effects == 0) k->Effects = nullptr;
              if (attack) k->Attack = New<CommonAI::Zone::AttackProp>();
              action->KeyFrames->Add(k);
            };
            frame(10, 2, false);
            frame(40, 0, true);
            frame(50, 1, true);
            t.ActionQueue->Add(action);
          });
        }) {
    // The function is defined after the base class has built the unit, so the skill tables are
    // rebuilt below. The lambda holds `this`, which ties it to the lifetime of this object.
    kit.File(kPassive).Define("IPE_401", [this](const LuaArgs&) {
      ++effects;
      return LuaValue();
    });
    u->InitSkillStatus(u->SkillStatus());
  }
  // Counts the unit effects sent since the last mark and checks for each that the unit is both its
  // source and its target.
  size_t UnitEffects() const {
    size_t n = 0;
    for (const auto* e : kit.Events<CommonAI::Zone::UnitEffectEvent>()) {
      EXPECT_EQ(e->object_id, u->ID());
      EXPECT_EQ(e->targetId, u->ID());
      ++n;
    }
    return n;
  }
  int effects = 0;
};

TEST(SkillDriverIpe, ThePlayAdvancesByTheTruncatedSpeedAndRunsItsKeyFrames) {
  IpeDuel d;
  d.kit.Mark();
  // The play's own event goes out even while others are suppressed.
  d.kit.scene->CloseQueueEvent(true);
  d.u->LaunchIPESkill();
  d.kit.scene->CloseQueueEvent(false);
  EXPECT_FALSE(d.u->IsLaunchIPESkillFinished);
  const auto acts = d.kit.Events<HalvoPlayActEvent>();
  ASSERT_EQ(acts.size(), 1u);
  EXPECT_EQ(std::string(acts[0]->actionName.view()), "ipe");
  EXPECT_FLOAT_EQ(acts[0]->action_speed, 0.5f);

  const struct {
    int32_t passTime;
    size_t unitEffects;
    int passiveEffects;
  } ticks[] = {{16, 2, 0}, {32, 2, 0}, {48, 2, 0}, {64, 3, 1}, {80, 3, 1}, {96, 3, 1}};
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.passTime);
    EXPECT_FALSE(d.u->RefreshIPESkillAction());
    EXPECT_EQ(d.u->currentIPESkillActionPassTime, t.passTime);
    EXPECT_EQ(d.UnitEffects(), t.unitEffects);
    EXPECT_EQ(d.effects, t.passiveEffects);
  }
  // The seventh tick would reach 112, past the action's length of 100, so the play ends. Later
  // calls keep reporting true and must not apply the effects again.
  EXPECT_TRUE(d.u->RefreshIPESkillAction());
  EXPECT_TRUE(d.u->IsLaunchIPESkillFinished);
  EXPECT_TRUE(d.u->RefreshIPESkillAction());
  EXPECT_EQ(d.effects, 1);
}

TEST(SkillDriverIpe, SuppressedEventsStillRunTheAttackFrames) {
  IpeDuel d;
  d.u->LaunchIPESkill();
  d.kit.Mark();
  d.kit.scene->CloseQueueEvent(true);
  // Four ticks reach 64 and so pass the frame at 50 ms, which applies the passive effects. That
  // they are applied with events closed matters, since they change the unit and are more than
  // display.
  for (int i = 0; i < 4; ++i) d.u->RefreshIPESkillAction();
  d.kit.scene->CloseQueueEvent(false);
  EXPECT_EQ(d.UnitEffects(), 0u);
  EXPECT_EQ(d.effects, 1);
}

TEST(SkillDriverIpe, WithoutAnActionThePassiveEffectsApplyAtOnce) {
  Duel d({{kNormal, 1}, {kPassive, 1}});
  int effects = 0;
  d.kit.File(kPassive).Define("IPE_401", [&](const LuaArgs&) {
    ++effects;
    return LuaValue();
  });
  d.u->InitSkillStatus(d.u->SkillStatus());
  // The status starts as Move so that the change to Idle can be seen.
  d.u->SetActionStatus(CommonAI::Zone::UnitActionStatus::Move);
  d.kit.Mark();
  d.u->LaunchIPESkill();
  EXPECT_TRUE(d.u->IsLaunchIPESkillFinished);
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(d.u->CurrentActionStatus(), CommonAI::Zone::UnitActionStatus::Idle);
  EXPECT_TRUE(d.kit.Events<HalvoPlayActEvent>().empty());
  // The play counts as finished from the launch on, so a caller that refreshes until true stops at
  // once.
  EXPECT_TRUE(d.u->RefreshIPESkillAction());
}

// ---- The formula's hooks ----

TEST(SkillDriverFormula, TheLaunchHookAsksTheLevelAndTheStopHookTheScript) {
  Duel d({{kNormal, 1}, {kSmallA, 1}, {203, 0}}, [](SkillUnitKit& kit) {
    // Skill 203 is active in spite of its level 0. The refusal below therefore comes from the
    // level and not from a missing skill.
    kit.Skill(203, HalvoSkillType::SmallSkill, [](HalvoSkillProp& p, SkillTemplate&) { p.IsAlwaysActive = true; });
  });
  auto stop = d.kit.File(kSmallA).Define("OnSkillStop_201");
  d.u->InitSkillStatus(d.u->SkillStatus());
  GameFormula formula;
  HalvoUnit::LaunchSkillParam param;
  EXPECT_TRUE(formula.TryLaunchSkill(*d.u, *d.u->getSkillState(kSmallA), param));
  EXPECT_FALSE(formula.TryLaunchSkill(*d.u, *d.u->getSkillState(203), param));
  formula.SkillStop(*d.u, *d.u->getSkillState(kSmallA));
  EXPECT_EQ(stop->calls.size(), 1u);
}

TEST(SkillDriverFormula, BigAndCostlyExpandSkillsEmptyTheRage) {
  struct Case {
    int32_t id;
    bool isCostMP;
    int32_t templateCost;
    int32_t after;
  };
  // The two kinds look at different fields. A big skill empties the rage when IsCostMP is set and
  // ignores the template cost. An expand skill goes by the template's CostMP: 1 takes all 500 and
  // not just 1, while IsCostMP alone takes nothing. A small skill spends nothing here even with
  // both set.
  const Case cases[] = {
      {kBig, true, 0, 0},   {kBig, false, 0, 500},   {kExpand, false, 1, 0},
      {kExpand, true, 0, 500}, {kSmallA, true, 5, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << c.isCostMP << c.templateCost);
    Duel d({{kSmallA, 1}, {kBig, 1}, {kExpand, 1}});
    HalvoSkill& skill = *d.u->GetSkill(c.id);
    skill.Prop->IsCostMP = c.isCostMP;
    skill.Template->CostMP = c.templateCost;
    d.u->CurrentMP(500);
    GameFormula::CalSkillCostSP(SkillUnitKit::V(d.u), skill);
    EXPECT_EQ(d.u->CurrentMP(), c.after);
  }
}

}  // namespace
}  // namespace HalvoCommon
