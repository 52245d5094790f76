// The map's day-and-night component: its materials, the dynamic item
// slots and where their positions go, unit renderers, and the skeletal
// pool's material hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "anim/skeleton/game_skelan_res.h"
#include "anim/skeleton/skelan_pool.h"
#include "game_utils/c_vector.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "stage/fog/day_night_params.h"
#include "stage/fog/map_day_night_comp.h"

namespace {

using Platform::Assets::MaterialAsset;
using Platform::Engine::Handle;
using Platform::Engine::Material;
using Platform::Engine::MaterialPropertyBlock;
using Platform::Engine::MeshRenderer;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector4;

// Puts a MapDayNightComp on a bare node, with its three materials supplied by a stub loader. Tests
// then read back what the component wrote, either from those materials or from the property blocks
// of individual renderers.
class DayNightCompTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapDayNightComp::RegisterType(runtime.Registry());
    MapDayNightComp::LoadMaterial = [this](const std::string& path) {
      loaded.push_back(path);
      return std::make_shared<MaterialAsset>(std::make_shared<Material>(nullptr, path));
    };
    node = runtime.CreateObject("DayNight");
    comp = node->AddComponent<MapDayNightComp>().Get();
    comp->LoadMaterials();
  }
  // Touches static state and not comp, so a test may destroy the node itself and still be torn
  // down.
  void TearDown() override {
    MapDayNightComp::LoadMaterial = nullptr;
    MapDayNightComp::allDynamicStr.clear();
    SkelanPool::RegistDayNightMatHandler(nullptr, nullptr);
  }

  // Meant for the three loaded types. GetMaterial gives null for ids such as 0 and 4, and the
  // result is dereferenced here without a check.
  Material& Mat(int32_t type) { return *comp->GetMaterial(type)->GetMaterial(); }
  Handle<MeshRenderer> NewRenderer(const std::string& name) {
    return runtime.CreateObject(name)->AddComponent<MeshRenderer>();
  }
  // Returns a snapshot: a block fetched earlier does not follow later writes, so tests fetch it
  // again after each change.
  static MaterialPropertyBlock BlockOf(const Handle<MeshRenderer>& renderer) {
    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    return block;
  }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> node;
  MapDayNightComp* comp = nullptr;
  std::vector<std::string> loaded;
};

TEST_F(DayNightCompTest, LoadMaterialsGivesEachMaterialItsSetAndClearsTheSlots) {
  EXPECT_EQ(loaded, (std::vector<std::string>{"Materials/Map/MapDayNightMat", "Materials/Map/MapFogRenderer",
                                              "Materials/Map/MapUnitDayNightMat"}));
  EXPECT_EQ(Mat(MapDayNightComp::Type_Map).GetFloat("_DynamicLightStrength"), 1.408f);
  EXPECT_EQ(Mat(MapDayNightComp::Type_Unit).GetFloat("_DynamicLightStrength"), 1.0f);
  EXPECT_FALSE(Mat(MapDayNightComp::Type_Fog).HasProperty("_DynamicLightStrength"));
  EXPECT_EQ(Mat(MapDayNightComp::Type_Fog).GetColor("_NightColor"), DayNightParams::MapFogParams.NightColor);
  EXPECT_EQ(comp->GetMaterial(0), nullptr);
  EXPECT_EQ(comp->GetMaterial(4), nullptr);

  // Slots count from 1 to 10, and LoadMaterials writes all ten to all three materials. The checks
  // on 0 and 11 below catch a range that is off by one.
  for (int32_t type : {MapDayNightComp::Type_Map, MapDayNightComp::Type_Fog, MapDayNightComp::Type_Unit})
    for (int32_t slot = 1; slot <= 10; ++slot)
      EXPECT_TRUE(Mat(type).HasProperty("_DynamicPos" + std::to_string(slot))) << type << " " << slot;
  EXPECT_FALSE(Mat(MapDayNightComp::Type_Map).HasProperty("_DynamicPos0"));
  EXPECT_FALSE(Mat(MapDayNightComp::Type_Map).HasProperty("_DynamicPos11"));

  ASSERT_EQ(MapDayNightComp::allDynamicStr.size(), 10u);
  EXPECT_EQ(MapDayNightComp::allDynamicStr.at(1), "_DynamicPos1");
  EXPECT_EQ(MapDayNightComp::allDynamicStr.at(10), "_DynamicPos10");
  ASSERT_EQ(comp->allDynamicItems.size(), 10u);
  // -1 marks a free slot.
  for (const auto& [slot, item] : comp->allDynamicItems) EXPECT_EQ(item, -1) << slot;
}

