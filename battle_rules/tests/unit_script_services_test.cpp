// The virtual unit's script services: spell launches seen as the spells the
// zone makes, listeners, unit lists, the battle's draws, events and word
// reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_lua_event.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/scenes/word_reports.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "battle_rules/tests/kit/hate_kit.h"
#include "battle_rules/tests/kit/skill_unit_kit.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/instance/instance_spell.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::LaunchSpell;
using CommonAI::Zone::Instance::InstanceSpell;
using CommonLang::New;
using CommonLang::Ref;
using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
using PosType = LaunchSpell::PosType;
using Vector2 = CommonLang::Vector::Vector2;
using Testing::HateKit;

// The id also appears in names built from it: the script file 1001/201 and the listener function
// Guard_201.
constexpr int32_t kScriptSkill = 201;
constexpr int32_t kSpell = 9001;

// A driver scene with a border whose centre scripts may aim at.
class ScriptScene : public Testing::DriverScene {
 public:
  ScriptScene() {
    sceneBorder = SceneBorder::Get(this);
    // The two handlers return column and row unchanged, so a grid cell and its position have the
    // same numbers.
    sceneBorder->RegistHandler([](int32_t col, int32_t) { return static_cast<float>(col); },
                               [](int32_t, int32_t row) { return static_cast<float>(row); });
  }
  // Gives back the border that the constructor obtained, keeping Get and Put paired for each
  // scene.
  ~ScriptScene() override { SceneBorder::Put(sceneBorder); }
};

// Keeps copies of the selections the zone's target-select launches ask
// for (a launch that makes no spell drops its record).
class RecordingHate : public Testing::TestHateSystem {
 public:
  using TestHateSystem::TestHateSystem;
  // Notes the request and then forwards it unchanged, so recording has no influence on which
  // targets are picked.
  Ref<EngineUnitList> GetMoreTargets(ITargetProperties* targetProp, int32_t targetCount,
                                     ModeSelectTargetEnum mode) override {
    // For properties of another type the cast gives null. The call is still recorded with its
    // count, so the length of the list equals the number of requests.
    const auto* select = dynamic_cast<const HalvoTargetSelectProp*>(targetProp);
    asked.push_back({select != nullptr ? select->CloneHalvoTargetSelectProp() : nullptr, targetCount});
    return TestHateSystem::GetMoreTargets(targetProp, targetCount, mode);
  }
  std::vector<std::pair<Ref<HalvoTargetSelectProp>, int32_t>> asked;
};

// A caster u at (2, 3) with skill kScriptSkill, an ally at (1, 1) and an enemy
// at (6, 3) in its hate lists; eleven stations a side, home slot i at
// (i, 1), visiting slot i at (i, 9); the border centre at (5, 4).
struct ScriptKit {
  // Passing false still places the enemy in the scene but keeps it out of the caster's hate lists,
  // which leaves an enemy selection with nothing to find.
  explicit ScriptKit(bool withFoe = true) {
    GameFormula formula;
    formula.InitPluginsData(Testing::BuffDataRoot());
    scene->OnInitScene(lua);
    scene->Update(33);
    scene->Stage(StageState::Guard);
    scene->SetStationCountAndSceneBorder(11, 11, 0, 20, 0, 10);
    for (int32_t i = 0; i < 11; ++i) scene->SetStationPos(i, i, 1, i, 9);
    // No station lies here, as their rows are at 1 and 9, so a spell aimed at the centre cannot be
    // mistaken for one aimed at a station.
    scene->GetSceneBorder()->sceneCenterPos = New<Vector2>(5.0f, 4.0f);

    // The path joins the template id of the units made by Add with the skill id, giving 1001/201.
    lua->File("1001/" + std::to_string(kScriptSkill));
    auto skill = CommonAI::Zone::testing::SkillBuilder(kScriptSkill)
                     .Name("skill")
                     .Range(5)
                     .Action(CommonAI::Zone::testing::ActionBuilder(1000).Name("act"))
                     .Build();
    // The cast result is used unchecked, so the built skill must already carry a HalvoSkillProp.
    std::dynamic_pointer_cast<HalvoSkillProp>(skill->Properties)->SkillType = HalvoSkillType::SmallSkill;
    // The skill and spell templates are registered before the units that refer to them are added.
    scene->Templates().addSkill(skill);
    auto spell = New<CommonAI::Zone::SpellTemplate>();
    spell->ID = kSpell;
    spell->Name = "spell";
    scene->Templates().addSpell(spell);

    u = Add(0, {{kScriptSkill, 3}}, 2, 3);
    mate = Add(0, {}, 1, 1);
    foe = Add(1, {}, 6, 3);
    auto h = New<RecordingHate>(*u);
    u->HateSystem = h;
    // A plain pointer into the object that the unit owns. Once a test replaces or clears the
    // unit's HateSystem, it must not be used again.
    hate = h.get();
    // The caster is not put into its own list, yet GetOurUnits is expected to include it.
    hate->AddUnit(*mate);
    if (withFoe) hate->AddUnit(*foe);
  }
  ~ScriptKit() { scene->Dispose(); }
  // A copy would hold the same scene and dispose it a second time, so copying is ruled out.
  ScriptKit(const ScriptKit&) = delete;
  ScriptKit& operator=(const ScriptKit&) = delete;

