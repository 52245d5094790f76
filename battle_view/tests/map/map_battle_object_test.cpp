// The map view on its own: drop rewards (the offsets drawn, the unit that
// drops, the script's parameters), the depth of effects on map render
// spells and of scene-centred effects, and the map cell depth.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle_flow/battle_play.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/map_render_spell.h"
#include "battle_view/map_render_unit.h"
#include "platform/engine/render/line_renderer.h"
#include "battle_view/render_spell_components.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/spell_de.h"
#include "battle_view/tests/map/map_view_world.h"
#include "battle_view/unit_de.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/launch_effect.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

namespace BattleViewTesting {
namespace {

using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LaunchEffectLayer;
using CommonAI::Zone::LaunchEffectTarget;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using Strings = std::vector<std::string>;

// Drives the map view directly, without running a battle. SetUp makes one view and puts a 10 x 8
// map straight into its valueRes, so depth lookups work although nothing has been loaded. Drop
// tests pool reward objects whose Lua script logs the parameters it receives, then read the log
// back. Effect tests build a LaunchEffect by hand, let the view place an object by it and check
// the resulting transform. Rewards must be pooled and units appended before a drop is shown, and
// the random seed is set just before the draws that depend on it.
class MapBattleObjectTest : public MapViewWorld {
 protected:
  void SetUp() override {
    MapViewWorld::SetUp();
    RegisterRenderSpellComponents(runtime.Registry());
    view = MakeMapView();
    ASSERT_NE(view, nullptr);
    view->valueRes->basicData = MakeMap(10, 8);
    // Each refresh logs two lines: first the Lua types, the offset from the drop point, the scale,
    // the key and the count, then the drop point with item and quality. Tests index the log by
    // this pairing.
    scriptFiles["LuaScripts/Test/Reward"] = R"(
      function Refresh()
        Log[#Log + 1] = string.format("%s %s %s %.2f %.2f %s %s %s", type(BasicData), math.type(Quality),
          math.type(ItemCid), TargetPosX - PosX, TargetPosY - PosY, tostring(BaseScale), tostring(TargetTransKey),
          tostring(DropCount))
        Log[#Log + 1] = string.format("at %.2f %.2f item %d quality %d", PosX, PosY, ItemCid, Quality)
      end
    )";
  }

  // `count` reward objects with the logging script, pooled in the view.
  std::vector<Handle<SceneObject>> PoolRewards(int count) {
    std::vector<Handle<SceneObject>> out;
    for (int i = 0; i < count; ++i) {
      Handle<SceneObject> reward = runtime.CreateObject("Reward");
      // The script name leaves out the "LuaScripts/" prefix under which the file is served.
      reward->AddComponent<LuaScript>()->Initialize("Test/Reward");
      view->PutRewardObj(reward);
      out.push_back(reward);
    }
    return out;
  }

  // A render unit of a new wrapper at formation index `index`, placed at
  // (x, y).
  BaseRenderUnit* UnitAt(uint32_t id, int32_t index, float x, float y) {
    auto de = Unit(id);
    // The index goes into the sync info before the view gets the wrapper, and drops later look
    // units up by it.
    de->SyncInfo()->index = index;
    view->AppendRenderUnit(de);
    BaseRenderUnit* unit = LastUnit(*view);
    unit->GetTransform().SetPosition({x, y, 0});
    return unit;
  }

  // The depth the view gives a value z for an effect raised by `realyZ`.
  static float DepthOf(float realyZ, float z) { return realyZ * 0.1f + z / 1000 * 1000 / -100000; }

