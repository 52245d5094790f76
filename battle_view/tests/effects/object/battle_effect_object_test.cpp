// The battle effect object: which records show an effect and how, the
// depth offsets of each show, the pending / live / removed lists of a
// step, removal by unit and buff, and the per-frame binding of an effect
// to its render.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_flow/battle_main.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/bone_effect_object.h"
#include "battle_view/feature_time_effect_animation.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/normal_render_spell.h"
#include "battle_view/render_spell_components.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/tests/effects/object/effect_files.h"
#include "battle_view/tests/view/view_world.h"
#include "battle_view/unit_de.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/skeleton/bone_follower.h"
#include "zone/data/launch_effect.h"

namespace EffectTesting {
namespace {

using BattleViewTesting::ViewWorld;
using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LaunchEffectLayer;
using CommonAI::Zone::LaunchEffectTarget;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using EffectRef = BattleEffectObject::EffectRef;

// A formation view that records its shakes and sounds.
class RecordingView final : public NormalBattleObject {
 public:
  struct Sound {
    std::string file;
    bool loop;
    float scale;
    // Lets a whole list of recorded sounds be compared with an expected vector in one check.
    bool operator==(const Sound&) const = default;
  };
  // Registers the view under its base type. This has to happen before AddComponent is asked for a
  // RecordingView.
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<RecordingView, NormalBattleObject>("RecordingView", "Tests.RecordingView");
  }
  // Records the call without passing it on to the base class, so a test can count shakes exactly.
  void StartShake(int32_t time, float power) override { shakes.emplace_back(time, power); }
  void PlaySound(const std::string& file, bool isLoop, float scale,
                 std::function<void(int32_t)> callback) override {
    sounds.push_back({file, isLoop, scale});
    // The sound id is the list size after the push, so the first sound gets 1 and no id is ever 0.
    if (callback) callback(static_cast<int32_t>(sounds.size()));
  }

  std::vector<std::pair<int32_t, float>> shakes;
  std::vector<Sound> sounds;
};

// A render spell stand-in: a render at a set place.
class SpellRender final : public RenderBase {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<SpellRender, RenderBase>("SpellRender", "Tests.SpellRender");
  }
  // The facing and the place are constants, so what a spell test expects does not depend on any
  // unit.
  FaceToEnum Face() const override { return FaceToEnum::Right; }
  float X() const override { return 1; }
  float Y() const override { return 2; }
  float Z() const override { return 0; }
  float Direction() const override { return 0; }
  bool IsValid() const override { return true; }
};

// Runs a real BattleEffectObject on a recording view. ShowEffect puts an effect in the pending
// list, the next UpdateEffects plays it and makes it live, and later calls count its life down and
// take it out. The instance itself goes with a following Step(), so the tests call UpdateEffects
// for list changes and Step() before they check that handles are empty.
class EffectObjectTest : public ViewWorld {
 protected:
  // The order matters: types are registered before components are added, and the effect files are
  // installed on the loader before a test shows an effect.
  void SetUp() override {
    ViewWorld::SetUp();
    RecordingView::RegisterType(runtime.Registry());
    SpellRender::RegisterType(runtime.Registry());
    host = runtime.CreateObject("BattleHost");
    files.Install(*host, BattleMain::assetLoader());
    files.Animator("F_anim");
    files.Particels("F_ps");
    files.Line("F_line");
    Handle<SceneObject> object =
        BattleMain::assetLoader().LoadGameObjectSync("Prefabs/Battle/MapBattleObject");
    ASSERT_TRUE(object);
    // A raw pointer to a component the scene owns. It stays usable for the whole test because no
    // test destroys the view's object.
    view = object->AddComponent<RecordingView>().Get();
    effects = view->effectObject.Get();
    ASSERT_NE(effects, nullptr);
    spell = runtime.CreateObject("Spell")->AddComponent<SpellRender>();
    spell->SetBattleObject(view);
    // A static switch shared by all tests in the process, so it is set here rather than taken as
    // found.
    BattleMain::SwitchEffectOpen = true;
    Step();
  }

  void TearDown() override {
    // The shake test turns this off and can stop early on a failed check, so it is restored here
    // for whichever test runs next.
    BattleMain::SwitchEffectOpen = true;
    BattleMain::PreloadViews = nullptr;  // the render spells chain onto it
    files.Uninstall();
    ViewWorld::TearDown();
  }

  static CommonLang::Ref<LaunchEffect> Record(
      const std::string& name, LaunchEffectTarget target = LaunchEffectTarget::Unit,
      LaunchEffectLayer layer = LaunchEffectLayer::Layer_Body) {
    auto e = CommonLang::New<LaunchEffect>();
    e->Name = CommonLang::Str(name);
    e->LaunchEffectTarget = target;
    e->LaunchEffectLayer = layer;
    // Following is off by default, so a test that wants the effect to move with its render has to
    // set IsBindTarget itself.
    e->IsBindTarget = false;
    return e;
  }

