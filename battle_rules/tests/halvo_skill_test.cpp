// A unit's skill: its Lua file and functions, the script's damage, the
// defaults of the optional hooks, cool-down changes and target keeping.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::Formula::AttackSource;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonLang::New;
using CommonLang::Ref;
using Testing::BuffUnitKit;
using Testing::FakeLuaFile;

// The script's function names end in this number, as in OH_30101, so the literals in the tests
// have to change with it.
constexpr int32_t kSkill = 30101;

// A skill whose targeting hands out `next` and counts the picks.
class PickingSkill : public HalvoSkill {
 public:
  HalvoUnit* next = nullptr;
  int picks = 0;
  bool allyAlive = true;

 protected:
  // Replaces the real search so that a test decides who is found; null means that nobody was. The
  // counter shows whether Target() kept its old choice or asked again.
  InstanceUnit* PickTarget() override {
    ++picks;
    return next;
  }
  bool HasLivingAlly() const override { return allyAlive; }
};

// A file whose lookups fail.
class BrokenLuaFile : public FakeLuaFile {
 public:
  // The file itself is found and the error comes with the first lookup, which is how a script that
  // cannot be loaded appears to the skill.
  std::shared_ptr<ILuaFunction> GetFunction(const std::string&) override {
    throw std::runtime_error("syntax error");
  }
};

class HalvoSkillTest : public ::testing::Test {
 protected:
  void TearDown() override { kit.scene->Dispose(); }

  // Builds a template, gives its state to a unit and initialises a separate skill object on that
  // state at level 2. The edit runs before Init, which already needs the file name and the skill
  // type. Tests that need a second skill put it on another unit, so that each has its own state
  // and cool-down.
  template <class S = HalvoSkill>
  Ref<S> MakeSkill(const std::function<void(HalvoSkillProp&, SkillTemplate&)>& edit = {},
                   HalvoUnit* on = nullptr) {
    auto tmpl = CommonAI::Zone::testing::SkillBuilder(kSkill).Name("slash").CoolDown(5000).Range(3).Build();
    auto prop = std::dynamic_pointer_cast<HalvoSkillProp>(tmpl->Properties);
    prop->SkillType = HalvoSkillType::SmallSkill;
    if (edit) edit(*prop, *tmpl);
    HalvoUnit* u = on != nullptr ? on : unit;
    auto state = u->AddSkill(tmpl, false);
    auto skill = New<S>();
    skill->Init(state, 2);
    return skill;
  }
  // Drops every file; the recorded arguments go first, as they hold skills
  // that hold the files.
  void ResetFiles() {
    for (auto& [path, file] : kit.lua->files)
      for (auto& [name, fn] : file->functions) fn->calls.clear();
    kit.lua->files.clear();
  }

 public:
  // Public because the case table of the failed hits calls it through a HalvoSkillTest reference,
  // and a derived test class cannot reach a protected member that way.
  FakeLuaFile& File(const std::string& path = "1001/30101") { return kit.lua->File(path); }

 protected:
  static HalvoUnitVirtual& V(HalvoUnit* u) { return BuffUnitKit::V(u); }

  // Must stay ahead of the two units, whose initialisers already use the kit: members are
  // initialised in the order they are declared.
  BuffUnitKit kit;
  HalvoUnit* unit = kit.AddUnit(0);
  HalvoUnit* enemy = kit.AddUnit(1);
};

TEST_F(HalvoSkillTest, TheLuaFileIsNamedByTheSkillsFolder) {
  // An empty folder falls back to 1001, and a plain folder gets a slash and the skill id. A name
  // that already ends in a slash is used exactly as it stands, with no id added.
  const struct {
    const char* folder;
    const char* file;
  } cases[] = {{"", "1001/30101"}, {"hero", "hero/30101"}, {"hero/", "hero/"}};
  for (const auto& c : cases) {
    // Loads made by the previous case would otherwise be counted again.
    kit.lua->loads.clear();
    File(c.file);
    MakeSkill([&](HalvoSkillProp& p, SkillTemplate&) { p.LuaFileName = c.folder; }, kit.AddUnit(0));
    EXPECT_EQ(kit.lua->loads, std::vector<std::string>{c.file}) << c.folder;
  }
}

