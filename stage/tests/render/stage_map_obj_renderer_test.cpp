// The stage renderer: its materials, the "Outside" band, the three light
// buffers with their slots and limits, and what reaches the cloud
// material and a unit's renderer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton/unit_animation.h"
#include "game_utils/lifecycle_comp.h"
#include "map_data/map_basic_data.h"
#include "map_view/map_object_light.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "stage/stage_map_obj_renderer.h"

namespace {

using Platform::Assets::MaterialAsset;
using Platform::Engine::Handle;
using Platform::Engine::Material;
using Platform::Engine::MaterialPropertyBlock;
using Platform::Engine::MeshRenderer;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using Platform::Engine::Vector4;
using StageRenderer = StageMapObjRenderer;

// Runs the stage renderer on a small staggered map and checks its results where they land: the
// band mesh, the light buffers, the cloud material and a unit's property block. Lights enter in
// two ways. Dynamic and cloud lights pushed to a sync list are taken over by SyncViewLights, which
// refills the slots from the start; a forced light overwrites the slot of its id or, if the id is
// new, takes the next free one. Materials come from a loader hook that builds them in memory and
// notes their paths. The hook and the light pool are static, so the fixture sets them up and
// resets them around each test.
constexpr int32_t kStageViewLayer = 7;

std::shared_ptr<MapObjectLight> StageLight(int64_t id, float x) {
  std::shared_ptr<MapObjectLight> light = MapObjectLight::Get();
  // The position follows from x alone, so a slot's content tells which light filled it: x = 20
  // gives (20, 20.5, 3, 2).
  light->Set(id, MapObjectLight::Used_All, x, x + 0.5f, 3, 2);
  return light;
}

// Has to match the position StageLight sets, as the tests compare buffer slots with it.
Vector4 StagePos(float x) { return Vector4{x, x + 0.5f, 3, 2}; }

// One light buffer as the tests reach it.
struct LightKind {
  const char* name;
  int32_t capacity;
  // Dynamic and cloud buffers follow the same rules for syncing and forcing, so one test body
  // reaches both through these functions. The static buffer is left out because its sync list does
  // not fill it.
  std::function<MapObjectLightList&(StageRenderer&)> syncList;
  std::function<void(StageRenderer&, const MapObjectLight&)> force;
  std::function<int32_t(const StageRenderer&)> count;
  std::function<Vector4(const StageRenderer&, int32_t)> slot;
  // Gives -1 for an id that holds no slot.
  std::function<int32_t(const StageRenderer&, int64_t)> slotOf;
};

// The order matters: tests pick the dynamic kind as index 0 and the cloud kind as index 1.
const std::vector<LightKind>& LightKinds() {
  static const std::vector<LightKind> kinds = {
      {"dynamic", StageRenderer::TexSizeDynamicTotal, [](StageRenderer& r) -> MapObjectLightList& { return *r.SyncDynamicLights(); },
       [](StageRenderer& r, const MapObjectLight& l) { r.ForceUpdateDynamicLight(l); },
       [](const StageRenderer& r) { return r.DynamicLightCount(); },
       [](const StageRenderer& r, int32_t i) { return r.BufferDynamicLights()[static_cast<size_t>(i)]; },
       [](const StageRenderer& r, int64_t id) { return r.DynamicSlotOf(id); }},
      {"cloud", StageRenderer::TexSizeTotal_Cloud, [](StageRenderer& r) -> MapObjectLightList& { return *r.SyncCloudLights(); },
       [](StageRenderer& r, const MapObjectLight& l) { r.ForceUpdateCloudLight(l); },
       [](const StageRenderer& r) { return r.CloudLightCount(); },
       [](const StageRenderer& r, int32_t i) { return r.BufferCloudLights()[static_cast<size_t>(i)]; },
       [](const StageRenderer& r, int64_t id) { return r.CloudSlotOf(id); }},
  };
  return kinds;
}

class StageRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapObjectLight::ResetForTests();
    StageRenderer::RegisterType(runtime.Registry());
    Platform::Skeleton::RegisterSkeletonComponents(runtime.Registry());
    // Must be in place before LoadMat runs. The hook is static and captures this fixture, so it
    // must not be called after the fixture is gone.
    StageRenderer::LoadMaterial = [this](const std::string& path) {
      loaded.push_back(path);
      return std::make_shared<MaterialAsset>(std::make_shared<Material>(nullptr, path));
    };
    // 4 x 3, staggered: the last column is odd, so a shifted corner would show.
    map.mapValue.width = 4;
    map.mapValue.height = 3;
    map.mapValue.useStraggered = true;
    map.viewTiledHW = 2;
    map.viewTiledHH = 1;