  // Reads back the unit that was just appended, so the result is right only when nothing else is
  // appended between the two lines.
  BaseRenderUnit* Append(uint32_t id) {
    view->AppendRenderUnit(Unit(id));
    return LastUnit(*view);
  }

  // With the default false the effect ends with its unit. Passing true makes an effect that
  // outlives it.
  EffectRef OnUnit(BaseRenderUnit* unit, const CommonLang::Ref<LaunchEffect>& record,
                   int32_t buff = 0, bool ignoralUnitDead = false) {
    return effects->ShowEffect(record, unit, view, buff, ignoralUnitDead);
  }

  // The sorting order of the effect's main renderer; -1 without one.
  static int32_t Order(const EffectRef& effect) {
    const auto* renderer = effect->EffectAnimation->renderer.Get();
    return renderer != nullptr ? renderer->GetSortingOrder() : -1;
  }

  // The effect ids in a list, for comparisons.
  static std::vector<int32_t> Ids(const std::vector<EffectRef>& list) {
    std::vector<int32_t> ids;
    // Compares instance ids in list order, so these checks cover the order of the effects as well
    // as which ones are present.
    for (const EffectRef& e : list) ids.push_back(e.InstanceId());
    return ids;
  }

  EffectFiles files;
  Handle<SceneObject> host;
  RecordingView* view = nullptr;
  BattleEffectObject* effects = nullptr;
  Handle<SpellRender> spell;
};

TEST_F(EffectObjectTest, ARecordThatShakesShakesEvenWithEffectsOffAndShowsNothing) {
  BaseRenderUnit* unit = Append(1);
  auto quake = Record("F_anim", LaunchEffectTarget::Scene);
  quake->EarthQuakeMS = 300;
  quake->EarthQuakeXYZ = 2.5f;
  // Effects are off for the next four calls, which shows that the shake is handled before the
  // switch is looked at.
  BattleMain::SwitchEffectOpen = false;
  EXPECT_FALSE(effects->ShowEffect(quake, 1, 2, view));
  EXPECT_FALSE(effects->ShowEffect(quake, spell.Get(), view, false));
  EXPECT_FALSE(OnUnit(unit, quake));
  EXPECT_FALSE(effects->ShowLinkEffect(quake, unit, unit, view, 0)) << "a link never shakes";
  // Three equal entries, one each for the position, spell and unit calls. The link call adds none.
  EXPECT_EQ(view->shakes, (std::vector<std::pair<int32_t, float>>(3, {300, 2.5f})));
  EXPECT_TRUE(effects->InsertList().empty());

  BattleMain::SwitchEffectOpen = true;
  // With a time of 0 the same record counts as an ordinary effect and is shown, although its
  // strength is still 2.5.
  quake->EarthQuakeMS = 0;
  EXPECT_TRUE(effects->ShowEffect(quake, 1, 2, view));
  EXPECT_EQ(view->shakes.size(), 3u) << "no time, no shake";
}

TEST_F(EffectObjectTest, ARecordWithoutFileOnlyPlaysItsSound) {
  BaseRenderUnit* unit = Append(1);
  // The view's time scale is handed to PlaySound as the scale, which is the 2 in the expected
  // entry.
  view->timeScale = 2;
  auto sound = Record("", LaunchEffectTarget::Scene);
  sound->SoundName = CommonLang::Str("Boom");
  sound->IsLoop = true;
  EXPECT_FALSE(effects->ShowEffect(sound, 1, 2, view));
  EXPECT_EQ(view->sounds, (std::vector<RecordingView::Sound>{{"Boom", true, 2}}));
  EXPECT_FALSE(OnUnit(unit, sound)) << "through the unit's own sound";
  auto silent = Record("", LaunchEffectTarget::Scene);
  EXPECT_FALSE(effects->ShowEffect(silent, 1, 2, view));
  // Still one entry: the unit's sound did not go through the view, and a record with neither file
  // nor sound name does nothing.
  EXPECT_EQ(view->sounds.size(), 1u);
  EXPECT_TRUE(effects->InsertList().empty());
}