  // Builds a new template for each unit, so skills given to one do not reach another. The skills
  // have to be on the properties before AddUnit creates the unit from them.
  HalvoUnit* Add(uint8_t force, const std::vector<std::pair<int32_t, int32_t>>& skills, float x,
                 float y) {
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("unit").HP(100).Build();
    auto prop = std::dynamic_pointer_cast<HalvoActorProp>(info->Properties);
    for (const auto& [id, lv] : skills) prop->AddSkill(id, lv);
    // Holds a reference to the properties for as long as the kit lives.
    records.push_back(prop);
    return Testing::StartFighting(
        dynamic_cast<HalvoUnit*>(scene->AddUnit(info, "unit", force, 1, x, y, 0, nullptr)));
  }

  // The pointers are borrowed from the scene and are good only while it keeps the spells.
  std::vector<InstanceSpell*> Spells() {
    std::vector<InstanceSpell*> ret;
    auto& all = scene->AllSpells();
    for (int32_t i = 0; i < all.Count(); ++i) ret.push_back(all[i].get());
    return ret;
  }

  // Picks the events of one class out of the scene's sending queue. Their order is kept, which
  // lets a test tell by position which call produced which event, and the pointers stay owned by
  // the queue.
  template <class E>
  std::vector<const E*> Events() const {
    std::vector<const E*> ret;
    for (const auto& e : scene->SendingEvents())
      if (const auto* m = dynamic_cast<const E*>(e.get())) ret.push_back(m);
    return ret;
  }

  static HalvoUnitVirtual& V(HalvoUnit* unit) { return *unit->UnitVirtual(); }

  // Declared ahead of the scene, so the kit lets go of the scene first when its members are
  // destroyed in reverse order.
  std::shared_ptr<Testing::FakeLuaState> lua = std::make_shared<Testing::FakeLuaState>();
  Ref<ScriptScene> scene = New<ScriptScene>();
  std::vector<Ref<HalvoActorProp>> records;
  HalvoUnit* u = nullptr;
  HalvoUnit* mate = nullptr;
  HalvoUnit* foe = nullptr;
  RecordingHate* hate = nullptr;
};

HalvoUnitVirtual& VirtualOf(HalvoUnit* unit) { return ScriptKit::V(unit); }

// ---- Spell launches ----