  // Borrowed: the object is held by the fixture's list of views.
  MapBattleObject* view = nullptr;
};

// Radius 3 gives whole draws from -3 to 2, and dis 0.5 turns them into -1.50 to 1.00. The upper
// bound is excluded, so 1.50 must not appear.
TEST_F(MapBattleObjectTest, DropOffsetsAreStepsOfDisFromMinusRadiusUpToRadiusLessOne) {
  PoolRewards(40);
  BaseRenderUnit* unit = UnitAt(1, 3, 2, -1);
  Fun::SetRandomSeed(11);
  for (int i = 0; i < 40; ++i) view->ShowDropRewardByUnit(unit, 7, 2, 3, 0.5f);
  std::set<std::string> seen;
  const Strings log = Log();
  ASSERT_EQ(log.size(), 80u);
  // Steps by two to skip the "at" line of each pair; 40 drops make 80 lines.
  for (size_t i = 0; i < log.size(); i += 2) {
    float dx = 0;
    float dy = 0;
    ASSERT_EQ(std::sscanf(log[i].c_str(), "%*s %*s %*s %f %f", &dx, &dy), 2) << log[i];
    for (const float d : {dx, dy}) {
      // Offsets are compared as two-decimal text, so the set holds exact strings and not floats.
      // Both axes feed one set, which therefore shows their joint range.
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", d);
      seen.insert(text);
    }
  }
  EXPECT_EQ(seen, (std::set<std::string>{"-1.50", "-1.00", "-0.50", "0.00", "0.50", "1.00"}));
  EXPECT_EQ(view->showRewards.size(), 40u);
}

TEST_F(MapBattleObjectTest, TheXOffsetIsDrawnFirstThenTheY) {
  PoolRewards(1);
  BaseRenderUnit* unit = UnitAt(1, 3, 0, 0);
  Fun::SetRandomSeed(5);
  const int32_t x = Fun::RandomRange(-4, 4);
  const int32_t y = Fun::RandomRange(-4, 4);
  // Equal draws would pass in either order and prove nothing.
  ASSERT_NE(x, y) << "pick a seed whose two draws differ";
  // Seeded again so the view repeats the two draws made above; another draw in between would shift
  // the sequence.
  Fun::SetRandomSeed(5);
  view->ShowDropRewardByUnit(unit, 7, 2, 4, 0.25f);
  char expected[32];
  // The spaces on both sides keep the match to whole fields: with dis 0.25, draws of -3 and 2 must
  // read " -0.75 0.50 ".
  std::snprintf(expected, sizeof expected, " %.2f %.2f ", x * 0.25f, y * 0.25f);
  const Strings log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log[0].find(expected), std::string::npos) << log[0] << " wants" << expected;
}

TEST_F(MapBattleObjectTest, TheFirstUnitOfTheFormationIndexDropsAndTheScriptGetsTheParametersInOrder) {
  // Two rewards are enough, since the drop for index 9 finds no unit and shows none.
  const auto rewards = PoolRewards(2);
  UnitAt(1, 3, 1, 1);
  // Units 2 and 3 share index 5 but stand apart, so the logged position tells which of them
  // dropped.
  UnitAt(2, 5, 2, -3);
  UnitAt(3, 5, 4, -5);
  view->ShowDropReward(9, 7, 2, 3, 0.5f);
  EXPECT_TRUE(view->showRewards.empty()) << "no unit of index 9";
  EXPECT_TRUE(Log().empty());

  view->ShowDropReward(5, 1234, 3, 1, 0.5f);
  ASSERT_EQ(view->showRewards.size(), 1u);
  const Strings log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "at 2.00 -3.00 item 1234 quality 3") << "the unit added first";
  // Radius 1 draws -1 or 0.
  EXPECT_EQ(log[0].rfind("userdata integer integer ", 0), 0u) << log[0];
  // 0.03 is the base scale, nil the target key and 1 the number of rewards now shown.
  EXPECT_NE(log[0].find(" 0.03 nil 1"), std::string::npos) << log[0];

  LuaScript* script = view->showRewards[0]->GetComponent<LuaScript>().Get();
  // The key list names TargetTransKey even though its value reached the script as nil.
  ASSERT_TRUE(script->ParamKeys().has_value());
  EXPECT_EQ(*script->ParamKeys(), (Strings{"BasicData", "Quality", "ItemCid", "PosX", "PosY", "TargetPosX",
                                           "TargetPosY", "BaseScale", "TargetTransKey", "DropCount"}));
  view->ShowDropReward(5, 1234, 3, 1, 0.5f);
  // Reading the log also empties it, so entry 0 belongs to this second drop.
  EXPECT_NE(Log()[0].find(" nil 2"), std::string::npos) << "the count includes the new reward";
}