TEST_F(HalvoSkillTest, AMissingFileIsWarnedAndItsHooksFallBack) {
  Testing::DebugLogCapture capture;
  auto skill = MakeSkill();
  const auto warnings = capture.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "技能(30101)不包含对应的Lua脚本(1001/30101).");
  EXPECT_EQ(skill->GetFunction("OH_30101"), nullptr);
  // Without a file each hook has a default of its own: the skill's own id, no self buff, and a
  // summon that is allowed even with null arguments.
  EXPECT_EQ(skill->TryLaunchExpandSkill(), kSkill);
  EXPECT_FALSE(skill->TryAddSelfBuff());
  EXPECT_TRUE(skill->TrySummonUnit(nullptr, nullptr, nullptr));
}

TEST_F(HalvoSkillTest, ALoadErrorIsLoggedAndWarnedForAllButNormalSkills) {
  kit.lua->files["1001/30101"] = std::make_shared<BrokenLuaFile>();
  for (const HalvoSkillType type : {HalvoSkillType::SmallSkill, HalvoSkillType::NormalSkill}) {
    // One capture per skill type keeps the messages of the two cases apart.
    Testing::DebugLogCapture capture;
    auto skill = MakeSkill([&](HalvoSkillProp& p, SkillTemplate&) { p.SkillType = type; }, kit.AddUnit(0));
    // A normal skill is active at once, so the unit's own skill table has
    // loaded it too when the engine reported the new skill.
    const bool normal = type == HalvoSkillType::NormalSkill;
    const std::vector<std::string> errors =
        normal ? std::vector<std::string>{"syntax error", "syntax error"}
               : std::vector<std::string>{"syntax error"};
    EXPECT_EQ(capture.Texts(LogLevel::Error), errors);
    // Asking for warnings also returns the errors above that level. The small skill therefore
    // shows its error plus a warning of its own, while the normal skill shows its two errors and
    // nothing more.
    const auto warnings = capture.Texts(LogLevel::Warning);
    const std::vector<std::string> expected =
        normal ? std::vector<std::string>{"syntax error", "syntax error"}
               : std::vector<std::string>{"syntax error", "技能(30101)加载Lua脚本失败(1001/30101), syntax error."};
    EXPECT_EQ(warnings, expected);
    // The skill keeps no file.
    EXPECT_EQ(skill->GetFunction("OnKill_30101"), nullptr);
  }
}

TEST_F(HalvoSkillTest, InitLaunchAndStopRunTheirFunctions) {
  auto init = File().Define("OnSkillInit_30101");
  auto begin = File().Define("OnSkillBegin_30101");
  auto stop = File().Define("OnSkillStop_30101");
  auto skill = MakeSkill();
  ASSERT_EQ(init->calls.size(), 1u);
  // The script gets the unit's virtual side and the skill itself, in that order.
  EXPECT_EQ(init->calls[0], (LuaArgs{LuaObject(&V(unit)), LuaObject(skill.get())}));
  EXPECT_TRUE(begin->calls.empty());
  skill->OnSkillLaunch();
  skill->OnSkillStop();
  skill->OnSkillStop();
  EXPECT_EQ(begin->calls.size(), 1u);
  // Stopping is not guarded against repetition: the second call runs the script again, so the
  // script's stop function must cope with that.
  EXPECT_EQ(stop->calls.size(), 2u);
  EXPECT_EQ(skill->Level, 2);
}

TEST_F(HalvoSkillTest, FunctionsLookedUpOnDemandAreKeptOnceFound) {
  File().Define("OnKill_30101");
  auto skill = MakeSkill();
  // Init looks up functions too, and those entries would hide the ones this test is about.
  File().lookups.clear();
  EXPECT_NE(skill->GetFunction("OnKill_30101"), nullptr);
  EXPECT_NE(skill->GetFunction("OnKill_30101"), nullptr);
  EXPECT_EQ(skill->GetFunction("Missing_30101"), nullptr);
  EXPECT_EQ(skill->GetFunction("Missing_30101"), nullptr);
  // A found function is kept after one lookup, while a missing one is asked for each time because
  // there is nothing to keep.
  EXPECT_EQ(File().lookups, (std::vector<std::string>{"OnKill_30101", "Missing_30101", "Missing_30101"}));
}

