// The render unit over a formation view: the bar style chosen by the
// unit's template, the quality aura, hits and numbers, skills and their
// effects, buffs, the energy glow and the death sequence.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/effects/anim_effect_components.h"
#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/skeleton/unit_animation.h"
#include "battle_view/tests/units/render_unit_fixture.h"
#include "config/config_tools.h"
#include "game_utils/particels_order_set.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "resources/game_used_res_comp.h"

namespace RenderUnitTesting {
namespace {

using HalvoCommon::HalvoSkillType;

// ---------------------------------------------------------------- bar styles

struct BarCase {
  // Doubles as the suffix of the generated test name, so it has to be unique in the list and made
  // of letters, digits or underscores, as gtest demands.
  const char* name;
  UnitPlan plan;
  // Written to control->FuncID before the unit is made.
  int32_t funcId;
  // Skill template id whose cooldown the bar follows, or 0 for none. The test also derives the
  // single progress style from it: any value other than 0 expects that style.
  int32_t listener;
  bool visible;  // the bar's IsVisible and its object's active state
  // Expects a baseScale of exactly 2. When false, the test only asks that the scale is something
  // else.
  bool boss;
  // This and hpShown are compared only when visible is true.
  bool spShown;
  bool hpShown;
};

// gtest finds this overload by argument-dependent lookup and prints the case name on a failure.
// Without it the struct would be dumped as raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class RenderUnitBarTest : public RenderUnitWorld, public ::testing::WithParamInterface<BarCase> {};

// Everything the bar choice reads (the function id, the skill templates and the plan) is in place
// before MakeUnit, because the expectations look at the unit just as it was made, with no later
// refresh.
TEST_P(RenderUnitBarTest, TheTemplatePicksTheBar) {
  const BarCase& c = GetParam();
  control->FuncID = c.funcId;
  // The three skills are registered for every case, but only the pet plans refer to them. 11 is a
  // normal skill and can never be the one listened to; 12 and 13 are small skills and can.
  AddSkill(11, HalvoSkillType::NormalSkill);
  AddSkill(12, HalvoSkillType::SmallSkill);
  AddSkill(13, HalvoSkillType::SmallSkill);
  BaseRenderUnit* unit = MakeUnit(c.plan);
  UI_UnitHP_SP* bar = unit->UI_UnitHP_SP().Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(unit->GetSceneObject().GetName(), "Unit_" + std::to_string(c.plan.id));
  EXPECT_EQ(unit->listenerCDSkillTemplateId, c.listener);
  EXPECT_EQ(bar->IsVisible, c.visible);
  EXPECT_EQ(bar->GetSceneObject().ActiveSelf(), c.visible);
  EXPECT_EQ(bar->IsSingleProgressStyle, c.listener != 0);
  EXPECT_EQ(bar->baseScale == 2, c.boss);
  // A hidden bar ends the check here, so the state of its two sliders is left open.
  if (!c.visible) return;
  const auto shown = [&](const char* part) { return bar->GetTransform().Find(part)->GetSceneObject().ActiveSelf(); };
  EXPECT_EQ(shown("SliderSP"), c.spShown);
  EXPECT_EQ(shown("SliderHP"), c.hpShown);
}

// Each pair is a skill id and a number that is 0 while the skill is not learnt. The order matters,
// since the first learnt small skill wins.
UnitPlan Pet(std::vector<std::pair<int32_t, int32_t>> skills) {
  UnitPlan plan;
  plan.type = UnitType::TYPE_PET;
  plan.skills = std::move(skills);
  return plan;
}

// Leaves id, index and quality at the plan's defaults; callers that make several units set the id
// themselves.
UnitPlan Of(UnitType type, uint8_t force, bool elite, bool canBeTarget = true) {
  UnitPlan plan;
  plan.type = type;
  plan.force = force;
  plan.elite = elite;
  plan.canBeTarget = canBeTarget;
  return plan;
}

// In the first case 11 is skipped as a normal skill and 12 because its number is 0, so 13 is the
// listener; without 13 in the second case nothing is left and the bar is hidden. The first vice
// play case keeps bar->IsVisible true while both sliders are off, which is a different state from
// the untargetable unit, whose whole bar is inactive.
INSTANTIATE_TEST_SUITE_P(
    Styles, RenderUnitBarTest,
    ::testing::Values(
        BarCase{"PetListensToItsFirstLearntSmallSkill", Pet({{11, 3}, {12, 0}, {13, 2}}), 0, 13, true, false, false,
                false},
        BarCase{"PetWithoutSmallSkillHasNoBar", Pet({{11, 3}, {12, 0}}), 0, 0, false, false, false, false},
        BarCase{"EliteMonsterOfSecondVicePlayHasNoEnergy", Of(UnitType::TYPE_MONSTER, 0, true), 15002, 0, true, true,
                false, true},
        BarCase{"ElitePlayerOfSecondVicePlayKeepsEnergy", Of(UnitType::TYPE_PLAYER, 1, true), 15002, 0, true, true,
                true, true},
        BarCase{"EnemyMonsterOfFirstVicePlayShowsNoBars", Of(UnitType::TYPE_MONSTER, 1, false), 15001, 0, true, false,
                false, false},
        BarCase{"UntargetableUnitHasNoBar", Of(UnitType::TYPE_PLAYER, 0, false, false), 0, 0, false, false, false,
                false},
        BarCase{"PlainUnitShowsBothBars", Of(UnitType::TYPE_MONSTER, 1, false), 15002, 0, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- quality aura

class RenderUnitAuraTest : public RenderUnitWorld {
 protected:
  // The base set-up comes first because it provides the folder and runtime used here. The pool,
  // its resource path and the lookup hook must all be ready before a test calls MakeUnit, which
  // already asks for the aura.
  void SetUp() override {
    RenderUnitWorld::SetUp();
    // The aura file: a particle effect with an order set and a grandchild.
    const char* aura = R"({"name": "Hero_MaskQuality_Effect2",
      "components": [{"type": "ParticleSystemRenderer"},
        {"type": "ParticleSystem", "params": {"duration": 1, "loop": true, "sortingOrder": 50}},
        {"type": "ParticelsOrderSet", "params": {"BaseRendererOrder": 50}}],
      "children": [{"name": "Ring", "children": [{"name": "Spark"}]}]})";
    const auto target = folder.Path() / "Prefabs/Effect/Fx";
    std::filesystem::create_directories(target);
    // File name, template name and effect key are the same text, so the hook below can turn a key
    // straight into a file.
    Write(target / "Hero_MaskQuality_Effect2.asset",
          Platform::Assets::BundleBuilder().AddTemplate("Hero_MaskQuality_Effect2", aura).Build());
    ResourceManager::SetLocalFolder(folder.Path());  // takes in the new file
    auto& registry = runtime.Registry();
    // This state is static and outlives a single test, so it is reset before use here and again in
    // TearDown.
    GameUsedResComp::ResetForTests();
    GameUsedResComp::RegisterType(registry);
    // Registers the render components only if the registry does not have them yet, with
    // LineRenderer standing for the whole group.
    if (registry.Of<Platform::Engine::LineRenderer>() == nullptr)
      Platform::Engine::RegisterEffectRenderComponents(registry);
    RegisterAnimEffectComponents(registry);
    auto resMain = runtime.CreateObject("Shared");
    resMain->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
    ClientEffectResPool::ClearReadyPool();
    // The raw pointer does not own the pool; the component belongs to the EffectPool object in the
    // runtime. The static shared pointer set below therefore has to be dropped in TearDown.
    pool = ClientEffectResPool::CreateEffectResPool(*runtime.CreateObject("EffectPool")).Get();
    pool->SetResPath("Prefabs/Effect/");
    ClientEffectResPool::SetShared(pool);
    runtime.Step(kStep);
    // Replaces the config table: each key is recorded and then used as the file name in one fixed
    // directory. Only Hero_MaskQuality_Effect2 has a file there, so another key is recorded but
    // loads nothing.
    ConfigTools::GetMapEffectParam = [this](const CommonLang::Ref<MapEffectParam>& param, const Str& key) {
      keys.push_back(key.str());
      param->fileName = key;
      param->filePath = Str("Prefabs/Effect/Fx");
    };
  }
  // The hook captures this fixture, so it is cleared before the fixture goes away. The ready pool,
  // the shared pool pointer and the resource state are static and would otherwise carry over into
  // the next test.
  void TearDown() override {
    ConfigTools::GetMapEffectParam = nullptr;
    RenderUnitWorld::TearDown();
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
    GameUsedResComp::ResetForTests();
  }
  ClientEffectResPool* pool = nullptr;
  // Keys asked of the lookup hook, in order. An empty list shows that the unit turned the aura
  // down before it looked anything up.
  std::vector<std::string> keys;
};

// Slot 100 is refused even with quality 2, and quality 1 is refused even in an ordinary slot, so
// each condition is tested with the other one met.
TEST_F(RenderUnitAuraTest, OnlyQualityTwoAndUpOutsideSlotHundredShowIt) {
  struct Case {
    int32_t index;
    int32_t quality;
    bool shown;
  };
  // Units of earlier rounds stay in the view, so each round takes a new id.
  uint32_t id = 1;
  for (const Case c : {Case{100, 2, false}, Case{3, 1, false}, Case{3, 2, true}}) {
    UnitPlan plan;
    plan.id = id++;
    plan.index = c.index;
    plan.quality = c.quality;
    keys.clear();
    BaseRenderUnit* unit = MakeUnit(plan);
    SCOPED_TRACE(testing::Message() << "index " << c.index << " quality " << c.quality);
    EXPECT_EQ(static_cast<bool>(unit->qualityEffect), c.shown);
    if (!c.shown) {
      EXPECT_TRUE(keys.empty());
      EXPECT_EQ(unit->qualityEffectKey, "");
      continue;
    }
    // One lookup for one unit, and quality 2 leads to the key that ends in 2.
    EXPECT_EQ(keys, std::vector<std::string>{"Hero_MaskQuality_Effect2"});
    EXPECT_EQ(unit->qualityEffectKey, "Hero_MaskQuality_Effect2");
    auto& aura = unit->qualityEffect->GetTransform();
    EXPECT_EQ(aura.GetParent().Get(), &unit->GetTransform());
    EXPECT_EQ(aura.GetLocalScale(), (Vector3{0.15f, 0.15f, 0.15f}));
    const Vector3 angles = aura.GetEulerAngles();
    EXPECT_NEAR(angles.x, 75, 1e-3);
    EXPECT_NEAR(angles.y, 0, 1e-3);
    EXPECT_NEAR(angles.z, 0, 1e-3);
    EXPECT_EQ(aura.GetSceneObject().GetLayer(), 8);
    // Spark sits two levels below the aura's root, so this fails if the layer is set only on the
    // root or on its direct children.
    EXPECT_EQ(aura.Find("Ring")->Find("Spark")->GetSceneObject().GetLayer(), 8);
    // The aura's file says 50, but the unit overrides it with 39. That is one below the 40 a
    // loaded unit sorts at, so the aura is drawn behind the body.
    EXPECT_EQ(aura.GetSceneObject().GetComponent<Platform::Engine::Renderer>()->GetSortingOrder(), 39);

    // Shown once: the same key again asks nothing; removal hands it back.
    unit->ShowQualityEffect();
    // ShowQualityEffect ran a second time, yet the count stays at 1: the call returned before the
    // lookup because this key is already shown.
    EXPECT_EQ(keys.size(), 1u);
    unit->RemoveQualityEffect();
    EXPECT_FALSE(unit->qualityEffect);
  }
}

// Quality 3 passes the quality rule but has no file, so the effect handle is empty in all four
// rounds. The number of recorded keys is what tells a refused aura (0) from one that was asked for
// (1).
TEST_F(RenderUnitAuraTest, EnemiesOfHomeAndFirstVicePlayShowNoneUnlessElite) {
  uint32_t id = 1;
  for (const int32_t func : {40002, 15001}) {
    for (const bool elite : {false, true}) {
      control->FuncID = func;
      UnitPlan plan = Of(UnitType::TYPE_MONSTER, 1, elite);
      plan.id = id++;
      plan.quality = 3;
      // MakeUnit runs inside this expectation, so the keys are filled by the time the next line
      // counts them.
      EXPECT_EQ(static_cast<bool>(MakeUnit(plan)->qualityEffect), false);  // no such file: nothing
      EXPECT_EQ(keys.size(), elite ? 1u : 0u) << func << " elite " << elite;
      keys.clear();
    }
  }
}

// ---------------------------------------------------------------- hits and numbers

TEST_F(RenderUnitWorld, HitsLaunchTheirEffectsAndShowTheHpTaken) {
  // An empty plan gives the unit id 1, force 0 and index 3, which is where those numbers in the
  // expectations of this and later tests come from.
  BaseRenderUnit* unit = MakeUnit({});
  // The event carries the damage as a positive amount and the number is shown negated, so 250
  // appears as -250. The event's own effect is launched first, then the target effects in list
  // order.
  CommonAI::Zone::UnitHitEvent crit(1);
  crit.hp = 250;
  crit.isCritical(true);
  crit.effect(Effect("Hit_Crit"));
  auto targets = New<CommonLang::List<Ref<CommonAI::Zone::LaunchEffect>>>();
  targets->Add(Effect("Hit_A"));
  targets->Add(Effect("Hit_B"));
  crit.TargetEffects(targets);
  unit->OnHurt(crit);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Hit_Crit", "Hit_A", "Hit_B"}));
  EXPECT_EQ(numbers, (std::vector<ShownNumber>{{1, FlyWords::NumType::CritDamage, -250}}));

  // No hp is set on this hit, so its effect is launched but no number appears; the second number
  // in the list below comes from the plain hit.
  CommonAI::Zone::UnitHitEvent miss(1);
  miss.effect(Effect("Hit_Miss"));
  unit->OnHurt(miss);
  CommonAI::Zone::UnitHitEvent plain(1);
  plain.hp = 7;
  unit->OnHurt(plain);
  // The plain hit carries no effect, so the last one shown is still that of the miss.
  EXPECT_EQ(Shown().back(), "Hit_Miss");
  EXPECT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers.back(), (ShownNumber{1, FlyWords::NumType::NormalDamage, -7}));
}

// Zero changes show nothing. Energy keeps its sign (-3 stays -3), while a shield amount is negated
// (40 becomes -40).
TEST_F(RenderUnitWorld, HealsEnergyAndShieldsShowTheirNumbersWhileEnabled) {
  BaseRenderUnit* unit = MakeUnit({});
  unit->OnModifyHP(0);
  // 5,000,000,012 minus 2^32 (4,294,967,296) leaves 705,032,716, which is the number expected
  // below.
  unit->OnModifyHP(5'000'000'012);  // narrowed to 32 bits
  unit->OnModifySP(0, false);
  unit->OnModifySP(-3, true);
  unit->OnShield(40);
  // From here the two changes of 9 leave no number, while the shield of 2 still does.
  unit->SetEnabled(false);
  unit->OnModifyHP(9);
  unit->OnModifySP(9, false);
  unit->OnShield(2);  // enabled or not
  EXPECT_EQ(numbers, (std::vector<ShownNumber>{{1, FlyWords::NumType::NormalCure, static_cast<int32_t>(5'000'000'012)},
                                               {1, FlyWords::NumType::MpChange, -3},
                                               {1, FlyWords::NumType::Shield, -40},
                                               {1, FlyWords::NumType::Shield, -2}}));
}

TEST_F(RenderUnitWorld, HpChangesReachTheViewListenerWithSlotAndMaximum) {
  UnitPlan plan;
  plan.force = 1;
  plan.index = 4;
  BaseRenderUnit* unit = MakeUnit(plan);
  std::vector<std::vector<int64_t>> heard;
  view->unitHpChangedListener = [&](int32_t force, int32_t index, int64_t hp, int64_t max) {
    heard.push_back({force, index, hp, max});
  };
  unit->OnHpChanged(60);
  // Only 60 is passed in; force and index come from the plan and the maximum of 100 from the
  // unit's own data.
  EXPECT_EQ(heard, (std::vector<std::vector<int64_t>>{{1, 4, 60, 100}}));
}

// ---------------------------------------------------------------- skills

TEST_F(RenderUnitWorld, SkillEffectsAreKeptUntilTheSkillStopsOrIsBlocked) {
  AddSkill(21, HalvoSkillType::NormalSkill, {{"Attack", false}});
  AddSkill(22, HalvoSkillType::NormalSkill, {{"Attack", false}});
  BaseRenderUnit* unit = MakeUnit({});
  std::vector<std::vector<int32_t>> launched;
  view->UnitLaunchSkillListener = [&](int32_t force, int32_t index, int32_t skill) {
    launched.push_back({force, index, skill});
  };
  CommonAI::Zone::UnitLaunchSkillEvent launch;
  launch.skill_id(21);
  unit->OnSkill(launch);
  EXPECT_EQ(launched, (std::vector<std::vector<int32_t>>{{0, 3, 21}}));
  ASSERT_NE(unit->currentSkill, nullptr);

  // The last argument is the skill the effect belongs to, which the unit compares with its current
  // skill.
  auto effectOf = [](const char* name, int32_t skill) {
    CommonAI::Zone::UnitEffectEvent e(1, Effect(name), skill);
    return e;
  };
  unit->OnEffect(effectOf("Slash", 21));
  unit->OnEffect(effectOf("Other", 99));  // shown, not the current skill's
  unit->OnEffect(effectOf("Spin", 21));
  // Three effects were shown but two are kept: the one of skill 99 does not match the current
  // skill 21.
  ASSERT_EQ(unit->allSkillEffects.size(), 2u);

  // Another skill's stop or block changes nothing.
  unit->OnSkillStoped(22);
  unit->OnSkillBlocked(22);
  EXPECT_EQ(unit->currentSkill->ID, 21);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Slash", "Other", "Spin"}));

  // Blocking takes the kept effects out of the view as well as out of the list. Other was never
  // kept, so it survives.
  unit->OnSkillBlocked(21);
  EXPECT_TRUE(unit->allSkillEffects.empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Other"});

  unit->OnEffect(effectOf("Again", 21));
  // Unlike a block, a stop only forgets the kept effects and the current skill; the effect itself
  // stays in the view.
  unit->OnSkillStoped(21);
  EXPECT_EQ(unit->currentSkill, nullptr);
  EXPECT_TRUE(unit->allSkillEffects.empty());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Other", "Again"}));  // it runs out by itself
}

TEST_F(RenderUnitWorld, EventsPlayTheirActions) {
  AddSkill(81, HalvoSkillType::NormalSkill, {{"Attack", false}, {"Victory", true}})->IsSingleAction = true;
  AddSkill(82, HalvoSkillType::NormalSkill, {{"Attack", false}, {"Victory", true}});
  BaseRenderUnit* unit = MakeUnit({});
  // The animation checks below need a loaded skeleton, so the test stops here if loading fails.
  ASSERT_TRUE(LoadSkeleton(*unit));
  auto& anim = *unit->unitAnimation;
  auto skill = [&](int32_t id, uint8_t index) {
    CommonAI::Zone::UnitLaunchSkillEvent launch;
    launch.skill_id(id);
    launch.action_index(index);
    launch.action_speed(2);
    unit->OnSkill(launch);
  };
  skill(81, 1);  // a single action: the one at the index
  EXPECT_EQ(anim.CurAnimationName(), "Victory");
  EXPECT_FLOAT_EQ(unit->SkeletonAnimation()->TimeScale(), 2);
  skill(82, 1);  // a queue starts from its first action
  EXPECT_EQ(anim.CurAnimationName(), "Attack");
  // Moves the running queue of skill 82 on to its second action, at index 1.
  unit->PlaySkillActChange(CommonAI::Zone::UnitSkillActionChangeEvent(1, 1));
  EXPECT_EQ(anim.CurAnimationName(), "Victory");

  CommonAI::Zone::UnitDamageEvent hurt;
  // The event names no action yet, so the unit falls back to Damaged; the name set below takes
  // precedence over that.
  unit->OnUnitDamageEvent(hurt);
  EXPECT_EQ(anim.CurAnimationName(), "Damaged");
  hurt.DamageActionName = Str("Death");
  unit->OnUnitDamageEvent(hurt);
  EXPECT_EQ(anim.CurAnimationName(), "Death");

  // OnActChange takes no argument and reads the status from the unit's data, so the status has to
  // be written before each call.
  unit->GetUnitDE()->ActionStatus = CommonAI::Zone::UnitActionStatus::Move;
  unit->OnActChange();
  EXPECT_EQ(anim.CurAnimationName(), "Move");
  unit->GetUnitDE()->ActionStatus = CommonAI::Zone::UnitActionStatus::Skill;
  unit->OnActChange();  // other states leave the action alone
  EXPECT_EQ(anim.CurAnimationName(), "Move");
  unit->GetUnitDE()->ActionStatus = CommonAI::Zone::UnitActionStatus::Stun;
  unit->OnActChange();
  EXPECT_EQ(anim.CurAnimationName(), "Idle");
}

TEST_F(RenderUnitWorld, UnknownSkillIsIgnored) {
  BaseRenderUnit* unit = MakeUnit({});
  CommonAI::Zone::UnitLaunchSkillEvent launch;
  launch.skill_id(404);
  unit->OnSkill(launch);
  EXPECT_EQ(unit->currentSkill, nullptr);
}

// ---------------------------------------------------------------- buffs

TEST_F(RenderUnitWorld, LinkBuffAimedAtItselfShowsNoEffectAndNoLockAction) {
  // Points at the effect record inside the template itself, kept to check at the end that
  // launching did not write to it.
  Ref<CommonAI::Zone::LaunchEffect> chain;
  auto prop = AddBuff(31, {"Chain", "link_Beam"}, [&](CommonAI::Zone::BuffTemplate& b) {
    b.LockStateAction = Str("Bound");
    chain = (*b.BindingEffectList)[0];
  });
  prop->ConType = HalvoCommon::BuffConType::Link;
  prop->PlayerActionName = Str("Victory");
  // Has no effects and only a lock action, which proves below that lock actions do work when the
  // buff is not a link to the unit itself.
  AddBuff(32, {}, [](CommonAI::Zone::BuffTemplate& b) { b.LockStateAction = Str("Attack"); });
  BaseRenderUnit* unit = MakeUnit({});
  ASSERT_TRUE(LoadSkeleton(*unit));
  UnitPlan other;
  other.id = 2;
  other.force = 1;
  BaseRenderUnit* target = MakeUnit(other);

  // The last argument is the unit at the other end of the link: 1 is the unit itself, 2 the target
  // made above and 0 none.
  CommonAI::Zone::UnitLaunchBuffEvent self(1, 31, 1, 500, false, 1, 1);
  unit->OnBuffBegin(self);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(unit->unitAnimation->CurAnimationName(), "Victory");  // the player action, no lock action
  unit->OnBuffBegin(CommonAI::Zone::UnitLaunchBuffEvent(1, 32, 1, 500, false, 1, 0));
  EXPECT_EQ(unit->unitAnimation->CurAnimationName(), "Attack");  // an ordinary buff's lock action

  CommonAI::Zone::UnitLaunchBuffEvent linked(1, 31, 1, 500, false, 1, 2);
  unit->OnBuffBegin(linked);
  // The plain effect on both ends, the link effect once.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Chain", "Chain", "link_Beam"}));
  const auto& effects = view->effectObject->InsertList();
  ASSERT_EQ(effects.size(), 3u);
  // The time comes from the event and not from the template, and each launched effect carries the
  // buff's id.
  for (const auto& e : effects) {
    EXPECT_EQ(e->LaunchEffect()->EffectTimeMS, 500);
    EXPECT_EQ(e->buffTemplateId, 31);
  }
  EXPECT_EQ(effects[0]->bindRender.Get(), unit);
  EXPECT_EQ(effects[1]->bindRender.Get(), target);
  // The template's own records are not touched.
  EXPECT_EQ(chain->EffectTimeMS, 1);
}

TEST_F(RenderUnitWorld, SharedBuffLooksReplaceTheirOwnEffects) {
  using HalvoCommon::BuffConType;
  using HalvoCommon::BuffPropType;
  // Each shared buff gets an effect named after its own id, so the shown name tells which one was
  // picked.
  for (const int32_t shared : {401, 402, 404, 405}) AddBuff(shared, {"Common_" + std::to_string(shared)});
  struct Case {
    BuffConType con;
    bool dispelled;
    BuffPropType prop;
    bool useNormal;
    std::string shown;
  };
  // Silent shows the order of the checks: dispelled gives 402, otherwise the RapidlyRate property
  // gives 401, and with neither the buff keeps its own effect. The last case repeats the first
  // with useNormal off, and that alone brings back Own in place of Common_405.
  const Case cases[] = {
      {BuffConType::Stun, true, BuffPropType::None, true, "Common_405"},
      {BuffConType::Charm, true, BuffPropType::None, true, "Common_404"},
      {BuffConType::Silent, true, BuffPropType::None, true, "Common_402"},
      {BuffConType::Silent, false, BuffPropType::RapidlyRate, true, "Common_401"},
      {BuffConType::Silent, false, BuffPropType::None, true, "Own"},
      {BuffConType::Stun, true, BuffPropType::None, false, "Own"},
  };
  BaseRenderUnit* unit = MakeUnit({});
  int32_t id = 50;
  for (const Case& c : cases) {
    // The ids run from 51 to 56, clear of the shared buffs at 401 to 405.
    auto prop = AddBuff(++id, {"Own"});
    prop->ConType = c.con;
    prop->Dispelled = c.dispelled;
    prop->PropType = c.prop;
    prop->UseNormalEffect = c.useNormal;
    // Empties the view so that the single expected name can only come from this round.
    view->effectObject->ClearAllEffect();
    unit->OnBuffBegin(CommonAI::Zone::UnitLaunchBuffEvent(1, id, 1, 900, false, 1, 0));
    EXPECT_EQ(Shown(), std::vector<std::string>{c.shown}) << "buff " << id;
    const auto& effects = view->effectObject->InsertList();
    ASSERT_FALSE(effects.empty());
    // Even with a borrowed look the effect is filed under the buff that began, 51 for the first
    // case and not 405.
    EXPECT_EQ(effects.back()->buffTemplateId, id);
    EXPECT_EQ(effects.back()->LaunchEffect()->EffectTimeMS, 900);
  }
}

TEST_F(RenderUnitWorld, HidingBuffsDeactivateTheUnitExceptTheTintedOne) {
  auto hide = AddBuff(61, {});
  hide->ConType = HalvoCommon::BuffConType::Exile;
  // A Hide buff with this id leaves the object active, whereas the Exile buff 61 switches it off.
  auto tint = AddBuff(1026030201, {});
  tint->ConType = HalvoCommon::BuffConType::Hide;
  BaseRenderUnit* unit = MakeUnit({});
  unit->OnBuffBegin(CommonAI::Zone::UnitLaunchBuffEvent(1, 1026030201, 1, 900, false, 1, 0));
  EXPECT_TRUE(unit->GetSceneObject().ActiveSelf());
  unit->OnBuffBegin(CommonAI::Zone::UnitLaunchBuffEvent(1, 61, 1, 900, false, 1, 0));
  EXPECT_FALSE(unit->GetSceneObject().ActiveSelf());
  // The tinted buff is still running at this point, and it does not keep the unit hidden once 61
  // ends.
  unit->OnBuffEnd(CommonAI::Zone::UnitStopBuffEvent(1, 61, 1));
  EXPECT_TRUE(unit->GetSceneObject().ActiveSelf());
  unit->OnBuffEnd(CommonAI::Zone::UnitStopBuffEvent(1, 1026030201, 1));
  EXPECT_TRUE(unit->GetSceneObject().ActiveSelf());
}

TEST_F(RenderUnitWorld, BuffEffectsEndWithTheBuffAndGainLife) {
  AddBuff(71, {"Burn"});
  AddBuff(72, {"Ice"});
  UnitPlan plan;
  // Puts 71 in the unit's sync info from the start. That list is what ClearAllBuff walks at the
  // end, and 72 is not in it.
  plan.buffs = {71};
  BaseRenderUnit* unit = MakeUnit(plan);
  unit->OnBuffBegin(CommonAI::Zone::UnitLaunchBuffEvent(1, 71, 1, 1000, false, 1, 0));
  unit->OnBuffBegin(CommonAI::Zone::UnitLaunchBuffEvent(1, 72, 1, 1000, false, 1, 0));
  view->effectObject->UpdateEffects(0);
  const auto burn = view->effectObject->GetSpellEffect(1, 71);
  ASSERT_NE(burn, nullptr);
  // Read before the extension so that growth can be checked; the exact gain from the 500 is not
  // pinned down.
  const float life = burn->LifeTime();
  unit->OnBuffAddLifeTime(CommonAI::Zone::UnitBuffAddLifeTimeEvent(1, 71, 500));
  EXPECT_GT(burn->LifeTime(), life);
  // Ends 72 alone: Ice leaves the view and Burn, filed under 71, stays.
  unit->OnBuffEnd(CommonAI::Zone::UnitStopBuffEvent(1, 72, 1));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Burn"});
  unit->ClearAllBuff();  // the running buffs of the sync info
  EXPECT_TRUE(Shown().empty());
}

// ---------------------------------------------------------------- energy glow

TEST_F(RenderUnitWorld, EnergyGlowActsOnlyOnChange) {
  BaseRenderUnit* unit = MakeUnit({});
  UI_UnitHP_SP* bar = unit->UI_UnitHP_SP().Get();
  auto glow = [&] { return bar->GetTransform().Find("SkillEnergyBar")->GetSceneObject().ActiveSelf(); };
  // A new unit already counts as full, so the first true below is no change.
  EXPECT_TRUE(unit->IsSpFull());
  // The glow is switched off by hand behind the unit's back. If a repeated true were acted on, it
  // would come back on and the next check would fail.
  bar->GetTransform().Find("SkillEnergyBar")->GetSceneObject().SetActive(false);
  unit->IsSpFull(true);  // already full: nothing
  EXPECT_FALSE(glow());
  // Nothing visible happens since the glow is off already, but the stored state becomes false,
  // which makes the next true a real change.
  unit->IsSpFull(false);
  EXPECT_FALSE(glow());
  unit->IsSpFull(true);
  EXPECT_TRUE(glow());
  bar->GetTransform().Find("SkillEnergyBar")->GetSceneObject().SetActive(false);
  unit->IsSpFull(true);  // the second true plays nothing
  EXPECT_FALSE(glow());
}

// ---------------------------------------------------------------- death

TEST_F(RenderUnitWorld, DyingWithABarNeverFilledGoesAtOnce) {
  // The bar's lastFillAmount is left as made, so there is no drain to wait for and OnDead destroys
  // the unit within the call. The next test sets it to 1 and gets the staged path.
  BaseRenderUnit* unit = MakeUnit({});
  ASSERT_TRUE(LoadSkeleton(*unit));
  int32_t deaths = 0;
  view->UnitDeadListener = [&](int32_t, int32_t, BaseRenderUnit*) { ++deaths; };
  unit->IsFeatureTime = true;
  unit->OnDead(CommonAI::Zone::UnitDeadEvent(1, 0, false, 0));
  EXPECT_EQ(view->finishedFeatures, 1);  // its feature ends with it
  EXPECT_TRUE(unit->IsDestroy);
  EXPECT_TRUE(unit->IsDead);
  EXPECT_EQ(view->destroyedUnits, 1);
  // On this short path the view's dead listener is not called; the view only counts the destroyed
  // unit.
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(Shown().empty());  // no death effect
}

// The staged death: OnDead pauses the unit, tells the listener and hands the bar a callback; the
// callback shows the death effect, hides the bar and starts the fade; the end of the fade destroys
// the unit.
TEST_F(RenderUnitWorld, DyingDrainsTheBarThenFadesAndGoes) {
  BaseRenderUnit* unit = MakeUnit({});
  ASSERT_TRUE(LoadSkeleton(*unit));
  UI_UnitHP_SP* bar = unit->UI_UnitHP_SP().Get();
  bar->lastFillAmount = 1;  // the bar has shown a fill
  std::vector<int32_t> deaths;
  view->UnitDeadListener = [&](int32_t force, int32_t index, BaseRenderUnit* who) {
    EXPECT_EQ(who, unit);
    deaths = {force, index};
  };
  unit->OnDead(CommonAI::Zone::UnitDeadEvent(1, 0, false, 0));
  EXPECT_TRUE(unit->Pause);
  EXPECT_FALSE(unit->IsDestroy);
  EXPECT_EQ(deaths, (std::vector<int32_t>{0, 3}));

  // The bar's drain reaches zero.
  ASSERT_TRUE(bar->OnDeadAction);
  // Called by hand in place of letting the drain run down, so the time measured below is that of
  // the fade alone.
  bar->OnDeadAction();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Death_Effect"});
  EXPECT_TRUE(view->effectObject->InsertList().back()->ignoralUnitDead);
  EXPECT_FALSE(bar->GetSceneObject().ActiveSelf());
  // The fade is longer than 0.5 seconds and over by 0.8, the sum of the two runs.
  Run(0.5f);
  EXPECT_FALSE(unit->IsDestroy);
  EXPECT_FALSE(unit->IsDead);
  // The fade's end destroys the unit; the engine frees it in a later frame.
  const Platform::Engine::Handle<BaseRenderUnit> held = Platform::Engine::HandleOf(unit);
  Run(0.3f);
  // The raw pointer may dangle after the second run, so only the handle is asked, and it reads as
  // empty once the object is gone.
  EXPECT_FALSE(held);
  EXPECT_EQ(view->destroyedUnits, 1);
}

TEST_F(RenderUnitWorld, TemplateDeathEffectReplacesTheDefaultUnbound) {
  BaseRenderUnit* unit = MakeUnit({});
  auto own = Effect("Death_Own");
  // Set to true on purpose: PlayDeadEffect has to clear it, and it does so on this very record,
  // not on a copy.
  own->BindBody = true;
  layer->GetUnit(1)->Info()->DeadEffect = own;
  unit->PlayDeadEffect();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Death_Own"});
  EXPECT_FALSE(own->BindBody);
}

TEST_F(RenderUnitWorld, DestroyingAUnitStopsItsEventsAndReturnsItsSkeleton) {
  BaseRenderUnit* unit = MakeUnit({});
  ASSERT_TRUE(LoadSkeleton(*unit));
  // The unit drops its own reference in DestroyUnit, so the test holds one to look at the events
  // afterwards.
  const Ref<UnitDE> de = unit->GetUnitDE();
  // Checked first, because an event that was never hooked up would make the checks after
  // DestroyUnit pass for nothing.
  ASSERT_TRUE(de->OnHurtEvent);
  ASSERT_TRUE(unit->IsEnabled());
  unit->DestroyUnit();
  EXPECT_FALSE(de->OnHurtEvent);
  EXPECT_FALSE(de->OnDeadEvent);
  EXPECT_TRUE(de->OnPlayActEvent);  // kept
  EXPECT_EQ(unit->GetUnitDE(), nullptr);
  EXPECT_FALSE(unit->SkeletonAnimation());
  EXPECT_TRUE(unit->IsDestroy);
  EXPECT_EQ(view->destroyedUnits, 1);
}

// Recovering gives up the unit data and the skeleton just as destroying does, but the component is
// only disabled: it is not marked destroyed and the view counts no loss.
TEST_F(RenderUnitWorld, RecoverKeepsTheObjectForTheNextWave) {
  BaseRenderUnit* unit = MakeUnit({});
  ASSERT_TRUE(LoadSkeleton(*unit));
  unit->OnIntoNext();
  EXPECT_EQ(unit->GetUnitDE(), nullptr);
  EXPECT_FALSE(unit->SkeletonAnimation());
  EXPECT_FALSE(unit->IsEnabled());
  EXPECT_FALSE(unit->IsDestroy);
  EXPECT_EQ(view->destroyedUnits, 0);
}

TEST_F(RenderUnitWorld, LoadedUnitListensPlaysIdleAndOrdersAtForty) {
  BaseRenderUnit* unit = MakeUnit({});
  EXPECT_FALSE(unit->GetUnitDE()->OnHurtEvent);  // not before the skeleton
  ASSERT_TRUE(LoadSkeleton(*unit));
  EXPECT_TRUE(unit->GetUnitDE()->OnHurtEvent);
  // The base order of a loaded unit, to which FinishFeature returns it.
  EXPECT_EQ(unit->SortingOrder(), 40);
  EXPECT_EQ(unit->unitAnimation->CurAnimationName(), "Idle");
  EXPECT_TRUE(unit->bodyMountPoint);
  EXPECT_TRUE(unit->GetTransform().Find("BodyMount"));
  // A feature raises the order from 40 to 80, above units that are not in one, and stores the
  // given depth; FinishFeature undoes both.
  unit->StartFeature(-150);
  EXPECT_EQ(unit->SortingOrder(), 80);
  EXPECT_EQ(unit->featureZ, -150);
  unit->FinishFeature();
  EXPECT_EQ(unit->SortingOrder(), 40);
  EXPECT_EQ(unit->featureZ, 0);
}

}  // namespace
}  // namespace RenderUnitTesting