TEST_F(MapBattleObjectTest, GetZIsTheDepthValueOfTheCellUnderThePointAndRenderUnitsStandAtIt) {
  const MapBasicData& map = *view->valueRes->basicData;
  // The depth value is (col + row) x 10000: cell (3, 2) gives 50000 and cell (9, 7) gives 160000.
  for (const auto& [col, row] : {std::pair{0, 0}, {3, 2}, {9, 7}})
    EXPECT_FLOAT_EQ(view->GetZ(map.PosX(col, row), map.PosY(col, row)), (col + row) * 10000.0f) << col << "," << row;

  view->AppendRenderUnit(Unit(1, 1));
  auto* unit = dynamic_cast<MapRenderUnit*>(LastUnit(*view));
  ASSERT_NE(unit, nullptr);
  // This moves the zone's unit only; SetPos then carries the new place over to the render unit,
  // whose z becomes 50000 / -100000 = -0.5.
  layer->GetUnit(1)->ForceSyncPos(map.PosX(3, 2), map.PosY(3, 2));
  unit->SetPos();
  EXPECT_FLOAT_EQ(unit->Z(), 50000);
  EXPECT_FLOAT_EQ(unit->position.z, -0.5f);
}

// Offsets are multiplied by 0.05: x = 1 + 0.5 and y = 2 + 1 = 3. OffsetY is set to 40 so that
// using it by mistake would give y = 4.
TEST_F(MapBattleObjectTest, LinksRiseByRealyOffsetZAndEffectsScaleByTheMapConstants) {
  view->AppendRenderUnit(Unit(5));
  BaseRenderUnit* target = LastUnit(*view);
  target->GetTransform().SetPosition({1, 2, 3});
  auto effect = New<LaunchEffect>();
  effect->OffsetX = 10;
  effect->OffsetY = 40;
  effect->RealyOffsetZ = 20;
  effect->ScaleToBodySize = 2;
  effect->LineWidth = 4;
  Handle<SceneObject> object = runtime.CreateObject("Effect");
  Handle<RenderSpellEffect> spellEffect = object->AddComponent<RenderSpellEffect>();
  view->SetLinkEffectPos(*effect, target, spellEffect.Get());
  const Vector3 at = object->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(at.x, 1 + 10 * 0.05f);
  EXPECT_FLOAT_EQ(at.y, 2 + 20 * 0.05f) << "RealyOffsetZ, not OffsetY";
  EXPECT_FLOAT_EQ(at.z, 3);
  EXPECT_FLOAT_EQ(object->GetTransform().GetLocalScale().y, 0.08f * 2);

  // Scale to body size 2: k = 2 × 0.08 × 4 × 0.5; mirrored for face -1.
  object->GetTransform().SetLocalScale({1, 1, 1});
  // Facing is applied as a sign on x alone, so z stays positive.
  spellEffect->face = -1;
  view->SetEffectScale(spellEffect.Get(), *effect);
  EXPECT_FLOAT_EQ(object->GetTransform().GetLocalScale().x, -0.32f);
  EXPECT_FLOAT_EQ(object->GetTransform().GetLocalScale().z, 0.32f);

  // The line renderer type may already be registered by the world, so it is added only when the
  // registry does not know it.
  if (runtime.Registry().Of<Platform::Engine::LineRenderer>() == nullptr)
    Platform::Engine::RegisterEffectRenderComponents(runtime.Registry());
  Handle<SceneObject> line = runtime.CreateObject("Line");
  auto renderer = line->AddComponent<Platform::Engine::LineRenderer>();
  view->SetLinkLineWidth(renderer.Get(), *effect);
  // The width uses the same 0.05 factor: 4 x 0.05 = 0.2.
  EXPECT_FLOAT_EQ(renderer->GetStartWidth(), 0.2f);
  EXPECT_FLOAT_EQ(renderer->GetEndWidth(), 0.2f);
}