    view = runtime.CreateObject("PlayerStageMap");
    view->SetLayer(kStageViewLayer);
    // Created under the view before the component is added, so it is there whenever the renderer
    // looks for its fog layer.
    fog = runtime.CreateObject("FogLayer", &view->GetTransform());
    renderer = view->AddComponent<StageRenderer>().Get();
    renderer->LoadMat();
    renderer->SetMapObject(nullptr, &map);
    // Shared with the fixture, so a test can read what the renderer writes to the base material,
    // or see that it wrote nothing.
    renderer->MapBaseRendererMat = baseMat;
  }
  void TearDown() override {
    StageRenderer::ResetForTests();
    MapObjectLight::ResetForTests();
  }

  Material& CloudMat() { return *renderer->CloudMat->GetMaterial(); }
  void Sync(const LightKind& kind, const std::vector<int64_t>& ids) {
    // x is ten times the id, so id 2 ends up as StagePos(20).
    for (int64_t id : ids) kind.syncList(*renderer).push_back(StageLight(id, 10.0f * static_cast<float>(id)));
    // Syncs the three lists together: those not filled here go through as empty, which sets the
    // cloud and static counts to 0.
    renderer->SyncViewLights();
  }

  Platform::Engine::Runtime runtime;
  MapBasicData map;
  Handle<SceneObject> view;
  Handle<SceneObject> fog;
  StageRenderer* renderer = nullptr;
  std::shared_ptr<Material> baseMat = std::make_shared<Material>(nullptr, "MapBase");
  std::vector<std::string> loaded;
};

TEST_F(StageRendererTest, LoadsTheCloudAndOutsideMaterialsAndFindsTheFogLayer) {
  EXPECT_EQ(loaded, (std::vector<std::string>{"Materials/Map/MapCloudRenderer", "Materials/Cloud_Outside"}));
  EXPECT_EQ(renderer->CloudMat->GetName(), "Materials/Map/MapCloudRenderer");
  EXPECT_EQ(renderer->OutsideMat->GetName(), "Materials/Cloud_Outside");
  EXPECT_EQ(renderer->FogTransform(), &fog->GetTransform());
  EXPECT_EQ(renderer->FogMat, nullptr);

  renderer->SetColorLampType();
  // The lamp colour is the bytes 255, 212 and 186 as fractions of 255, and the same value goes to
  // the three tags.
  const Platform::Engine::Color lamp{1.0f, 212.0f / 255, 186.0f / 255, 1.0f};
  for (const char* tag : {"_ColorLampType_1", "_ColorLampType_2", "_ColorLampType_3"})
    EXPECT_EQ(baseMat->GetColor(tag), lamp) << tag;
}

