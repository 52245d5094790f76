// The fog-and-cloud renderer: texel conversions, the map laid onto the
// texels, view rectangles, layer creation, the light texture and the
// outside frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_utils/c_vector.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "stage/fog/map_day_night_comp.h"
#include "stage/fog/stage_map_cloud_render_comp.h"
#include "stage/fog/stage_map_fog_cloud_render.h"
#include "stage/tests/fog/fog_test_map.h"
#include "stage/fog/stage_map_fog_render_comp.h"
#include "stage/fog/stage_map_render_cloud_comp.h"

namespace {

using Platform::Engine::Color;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using Platform::Engine::Vector4;

// Builds a stage object with a fog-and-cloud renderer over the 100 x 100 test map, and replaces
// the material loader with one that records paths. Tests drive the renderer directly and step the
// runtime where a layer has to start or where posted work has to run. The plain tests in between
// need no scene: they check texel arithmetic, the map projection and the slots of the light
// texture. Renderer, outside frame, loader hook and Loom keep static state, so it is cleared after
// each scene test.
class FogRenderTest : public ::testing::Test {
 protected:
  // Component types are registered before the first AddComponent, and the renderer gets its parent
  // and map data before a test creates layers on it.
  void SetUp() override {
    StageMapFogCloudRender::RegisterType(runtime.Registry());
    StageMapFogRenderComp::RegisterType(runtime.Registry());
    StageMapCloudRenderComp::RegisterType(runtime.Registry());
    StageMapRenderCloudComp::RegisterType(runtime.Registry());
    PersonalStageFogOutsideRenderer::RegisterType(runtime.Registry());
    // The hook captures the fixture and writes to its loaded list, so it must not outlive the
    // test; TearDown sets it back to null.
    MapDayNightComp::LoadMaterial = [this](const std::string& path) {
      loaded.push_back(path);
      return std::make_shared<Platform::Assets::MaterialAsset>(
          std::make_shared<Platform::Engine::Material>(nullptr, path));
    };
    Loom::Initialize();
    root = runtime.CreateObject("StageMap");
    render = root->AddComponent<StageMapFogCloudRender>().Get();
    render->SetParent(&root->GetTransform());
    render->SetBasicData(FogTestMap());
  }
  // The step comes first so that work still posted to the main thread runs while the renderer and
  // its layers exist. Only then are the static states reset.
  void TearDown() override {
    runtime.Step(0.02f);
    Loom::ResetForTests();
    MapDayNightComp::LoadMaterial = nullptr;
    PersonalStageFogOutsideRenderer::ResetForTests();
    StageMapFogCloudRender::ResetForTests();
  }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> root;
  // Not owned: the component belongs to the root object in the runtime.
  StageMapFogCloudRender* render = nullptr;
  std::vector<std::string> loaded;
};

// The index is trunc(x) + trunc(y) * 1024, so (3.7, 2.2) gives 3 + 2 * 1024 = 2051. Truncation
// goes toward zero: -0.5 becomes column 0, not -1, which is why (-0.5, 1.5) gives 1024.
TEST(FogTexelTest, TexturePositionsTruncateAndCountRowByRow) {
  struct Case {
    float x, y;
    int32_t index;
  };
  const std::vector<Case> cases = {
      {3.7f, 2.2f, 2051}, {0, 0, 0}, {1023.9f, 0, 1023}, {0, 1, 1024}, {1023, 1023, 1048575}, {-0.5f, 1.5f, 1024},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StageMapFogCloudRender::ToTexturePos(c.x, c.y), c.index) << c.x << "," << c.y;
    // The third component, 9 here, must have no influence on the index.
    EXPECT_EQ(StageMapFogCloudRender::VectorToTexturePos(CVector3(c.x, c.y, 9)), c.index);
  }
  EXPECT_FLOAT_EQ(StageMapFogCloudRender::MapDisToUV_Dis(10), 8.37144f * 10 * 1.1064f / 1024);
  EXPECT_FLOAT_EQ(StageMapFogCloudRender::Distance(1, 2, 4, 6), 5);
  // Takes texel indexes, not coordinates: 3 + 4 * 1024 is column 3, row 4, which lies 5 texels
  // from texel 0.
  EXPECT_FLOAT_EQ(StageMapCloudRenderComp::TexDistance(0, 3 + 4 * 1024), 5);
}