TEST_F(HalvoSkillTest, TheHitFunctionsResultIsTheDamageRoundedHalfToEven) {
  // A half goes to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4, and -2.5 becomes -2. An
  // integer result passes unchanged.
  const struct {
    LuaValue result;
    int32_t damage;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {int32_t{7}, 7}, {99.4, 99}};
  // Captured by reference, so the one function defined below returns whatever the loop has stored
  // last.
  LuaValue next;
  auto hit = File().Define("OH_30101", [&](const LuaArgs&) { return next; });
  auto skill = MakeSkill();
  for (const auto& c : cases) {
    next = c.result;
    AttackSource source;
    EXPECT_EQ(skill->OnHit(&V(enemy), source), c.damage);
  }
  ASSERT_FALSE(hit->calls.empty());
  const LuaArgs& args = hit->calls[0];
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], LuaObject(&V(unit)));
  EXPECT_EQ(args[1], LuaObject(&V(enemy)));
  EXPECT_EQ(args[3], LuaObject(skill.get()));
}

TEST_F(HalvoSkillTest, AHitIsLoggedWithBothUnitsAndTheSceneFrame) {
  File().Define("OH_30101", [](const LuaArgs&) { return LuaValue(40.0); });
  auto skill = MakeSkill();
  // Two updates bring the frame to 2, a value that cannot be confused with a counter that was left
  // at zero.
  kit.scene->Update(33);
  kit.scene->Update(33);
  ASSERT_EQ(kit.scene->Frame(), 2);
  // Started after the updates, so the hit's line is the only one expected.
  Testing::DebugLogCapture capture;
  AttackSource source;
  source.OutIsCritical = true;
  ASSERT_EQ(skill->OnHit(&V(enemy), source), 40);
  const std::string expected = std::string(unit->DesName.view()) + "[" + std::to_string(unit->ID()) + "]=> " +
                               std::string(enemy->DesName.view()) + "[" + std::to_string(enemy->ID()) +
                               "] 造成伤害 40  暴击:True skillId:30101 CHp = " + std::to_string(enemy->CurrentHP()) + " frame " +
                               std::to_string(kit.scene->Frame());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{expected});
}

TEST_F(HalvoSkillTest, AFileWithoutTheHitFunctionDealsNothingQuietly) {
  // The file exists but defines nothing, which counts as a hit of 0 damage. With no file at all
  // the same call throws, as the next test shows.
  File();
  auto skill = MakeSkill();
  Testing::DebugLogCapture capture;
  AttackSource source;
  EXPECT_EQ(skill->OnHit(&V(enemy), source), 0);
  EXPECT_TRUE(capture.Texts().empty());
}

TEST_F(HalvoSkillTest, EveryFailedHitIsOneTypedError) {
  const struct {
    const char* name;
    std::function<void(HalvoSkillTest&)> setUp;
  } cases[] = {
      {"no file", [](HalvoSkillTest&) {}},
      {"nil result", [](HalvoSkillTest& t) { t.File().Define("OH_30101"); }},
      {"script error",
       [](HalvoSkillTest& t) {
         t.File().Define("OH_30101", [](const LuaArgs&) -> LuaValue { throw std::runtime_error("bad"); });
       }},
  };
  for (const auto& c : cases) {
    // Each case needs a script of its own, and the new skill goes on a new unit.
    ResetFiles();
    c.setUp(*this);
    auto skill = MakeSkill({}, kit.AddUnit(0));
    AttackSource source;
    try {
      skill->OnHit(&V(enemy), source);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const CommonLang::NullReferenceException& e) {
      EXPECT_STREQ(e.what(), "技能30101OnHit,异常") << c.name;
    }
  }
}