TEST_F(DayNightCompTest, SlotsGoLowestFreeFirstUpToTenAndKeepTheirItem) {
  // Ids 100 to 109 take slots 1 to 10 in order, hence id - 99. With all ten taken, the next id
  // gets -1 and no slot is recorded for it.
  for (int64_t id = 100; id < 110; ++id) EXPECT_EQ(comp->RegistDynamicItem(id), id - 99);
  EXPECT_EQ(comp->RegistDynamicItem(200), -1);
  EXPECT_EQ(comp->RegistDynamicItem(105), 6);  // registered again: same slot
  EXPECT_EQ(comp->GetDynamicItemIndex(103), 4);
  EXPECT_EQ(comp->GetDynamicItemIndex(200), -1);

  // Frees slots 4 and 8. The next two ids take them lowest first, after which the table is full
  // again and 202 is refused.
  comp->UnregistDynamicItem(103);
  comp->UnregistDynamicItem(107);
  comp->UnregistDynamicItem(999);  // unknown: nothing
  EXPECT_EQ(comp->GetDynamicItemIndex(103), -1);
  EXPECT_EQ(comp->RegistDynamicItem(200), 4);
  EXPECT_EQ(comp->RegistDynamicItem(201), 8);
  EXPECT_EQ(comp->RegistDynamicItem(202), -1);
}

TEST_F(DayNightCompTest, PositionsReachTheLayersTheirBitsName) {
  const Handle<MeshRenderer> unit = NewRenderer("unit");
  comp->AppendUnitDayNight(7, unit);
  std::vector<std::tuple<int32_t, int32_t, float, float, float>> fog;
  comp->RegistFogDynamicSyncPosHandler(
      [&fog](int32_t slot, int32_t layer, float x, float y, float r) { fog.emplace_back(slot, layer, x, y, r); });

  // Expected reach of a layer mask: bit 1 writes the map material and bit 8 the unit renderers, so
  // 9 and 15 reach both, while 2 and 4 reach neither.
  struct Case {
    int32_t layer;
    bool map, units;
  };
  const Case cases[] = {{1, true, false}, {2, false, false}, {4, false, false},
                        {8, false, true}, {9, true, true},   {15, true, true}};
  int64_t id = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    // A new id per case gives a new slot, 1 to 6, so a value written by an earlier case cannot
    // pass for this one's.
    const int32_t slot = comp->RegistDynamicItem(++id);
    const std::string name = "_DynamicPos" + std::to_string(slot);
    const Vector4 zero{};
    const Vector4 value{1.5f, -2.0f, 3.0f, 0};
    fog.clear();
    EXPECT_EQ(comp->SetMapDynamicPosition(id, c.layer, 1.5f, -2.0f, 3.0f), slot);
    // The fog handler is called for all the masks, even those without a fog bit, and receives the
    // mask unchanged; choosing by layer is left to the receiver.
    EXPECT_EQ(fog, (std::vector<std::tuple<int32_t, int32_t, float, float, float>>{{slot, c.layer, 1.5f, -2.0f, 3.0f}}));
    EXPECT_EQ(Mat(MapDayNightComp::Type_Map).GetVector(name), c.map ? value : zero);
    // Fog gets positions through the handler and units through their own property blocks, so these
    // two shared materials keep the zeros that LoadMaterials wrote.
    EXPECT_EQ(Mat(MapDayNightComp::Type_Fog).GetVector(name), zero);
    EXPECT_EQ(Mat(MapDayNightComp::Type_Unit).GetVector(name), zero);
    EXPECT_EQ(BlockOf(unit).HasProperty(name), c.units);
    if (c.units) {
      EXPECT_EQ(BlockOf(unit).GetVector(name), value);
    }
    // The position is remembered whatever the mask, even for 2 and 4, which wrote to no material
    // or block. Units appended later are filled from this store.
    ASSERT_TRUE(comp->allDynamicsPos.contains(slot));
    EXPECT_EQ(comp->allDynamicsPos.at(slot)->Z(), 3.0f);
  }
  fog.clear();
  // An id without a slot returns -1 before anything is sent, so the handler stays silent.
  EXPECT_EQ(comp->SetMapDynamicPosition(999, 15, 1, 1, 1), -1);
  EXPECT_TRUE(fog.empty());
}