TEST(ScriptSpellLaunch, EachPatternBuildsItsRecordAndStartsWhereItShould) {
  // One selection object serves several rows. The rows compare pointers, so they require the
  // launch record to carry this very object and not a copy.
  const Ref<HalvoTargetSelectProp> nearestEnemy = HateKit::Select(CastTarget::Enemy, TargetType::Nearest);
  struct Case {
    const char* name;
    std::function<void(ScriptKit&)> launch;
    PosType type;
    // The station and centre launches take no skill argument, and their records are expected to
    // hold 0.
    int32_t fromSkill;
    int32_t count;  // the record's, and the spells made
    std::pair<float, float> start;
    float spread;  // the launch radius the zone may move the start by
    // A function and not an id, because a unit has its id only after the row's own kit has been
    // built.
    std::function<uint32_t(ScriptKit&)> target;  // none: the spell's own choice
    // Left empty for the fan, whose spells are not held to a common target position.
    std::optional<std::pair<float, float>> targetPos;
    std::function<void(const LaunchSpell&)> more;
  };
  const auto foeId = [](ScriptKit& k) { return k.foe->ID(); };
  const auto selfId = [](ScriptKit& k) { return k.u->ID(); };
  const Case cases[] = {
      {"by target: from the given unit, picked by the selection",
       [&](ScriptKit& k) { VirtualOf(k.u).AddSpellByTarget(kSpell, nearestEnemy, kScriptSkill, &VirtualOf(k.mate), 1); },
       PosType::POS_TYPE_TARGET_SELECT, kScriptSkill, 1, {1, 1}, 0, foeId, std::pair{6.0f, 3.0f},
       [&](const LaunchSpell& ls) { EXPECT_EQ(ls.TargetProperties.get(), nearestEnemy.get()); }},
      {"to target: from the target, bound to it",
       [](ScriptKit& k) { VirtualOf(k.u).AddSpellToTarget(kSpell, kScriptSkill, &VirtualOf(k.foe), 1); },
       PosType::POS_TYPE_TARGET_SELECT, kScriptSkill, 1, {6, 3}, 0, foeId, std::pair{6.0f, 3.0f}, {}},
      {"by position: from the given point",
       [&](ScriptKit& k) { VirtualOf(k.u).AddSpellByPos(kSpell, nearestEnemy, kScriptSkill, 4.5f, 7.0f, 1); },
       PosType::POS_TYPE_TARGET_SELECT, kScriptSkill, 1, {4.5f, 7}, 0, foeId, std::pair{6.0f, 3.0f},
       [&](const LaunchSpell& ls) { EXPECT_EQ(ls.TargetProperties.get(), nearestEnemy.get()); }},
      {"add spell: the caster's options",
       [&](ScriptKit& k) {
         // After the flag come height 1.5, radius 0.25, unit limit 3 and life time 700. The
         // numbers all differ, so two swapped arguments would fail the checks below.
         VirtualOf(k.u).AddSpell(kSpell, nearestEnemy, kScriptSkill, 1, false, 1.5f, 0.25f, 3, 700, true);
       },
       PosType::POS_TYPE_TARGET_SELECT, kScriptSkill, 1, {2, 3}, 0.25f, foeId, std::pair{6.0f, 3.0f},
       [&](const LaunchSpell& ls) {
         EXPECT_EQ(ls.TargetProperties.get(), nearestEnemy.get());
         EXPECT_FALSE(ls.FromUnitBody);
         EXPECT_EQ(ls.LaunchSpellHeight, 1.5f);
         EXPECT_EQ(ls.LaunchSpellRadius, 0.25f);
         EXPECT_EQ(ls.MaxAffectUnit, 3);
         EXPECT_EQ(ls.SpellLifeTimeMS, 700);
         EXPECT_TRUE(ls.LifeBySender);
       }},
      {"immovability: in place at the caster",
       [](ScriptKit& k) { VirtualOf(k.u).AddImmovabilitySpell(kSpell, kScriptSkill, 1, 800); },
       PosType::POS_TYPE_IMMOVABILITY, kScriptSkill, 1, {2, 3}, 0, selfId, std::pair{2.0f, 3.0f},
       [](const LaunchSpell& ls) { EXPECT_EQ(ls.SpellLifeTimeMS, 800); }},
      {"fan: one spell per count at the caster",
       [](ScriptKit& k) { VirtualOf(k.u).AddFanSpell(kSpell, kScriptSkill, 3, 60, 15, 2, 0.5f, false, true); },
       PosType::POS_TYPE_FAN, kScriptSkill, 3, {2, 3}, 0.5f, selfId, std::nullopt,
       [](const LaunchSpell& ls) {
         // The angle 60 and start angle 15 are passed side by side, and the differing values show
         // that they are not exchanged.
         EXPECT_EQ(ls.Angle, 60.0f);
         EXPECT_EQ(ls.StartAngle, 15.0f);
         EXPECT_EQ(ls.LaunchSpellHeight, 2.0f);
         EXPECT_EQ(ls.LaunchSpellRadius, 0.5f);
         EXPECT_FALSE(ls.FromUnitBody);
         EXPECT_TRUE(ls.LifeBySender);
       }},
      {"format: at a station", [](ScriptKit& k) { VirtualOf(k.u).AddFormatSpell(kSpell, 2); },
       PosType::POS_TYPE_DEFAULT_SINGLE, 0, 1, {2, 3}, 0, nullptr,
       std::pair{1.0f, 1.0f}, {}},
      {"centre: at the border's centre", [](ScriptKit& k) { VirtualOf(k.u).AddCenterSpell(kSpell); },
       PosType::POS_TYPE_DEFAULT_SINGLE, 0, 1, {2, 3}, 0, nullptr,
       std::pair{5.0f, 4.0f}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own kit, so spells launched by an earlier row cannot be counted here.
    ScriptKit k;
    c.launch(k);
    const std::vector<InstanceSpell*> spells = k.Spells();
    // A wrong number of spells ends the whole test, not just this row, and the rows after it do
    // not run.
    ASSERT_EQ(spells.size(), static_cast<size_t>(c.count));
    for (InstanceSpell* s : spells) {
      const LaunchSpell& ls = *s->LaunchData();
      EXPECT_EQ(ls.SpellID, kSpell);
      EXPECT_EQ(ls.FromSkillID, c.fromSkill);
      EXPECT_EQ(ls.Count, c.count);
      EXPECT_EQ(ls.PType, c.type);
      EXPECT_EQ(s->Launcher(), k.u);
      // Measures the distance from the expected start. For the fan it may be up to 0.5 from (2,
      // 3); with a spread of 0 only the small rounding allowance remains.
      EXPECT_LE(std::hypot(s->StartPos().x - c.start.first, s->StartPos().y - c.start.second),
                c.spread + 1e-4f);
      // An empty function tests as false, which skips the check for rows that leave the target
      // open.
      if (c.target) {
        EXPECT_EQ(s->TargetID(), c.target(k));
      }
      if (c.targetPos) {
        ASSERT_NE(s->TargetPos(), nullptr);
        // Exact comparison works because the expected coordinates are small whole numbers, which a
        // float holds without rounding.
        EXPECT_EQ(s->TargetPos()->x, c.targetPos->first);
        EXPECT_EQ(s->TargetPos()->y, c.targetPos->second);
      }
      if (c.more) c.more(ls);
    }
  }
}

TEST(ScriptSpellLaunch, ToTargetBindsWithTheCampTheTargetHasForTheCaster) {
  struct Case {
    const char* name;
    // A pointer to a member lets the table name a unit before any kit exists; it is resolved
    // against the row's kit further down.
    HalvoUnit* ScriptKit::*target;
    // The caster is on its own side too, but aiming at itself must give Self and not Alias.
    CastTarget camp;
  };
  const Case cases[] = {
      {"itself", &ScriptKit::u, CastTarget::Self},
      {"an enemy", &ScriptKit::foe, CastTarget::Enemy},
      {"an ally", &ScriptKit::mate, CastTarget::Alias},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptKit k;
    HalvoUnit* target = k.*c.target;
    VirtualOf(k.u).AddSpellToTarget(kSpell, kScriptSkill, &VirtualOf(target), 2);
    ASSERT_EQ(k.hate->asked.size(), 1u);
    // The count given to the launch reaches the hate system unchanged as the number of targets
    // wanted.
    EXPECT_EQ(k.hate->asked[0].second, 2);
    const Ref<HalvoTargetSelectProp>& select = k.hate->asked[0].first;
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->TarCamp, c.camp);
    EXPECT_EQ(select->TarType, TargetType::BindUnit);
    EXPECT_EQ(select->BindUnitId, target->ID());
  }
}

