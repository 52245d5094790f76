// The older home view's light renderer: the lamp colours and the static
// light buffer as the base material receives them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "home/view/map_home_object_render.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Color;
using Platform::Engine::Material;
using Platform::Engine::Vector4;

// Both x and y depend on `x`, so lights at different places never compare equal: LitLight(7, 70)
// is at (70, 70.5, 2, 1).
MapObjectLight LitLight(int64_t id, float x) {
  return {id, Vector4{x, x + 0.5f, 2.0f, 1.0f}};
}

class LitRenderTest : public ::testing::Test {
 protected:
  // Both registrations have to come before AddComponent, which needs the type to be known.
  LitRenderTest() {
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    MapHomeObjectRender::RegisterType(runtime.Registry());
    render = runtime.CreateObject("PlayerHomeMap")->AddComponent<MapHomeObjectRender>().Get();
    // The fixture keeps its own reference, so a test can take the material away from the renderer
    // and still look at what it received.
    mat = std::make_shared<Material>(nullptr, "HomeBase");
    render->MapBaseRendererMat = mat;
  }

  // Sets lights with ids `ids` at x = 10 × id.
  void SetLights(const std::vector<int64_t>& ids) {
    std::vector<MapObjectLight> lights;
    for (const int64_t id : ids) lights.push_back(LitLight(id, 10.0f * static_cast<float>(id)));
    render->SetStaticLights(&lights);
    // SetStaticLights empties the list it is given, so a caller cannot reuse it afterwards.
    EXPECT_TRUE(lights.empty());
  }
  // Returns a reference to the material's array, so a test that needs the earlier state has to
  // copy it.
  const std::vector<Vector4>& MatLights() const {
    return mat->GetVectorArray(MapHomeObjectRender::Tag_StaticLightsArray);
  }
  int32_t MatCount() const { return mat->GetInt(MapHomeObjectRender::Tag_StaticLightCount); }

  Platform::Engine::Runtime runtime;
  MapHomeObjectRender* render = nullptr;
  std::shared_ptr<Material> mat;
};

TEST_F(LitRenderTest, RegistersAsAnEngineComponent) {
  const Platform::Engine::ComponentType* type = runtime.Registry().Find("MapHomeObjectRender");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->FullName(), "Game.Map.MapHomeObjectRender");
  EXPECT_TRUE(runtime.CreateObject("Other")->AddComponent("MapHomeObjectRender"));
  EXPECT_EQ(render->StaticLightCount(), 0);
}