// A position becomes a fraction of the map's extent, is scaled by 1023 and truncated. Cell (1, 0)
// lies at x 2, y -1: (2 + 198) / 396 * 1023 is about 516.7 and (-1 + 198) / 198 * 1023 about
// 1017.8, giving (516, 1017).
TEST(FogTexelTest, TheWholeMapLiesOnTexelsZeroTo1023) {
  const FogTexelMap map(FogTestMap());
  struct Case {
    int32_t col, row;
    FogTexel texel;
  };
  const std::vector<Case> cases = {
      {0, 99, {0, 511}},     // least x
      {99, 0, {1023, 511}},  // greatest x
      {0, 0, {511, 1023}},   // greatest y
      {99, 99, {511, 0}},    // least y
      {1, 0, {516, 1017}},   // odd column: no staggered shift
  };
  for (const Case& c : cases) EXPECT_EQ(map.GridToTexel(c.col, c.row), c.texel) << c.col << "," << c.row;
  // U spans x from -198 to 198, while V spans y from -198 to 0, so -99 is the middle of the
  // height.
  EXPECT_FLOAT_EQ(map.U(-198), 0);
  EXPECT_FLOAT_EQ(map.U(198), 1);
  EXPECT_FLOAT_EQ(map.V(-99), 0.5f);
  // Cell indexes: clamped into the texture; nothing without a map.
  EXPECT_EQ(map.GridIndexToTexelIndex(99), 1023 + 511 * 1024);
  // A negative cell index is answered with -1, unlike an index beyond the map, which is clamped:
  // 20000 is column 0, row 200, below the least x and the least y, hence texel 0.
  EXPECT_EQ(map.GridIndexToTexelIndex(-1), -1);
  EXPECT_EQ(map.GridIndexToTexelIndex(100 * 200), 0);  // far off the map: clamped to the corner
  EXPECT_EQ(FogTexelMap().GridIndexToTexelIndex(5), -1);
  // Every cell of the map names a texel of the texture.
  for (int32_t grid = 0; grid < 100 * 100; grid += 37) {
    // The step of 37 shares no factor with 100, so the sample passes through every column although
    // it checks only 271 of the 10000 cells.
    const FogTexel t = map.GridToTexel(grid % 100, grid / 100);
    EXPECT_TRUE(t.col >= 0 && t.col <= 1023 && t.row >= 0 && t.row <= 1023) << grid;
  }
}

TEST_F(FogRenderTest, ViewAreaBecomesTexelRectangleAndViewPosOnBothLayers) {
  render->CreateFogComp();
  render->CreateCloudComp();
  // Lets the new layers start before the test puts its own materials on them.
  runtime.Step(0.02f);
  const auto fogMat = std::make_shared<Platform::Engine::Material>(nullptr, "fog");
  render->FogRenderComp()->SetMaterial(fogMat);
  render->CloudRenderComp()->SetMaterial(std::make_shared<Platform::Engine::Material>(nullptr, "cloud"));

  EXPECT_FALSE(render->IsValidViewArea());
  // A default-made area and a null pointer both leave the view invalid; neither may be taken for
  // an empty rectangle at texel 0.
  ViewArea invalid;
  render->SyncViewArea(&invalid);
  render->SyncViewArea(nullptr);
  EXPECT_FALSE(render->IsValidViewArea());

  ViewArea area;
  area.SetAreaByVex(0, 0, 99, 99, 100, 100);  // the whole map
  render->SyncViewArea(&area);
  EXPECT_TRUE(render->IsValidViewArea());
  EXPECT_EQ(render->ViewTextureRect(), (FogTexelRect{0, 0, 1023, 1023}));
  const Vector4 expected{0, 1, 0, 1};
  // The renderer knows the new position at once, but the materials receive it only when the next
  // step runs the posted work.
  EXPECT_EQ(render->ViewPos(), expected);
  EXPECT_FALSE(fogMat->HasProperty("_ViewPos"));  // posted to the main thread
  runtime.Step(0.02f);
  EXPECT_EQ(fogMat->GetVector("_ViewPos"), expected);
  EXPECT_EQ(render->CloudRenderComp()->Material()->GetVector("_ViewPos"), expected);
}