TEST(ScriptSpellLaunch, AddSpellTakesTheBoundUnitOrTheHateSystemsPickOrLogsAndDrops) {
  {
    ScriptKit k;
    auto bound = HateKit::Select(CastTarget::Alias, TargetType::BindUnit);
    // The enemy is in the hate lists as well, so hitting the ally shows that the bound id decides
    // the target.
    bound->BindUnitId = k.mate->ID();
    VirtualOf(k.u).AddSpell(kSpell, bound, kScriptSkill, 1, true, 0, 0, 0, 0, false);
    const auto spells = k.Spells();
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_EQ(spells[0]->TargetID(), k.mate->ID());
  }
  {
    ScriptKit k(false);  // no enemy in the hate lists
    // Has to exist before the launch, or the error would be logged unseen.
    Testing::DebugLogCapture capture;
    VirtualOf(k.u).AddSpell(kSpell, HateKit::Select(CastTarget::Enemy, TargetType::Nearest), kScriptSkill, 1, true,
                    0, 0, 0, 0, false);
    EXPECT_TRUE(k.Spells().empty());
    const std::string line = std::string(VirtualOf(k.u).DesName().view()) + " AddCenterSpell 9001, Enemy, Nearest";
    // The full list is compared, so there must be exactly one error. It holds the caster's name,
    // the spell id, and the camp and target type of the selection that found nobody.
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{line});
  }
  {
    ScriptKit k;
    // A null selection or a null target makes no spell, and none of the three calls may throw.
    VirtualOf(k.u).AddSpell(kSpell, nullptr, kScriptSkill, 1, true, 0, 0, 0, 0, false);
    VirtualOf(k.u).AddSpellByTarget(kSpell, nullptr, kScriptSkill, nullptr, 1);
    VirtualOf(k.u).AddSpellToTarget(kSpell, kScriptSkill, nullptr, 1);
    EXPECT_TRUE(k.Spells().empty());
  }
}