TEST_F(EffectObjectTest, WhatEachEntryPointShows) {
  // The id 4 differs from the position 3, 4 only by its role, so it is checked below as targetId
  // for the unit entry alone.
  BaseRenderUnit* unit = Append(4);
  struct Case {
    const char* name;
    std::string file;
    LaunchEffectTarget target;
    int entry;  // 0 position, 1 spell, 2 unit
    bool shown;
  };
  // A unit record needs something to sit on, so a bare position refuses it while a spell accepts
  // it. A scene record works at a position and also on a unit.
  const Case cases[] = {
      {"a unit record at a position", "F_anim", LaunchEffectTarget::Unit, 0, false},
      {"a scene record at a position", "F_anim", LaunchEffectTarget::Scene, 0, true},
      {"a unit record of a spell", "F_ps", LaunchEffectTarget::Unit, 1, true},
      {"a scene record on a unit", "F_anim", LaunchEffectTarget::Scene, 2, true},
      {"a file the hook does not know", "F_none", LaunchEffectTarget::Unit, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = Record(c.file, c.target);
    // Picks the overload by entry. Only the unit call passes a buff id, 9, which is expected back
    // in buffTemplateId.
    const EffectRef shown = c.entry == 0   ? effects->ShowEffect(record, 3, 4, view)
                            : c.entry == 1 ? effects->ShowEffect(record, spell.Get(), view, false)
                                           : OnUnit(unit, record, 9, false);
    ASSERT_EQ(static_cast<bool>(shown), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(effects->InsertList().back(), shown);
    EXPECT_EQ(shown->LaunchEffect(), record);
    EXPECT_EQ(shown->battleObject, view);
    EXPECT_EQ(Order(shown), IBattleView::Order_Unit);
    EXPECT_TRUE(shown->GetSceneObject().ActiveSelf());
    // Shown effects hang under the effect object's own node, not under the unit or the spell they
    // were shown for.
    EXPECT_EQ(&shown->GetTransform().GetParent()->GetSceneObject(), &effects->GetSceneObject());
    // Who the effect belongs to.
    EXPECT_EQ(shown->ignoralUnitDead, c.entry == 0);
    // Spell and position effects keep 0 for both ids, so a removal by unit id and buff does not
    // match them. The launcher is the spell or the unit, and null at a position.
    EXPECT_EQ(shown->targetId, c.entry == 2 ? 4u : 0u);
    EXPECT_EQ(shown->buffTemplateId, c.entry == 2 ? 9 : 0);
    EXPECT_EQ(shown->launcherRender.Get(), c.entry == 1   ? static_cast<RenderBase*>(spell.Get())
                                           : c.entry == 2 ? static_cast<RenderBase*>(unit)
                                                          : nullptr);
  }
}

TEST_F(EffectObjectTest, LifeComesFromTheRecordElseTheAnimatorState) {
  // A second animator file whose state lasts 2.5 s, so a life taken from the state can be told
  // from one taken from the record.
  files.Animator("F_long", 2.5f);
  struct Case {
    std::string file;
    int32_t timeMS;
    float life;
  };
  // A record time wins: 400 ms becomes 0.4 s. With 0 the animator state's length is used, here 2.5
  // s. A particle file has no such state, so without a record time its life is 0.
  for (const Case& c : {Case{"F_anim", 400, 0.4f}, Case{"F_long", 0, 2.5f}, Case{"F_ps", 0, 0},
                        Case{"F_ps", 700, 0.7f}}) {
    auto record = Record(c.file, LaunchEffectTarget::Scene);
    record->EffectTimeMS = c.timeMS;
    record->IsLoop = true;
    record->SoundName = CommonLang::Str("S");
    const EffectRef shown = effects->ShowEffect(record, 0, 0, view);
    ASSERT_TRUE(shown) << c.file;
    EXPECT_FLOAT_EQ(shown->LifeTime(), c.life) << c.file << " " << c.timeMS;
    EXPECT_TRUE(shown->EffectAnimation->isLoop);
    EXPECT_EQ(shown->EffectAnimation->soundPath, "S");
  }
}

TEST_F(EffectObjectTest,
       APendingEffectOfAUnitGoneBeforeTheStepIsDroppedUnplayedUnlessItOutlivesTheUnit) {
  BaseRenderUnit* unit = Append(5);
  auto record = Record("F_anim");
  record->SoundName = CommonLang::Str("Hit");
  // Two pending effects from one record on one unit, which differ only in whether they outlive the
  // unit.
  const EffectRef dropped = OnUnit(unit, record, 0, false);
  const EffectRef kept = OnUnit(unit, record, 0, true);
  ASSERT_TRUE(dropped && kept);
  // Taken while the effect still exists, so the fate of its object can be checked after the effect
  // itself has gone.
  const Handle<SceneObject> droppedObject = Platform::Engine::HandleOf(&dropped->GetSceneObject());
  // Destroys the unit at once and without a step, so both effects are still pending when their
  // unit disappears.
  runtime.DestroyImmediate(&unit->GetSceneObject());
  EXPECT_FALSE(effects->IsBindUnitActive(5));

  effects->UpdateEffects(0.033f);
  EXPECT_EQ(Ids(effects->ListSpellEffect()), (std::vector<int32_t>{kept.InstanceId()}));
  EXPECT_TRUE(effects->InsertList().empty());
  // Both effects carry the sound Hit, so a second entry would mean that the dropped one had been
  // played before it was thrown away.
  EXPECT_EQ(view->sounds.size(), 1u) << "only the kept effect played";
  // Leaving the lists does not empty the handle yet; the object goes with this step.
  Step();
  EXPECT_FALSE(droppedObject) << "the dropped instance went back";
}

TEST_F(EffectObjectTest, OnlyLiveEffectsAreFoundByUnitAndBuff) {
  BaseRenderUnit* unit = Append(6);
  // No time is set, so the life comes from the animator state. It has to last longer than one
  // 0.033 s step for the lookup below to find the effect.
  const EffectRef burn = OnUnit(unit, Record("F_anim"), 71);
  EXPECT_FALSE(effects->GetSpellEffect(6, 71)) << "still pending";
  effects->UpdateEffects(0.033f);
  EXPECT_EQ(effects->GetSpellEffect(6, 71), burn);
  // Both keys must match: the right unit with buff 72 finds nothing, and neither does unit 7 with
  // the right buff.
  EXPECT_FALSE(effects->GetSpellEffect(6, 72));
  EXPECT_FALSE(effects->GetSpellEffect(7, 71));
}

TEST_F(EffectObjectTest, RemovalByUnitKeepsWhatOutlivesTheUnitAndRemovalByBuffTakesIt) {
  BaseRenderUnit* unit = Append(8);
  BaseRenderUnit* other = Append(9);
  auto loop = Record("F_anim");
  // Ten seconds of life, so nothing leaves these lists by running out during the test.
  loop->EffectTimeMS = 10000;
  const EffectRef liveA = OnUnit(unit, loop, 1, false);
  const EffectRef liveKept = OnUnit(unit, loop, 1, true);
  const EffectRef liveOther = OnUnit(other, loop, 1, false);
  effects->UpdateEffects(0.033f);
  // Shown after the update, so these two are pending while the three above are live. The removal
  // has to deal with both lists.
  const EffectRef pendingA = OnUnit(unit, loop, 2, false);
  const EffectRef pendingKept = OnUnit(unit, loop, 1, true);

  // Without a buff id the call matches any buff of unit 8 but spares effects that outlive the
  // unit. Pending ones leave their list at once, while live ones are only marked.
  effects->RemoveUnitBuffEffect(8);
  EXPECT_EQ(Ids(effects->InsertList()), (std::vector<int32_t>{pendingKept.InstanceId()}));
  EXPECT_FALSE(liveA->isValid) << "marked at once, leaves at the end of the next step";
  EXPECT_TRUE(liveKept->isValid);
  effects->UpdateEffects(0.033f);
  // The kept live effects hold their order and the former pending one is added at the end.
  EXPECT_EQ(Ids(effects->ListSpellEffect()),
            (std::vector<int32_t>{liveKept.InstanceId(), liveOther.InstanceId(),
                                  pendingKept.InstanceId()}));

  // With a buff id the outlive flag no longer protects: both kept effects have buff 1 and go. The
  // effect on unit 9 has the same buff but another unit, so it stays.
  effects->RemoveUnitBuffEffect(8, 1);
  effects->UpdateEffects(0.033f);
  EXPECT_EQ(Ids(effects->ListSpellEffect()), (std::vector<int32_t>{liveOther.InstanceId()}));
  Step();
  EXPECT_FALSE(liveA);
  EXPECT_FALSE(pendingA);
}

// Checks the depth that a show computes from layer, entry and feature state, and that it lands in
// the record itself. Because the record is written to, two shows that share one record also share
// its latest depth.
TEST_F(EffectObjectTest, EachShowWritesItsDepthOffsetIntoTheRecord) {
  BaseRenderUnit* unit = Append(10);
  // Five ways to show a record. kScene, kUnit and kBone all go through OnUnit and differ in the
  // target and BindBody set on the record.
  enum Entry { kPos, kSpell, kScene, kUnit, kBone };
  struct Case {
    Entry entry;
    LaunchEffectLayer layer;
    float offsetZ;
    bool feature;
    float expected;
  };
  using L = LaunchEffectLayer;
  constexpr float kBefore = 7;  // the record's value from an earlier show
  // Ground adds 50 and Upper takes 50 off: 1 + 50 = 51, 1 - 50 = -49. Where Body keeps the offset,
  // 0 is replaced by -0.2. On a feature unit the results are 1 - 130 = -129, 1 - 150 = -149 and 1
  // - 170 = -169. Scene records there expect a flat -130 or -170, although their offset is also 1.
  // Top on a unit writes nothing, so the old 7 stays.
  const Case cases[] = {
      // At a position and from a spell: never raised for a feature.
      {kPos, L::Layer_Ground, 1, false, 51},
      {kPos, L::Layer_Body, 0, false, -0.2f},
      {kPos, L::Layer_Body, 0.5f, false, 0.5f},
      {kPos, L::Layer_Upper, 1, false, -49},
      {kPos, L::Layer_Top, 1, false, -49},
      {kSpell, L::Layer_Ground, 1, false, 51},
      {kSpell, L::Layer_Body, 0, false, -0.2f},
      {kSpell, L::Layer_Upper, 1, false, -49},
      {kSpell, L::Layer_Top, 1, false, -49},
      // A scene record shown on a render.
      {kScene, L::Layer_Ground, 1, false, 51},
      {kScene, L::Layer_Body, 1, false, -49},
      {kScene, L::Layer_Upper, 1, false, -49},
      {kScene, L::Layer_Top, 1, false, -49},
      {kScene, L::Layer_Ground, 1, true, -130},
      {kScene, L::Layer_Body, 1, true, -170},
      {kScene, L::Layer_Upper, 1, true, -170},
      {kScene, L::Layer_Top, 1, true, -170},
      // On a unit.
      {kUnit, L::Layer_Ground, 1, false, 51},
      {kUnit, L::Layer_Body, 0, false, -0.2f},
      {kUnit, L::Layer_Body, 0.5f, false, 0.5f},
      {kUnit, L::Layer_Upper, 1, false, -49},
      {kUnit, L::Layer_Top, 1, false, kBefore},
      {kUnit, L::Layer_Ground, 1, true, -129},
      {kUnit, L::Layer_Body, 1, true, -149},
      {kUnit, L::Layer_Upper, 1, true, -169},
      {kUnit, L::Layer_Top, 1, true, kBefore},
      // On a bone of a unit.
      {kBone, L::Layer_Ground, 0, false, -0.2f},
      {kBone, L::Layer_Body, 2, false, 2},
      {kBone, L::Layer_Upper, 2, false, 2},
      {kBone, L::Layer_Top, 0, false, -0.2f},
      {kBone, L::Layer_Ground, 1, true, -149},
      {kBone, L::Layer_Body, 1, true, -149},
      {kBone, L::Layer_Upper, 1, true, -149},
      {kBone, L::Layer_Top, 1, true, -149},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "entry " << c.entry << " layer " << static_cast<int>(c.layer) << " offset "
                 << c.offsetZ << (c.feature ? " feature" : ""));
    // Set for each case, because the feature part further down turns the flag off again on the
    // same unit.
    unit->UnitDE()->IsFeature = c.feature;
    // Emptied so that the size check below counts just the entry added by this case's show.
    unit->FeatureTimeEffectAnimaionList.clear();
    auto record = Record(
        "F_anim",
        c.entry == kPos || c.entry == kScene ? LaunchEffectTarget::Scene : LaunchEffectTarget::Unit,
        c.layer);
    record->OffsetZ = c.offsetZ;
    // Filled with a value that no layer rule yields, so a show that leaves the depth alone can be
    // seen.
    record->RealyOffsetZ = kBefore;
    record->BindBody = c.entry == kBone;
    const EffectRef shown = c.entry == kPos ? effects->ShowEffect(record, 0, 0, view)
                            : c.entry == kSpell
                                ? effects->ShowEffect(record, spell.Get(), view, false)
                                : OnUnit(unit, record);
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(record->RealyOffsetZ, c.expected);
    // A raise has three visible results, checked together: the record's depth, the mask sorting
    // order and one saved entry on the unit.
    const bool raised = c.feature && c.entry != kPos && c.entry != kSpell;
    EXPECT_EQ(Order(shown), raised ? IBattleView::Order_Mask_Unit : IBattleView::Order_Unit);
    ASSERT_EQ(unit->FeatureTimeEffectAnimaionList.size(), raised ? 1u : 0u);
    if (raised) {
      // The unit restores the depth the show had before the feature raise.
      const auto& saved = *unit->FeatureTimeEffectAnimaionList.front();
      EXPECT_EQ(saved.Animation, shown->EffectAnimation);
      // A second record with the same settings, shown with the feature flag off, gives the depth
      // before the raise. For a unit on Layer_Upper with offset 1 the record holds -169 while the
      // saved value must be -49.
      auto plain = Record("F_anim", record->LaunchEffectTarget, c.layer);
      plain->OffsetZ = c.offsetZ;
      // Needed for Layer_Top, where the show writes nothing: both the saved value and the plain
      // record then have to hold 7.
      plain->RealyOffsetZ = kBefore;
      plain->BindBody = record->BindBody;
      unit->UnitDE()->IsFeature = false;
      ASSERT_TRUE(OnUnit(unit, plain));
      EXPECT_FLOAT_EQ(saved.selfOffsetZ, plain->RealyOffsetZ);
    }
  }
  unit->UnitDE()->IsFeature = false;
}

TEST_F(EffectObjectTest, ASpellOfAFeatureTimeRaisesItsSceneEffectsForItsLaunchingUnit) {
  RegisterRenderSpellComponents(runtime.Registry());
  BaseRenderUnit* unit = Append(15);
  Handle<NormalRenderSpell> featureSpell =
      runtime.CreateObject("FeatureSpell")->AddComponent<NormalRenderSpell>();
  featureSpell->SetBattleObject(view);
  // The saved entry goes to this unit, so that the launching unit and not the spell keeps track of
  // the raised effect.
  featureSpell->launchUnit = Platform::Engine::HandleOf(unit);
  // The spell's own flag causes the raise here; the test never touches the feature flag of the
  // unit.
  featureSpell->inFeatureTime = true;
  struct Case {
    LaunchEffectTarget target;
    LaunchEffectLayer layer;
    float expected;
    bool raised;
  };
  // The scene rows give the same -130 and -170 as a scene record on a feature unit. The unit row
  // is not raised and stays at 1 - 50 = -49.
  const Case cases[] = {
      {LaunchEffectTarget::Scene, LaunchEffectLayer::Layer_Ground, -130, true},
      {LaunchEffectTarget::Scene, LaunchEffectLayer::Layer_Upper, -170, true},
      {LaunchEffectTarget::Unit, LaunchEffectLayer::Layer_Upper, -49,
       false},  // the spell's own target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layer));
    // The unit is shared by all cases, so an entry left from the last one would spoil the count.
    unit->FeatureTimeEffectAnimaionList.clear();
    auto record = Record("F_anim", c.target, c.layer);
    record->OffsetZ = 1;
    const EffectRef shown = effects->ShowEffect(record, featureSpell.Get(), view, false);
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(record->RealyOffsetZ, c.expected);
    EXPECT_EQ(unit->FeatureTimeEffectAnimaionList.size(), c.raised ? 1u : 0u);
    EXPECT_EQ(Order(shown), c.raised ? IBattleView::Order_Mask_Unit : IBattleView::Order_Unit);
  }
}

TEST_F(EffectObjectTest, ABoneEffectRidesItsBoneAndFacesWithItsUnit) {
  BaseRenderUnit* unit = Append(11);
  auto record = Record("F_anim", LaunchEffectTarget::Unit, LaunchEffectLayer::Layer_Body);
  record->BindBody = true;
  record->BindPartName = CommonLang::Str("Body");
  // Binding is asked for, yet bindRender stays empty below: for a bone effect the follower takes
  // over, and two movers would compete for the position.
  record->IsBindTarget = true;
  record->isSameUnitDirection = true;
  const EffectRef shown = OnUnit(unit, record);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->bindRender) << "the bone follower moves it";
  EXPECT_EQ(shown->launcherRender.Get(), unit);
  // With isSameUnitDirection set, the effect takes the unit's side as a sign: -1 for left and 1
  // for right.
  EXPECT_EQ(shown->face, unit->Face() == FaceToEnum::Left ? -1 : 1);
  const Handle<BoneEffectObject> bone = shown->GetSceneObject().GetComponent<BoneEffectObject>();
  ASSERT_TRUE(bone);
  EXPECT_EQ(bone->bindRender.Get(), unit);
  EXPECT_EQ(bone->battleObject, view);
  // The size factor comes from the record's ScaleToBodySize, read back through the bone component.
  EXPECT_FLOAT_EQ(bone->EffectScale(), record->ScaleToBodySize);
  const Handle<Platform::Skeleton::BoneFollower> follower = bone->Follower();
  ASSERT_TRUE(follower);
  EXPECT_FALSE(follower->followBoneRotation);
  EXPECT_FALSE(follower->IsValid()) << "no skeleton: unbound";

  // The first update makes the effect live, RemoveEffect then marks it, the second update takes it
  // out, and Step() lets the destruction happen. Each call is needed before the handles can be
  // empty.
  effects->UpdateEffects(0.033f);
  effects->RemoveEffect(shown);
  effects->UpdateEffects(0.033f);
  Step();
  EXPECT_FALSE(bone);
  EXPECT_FALSE(follower) << "the follower goes with the bone effect";
}