TEST_F(StageRendererTest, FirstFrameBuildsTheOutsideBandAroundTheCorners) {
  // Nothing is built when the component is added or its map is set; the band appears in the first
  // frame.
  EXPECT_EQ(renderer->OutsideFilter(), nullptr);
  runtime.Step(1.0f / 30);
  ASSERT_NE(renderer->OutsideFilter(), nullptr);
  MeshRenderer& outside = *renderer->OutsideRenderer();
  EXPECT_EQ(outside.GetName(), "Outside");
  EXPECT_EQ(outside.GetTransform().GetParent().Get(), &fog->GetTransform());
  // The band hangs under the fog layer but has to carry the layer given to the view.
  EXPECT_EQ(outside.GetSceneObject().GetLayer(), kStageViewLayer);
  EXPECT_EQ(outside.GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(outside.GetSortingOrder(), 350);
  EXPECT_EQ(outside.GetSharedMaterial(), renderer->OutsideMat->GetMaterial());

  const Platform::Engine::Mesh& mesh = *renderer->OutsideFilter()->GetMesh();
  // x = 2 (col - row), y = -(col + row), no staggered shift.
  const std::vector<Vector3> corners = {
      {-4, -2, 0},  // column 0, last row
      {2, -5, 0},   // last column, last row
      {6, -3, 0},   // last column, row 0
      {0, 0, 0},    // column 0, row 0
      {-304, -2, 0}, {2, -155, 0}, {306, -3, 0}, {0, 150, 0},
  };
  // The first four points are the map's corner cells: column 3, row 2 gives x = 2 (3 - 2) = 2 and
  // y = -(3 + 2) = -5. The last four are the same corners pushed outwards, 300 to the left or
  // right and 150 down or up, so (2, -5) becomes (2, -155).
  EXPECT_EQ(mesh.GetVertices(), corners);
  // Four sides of two triangles each join an inner edge to its outer edge. No triangle uses inner
  // points only, so the area of the map itself stays uncovered.
  EXPECT_EQ(mesh.GetTriangles(), (std::vector<int32_t>{0, 4, 7, 7, 3, 0, 1, 5, 4, 4, 0, 1, 1, 2, 6, 6, 5, 1, 3,
                                                       7, 2, 2, 7, 6}));
  EXPECT_EQ(mesh.NormalRecalculations(), 1);

  runtime.Step(1.0f / 30);
  EXPECT_EQ(fog->GetTransform().ChildCount(), 1);  // built once
}

TEST_F(StageRendererTest, SyncFillsSlotsInListOrderAndForcingAppendsOrOverwrites) {
  for (const LightKind& kind : LightKinds()) {
    SCOPED_TRACE(kind.name);
    Sync(kind, {1, 2, 3});
    EXPECT_TRUE(kind.syncList(*renderer).empty());
    ASSERT_EQ(kind.count(*renderer), 3);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(kind.slot(*renderer, i), StagePos(10.0f * static_cast<float>(i + 1)));
      EXPECT_EQ(kind.slotOf(*renderer, i + 1), i);
    }

    // Id 4 has no slot yet and takes the next free one, 3. The light lives only for this
    // statement, so the slot read afterwards holds copied values.
    kind.force(*renderer, *StageLight(4, 40));
    EXPECT_EQ(kind.count(*renderer), 4);
    EXPECT_EQ(kind.slot(*renderer, 3), StagePos(40));

    // Id 2 already sits in slot 1, so that slot is rewritten in place: the count stays 4 and slot
    // 2 keeps light 3.
    kind.force(*renderer, *StageLight(2, 77));
    EXPECT_EQ(kind.count(*renderer), 4);
    EXPECT_EQ(kind.slot(*renderer, 1), StagePos(77));
    EXPECT_EQ(kind.slot(*renderer, 2), StagePos(30));

    // A new sync forgets the old ids: id 4 is new again and appends.
    Sync(kind, {2});
    // After the sync only id 2 is known, in slot 0, so id 4 lands in slot 1. Had its old slot 3
    // been remembered, the count would have stayed 1.
    kind.force(*renderer, *StageLight(4, 5));
    EXPECT_EQ(kind.slotOf(*renderer, 4), 1);
    EXPECT_EQ(kind.count(*renderer), 2);
  }
}