TEST_F(HalvoSkillTest, ExpandSkillAndSelfBuffTakeTheScriptsAnswerOrTheirDefault) {
  // Both start as nil and are captured by reference, so changing them later changes what the
  // script answers.
  LuaValue expand, selfBuff;
  auto fnExpand = File().Define("LaunchExpandSkill_30101", [&](const LuaArgs&) { return expand; });
  File().Define("TryAddSelfBuff_30101", [&](const LuaArgs&) { return selfBuff; });
  auto skill = MakeSkill();
  EXPECT_EQ(skill->TryLaunchExpandSkill(), kSkill);  // nil: the own id
  EXPECT_FALSE(skill->TryAddSelfBuff());             // nil: false
  // Lua numbers arrive as doubles, so the id has to be converted back to an integer.
  expand = 30102.0;
  selfBuff = true;
  EXPECT_EQ(skill->TryLaunchExpandSkill(), 30102);
  EXPECT_TRUE(skill->TryAddSelfBuff());
  EXPECT_EQ(fnExpand->calls.back()[2], LuaValue(int32_t{2}));  // the level

  ResetFiles();
  // A file that lacks the functions must give the same defaults as a nil answer.
  File();  // a file without either function
  auto plain = MakeSkill({}, enemy);
  EXPECT_EQ(plain->TryLaunchExpandSkill(), kSkill);
  EXPECT_FALSE(plain->TryAddSelfBuff());
}

TEST_F(HalvoSkillTest, SpellLifeDefaultsToTheTargetsDeath) {
  // Made before any file is defined, so this skill stays on the default for both checks below.
  auto skill = MakeSkill();
  EXPECT_FALSE(skill->TryCheckSpellLife(&V(enemy), nullptr));
  enemy->Kill(false);
  EXPECT_TRUE(skill->TryCheckSpellLife(&V(enemy), nullptr));

  LuaValue answer;
  File("1001/30101").Define("SpellLife_30101", [&](const LuaArgs&) { return answer; });
  auto scripted = MakeSkill({}, kit.AddUnit(0));
  // The enemy is still dead at this point. Getting false shows that a nil answer from the script
  // counts as false and does not fall back to the death check.
  EXPECT_FALSE(scripted->TryCheckSpellLife(&V(enemy), nullptr));  // nil: false
  answer = true;
  EXPECT_TRUE(scripted->TryCheckSpellLife(&V(enemy), nullptr));
}

TEST_F(HalvoSkillTest, APassiveSkillsEffectErrorIsLoggedAndSwallowed) {
  auto ipe = File().Define("IPE_30101", [](const LuaArgs&) -> LuaValue { throw std::runtime_error("boom"); });
  auto active = MakeSkill();
  // The function exists, but a skill that is not passive leaves it alone.
  active->InitPasEffect();
  EXPECT_TRUE(ipe->calls.empty());

  auto passive = MakeSkill([](HalvoSkillProp& p, SkillTemplate&) { p.SkillType = HalvoSkillType::PassiveSkill; },
                           enemy);
  Testing::DebugLogCapture capture;
  // The script's error ends up in the log and does not reach the caller, so one faulty passive
  // skill cannot interrupt whoever sets up the effects.
  EXPECT_NO_THROW(passive->InitPasEffect());
  ASSERT_EQ(ipe->calls.size(), 1u);
  EXPECT_EQ(ipe->calls[0], (LuaArgs{LuaObject(&V(enemy)), int32_t{kSkill}}));
  EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"初始化被动技能30101,异常 =boom"});
}