TEST_F(EffectObjectTest, AStepPlaysPendingEffectsCountsDownAndRemovesWhatRanOut) {
  auto shortOne = Record("F_ps", LaunchEffectTarget::Scene);
  // Two steps of 0.033 s use up the 50 ms: 0.050 - 0.033 leaves 0.017 s, and the second step takes
  // that below zero.
  shortOne->EffectTimeMS = 50;
  shortOne->SoundName = CommonLang::Str("S");
  // Neither a time nor an animator state, so its life is 0. It has no sound name either, which is
  // why one sound is expected below.
  auto noLife = Record("F_ps", LaunchEffectTarget::Scene);
  const EffectRef a = effects->ShowEffect(shortOne, 0, 0, view);
  const EffectRef b = effects->ShowEffect(noLife, 0, 0, view);
  effects->UpdateEffects(0.033f);
  EXPECT_EQ(view->sounds.size(), 1u) << "played when it became live";
  EXPECT_EQ(Ids(effects->ListSpellEffect()), (std::vector<int32_t>{a.InstanceId()}))
      << "an effect without life leaves in its first live step";
  // This update would have ended the effect, with 0.017 s left against a step of 0.033 s, had the
  // pause not stopped the countdown.
  effects->Pause();
  effects->UpdateEffects(0.033f);
  EXPECT_TRUE(a) << "paused effects keep their life";
  effects->Resume();
  effects->UpdateEffects(0.033f);
  EXPECT_TRUE(effects->ListSpellEffect().empty());
  EXPECT_TRUE(effects->RemoveList().empty());
  // The effect can still be read here because its object lasts until the step below. isDestroy
  // tells that it has already been given up.
  EXPECT_TRUE(a->isDestroy);
  Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(EffectObjectTest, TimeScaleAndPauseReachEveryPendingAndLiveEffect) {
  auto record = Record("F_anim", LaunchEffectTarget::Scene);
  record->EffectTimeMS = 1000;
  const EffectRef live = effects->ShowEffect(record, 0, 0, view);
  // Moves the first effect to the live list, so that the next show leaves one effect in each list.
  effects->UpdateEffects(0.033f);
  const EffectRef pending = effects->ShowEffect(record, 0, 0, view);
  effects->SetTimeScale(1.5f);
  effects->SetPause(true);
  for (const EffectRef& e : {live, pending}) {
    // Both effects existed before the scale was set, so the new value must be passed on to them
    // and not merely stored for later shows.
    EXPECT_FLOAT_EQ(e->EffectAnimation->speed, 1.5f);
    EXPECT_TRUE(e->EffectAnimation->IsPause());
  }
  EXPECT_FLOAT_EQ(effects->TimeScale(), 1.5f);
  EXPECT_TRUE(effects->IsPause());
}

TEST_F(EffectObjectTest, ClearingDestroysEverythingAtOnceAndTheNextStepDoesNothing) {
  auto record = Record("F_anim", LaunchEffectTarget::Scene);
  record->EffectTimeMS = 1000;
  record->SoundName = CommonLang::Str("S");
  const EffectRef live = effects->ShowEffect(record, 0, 0, view);
  effects->UpdateEffects(0.033f);
  const EffectRef removed = effects->ShowEffect(record, 0, 0, view);
  effects->UpdateEffects(0.033f);
  // No update follows, so this effect is marked for removal but not yet swept. Together with the
  // live and the pending one, all three stages are present when everything is cleared.
  effects->RemoveEffect(removed);
  const EffectRef pending = effects->ShowEffect(record, 0, 0, view);
  // Two sounds so far, one for each effect that became live. The pending one has not played.
  const size_t sounds = view->sounds.size();

  effects->ClearAllEffect();
  EXPECT_TRUE(effects->ListSpellEffect().empty());
  EXPECT_TRUE(effects->InsertList().empty());
  EXPECT_TRUE(effects->RemoveList().empty());
  for (const EffectRef& e : {live, removed, pending}) EXPECT_TRUE(e->isDestroy);
  // If the clearing had left the pending effect behind, this update would play it and raise the
  // sound count.
  effects->UpdateEffects(0.033f);
  EXPECT_EQ(view->sounds.size(), sounds);
  EXPECT_TRUE(effects->ListSpellEffect().empty());
  Step();
  EXPECT_FALSE(live || removed || pending);
}

TEST_F(EffectObjectTest, AnEffectGoesBackToThePoolWhileItRunsElseThroughTheViewsLoader) {
  // The pool is one shared instance, which is why its enabled state is put back at the end.
  ClientBattleEffectPool* pool = ClientBattleEffectPool::Instance();
  ASSERT_NE(pool, nullptr);
  for (const bool poolOn : {true, false}) {
    SCOPED_TRACE(poolOn ? "pool on" : "pool off");
    pool->SetEnabled(poolOn);
    const EffectRef shown =
        effects->ShowEffect(Record("F_anim", LaunchEffectTarget::Scene), 0, 0, view);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->ResComp()) << "the pool's marker on the same object";
    // Copied out now, since the object can no longer be asked for its id after it is destroyed.
    const int32_t objectId = shown->GetSceneObject().GetInstanceID();
    // Searches the pool's list on each call, so the same helper serves before and after the
    // clearing. A missing key counts as not listed.
    const auto listed = [&] {
      const std::vector<int32_t>* ids = pool->ResObjKey.Find("F_anim");
      return ids != nullptr && std::find(ids->begin(), ids->end(), objectId) != ids->end();
    };
    EXPECT_TRUE(listed());
    const Handle<SceneObject> object = Platform::Engine::HandleOf(&shown->GetSceneObject());
    effects->ClearAllEffect();
    Step();
    EXPECT_FALSE(object);
    // With the pool on or off, the way back must also remove the id from the pool's list, or the
    // list would keep ids of objects that no longer exist.
    EXPECT_FALSE(listed());
  }
  pool->SetEnabled(true);
}