TEST_F(StageRendererTest, CloudLightsReachTheCloudMaterialAndOthersDoNot) {
  Sync(LightKinds()[1], {1, 2});
  EXPECT_EQ(CloudMat().GetInt("_StaticLightsCount"), 2);
  const std::vector<Vector4>& pushed = CloudMat().GetVectorArray("_StaticLightArray");
  // The whole buffer of 9 slots is pushed although two are in use. The count says how many are
  // valid, and the unused ones here are zero.
  ASSERT_EQ(pushed.size(), 9u);
  EXPECT_EQ(pushed[1], StagePos(20));
  EXPECT_EQ(pushed[2], Vector4{});

  // Forcing updates the material at once, with no further SyncViewLights.
  renderer->ForceUpdateCloudLight(*StageLight(7, 70));
  EXPECT_EQ(CloudMat().GetInt("_StaticLightsCount"), 3);
  EXPECT_EQ(CloudMat().GetVectorArray("_StaticLightArray")[2], StagePos(70));

  // An empty cloud list pushes the count 0.
  renderer->SyncViewLights();
  EXPECT_EQ(renderer->CloudLightCount(), 0);
  EXPECT_EQ(CloudMat().GetInt("_StaticLightsCount"), 0);

  Sync(LightKinds()[0], {1, 2});
  renderer->ForceUpdateStaticLight(*StageLight(3, 3));
  // Syncing dynamic lights also synced an empty cloud list, and the forced static light goes to
  // its own buffer, so the material's count stays 0 despite the property's name.
  EXPECT_EQ(CloudMat().GetInt("_StaticLightsCount"), 0);
  // Dynamic and static lights stay in the renderer's buffers; the base material receives neither
  // count.
  EXPECT_FALSE(baseMat->HasProperty("_DynamicLightsCount"));
  EXPECT_FALSE(baseMat->HasProperty("_StaticLightsCount"));
}

TEST_F(StageRendererTest, StaticSyncListIsEmptiedButNeverFillsTheBuffer) {
  renderer->SyncStaticLights()->push_back(StageLight(1, 10));
  renderer->SyncStaticLights()->push_back(StageLight(2, 20));
  renderer->SyncViewLights();
  EXPECT_TRUE(renderer->SyncStaticLights()->empty());
  EXPECT_EQ(renderer->StaticLightCount(), 0);
  EXPECT_EQ(renderer->BufferStaticLights()[0], Vector4{});

  // Only forcing fills it; a non-empty list leaves the count, an empty one clears it.
  renderer->ForceUpdateStaticLight(*StageLight(5, 50));
  EXPECT_EQ(renderer->StaticLightCount(), 1);
  EXPECT_EQ(renderer->BufferStaticLights()[0], StagePos(50));
  // Passed by pointer, and the call empties the caller's own list.
  MapObjectLightList some{StageLight(6, 60)};
  renderer->SetStaticLights(&some);
  EXPECT_TRUE(some.empty());
  // The 1 still counts the forced light 5; light 6 was taken off the list without entering the
  // buffer.
  EXPECT_EQ(renderer->StaticLightCount(), 1);
  renderer->SyncViewLights();
  EXPECT_EQ(renderer->StaticLightCount(), 0);
}