TEST_F(HalvoSkillTest, SummonsTakeTheScriptsAnswerElseTheActorHooksAttributes) {
  // The hooks are static and their lambdas refer to locals of this test. Clearing them in a
  // destructor also covers an early return from a failed ASSERT, after which later tests would
  // call into dead variables.
  struct HookGuard {
    ~HookGuard() {
      HalvoActorProp::GetActorProp = nullptr;
      HalvoActorProp::GetSummonerSkillLv = nullptr;
    }
  } guard;
  std::vector<int32_t> asked;
  auto made = New<HalvoActorProp>();
  HalvoActorProp::GetActorProp = [&](int32_t id, int32_t quality, int32_t lv, int32_t star, int32_t strong) {
    asked = {id, quality, lv, star, strong};
    return made;
  };
  HalvoActorProp::GetSummonerSkillLv = [&](HalvoUnitVirtual* launcher, int32_t id, int32_t fromSkill,
                                           const Ref<SkillLevelList>& list) {
    EXPECT_EQ(launcher, &V(unit));
    EXPECT_EQ(id, 2001);
    // The hook adds to the list it is handed and returns null, yet the entry is found in
    // made->SkillLevel below, so the list and not the return value carries the result.
    list->Add(New<SkillLevel>(fromSkill, 5));
    return nullptr;
  };
  V(unit).Prop->Quality = 3;
  V(unit).Prop->Lv = 40;
  V(unit).Prop->StarLv = 2;
  auto summonInfo = CommonAI::Zone::testing::UnitBuilder(2001).Build();
  CommonAI::Zone::SummonUnit summon(2001);
  summon.FromSkillID = kSkill;

  auto skill = MakeSkill();
  EXPECT_TRUE(skill->TrySummonUnit(&V(unit), &summon, summonInfo));
  // The id is that of the summoned template; 3, 40 and 2 are the launcher's quality, level and
  // stars set above.
  EXPECT_EQ(asked, (std::vector<int32_t>{2001, 3, 40, 2, 10000}));
  // The actor hook's object itself becomes the summon's attributes, not a copy.
  EXPECT_EQ(summonInfo->Properties, made);
  ASSERT_EQ(made->SkillLevel->Count(), 1);
  EXPECT_EQ((*made->SkillLevel)[0]->skillID, kSkill);

  // A script's answer settles it and the hooks are not asked.
  File("1001/30101").Define("TrySummonUnit_30101", [](const LuaArgs&) { return LuaValue(false); });
  auto scripted = MakeSkill({}, kit.AddUnit(0));
  asked.clear();
  // The hooks are still installed, so the empty list afterwards proves that the script's answer,
  // even a refusal, comes before them.
  EXPECT_FALSE(scripted->TrySummonUnit(&V(unit), &summon, summonInfo));
  EXPECT_TRUE(asked.empty());
}

TEST_F(HalvoSkillTest, ChangeTotalCDSetsTheFollowingCoolDownsAtTheCurrentCastRate) {
  // The decrease is the cool-down at the current cast rate less the wanted total. At rate 0 that
  // is 5000 - 2000 = 3000; at 0.5 the cool-down is already 2500, which leaves 500. Both cases end
  // at a length of 2000.
  const struct {
    float fastCast;
    int32_t decrease;
  } cases[] = {{0.0f, 3000}, {0.5f, 500}};
  for (const auto& c : cases) {
    HalvoUnit* u = kit.AddUnit(0);
    // Set before ChangeTotalCD(), which works with the rate in force when it is called.
    u->SetFastCastRate(c.fastCast);
    auto skill = MakeSkill({}, u);
    skill->ChangeTotalCD(2000);
    EXPECT_EQ(skill->state->GetDecreaseTotalTimeMS(), c.decrease) << c.fastCast;
    EXPECT_EQ(skill->state->CoolDownLength(), 2000) << c.fastCast;
  }
}

TEST_F(HalvoSkillTest, ReadinessRageAndCoolDownQuestions) {
  auto skill = MakeSkill();
  EXPECT_TRUE(skill->IsReady());
  skill->state->StartCD(5000);
  EXPECT_FALSE(skill->IsReady());
  EXPECT_EQ(skill->RemainCD(), 5000);
  skill->ClearCD();
  EXPECT_EQ(skill->RemainCD(), 0);
  EXPECT_EQ(skill->DesName(), "slash_30101");

  auto big = MakeSkill([](HalvoSkillProp& p, SkillTemplate&) { p.SkillType = HalvoSkillType::BigSkill; }, enemy);
  EXPECT_TRUE(big->IsConSkill());
  enemy->MaxMP(1000);
  enemy->CurrentMP(999);
  // A big skill needs full rage: 999 of 1000 is not enough.
  EXPECT_FALSE(big->IsMeetMP());
  enemy->CurrentMP(1000);
  EXPECT_TRUE(big->IsMeetMP());
  // A small skill passes without regard to rage, and nothing was set up for its unit.
  EXPECT_TRUE(skill->IsMeetMP());
}