TEST_F(DayNightCompTest, DisabledOrGoneUnitRenderersAreSkipped) {
  const Handle<MeshRenderer> off = NewRenderer("off");
  const Handle<MeshRenderer> on = NewRenderer("on");
  comp->AppendUnitDayNight(1, off);
  comp->AppendUnitDayNight(2, on);
  // Disabled after being appended: the renderer's state is looked at when a position is sent, not
  // just when the unit joins.
  off->SetEnabled(false);
  const int32_t slot = comp->RegistDynamicItem(5);
  comp->SetMapDynamicPosition(5, MapDayNightComp::UseDynamicLayer_Units, 4, 5, 6);
  const std::string name = "_DynamicPos" + std::to_string(slot);
  EXPECT_FALSE(BlockOf(off).HasProperty(name));
  EXPECT_EQ(BlockOf(on).GetVector(name), (Vector4{4, 5, 6, 0}));

  // Unit 2 is never removed, so the component still holds a record whose handle is now null. Both
  // the position and the enable loop have to test the handle before using it.
  runtime.DestroyImmediate(&on->GetSceneObject());
  ASSERT_EQ(on.Get(), nullptr);
  comp->SetMapDynamicPosition(5, MapDayNightComp::UseDynamicLayer_All, 1, 1, 1);  // no crash on a gone renderer
  comp->SetDayNightEnable(false);
}

TEST_F(DayNightCompTest, LateUnitsStartWithTheKnownPositionsAndRegisterOnce) {
  for (int64_t id : {11, 12, 13}) {
    comp->RegistDynamicItem(id);
    // The mask names fog alone, so the unit appended below can get these values just from the
    // remembered positions. Ids 11, 12 and 13 hold slots 1 to 3, which is why slot 4 is absent
    // from its block.
    comp->SetMapDynamicPosition(id, MapDayNightComp::UseDynamicLayer_Fog, static_cast<float>(id), 0, 2);
  }
  const Handle<MeshRenderer> unit = NewRenderer("unit");
  comp->AppendUnitDayNight(3, unit);
  const MaterialPropertyBlock block = BlockOf(unit);
  EXPECT_EQ(block.GetVector("_DynamicPos1"), (Vector4{11, 0, 2, 0}));
  EXPECT_EQ(block.GetVector("_DynamicPos2"), (Vector4{12, 0, 2, 0}));
  EXPECT_EQ(block.GetVector("_DynamicPos3"), (Vector4{13, 0, 2, 0}));
  EXPECT_FALSE(block.HasProperty("_DynamicPos4"));

  const Handle<MeshRenderer> other = NewRenderer("other");
  // The refused renderer is not merely left out of the table: its block stays empty, so it gets no
  // positions either.
  comp->AppendUnitDayNight(3, other);  // same id: the first record stays
  EXPECT_EQ(comp->allUnits.at(3).renderer.Get(), unit.Get());
  EXPECT_TRUE(BlockOf(other).IsEmpty());

  comp->ResetAllDynamicPos();
  EXPECT_TRUE(comp->allDynamicsPos.empty());
  EXPECT_EQ(Mat(MapDayNightComp::Type_Map).GetVector("_DynamicPos1"), Vector4{});

  comp->RemoveUnitDayNight(3);
  EXPECT_FALSE(comp->allUnits.contains(3));
}

TEST_F(DayNightCompTest, EnableSwitchReachesMapFogAndUnitBlocks) {
  const Handle<MeshRenderer> unit = NewRenderer("unit");
  comp->AppendUnitDayNight(9, unit);
  // Both values are tried, since a switch that wrote a constant would pass with one of them.
  for (const bool enable : {false, true}) {
    comp->SetDayNightEnable(enable);
    const float expected = enable ? 1.0f : 0.0f;
    EXPECT_EQ(Mat(MapDayNightComp::Type_Map).GetFloat("_Enable"), expected);
    EXPECT_EQ(Mat(MapDayNightComp::Type_Fog).GetFloat("_Enable"), expected);
    // Units take the switch through their own blocks, and the shared unit material never gets the
    // property.
    EXPECT_FALSE(Mat(MapDayNightComp::Type_Unit).HasProperty("_Enable"));
    EXPECT_EQ(BlockOf(unit).GetFloat("_Enable"), expected);
    // Checked apart from the value, because a reading of 0 alone would not prove that anything was
    // written.
    EXPECT_TRUE(BlockOf(unit).HasProperty("_Enable"));
  }
}