// A raise of 2 adds 0.2, and depth 50000 adds -0.5. So the target's depth of 0 gives 0.2, while
// the spell's cell gives -0.3.
TEST_F(MapBattleObjectTest, ABodyEffectOnAMapSpellTakesItsTargetsDepthOrTheCellUnderTheSpell) {
  const MapBasicData& map = *view->valueRes->basicData;
  // Unit 5 has a render unit at (0, 0), cell depth 0; unit 42 is in the
  // zone only; the spells stand on cell (3, 2), cell depth 50000.
  view->AppendRenderUnit(Unit(5));
  // Added to the zone without AppendRenderUnit, so LastUnit below still returns unit 5.
  AddUnit(42);
  BaseRenderUnit* target = LastUnit(*view);
  const float sx = map.PosX(3, 2);
  const float sy = map.PosY(3, 2);
  struct Case {
    const char* what;
    uint32_t targetId;
    bool sameUnitTargetZ;
    float z;
    uint32_t effectTarget;
  };
  // Only the first case has both the flag and a drawn target, and only there does the effect
  // record a target id. The others fall back to the spell's cell and leave the id at 0.
  const Case cases[] = {
      {"target with a render unit", 5, true, DepthOf(2, target->Z()), 5},
      {"target without a render unit", 42, true, DepthOf(2, 50000), 0},
      {"no target", 0, true, DepthOf(2, 50000), 0},
      {"the spell's own cell", 5, false, DepthOf(2, 50000), 0},
  };
  uint32_t id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new id per round, as the spells of earlier rounds are still in the zone.
    auto zoneSpell = AddSpell(++id, Spell(CommonAI::Zone::SpellTemplate::MotionType::Immovability), sx, sy, 0, 0,
                              c.targetId);
    ASSERT_NE(zoneSpell, nullptr);
    const Ref<SpellDE> de = view->AppendRenderSpell(*zoneSpell);
    ASSERT_NE(de, nullptr);
    MapRenderSpell* spell = nullptr;
    // AppendRenderSpell returns the wrapper and not the component, so the component is found among
    // the children of TransUnits by that wrapper.
    for (int32_t i = 0; i < view->TransUnits->ChildCount(); ++i)
      if (auto s = view->TransUnits->GetChild(i)->GetSceneObject().GetComponent<MapRenderSpell>(); s && s->SpellDE() == de)
        spell = s.Get();
    ASSERT_NE(spell, nullptr);
    ASSERT_EQ(de->TargetUnitID, c.targetId);

    auto effect = New<LaunchEffect>();
    effect->LaunchEffectLayer = LaunchEffectLayer::Layer_Body;
    effect->isSameUnitTargetZ = c.sameUnitTargetZ;
    effect->RealyOffsetZ = 2;
    Handle<SceneObject> object = runtime.CreateObject("Effect");
    Handle<RenderSpellEffect> spellEffect = object->AddComponent<RenderSpellEffect>();
    view->SetEffectPosByRenderBase(*object, spell, *effect, spellEffect.Get());
    EXPECT_FLOAT_EQ(object->GetTransform().GetPosition().z, c.z);
    EXPECT_EQ(spellEffect->targetId, c.effectTarget);
  }
}

TEST_F(MapBattleObjectTest, ABodyEffectOnAUnitWithSameUnitTargetZSitsAtZero) {
  view->AppendRenderUnit(Unit(5));
  auto effect = New<LaunchEffect>();
  effect->LaunchEffectLayer = LaunchEffectLayer::Layer_Body;
  effect->isSameUnitTargetZ = true;
  effect->RealyOffsetZ = 2;
  Handle<SceneObject> object = runtime.CreateObject("Effect");
  // Starts at z 7 so that the 0 below has to be written by the call; the raise of 2 is not added
  // either.
  object->GetTransform().SetPosition({0, 0, 7});
  view->SetEffectPosByRenderBase(*object, LastUnit(*view), *effect, nullptr);
  EXPECT_FLOAT_EQ(object->GetTransform().GetPosition().z, 0);
}