// A positive position means the caster's own side and a negative one the opposite side, counted
// from 1. So 11 is slot 10 at (10, 1) for a home caster, and -3 is slot 2 on the visiting side at
// (2, 9). For a visiting caster the sides swap, and -3 lands at (2, 1). Zero and anything beyond
// 11 either way launch nothing; INT_MIN is listed because its negation does not fit an int32_t.
TEST(ScriptSpellLaunch, FormatSpellMapsThePositionToASlotOfASide) {
  struct Case {
    bool visitingCaster;
    int32_t pos;
    std::optional<std::pair<float, float>> at;  // none: nothing launched
  };
  // Home slot i is (i, 1), visiting slot i is (i, 9).
  const Case cases[] = {
      {false, 11, std::pair{10.0f, 1.0f}}, {false, 1, std::pair{0.0f, 1.0f}},
      {false, -3, std::pair{2.0f, 9.0f}},  {false, -11, std::pair{10.0f, 9.0f}},
      {true, 11, std::pair{10.0f, 9.0f}},  {true, -3, std::pair{2.0f, 1.0f}},
      {false, 0, std::nullopt},            {false, 12, std::nullopt},
      {false, -12, std::nullopt},          {true, 12, std::nullopt},
      {false, INT_MIN, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos) + (c.visitingCaster ? " visiting" : " home"));
    ScriptKit k;
    // The enemy belongs to the other force, so it serves as the visiting caster.
    HalvoUnit* caster = c.visitingCaster ? k.foe : k.u;
    VirtualOf(caster).AddFormatSpell(kSpell, c.pos);
    const auto spells = k.Spells();
    if (!c.at) {
      EXPECT_TRUE(spells.empty());
      continue;
    }
    ASSERT_EQ(spells.size(), 1u);
    ASSERT_NE(spells[0]->TargetPos(), nullptr);
    EXPECT_EQ(spells[0]->TargetPos()->x, c.at->first);
    EXPECT_EQ(spells[0]->TargetPos()->y, c.at->second);
    // The station sets only where the spell is headed; it still starts from the caster.
    EXPECT_EQ(spells[0]->StartPos().x, caster->X());
    EXPECT_EQ(spells[0]->StartPos().y, caster->Y());
  }
}