TEST_F(EffectObjectTest, ABoundEffectFollowsItsRenderEveryFrameAndHidesWithIt) {
  BaseRenderUnit* unit = Append(12);
  auto record = Record("F_anim", LaunchEffectTarget::Unit, LaunchEffectLayer::Layer_Upper);
  record->IsBindTarget = true;
  record->OffsetX = 10;
  record->OffsetY = 20;
  // One second of life, so the effect is still live through the steps below and does not vanish
  // for another reason.
  record->EffectTimeMS = 1000;
  const EffectRef shown = OnUnit(unit, record);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->bindRender.Get(), unit);
  effects->UpdateEffects(0.033f);
  Platform::Engine::Transform& node = shown->GetTransform();
  // Moves the effect far away by hand, so that its return proves the position is written again and
  // is not just left over from the show.
  node.SetPosition({99, 99, 99});
  Step();
  // The x offset is mirrored with the unit's facing, so a unit looking left puts the effect 10
  // scaled units to its left. The y offset is not mirrored.
  const float dx =
      (unit->Face() == FaceToEnum::Right ? 1 : -1) * 10 * NormalBattleObject::ScaleOffsetXY;
  EXPECT_NEAR(node.GetPosition().x, unit->X() + dx, 1e-4);
  EXPECT_NEAR(node.GetPosition().y, unit->Y() + 20 * NormalBattleObject::ScaleOffsetXY, 1e-4);

  // A paused unit holds its effects still.
  node.SetPosition({99, 99, 99});
  unit->IsPause(true);
  Step();
  EXPECT_FLOAT_EQ(node.GetPosition().x, 99);
  // The pause is lifted before the unit is hidden, so the next check does not depend on how a
  // paused unit treats its effects.
  unit->IsPause(false);

  unit->GetSceneObject().SetActive(false);
  Step();
  EXPECT_FALSE(shown->GetSceneObject().ActiveSelf());
}