TEST_F(StageRendererTest, LightsPastABufferAreDroppedAndLogged) {
  // Capturing starts before the first sync, so the lines compared at the end are those of the
  // whole test, in order.
  const Platform::Engine::LogCapture log;
  // Twelve lights meet 9 slots: ids 1 to 9 keep their places in list order, while 10 to 12 are
  // dropped and get no slot.
  Sync(LightKinds()[0], {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(renderer->DynamicLightCount(), 9);
  EXPECT_EQ(renderer->BufferDynamicLights()[8], StagePos(90));
  EXPECT_EQ(renderer->DynamicSlotOf(10), -1);

  renderer->ForceUpdateDynamicLight(*StageLight(99, 1));
  EXPECT_EQ(renderer->DynamicLightCount(), 9);
  EXPECT_EQ(renderer->DynamicSlotOf(99), -1);
  renderer->ForceUpdateDynamicLight(*StageLight(9, 1));  // known: still rewritten
  EXPECT_EQ(renderer->BufferDynamicLights()[8], StagePos(1));

  // Nine ids fill the buffer and the tenth is dropped, so the count pushed to the material never
  // exceeds the array's 9 entries.
  for (int64_t id = 1; id <= 10; ++id) renderer->ForceUpdateCloudLight(*StageLight(id, 1));
  EXPECT_EQ(renderer->CloudLightCount(), 9);
  EXPECT_EQ(CloudMat().GetInt("_StaticLightsCount"), 9);
  EXPECT_EQ(CloudMat().GetVectorArray("_StaticLightArray").size(), 9u);

  // The static buffer is larger: 64 ids fit and only id 65 is dropped.
  for (int64_t id = 1; id <= 65; ++id) renderer->ForceUpdateStaticLight(*StageLight(id, 1));
  EXPECT_EQ(renderer->StaticLightCount(), 64);

  // A sync reports its surplus in one line with the totals, while a forced light that finds no
  // room logs a line of its own with its id.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Error: StageMapObjRenderer dynamic lights over 9: 12 given, 3 dropped",
                             "Error: StageMapObjRenderer dynamic lights full at 9: light 99 dropped",
                             "Error: StageMapObjRenderer cloud lights full at 9: light 10 dropped",
                             "Error: StageMapObjRenderer static lights full at 64: light 65 dropped",
                         }));
}

TEST_F(StageRendererTest, UnitAnimationGetsTheLightsThroughItsPropertyBlock) {
  const Handle<SceneObject> unitObject = runtime.CreateObject("Unit");
  MeshRenderer& unitRenderer = *unitObject->AddComponent<MeshRenderer>();
  const auto skeleton = unitObject->AddComponent<Platform::Skeleton::SkeletonAnimation>();
  MaterialPropertyBlock before;
  // A value set before the lights arrive. It must still be 2 afterwards, which shows that the
  // lights are added to the renderer's existing block and do not replace it.
  before.SetFloat("_Other", 2);
  unitRenderer.SetPropertyBlock(before);
  UnitAnimation unit;
  // The skeleton animation sits on the same object as the mesh renderer; through it the unit leads
  // to the property block read below.
  unit.SetSkeletonAnimation(skeleton);
  ASSERT_TRUE(unit.IsValid());

  Sync(LightKinds()[0], {1, 2});
  renderer->SyncLightsToUnitAnimation(&unit);
  MaterialPropertyBlock block;
  unitRenderer.GetPropertyBlock(block);
  EXPECT_EQ(block.GetInt("_StaticLightsCount"), 0);
  // With a count of 0 the array is not written at all, whereas a buffer in use is written whole: 9
  // slots for the 2 dynamic lights.
  EXPECT_FALSE(block.HasProperty("_StaticLightArray"));  // none in use
  EXPECT_EQ(block.GetInt("_DynamicLightsCount"), 2);
  ASSERT_EQ(block.GetVectorArray("_DynamicLightArray").size(), 9u);
  EXPECT_EQ(block.GetVectorArray("_DynamicLightArray")[1], StagePos(20));
  EXPECT_EQ(block.GetFloat("_Other"), 2);

  renderer->ForceUpdateStaticLight(*StageLight(3, 30));
  renderer->SyncLightsToUnitAnimation(&unit);
  unitRenderer.GetPropertyBlock(block);
  EXPECT_EQ(block.GetInt("_StaticLightsCount"), 1);
  // One static light in use is enough for the full 64 slots to be written, with the count 1
  // marking the valid part.
  ASSERT_EQ(block.GetVectorArray("_StaticLightArray").size(), 64u);
  EXPECT_EQ(block.GetVectorArray("_StaticLightArray")[0], StagePos(30));

  UnitAnimation unbound;
  // A unit with no skeleton set and a null unit are both accepted; these calls only have to
  // return.
  renderer->SyncLightsToUnitAnimation(&unbound);
  renderer->SyncLightsToUnitAnimation(nullptr);
}

}  // namespace