// Each edge is clamped on its own into 0 to 1023: -5 becomes 0 and 1030 becomes 1023, while edges
// already inside stay as they are.
TEST_F(FogRenderTest, ValidRectangleIsClampedIntoTheTexture) {
  struct Case {
    FogTexelRect raw, valid;
  };
  const std::vector<Case> cases = {
      {{-5, 3, 1030, 900}, {0, 3, 1023, 900}},
      {{10, -1, 20, 2000}, {10, 0, 20, 1023}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    FogViewShared::View view;
    view.valid = true;
    view.view = c.raw;
    // Goes straight into the shared view, so the raw rectangle can lie outside the texture without
    // a map area that would produce it.
    render->Shared()->SetView(view);
    EXPECT_EQ((FogTexelRect{render->TextureValidSX(), render->TextureValidSY(), render->TextureValidEX(),
                            render->TextureValidEY()}),
              c.valid);
  }
}

TEST_F(FogRenderTest, MoveToAreaIsKeptAndClearedToZero) {
  render->CreateFogComp();
  runtime.Step(0.02f);
  const auto fogMat = std::make_shared<Platform::Engine::Material>(nullptr, "fog");
  render->FogRenderComp()->SetMaterial(fogMat);
  // Clearing writes only when a target area was set before. Later in the test the same call resets
  // the position to zero, and the property is then present on the material.
  render->ClearMoveToViewArea();  // none yet: nothing written
  EXPECT_FALSE(fogMat->HasProperty("_MoveToViewPos"));
  ViewArea area;
  area.SetAreaByVex(0, 0, 99, 99, 100, 100);
  render->SyncMoveToViewArea(&area);
  EXPECT_EQ(render->MoveToViewPos(), (Vector4{0, 1, 0, 1}));
  EXPECT_FALSE(render->IsValidViewArea());  // the current view is apart
  render->ClearMoveToViewArea();
  EXPECT_EQ(render->MoveToViewPos(), Vector4{});
  // No step runs between setting the area and this check, so this property reaches the material
  // directly and not through posted work as _ViewPos does.
  EXPECT_TRUE(fogMat->HasProperty("_MoveToViewPos"));
}

// A second create call must keep the same component. The pointer comparison shows that it was not
// replaced, and the object count shows that no stray second one was left in the scene.
TEST_F(FogRenderTest, CreateOperationsAreIdempotentAndPlaceTheLayers) {
  render->CreateFogComp();
  StageMapFogRenderComp* fog = render->FogRenderComp();
  render->CreateFogComp();
  EXPECT_EQ(render->FogRenderComp(), fog);
  EXPECT_EQ(runtime.FindObjectsOfType<StageMapFogRenderComp>().size(), 1u);
  EXPECT_EQ(fog->FogCloudRender(), render);
  EXPECT_EQ(fog->GetTransform().GetLocalScale(), (Vector3{40, 28, 0}));
  EXPECT_EQ(fog->GetTransform().GetPosition(), (Vector3{0, -545, -300}));
  EXPECT_EQ(fog->BasicData(), render->BasicData());

  render->CreateCloudComp();
  render->CreateCloudComp();
  EXPECT_EQ(runtime.FindObjectsOfType<StageMapCloudRenderComp>().size(), 1u);
  EXPECT_EQ(render->CloudRenderComp()->GetName(), "StageMapCloudRenderComp");
  EXPECT_TRUE(render->CloudRenderComp()->IsDirty());

  render->CreateOutside();
  PersonalStageFogOutsideRenderer* outside = render->OutsideRenderer();
  ASSERT_NE(outside, nullptr);
  render->CreateOutside();
  EXPECT_EQ(render->OutsideRenderer(), outside);
  EXPECT_EQ(outside->GetName(), "OutsideLayer");
  EXPECT_EQ(runtime.FindObjectsOfType<PersonalStageFogOutsideRenderer>().size(), 1u);

  // The fog texture is examined only after a frame has let the layer start.
  runtime.Step(0.02f);
  ASSERT_NE(fog->Texture(), nullptr);
  EXPECT_EQ(fog->Texture()->GetName(), "StageMapFog");
  EXPECT_EQ(fog->Texture()->Format(), Platform::Assets::TextureFormat::RGB565);
  EXPECT_EQ(fog->GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>()->GetSortingLayerName(), "MapSorting");
}

TEST_F(FogRenderTest, BackgroundSwitchMarksTheCloudLayerDirtyOnlyWhenLeaving) {
  EXPECT_TRUE(render->InBackGround());
  // Leaving the background must also work before a cloud layer exists.
  render->SetInBackGround(false);  // no cloud layer: nothing to mark
  render->CreateCloudComp();
  // A new cloud layer begins dirty, so the flag is lowered first; otherwise the last check would
  // pass without the switch doing anything.
  render->CloudRenderComp()->SetIsDirty(false);
  render->SetInBackGround(true);
  EXPECT_FALSE(render->CloudRenderComp()->IsDirty());
  render->SetInBackGround(false);
  EXPECT_TRUE(render->CloudRenderComp()->IsDirty());
}

// The mask decides which material is written, and the item index is one lower than the number in
// the property name: index 2 writes _DynamicPos3.
TEST_F(FogRenderTest, DynamicItemsReachTheLayersOfTheirMask) {
  render->CreateFogComp();
  render->CreateCloudComp();
  runtime.Step(0.02f);
  const auto fogMat = std::make_shared<Platform::Engine::Material>(nullptr, "fog");
  const auto cloudMat = std::make_shared<Platform::Engine::Material>(nullptr, "cloud");
  render->FogRenderComp()->SetMaterial(fogMat);
  render->CloudRenderComp()->SetMaterial(cloudMat);

  render->SetDynamicItemPos(2, StageMapFogCloudRender::UseDynamicLayer_Fog, 0, -99, 10);
  // x 0 is the middle of -198 to 198 and y -99 the middle of -198 to 0, hence 0.5 and 0.5. The
  // distance is converted to texture units as well, while AllDynamicItemsPos keeps the map values.
  const Vector4 uv{0.5f, 0.5f, StageMapFogCloudRender::MapDisToUV_Dis(10), 0};
  EXPECT_EQ(fogMat->GetVector("_DynamicPos3"), uv);
  EXPECT_FALSE(cloudMat->HasProperty("_DynamicPos3"));
  EXPECT_EQ(render->AllDynamicItemsPos().at(2), (Vector3{0, -99, 10}));

  render->SetDynamicItemPos(0, StageMapFogCloudRender::UseDynamicLayer_Cloud, 198, 0, 1);
  EXPECT_EQ(cloudMat->GetVector("_DynamicPos1"), (Vector4{1, 1, StageMapFogCloudRender::MapDisToUV_Dis(1), 0}));
  EXPECT_EQ(cloudMat->GetFloat("_DynamicEnable"), 1);
  // Distance 0 switches the item off; with no other item on the cloud layer, its enable flag falls
  // back to 0.
  render->SetDynamicItemPos(0, StageMapFogCloudRender::UseDynamicLayer_Cloud, 198, 0, 0);
  EXPECT_EQ(cloudMat->GetFloat("_DynamicEnable"), 0);
}

// The texture has 32 x 16 = 512 texels, one for each slot: 0 to 501 are fixed lights and 502 to
// 511 dynamic ones. A full range answers -1.
TEST(FogLightTest, FixedSlotsRunOutAt502AndWriteTheirTexel) {
  StageMapLightRenderToFogRender lights(nullptr);
  for (int32_t i = 0; i < 502; ++i) ASSERT_EQ(lights.AppendFixedLight(0.5f, 0.25f, 0.1f, 2), i);
  EXPECT_EQ(lights.AppendFixedLight(0.5f, 0.25f, 0.1f, 2), -1);
  EXPECT_EQ(lights.FixedLightCount(), 502);

  lights.UpdateFixedLight(300, 1, 0, 0.5f, 1);
  // Slot 300 is column 300 % 32 = 12, row 300 / 32 = 9. The pixel holds 8 bits per channel, so 0.5
  // is read back as 128 / 255, while Light returns the exact value.
  EXPECT_EQ(lights.LightTexture()->GetPixel(12, 9), (Color{1, 0, 128 / 255.0f, 1}));
  EXPECT_EQ(lights.Light(300), (Color{1, 0, 0.5f, 1}));
  lights.UpdateFixedLight(502, 1, 1, 1, 1);  // a dynamic slot: ignored
  EXPECT_EQ(lights.Light(502), Color{});

  lights.Clear();
  EXPECT_EQ(lights.FixedLightCount(), 0);
  EXPECT_EQ(lights.LightTexture()->GetPixel(12, 9), Color{});
  // After Clear, numbering starts again at slot 0.
  EXPECT_EQ(lights.AppendFixedLight(0.1f, 0.1f, 0.1f, 0), 0);
  EXPECT_EQ(lights.LightTexture()->Width(), 32u);
  EXPECT_EQ(lights.LightTexture()->Height(), 16u);
  // Appending, updating and clearing change the pixels only; uploading them is a separate step for
  // the caller.
  EXPECT_EQ(lights.LightTexture()->ApplyCount(), 0);  // writes do not upload
}

// Removing a light blanks its texel and frees its slot. With all ten taken, an append fails until
// 505 is removed, and then receives exactly 505.
TEST(FogLightTest, DynamicSlotsAreTenAndAFreedSlotIsReused) {
  StageMapLightRenderToFogRender lights(nullptr);
  for (int32_t i = 0; i < 10; ++i) ASSERT_EQ(lights.AppendDynamicLight(0.5f, 0.5f, 0.2f, 1), 502 + i);
  EXPECT_EQ(lights.AppendDynamicLight(0.5f, 0.5f, 0.2f, 1), -1);
  lights.RemoveDynamicLight(505);
  lights.RemoveDynamicLight(300);  // fixed slot: ignored
  EXPECT_EQ(lights.LightTexture()->GetPixel(505 % 32, 505 / 32), Color{});
  EXPECT_EQ(lights.AppendDynamicLight(0.7f, 0.5f, 0.2f, 1), 505);
  lights.UpdateDynamicLight(511, 0.25f, 0, 0, 3);
  EXPECT_EQ(lights.Light(511), (Color{0.25f, 0, 0, 3}));
  // 501 is the last fixed slot, so the dynamic update must leave it untouched.
  lights.UpdateDynamicLight(501, 1, 1, 1, 1);
  EXPECT_EQ(lights.Light(501), Color{});
}

TEST_F(FogRenderTest, OutsideFrameFramesTheMapDiamond) {
  render->CreateOutside();
  PersonalStageFogOutsideRenderer* outside = render->OutsideRenderer();
  ASSERT_NE(outside, nullptr);
  // Comparing the whole list also shows that the material was loaded just once.
  EXPECT_EQ(loaded, std::vector<std::string>{"Materials/Cloud_Outside"});
  runtime.Step(0.02f);
  ASSERT_NE(outside->Mesh(), nullptr);
  // The first four vertices are the map's left, bottom, right and top corners. The other four are
  // the same corners moved outward by 300 in x or 150 in y: -198 becomes -498 and -198 becomes
  // -348.
  const std::vector<Vector3> expected = {{-198, -99, 0}, {0, -198, 0}, {198, -99, 0}, {0, 0, 0},
                                         {-498, -99, 0}, {0, -348, 0}, {498, -99, 0}, {0, 150, 0}};
  EXPECT_EQ(outside->Mesh()->GetVertices(), expected);
  // Eight triangles, two for each side of the diamond, fill the band between inner and outer
  // corners. None spans the inner corners alone, so the map itself stays uncovered.
  EXPECT_EQ(outside->Mesh()->GetTriangles(),
            (std::vector<int32_t>{0, 4, 7, 7, 3, 0, 1, 5, 4, 4, 0, 1, 1, 2, 6, 6, 5, 1, 3, 7, 2, 2, 7, 6}));
  EXPECT_EQ(outside->Mesh()->NormalRecalculations(), 1);
  const auto renderer = outside->GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
  EXPECT_EQ(renderer->GetSortingOrder(), 350);

  // A destroyed one counts as absent and is replaced.
  runtime.DestroyImmediate(&outside->GetSceneObject());
  // The old pointer must not be used from here on; the new component is fetched through the
  // renderer.
  EXPECT_EQ(PersonalStageFogOutsideRenderer::Instance(), nullptr);
  render->CreateOutside();
  ASSERT_NE(render->OutsideRenderer(), nullptr);
  EXPECT_FALSE(render->OutsideRenderer()->IsDestroy());
}

}  // namespace