TEST_F(DayNightCompTest, PoolHooksHandOutOneTexturedCopyPerFileUntilRemoved) {
  ASSERT_TRUE(SkelanPool::HandlerGetDayNightMat);
  GameSkelanRes res("hero");
  res.textures.push_back(std::make_shared<Platform::Assets::Texture>("hero.png", 4, 4));
  // The hook copies the unit material, gives the copy the first texture of the resource and keeps
  // it under the file name. The shared material stays untextured, and a second request for "hero"
  // returns the same copy.
  const auto first = SkelanPool::HandlerGetDayNightMat("hero", res);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, comp->GetMaterial(MapDayNightComp::Type_Unit));
  EXPECT_EQ(first->GetMaterial()->GetTexture("_MainTex"), res.textures.front());
  EXPECT_EQ(first->GetMaterial()->GetFloat("_DynamicLightStrength"), 1.0f);
  EXPECT_EQ(Mat(MapDayNightComp::Type_Unit).GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(SkelanPool::HandlerGetDayNightMat("hero", res), first);

  // Drops the kept copy, so the next request has to build another one.
  SkelanPool::RemoveDayNightMat("hero");
  EXPECT_FALSE(comp->allUnitMat.contains("hero"));
  EXPECT_NE(SkelanPool::HandlerGetDayNightMat("hero", res), first);

  // The hooks are static and work on this component, so its destruction must unset both; otherwise
  // the pool would call into a destroyed object. comp must not be used after this.
  runtime.DestroyImmediate(node.Get());
  EXPECT_FALSE(SkelanPool::HandlerGetDayNightMat);
  EXPECT_FALSE(SkelanPool::HandlerRemoveDayNight);
}

// Adds a map and an initialized Loom to the base fixture, because SetViewArea queues its material
// write for a later frame instead of making it at once.
class DayNightViewAreaTest : public DayNightCompTest {
 protected:
  void SetUp() override {
    DayNightCompTest::SetUp();
    Loom::Initialize();
    // Staggered, so a shifted position would show on the odd columns used.
    map.mapValue.useStraggered = true;
    map.mapValue.width = 100;
    map.mapValue.height = 100;
    map.viewTiledHW = 2;
    map.viewTiledHH = 1;
  }
  void TearDown() override {
    // Runs what is still queued while the component and its materials exist; Loom and the base
    // fixture are reset after that.
    runtime.Step(0.02f);
    Loom::ResetForTests();
    DayNightCompTest::TearDown();
  }
  Vector4 ViewPos() { return Mat(MapDayNightComp::Type_Map).GetVector("_ViewPos"); }

  MapBasicData map;
};

TEST_F(DayNightViewAreaTest, ViewRectangleGoesToTheMapMaterialOnTheNextFrameOnlyWhenItChanges) {
  ViewArea area;
  area.SetAreaByVex(3, 5, 4, 6, 100, 100);  // columns 3..7, rows 5..11
  EXPECT_TRUE(comp->SetViewArea(&map, &area));
  // With half sizes 2 and 1, x is (column - row) * 2 and y is -(column + row). Least x is (3 - 11)
  // * 2 = -16 and greatest (7 - 5) * 2 = 4; least y is -(7 + 11) = -18 and greatest -(3 + 5) = -8.
  const Vector4 expected{-16, 4, -18, -8};  // least x, greatest x, least y, greatest y
  EXPECT_EQ(comp->viewPos, expected);
  EXPECT_FALSE(Mat(MapDayNightComp::Type_Map).HasProperty("_ViewPos"));  // queued, not written yet
  runtime.Step(0.02f);
  EXPECT_EQ(ViewPos(), expected);
  EXPECT_FALSE(Mat(MapDayNightComp::Type_Fog).HasProperty("_ViewPos"));

  const Vector4 marker{9, 9, 9, 9};
  // Planted straight on the material, so a write queued by any of the calls below would replace it
  // on the next frame.
  Mat(MapDayNightComp::Type_Map).SetVector("_ViewPos", marker);
  ViewArea same;
  // A separate object with equal bounds: the comparison goes by the rectangle, not by the address
  // of the area.
  same.SetAreaByVex(3, 5, 4, 6, 100, 100);
  ViewArea invalid;
  EXPECT_FALSE(comp->SetViewArea(&map, &same));
  EXPECT_FALSE(comp->SetViewArea(&map, &invalid));
  EXPECT_FALSE(comp->SetViewArea(&map, nullptr));
  // The casts pick an overload, since a bare nullptr would fit both the MapBasicData and the
  // MapObject pointer.
  EXPECT_FALSE(comp->SetViewArea(static_cast<const MapBasicData*>(nullptr), &area));
  comp->SetViewArea(static_cast<MapObject*>(nullptr), &area);
  runtime.Step(0.02f);
  EXPECT_EQ(ViewPos(), marker);

  ViewArea moved;
  // Moved one column to 4..8: x now runs from (4 - 11) * 2 = -14 to (8 - 5) * 2 = 6, and y from
  // -19 to -9.
  moved.SetAreaByVex(4, 5, 4, 6, 100, 100);
  EXPECT_TRUE(comp->SetViewArea(&map, &moved));
  runtime.Step(0.02f);
  EXPECT_EQ(ViewPos(), (Vector4{-14, 6, -19, -9}));
}

}  // namespace