TEST_F(LitRenderTest, GivesTheMaterialTheThreeLampColours) {
  render->SetColorLampType();
  const Color lamp{1.0f, 212.0f / 255, 186.0f / 255, 1.0f};
  for (const char* name : {"_ColorLampType_1", "_ColorLampType_2", "_ColorLampType_3"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(mat->HasProperty(name));
    EXPECT_EQ(mat->GetColor(name), lamp);
  }
}

// Lights keep the order they are given in and are not sorted by id: 7, 3, 5 land in entries 0, 1,
// 2. The material receives all 64 entries each time, and the count says how many of them are in
// use. An id that is not in the buffer has the index -1.
TEST_F(LitRenderTest, SetLightsFillTheFrontOfTheBufferAndReachTheMaterial) {
  SetLights({7, 3, 5});
  EXPECT_EQ(render->StaticLightCount(), 3);
  ASSERT_TRUE(mat->HasProperty("_StaticLightArray"));
  ASSERT_TRUE(mat->HasProperty("_StaticLightsCount"));
  EXPECT_EQ(MatCount(), 3);
  ASSERT_EQ(MatLights().size(), 64u);
  EXPECT_EQ(MatLights()[0], LitLight(7, 70).mapPos);
  EXPECT_EQ(MatLights()[1], LitLight(3, 30).mapPos);
  EXPECT_EQ(MatLights()[2], LitLight(5, 50).mapPos);
  EXPECT_EQ(MatLights()[3], Vector4{});
  EXPECT_EQ(render->StaticBufferIndexOf(3), 1);
  EXPECT_EQ(render->StaticBufferIndexOf(4), -1);
}

TEST_F(LitRenderTest, ForceUpdateRewritesAKnownLightAndAppendsANewOne) {
  struct Case {
    const char* what;
    int64_t id;
    int32_t index;  // of the entry written
    int32_t count;  // after the update
  };
  const Case cases[] = {
      {"known light rewrites its own entry", 3, 1, 3},
      {"new light is the last entry read", 9, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the lights again undoes the update of the case before, so each case starts from
    // three lights.
    SetLights({7, 3, 5});
    // A copy and not a reference, since the update below changes the array it is compared with.
    const std::vector<Vector4> before = MatLights();
    const MapObjectLight light{c.id, Vector4{-1, -2, 4, 3}};
    render->ForceUpdateStaticLight(light);
    EXPECT_EQ(render->StaticLightCount(), c.count);
    EXPECT_EQ(MatCount(), c.count);
    EXPECT_EQ(render->StaticBufferIndexOf(c.id), c.index);
    // Goes through all 64 entries to show that only the one at c.index changes, the unused ones
    // included.
    for (int32_t i = 0; i < 64; ++i)
      EXPECT_EQ(MatLights()[i], i == c.index ? light.mapPos : before[i]) << "entry " << i;
  }
}

// A null list and an empty one mean the same: the count drops to 0 while the old entries stay in
// the buffer and in the material. Entry 1 still holds light 2, so readers must go by the count.
TEST_F(LitRenderTest, NoLightsSetTheCountOnlyAndKeepTheBuffer) {
  for (const bool nullList : {true, false}) {
    SCOPED_TRACE(nullList ? "null list" : "empty list");
    SetLights({1, 2});
    std::vector<MapObjectLight> empty;
    render->SetStaticLights(nullList ? nullptr : &empty);
    EXPECT_EQ(render->StaticLightCount(), 0);
    EXPECT_EQ(MatCount(), 0);
    EXPECT_EQ(render->BufferStaticLights()[1], LitLight(2, 20).mapPos);
    EXPECT_EQ(MatLights()[1], LitLight(2, 20).mapPos);
  }
}

TEST_F(LitRenderTest, SettingLightsAgainForgetsEarlierIds) {
  SetLights({1, 2});
  SetLights({3, 4});
  EXPECT_EQ(render->StaticBufferIndexOf(1), -1);
  // Light 1 once sat where light 3 sits now: it must not overwrite it.
  const MapObjectLight back{1, Vector4{8, 8, 8, 2}};
  // Light 1 had entry 0 in the first set, and light 3 has it now. As its id was forgotten, light 1
  // is appended as entry 2 and the count becomes 3.
  render->ForceUpdateStaticLight(back);
  EXPECT_EQ(render->StaticLightCount(), 3);
  EXPECT_EQ(MatLights()[0], LitLight(3, 30).mapPos);
  EXPECT_EQ(MatLights()[2], back.mapPos);

  // The pending lights go the same way, and the pending list empties.
  render->SyncStaticLights() = {LitLight(5, 1), LitLight(6, 2)};
  render->SyncViewLights();
  EXPECT_TRUE(render->SyncStaticLights().empty());
  EXPECT_EQ(render->StaticLightCount(), 2);
  EXPECT_EQ(render->StaticBufferIndexOf(1), -1);
  EXPECT_EQ(render->StaticBufferIndexOf(3), -1);
  EXPECT_EQ(render->StaticBufferIndexOf(6), 1);
  EXPECT_EQ(MatLights()[1], LitLight(6, 2).mapPos);
}

TEST_F(LitRenderTest, TheBufferIsClampedAtSixtyFourWithALogLine) {
  const Platform::Engine::LogCapture log;
  // The ids start at 1, so light n sits in entry n - 1. Of the 70 given, light 64 fills the last
  // entry, 63, and lights 65 to 70 are dropped.
  std::vector<int64_t> ids;
  for (int64_t id = 1; id <= 70; ++id) ids.push_back(id);
  SetLights(ids);
  EXPECT_EQ(render->StaticLightCount(), 64);
  EXPECT_EQ(MatCount(), 64);
  ASSERT_EQ(MatLights().size(), 64u);
  EXPECT_EQ(MatLights()[63], LitLight(64, 640).mapPos);
  EXPECT_EQ(render->StaticBufferIndexOf(65), -1);

  // Full: a new light is dropped, a known one is still rewritten.
  render->ForceUpdateStaticLight(LitLight(99, 1));
  EXPECT_EQ(render->StaticLightCount(), 64);
  EXPECT_EQ(render->StaticBufferIndexOf(99), -1);
  render->ForceUpdateStaticLight(LitLight(64, 1));
  EXPECT_EQ(MatLights()[63], LitLight(64, 1).mapPos);

  // Exactly two lines: one for the whole oversized list and one for the dropped light 99.
  // Rewriting light 64 logs nothing.
  const std::vector<std::string> expected = {
      "Error: MapHomeObjectRender static lights over 64: 70 given, 6 dropped",
      "Error: MapHomeObjectRender static lights full at 64: light 99 dropped"};
  EXPECT_EQ(log.Lines(), expected);

  // The count set directly is held to 64 as well, so it cannot point past the end of the buffer.
  render->SetStaticLightCount(100);
  EXPECT_EQ(render->StaticLightCount(), 64);
}

TEST_F(LitRenderTest, WithoutAMaterialTheBufferStillChanges) {
  // Taken away before anything is sent, so the material must end up without a single one of these
  // properties. The renderer's own buffer still fills: three lights are set and the fourth is
  // appended as entry 3.
  render->MapBaseRendererMat = nullptr;
  render->SetColorLampType();
  SetLights({1, 2, 3});
  render->ForceUpdateStaticLight(LitLight(4, 4));
  EXPECT_EQ(render->StaticLightCount(), 4);
  EXPECT_EQ(render->BufferStaticLights()[3], LitLight(4, 4).mapPos);
  EXPECT_FALSE(mat->HasProperty("_StaticLightArray"));
  EXPECT_FALSE(mat->HasProperty("_ColorLampType_1"));
}

}  // namespace