TEST_F(HalvoSkillTest, ARangeCountsUpToTheAttackRangeInclusive) {
  auto skill = MakeSkill<PickingSkill>();
  skill->next = enemy;
  // The template's range is 3, and a target at exactly 3.0 still counts.
  const struct {
    float x;
    bool inRange;
  } cases[] = {{2.9f, true}, {3.0f, true}, {3.01f, false}};
  for (const auto& c : cases) {
    enemy->setPos(c.x, 0, false);
    EXPECT_EQ(skill->IsInRange(), c.inRange) << c.x;
    EXPECT_EQ(skill->CanLaunch(), c.inRange) << c.x;
  }
  // Without anyone to pick, nothing is in range.
  auto lonely = MakeSkill<PickingSkill>({}, kit.AddUnit(0));
  EXPECT_FALSE(lonely->IsInRange());
  // A skill that moves to a point is always in range and has no target.
  auto mover = MakeSkill<PickingSkill>(
      [](HalvoSkillProp& p, SkillTemplate&) { p.TargetProperties->TarType = TargetType::RandomScenePos; },
      kit.AddUnit(0));
  mover->Target(enemy);
  EXPECT_TRUE(mover->IsInRange());
  // The target set two lines up is not handed out, because this kind of skill aims at a point.
  EXPECT_EQ(mover->Target(), nullptr);
}

TEST_F(HalvoSkillTest, ACoolDownFreshSkillKeepsItsTargetOnlyWhileTheSharedIntervalIsOver) {
  HalvoUnit* other = kit.AddUnit(1);
  // MinHP is used because the default selection makes IsForceFresh() true, and then each Target()
  // call would pick anew and there would be no keeping to observe.
  auto skill = MakeSkill<PickingSkill>([](HalvoSkillProp& p, SkillTemplate&) {
    p.TarCDFresh = true;
    p.TargetProperties->TarType = TargetType::MinHP;
  });
  skill->next = enemy;
  EXPECT_EQ(skill->Target(), enemy);
  EXPECT_EQ(skill->picks, 1);

  skill->next = other;
  // With the shared interval over, the living target is kept even though the search would now
  // return someone else, and the pick count stays at 1.
  unit->IsSkillCDOver = true;
  EXPECT_EQ(skill->Target(), enemy);  // kept
  EXPECT_EQ(skill->picks, 1);
  unit->IsSkillCDOver = false;
  EXPECT_EQ(skill->Target(), other);  // picked again while the interval runs
  EXPECT_EQ(skill->picks, 2);

  // Without TarCDFresh the living target is kept either way; a dead one is
  // replaced, and a pick of none clears it.
  skill->Prop->TarCDFresh = false;
  skill->next = enemy;
  // The search would now give enemy, but other is alive and so remains the target.
  EXPECT_EQ(skill->Target(), other);
  other->Kill(false);
  EXPECT_EQ(skill->Target(), enemy);
  skill->next = nullptr;
  enemy->Kill(false);
  EXPECT_EQ(skill->Target(), nullptr);
  // The stored target is cleared as well, so no dead unit is left behind in it.
  EXPECT_EQ(skill->SkillTarget(), nullptr);
}

TEST_F(HalvoSkillTest, ANearestSkillPicksEveryTime) {
  auto skill = MakeSkill<PickingSkill>();
  // Asserted first, since this is the property that makes the skill search on each call.
  ASSERT_TRUE(skill->IsForceFresh());
  skill->next = enemy;
  skill->Target();
  skill->Target();
  EXPECT_EQ(skill->picks, 2);
}

TEST_F(HalvoSkillTest, ASkillOnOtherAlliesNeedsALivingAlly) {
  auto onAllies = MakeSkill<PickingSkill>([](HalvoSkillProp&, SkillTemplate& t) {
    t.ExpectTarget = SkillTemplate::CastTarget::AlliesExcludeSelf;
  });
  auto onEnemies = MakeSkill<PickingSkill>({}, enemy);
  EXPECT_TRUE(onAllies->TryCanLaunch());
  onAllies->allyAlive = false;
  // Both skills are told that no ally is alive, but the one that expects enemies does not depend
  // on it.
  onEnemies->allyAlive = false;
  EXPECT_FALSE(onAllies->TryCanLaunch());
  EXPECT_TRUE(onEnemies->TryCanLaunch());
}

}  // namespace
}  // namespace HalvoCommon