// ---- Listeners ----

TEST(ScriptListener, AListenerOfAKnownSkillIsKeptAndAnUnknownSkillAddsNone) {
  ScriptKit k;
  HalvoUnitVirtual& v = VirtualOf(k.u);
  v.AddListener(ZidLuaSkillEventType::OnFatalHit, kScriptSkill, "Guard");
  v.AddListener(ZidLuaSkillEventType::OnEnemyDead, kScriptSkill, CommonLang::Str());
  ASSERT_EQ(v.luaSkillEventList.size(), 2u);
  // The listener is tied to the unit's own skill object, the same one that GetSkill returns.
  EXPECT_EQ(v.luaSkillEventList[0]->Skill(), k.u->GetSkill(kScriptSkill));
  EXPECT_EQ(v.luaSkillEventList[0]->UnitVirtual(), &v);
  EXPECT_EQ(v.luaSkillEventList[0]->Type(), ZidLuaSkillEventType::OnFatalHit);
  // The function name is the given name, an underscore and the skill id, so two skills can use the
  // same base name without clashing.
  EXPECT_EQ(v.luaSkillEventList[0]->FuncName(), "Guard_201");
  EXPECT_EQ(v.luaSkillEventList[1]->Type(), ZidLuaSkillEventType::OnEnemyDead);

  Testing::DebugLogCapture capture;
  // The caster has no skill 999. The list keeps its two listeners and the lookup logs a single
  // error.
  v.AddListener(ZidLuaSkillEventType::OnDead, 999, "Late");
  EXPECT_EQ(v.luaSkillEventList.size(), 2u);
  const std::string line = std::string(v.DesName().view()) + " 不包含技能 skillID = 999";
  EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{line});
}

// ---- Unit lists, levels, draws ----