// A link is refused without a second unit and for a file that is not a line. An accepted link is
// pending like other effects.
TEST_F(EffectObjectTest, ALinkNeedsALineFileAndATarget) {
  BaseRenderUnit* unit = Append(13);
  BaseRenderUnit* target = Append(14);
  auto link = Record("F_line");
  link->EffectTimeMS = 500;
  EXPECT_FALSE(effects->ShowLinkEffect(link, unit, nullptr, view, 3));
  EXPECT_FALSE(effects->ShowLinkEffect(Record("F_anim"), unit, target, view, 3)) << "not a line";
  const EffectRef shown = effects->ShowLinkEffect(link, unit, target, view, 3);
  ASSERT_TRUE(shown);
  // The effect belongs to the first unit, 13, and not to the far one, 14, so removal by unit id
  // follows the near end.
  EXPECT_EQ(shown->targetId, 13u);
  EXPECT_EQ(shown->buffTemplateId, 3);
  EXPECT_FLOAT_EQ(shown->LifeTime(), 0.5f);
  // A line takes the sorting order of its first unit instead of the fixed Order_Unit used by the
  // other shows.
  EXPECT_EQ(Order(shown), unit->SortingOrder());
  EXPECT_EQ(effects->InsertList().back(), shown);
}

}  // namespace
}  // namespace EffectTesting