// The raise is used as it stands, 3 and not 3 x 0.1, and a body effect ignores it. No render base
// or spell effect is passed, so placement rests on the effect's data alone.
TEST_F(MapBattleObjectTest, SceneCentredEffectsSitAtTheirOwnDepthUnscaledAndBodyOnesAtZero) {
  struct Case {
    LaunchEffectLayer layer;
    float z;
  };
  const Case cases[] = {{LaunchEffectLayer::Layer_Ground, 3},
                        {LaunchEffectLayer::Layer_Body, 0},
                        {LaunchEffectLayer::Layer_Upper, 3},
                        {LaunchEffectLayer::Layer_Top, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layer));
    auto effect = New<LaunchEffect>();
    effect->LaunchEffectTarget = LaunchEffectTarget::Scene;
    effect->IsSceneCenter = true;
    effect->LaunchEffectLayer = c.layer;
    effect->RealyOffsetZ = 3;
    effect->OffsetX = 10;
    Handle<SceneObject> object = runtime.CreateObject("Effect");
    // Starts mirrored, so the +1 below shows that the scale was reset. The x of 0.5 is OffsetX 10
    // x 0.05.
    object->GetTransform().SetLocalScale({-1, 1, 1});
    view->SetEffectPosByRenderBase(*object, nullptr, *effect, nullptr);
    const Vector3 at = object->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.z, c.z);
    // Facing right: moved right by the offset and mirrored back to +x.
    EXPECT_FLOAT_EQ(at.x, 0.5f);
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalScale().x, 1);
  }
}

// The map file is served here, so an empty BasicData can only mean that the load is still waiting.
TEST_F(MapBattleObjectTest, TheLoadWaitsWhileItsPlayHasNoZonePlay) {
  ServeMap("Field");
  const auto play = BattlePlay::Get(BattlePlay::BattleSceneType_Map, "Field");
  view->SetBattlePlay(play.get(), false);
  // Removes the map that SetUp put in, which would otherwise hide whether the load had run.
  view->valueRes->basicData = nullptr;
  view->StartLoad();
  Step(10);
  EXPECT_FALSE(view->IsReady);
  EXPECT_EQ(view->BasicData(), nullptr) << "the map is not read before the zone play is there";
  EXPECT_FALSE(view->sceneObject->Success);
  // The view was given a bare pointer, so it lets go of the play before the pool is cleared.
  view->SetBattlePlay(nullptr, false);
  BattlePlay::ClearPool();
}

TEST_F(MapBattleObjectTest, ShownItMovesUnderTheMapRootHiddenItKeepsItsScale) {
  view->GetTransform().SetLocalScale({2, 2, 2});
  view->SetVisible(true);
  EXPECT_EQ(view->GetTransform().GetParent().Get(), &mapRoot->GetTransform());
  EXPECT_FLOAT_EQ(view->GetTransform().GetLocalScale().x, 1);
  EXPECT_EQ(view->currentLayer, mapRoot->GetLayer());
  // Showing the view reset the scale to 1, so it is set to 2 again to see that hiding leaves it
  // alone.
  view->GetTransform().SetLocalScale({2, 2, 2});
  view->SetVisible(false);
  EXPECT_EQ(view->currentLayer, kHiddenLayer);
  EXPECT_TRUE(view->InBackGround);
  EXPECT_FLOAT_EQ(view->GetTransform().GetLocalScale().x, 2);
}

TEST_F(MapBattleObjectTest, AFeaturePausesEveryUnitButTheFeaturingOneUntilItEnds) {
  // A static switch shared by all tests. The checks below are EXPECTs, which do not return on
  // failure, so the line that restores it is reached.
  BattleMain::SwitchEffectOpen = false;
  view->AppendRenderUnit(Unit(1));
  BaseRenderUnit* featuring = LastUnit(*view);
  view->AppendRenderUnit(Unit(2));
  BaseRenderUnit* other = LastUnit(*view);
  view->StartFeature(featuring, 500, 9);
  EXPECT_FALSE(featuring->Pause);
  EXPECT_TRUE(featuring->IsFeatureTime);
  EXPECT_TRUE(other->Pause);
  view->FinishUnitFeature();
  EXPECT_FALSE(other->Pause);
  BattleMain::SwitchEffectOpen = true;
}

}  // namespace
}  // namespace BattleViewTesting