TEST(ScriptUnits, ListsComeFromTheHateSystem) {
  ScriptKit k;
  HalvoUnitVirtual& v = VirtualOf(k.u);
  const auto ids = [](const Ref<HalvoUnitVirtual::UnitList>& list) {
    std::vector<uint32_t> ret;
    for (int32_t i = 0; i < list->Count(); ++i) ret.push_back((*list)[i]->ID());
    return ret;
  };
  // The allied list leaves out the caster, while the list of our units checked next contains it.
  EXPECT_EQ(ids(v.GetAllinceUnits()), std::vector<uint32_t>{k.mate->ID()});
  std::vector<uint32_t> ours = ids(v.GetOurUnits());
  // Both sides are sorted because the order in which the hate system lists the units is not part
  // of the check.
  std::sort(ours.begin(), ours.end());
  std::vector<uint32_t> expected = {k.u->ID(), k.mate->ID()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(ids(v.GetEnemyUnits()), std::vector<uint32_t>{k.foe->ID()});

  // Without a hate system the lists must come back empty and not null, since the calls below go
  // straight through the result. This also releases the object that the kit's hate pointer refers
  // to.
  k.u->HateSystem = nullptr;
  EXPECT_EQ(v.GetEnemyUnits()->Count(), 0);
  EXPECT_EQ(v.GetOurUnits()->Count(), 0);
}

TEST(ScriptUnits, LevelsAndUnitsById) {
  ScriptKit k;
  HalvoUnitVirtual& v = VirtualOf(k.u);
  // The level comes from the pair {201, 3} given to the caster when the kit added it.
  EXPECT_EQ(v.GetSkillLevel(kScriptSkill), 3);
  EXPECT_EQ(v.getUnit(k.foe->ID()), k.foe);
  // Id 0 and an id that no unit has both give null, so callers have to check the result.
  EXPECT_EQ(v.getUnit(0), nullptr);
  EXPECT_EQ(v.getUnit(999999), nullptr);
}

TEST(ScriptUnits, DrawsComeFromTheBattlesSeededSource) {
  ScriptKit a;
  ScriptKit b;
  // The two kits must make the same draws in the same order. Each round takes three from either
  // kit and swaps whether the unit or the scene makes them. A private generator in the unit, or
  // one extra draw on one side, would let the two sequences drift apart, and twenty rounds make
  // that hard to miss.
  for (int32_t i = 0; i < 20; ++i) {
    // The unit's draws and the scene's own interleave as one stream.
    EXPECT_EQ(VirtualOf(a.u).RandomNextInt(0, 1000), b.scene->RandomNextInt(0, 1000));
    EXPECT_EQ(VirtualOf(a.u).RandomRange(5000), b.scene->RandomRange(5000));
    EXPECT_EQ(a.scene->RandomNextInt(-5, 5), VirtualOf(b.u).RandomNextInt(-5, 5));
  }
  // A range whose lower bound lies above its upper one yields 0 instead of an error.
  EXPECT_EQ(VirtualOf(a.u).RandomNextInt(5, 4), 0);
  // A chance of 10000 has to succeed and one of -1 has to fail whatever number is drawn; the 5000
  // used above lies in between.
  EXPECT_TRUE(VirtualOf(a.u).RandomRange(10000));
  EXPECT_FALSE(VirtualOf(a.u).RandomRange(-1));
}

// ---- Events and word reports ----

TEST(ScriptEvents, ConSkillAndWordReportsObeyTheSuppressionRawEventsDoNot) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "suppressed" : "open");
    ScriptKit k;
    // Passing true turns the suppression on. It has to be set before the sends below, which are
    // the calls it is meant to affect.
    k.scene->CloseQueueEvent(closed);
    HalvoUnitVirtual& v = VirtualOf(k.u);
    auto report = New<KillWR>();
    // Built with false while SendConSkill is called with true, so the two events of this class can
    // be told apart by CanLaunch.
    auto raw = New<HalvoConSkillEvent>(k.u->ID(), false);
    v.SendConSkill(true);
    v.SendWordReportEvent(report);
    // Sent last, so with the queue open it is the second event of its class, and with the queue
    // closed the only one.
    v.SendEvent(raw);

    const auto con = k.Events<HalvoConSkillEvent>();
    const auto words = k.Events<HalvoWordReportEvent>();
    if (closed) {
      ASSERT_EQ(con.size(), 1u);
      // Compares addresses: the event handed to SendEvent is itself queued and not copied.
      EXPECT_EQ(con[0], raw.get());
      EXPECT_TRUE(words.empty());
    } else {
      ASSERT_EQ(con.size(), 2u);
      EXPECT_TRUE(con[0]->CanLaunch);
      EXPECT_EQ(con[0]->object_id, k.u->ID());
      EXPECT_EQ(con[1], raw.get());
      ASSERT_EQ(words.size(), 1u);
      // The event carries the same report object that was passed in.
      EXPECT_EQ(words[0]->wordReport, report);
      EXPECT_EQ(words[0]->object_id, k.u->ID());
    }
  }
}

TEST(ScriptEvents, StatisticWordReportAppendsToTheUnitsReport) {
  ScriptKit k;
  HalvoUnitVirtual& v = VirtualOf(k.u);
  auto first = New<LaunchSkillWR>();
  auto second = New<KillWR>();
  v.StatisticWordReport(first);
  v.StatisticWordReport(second);
  // A reference to the unit's live list, so the count taken at the end would see anything that the
  // record hooks had added.
  const auto& list = k.u->ReportData()->WordReportList;
  ASSERT_EQ(list->Count(), 2);
  // The reports are kept as the same objects and in the order of the calls.
  EXPECT_EQ((*list)[0], first);
  EXPECT_EQ((*list)[1], second);
  // The record hooks keep nothing.
  v.RecordLaunchSkillWR(k.u->GetSkill(kScriptSkill));
  v.RecordAddBuffWR(&VirtualOf(k.foe), kScriptSkill, 1, 2);
  // The hooks are called with a real skill and a real unit, so the unchanged count of 2 does not
  // come from null arguments.
  v.RecordKillWR(&VirtualOf(k.foe), 10);
  EXPECT_EQ(list->Count(), 2);
}

}  // namespace
}  // namespace HalvoCommon
