// The rendered cloud layer: the render pass (easing over LerpTime, the copy
// into the drawn buffer, the blurs), its hand-over to the map render
// thread, and the upload that follows a pass.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "map/frame/map_render_tasks.h"
#include "map/frame/map_render_thread.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "map_view/stage_map_sync_cloud_comp.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "stage/fog/map_day_night_comp.h"
#include "stage/fog/stage_map_fog_cloud_render.h"
#include "stage/tests/fog/fog_test_map.h"
#include "stage/fog/stage_map_render_cloud_comp.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using RenderState = StageMapRenderCloudComp::State;

// Runs the cloud layer's render pass by hand on the test's own thread, with a clock the test
// controls. A pass eases the changing texels in colorBuffer, copies them into colorRenderer and
// blurs that copy; the next frame uploads it to the texture. The state field carries the
// hand-over: NeedUpdate asks for a pass, UpdateTexture asks for the upload, and Blending is the
// rest state. The last test uses a real render thread and a real clock instead.
class RenderCloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StageMapFogCloudRender::RegisterType(runtime.Registry());
    StageMapRenderCloudComp::RegisterType(runtime.Registry());
    MapDayNightComp::LoadMaterial = [this](const std::string& path) {
      loaded.push_back(path);
      return std::make_shared<Platform::Assets::MaterialAsset>(
          std::make_shared<Platform::Engine::Material>(nullptr, path));
    };
    root = runtime.CreateObject("StageMap");
    render = root->AddComponent<StageMapFogCloudRender>().Get();
    render->SetParent(&root->GetTransform());
    render->SetBasicData(FogTestMap());
    render->CreateRenderCloudComp();
    layer = render->RenderCloudComp();
    // A frame of zero length starts the layer without adding time toward its next pass.
    runtime.Step(0.0f);  // Start
    core = &layer->PassCore();
    core->clock = [this] { return now; };
    // With the last pass set to the present moment, the first pass adds no time to the texels'
    // ages.
    core->passEnd = now;
  }
  // The hook captures this fixture, so it is cleared before the fixture goes away.
  void TearDown() override { MapDayNightComp::LoadMaterial = nullptr; }

  // Sets both conditions a blur needs: out of the background, and a valid view, here the whole
  // map.
  void Foreground() {
    render->SetInBackGround(false);
    ViewArea area;
    area.SetAreaByVex(0, 0, 99, 99, 100, 100);
    render->SyncViewArea(&area);
  }
  // Sets the state as an accepted offer would and then performs the pass itself, so the result can
  // be checked right after the call.
  void RunPass() {
    core->mState.store(RenderState::NeedUpdate);
    core->CloudNeedUpdate();
  }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> root;
  StageMapFogCloudRender* render = nullptr;
  StageMapRenderCloudComp* layer = nullptr;
  StageMapRenderCloudComp::Core* core = nullptr;
  // In seconds. Only differences count, so the starting value has no meaning.
  double now = 100;
  std::vector<std::string> loaded;
};

TEST_F(RenderCloudTest, StartLoadsTheMaterialAndBindsTheTexture) {
  EXPECT_EQ(loaded, std::vector<std::string>{"Materials/Map/MapCloudRenderer"});
  ASSERT_NE(layer->Material(), nullptr);
  EXPECT_EQ(layer->Material()->GetTexture("_MainTex"), layer->Texture());
  EXPECT_EQ(layer->Texture()->Format(), Platform::Assets::TextureFormat::RGB565);
  EXPECT_EQ(layer->Material()->GetFloat("_DynamicEnable"), 0);
  EXPECT_EQ(layer->GetState(), RenderState::Blending);
  EXPECT_EQ(layer->LerpTime(), 0.4f);
  EXPECT_EQ(layer->BlurNum(), 4);
}

// Red is the age divided by LerpTime, at most 1: 0.2 / 0.4 = 0.5, and 0.5 / 0.4 is held at 1. A
// texel leaves the update list only when its age is past LerpTime, so at exactly 0.4 it is full
// but still listed.
TEST_F(RenderCloudTest, ChangingTexelsEaseOverLerpTimeFromTheirStart) {
  struct Case {
    float age;
    float red;
    bool stillChanging;
  };
  const std::vector<Case> cases = {{0.2f, 0.5f, true}, {0.5f, 1.0f, false}, {0.0f, 0.0f, true}, {0.4f, 0.4f * 2.5f, true}};
  for (const Case& c : cases) {
    core->BeginChange(7, 1);
    // The clock stands still in this loop, so the age is set by hand.
    core->colorBuffer[7].a = c.age;
    RunPass();
    EXPECT_FLOAT_EQ(core->colorBuffer[7].r, c.red) << c.age;
    EXPECT_EQ(core->allUpdatedPixels.contains(7), c.stillChanging) << c.age;
    EXPECT_FLOAT_EQ(core->colorRenderer[7].b, c.red) << c.age;
    // Both the texel and the list are reset, because the next change would otherwise start from
    // the value reached here.
    core->colorBuffer[7] = {};
    core->allUpdatedPixels.clear();
  }
  // The time since the last pass adds to the age.
  core->BeginChange(9, 1);
  now += 0.1;
  RunPass();
  // 0.1 s of 0.4 s gives 0.25. A tolerance is used because 100.1 - 100 is not exactly 0.1 in
  // floating point.
  EXPECT_NEAR(core->colorBuffer[9].r, 0.25f, 1e-5);
  EXPECT_NEAR(core->colorBuffer[9].a, 0.1f, 1e-5);
}

TEST_F(RenderCloudTest, BlursRunOnlyInTheForegroundWithAValidViewAtMostSixTimes) {
  struct Case {
    bool foreground;
    int32_t blurNum;
    int32_t blurs;
  };
  // The background case has to come first, since Foreground is not undone between cases. A count
  // of 9 is cut to 6.
  const std::vector<Case> cases = {{false, 4, 0}, {true, 4, 4}, {true, 9, 6}, {true, 0, 0}};
  for (const Case& c : cases) {
    if (c.foreground) Foreground();
    layer->SetBlurNum(c.blurNum);
    // Blurs work on the drawn copy and leave colorBuffer alone, so each pass starts again from the
    // unblurred value.
    core->colorBuffer[5000].r = 1;
    RunPass();
    EXPECT_EQ(core->blursLastPass, c.blurs) << c.blurNum;
    // The copy happens either way; a blur spreads the value.
    EXPECT_EQ(core->colorRenderer[5000].b == 1.0f, c.blurs == 0) << c.blurNum;
  }
}

TEST_F(RenderCloudTest, BlurInViewAveragesTheDiagonalsInsideTheTexture) {
  Foreground();
  core->colorRenderer[0].b = 1;     // corner: one diagonal inside
  core->colorRenderer[1025].b = 4;  // (1, 1)
  core->BlurRenderInViewArea();
  // The corner averages itself with (1, 1), its one diagonal neighbour: (1 + 4) / 2 = 2.5.
  EXPECT_FLOAT_EQ(core->colorRenderer[0].b, 2.5f);
  EXPECT_FLOAT_EQ(core->colorRenderer[0].r, 2.5f);
  // Row 0 came first: (2, 0) became (0 + 4 + 0) / 3, and (1, 1) reads
  // both new values with its own and two zeros.
  EXPECT_FLOAT_EQ(core->colorRenderer[2].b, 4.0f / 3);
  EXPECT_FLOAT_EQ(core->colorRenderer[1025].b, (4 + 2.5f + 4.0f / 3) / 5);
}

TEST_F(RenderCloudTest, BlurInViewMatchesTheRuleAtEveryEdgeOfTheTexture) {
  // The rule, texel by texel in place, against the blur on views touching
  // each edge and corner of the texture.
  auto reference = [](std::vector<CloudDrawnTexel> drawn, const FogTexelRect& rect) {
    // The buffer comes in by value, so the layer's own data stays untouched. Both ends of the
    // rectangle are included.
    for (int32_t row = rect.sy; row <= rect.ey; ++row) {
      for (int32_t col = rect.sx; col <= rect.ex; ++col) {
        float sum = drawn[static_cast<size_t>(col + row * 1024)].b;
        // The texel itself always counts, so the divisor is at least 1 even in a corner.
        int32_t count = 1;
        for (const int32_t dRow : {-1, 1})
          for (const int32_t dCol : {-1, 1})
            if (col + dCol >= 0 && col + dCol <= 1023 && row + dRow >= 0 && row + dRow <= 1023) {
              sum += drawn[static_cast<size_t>(col + dCol + (row + dRow) * 1024)].b;
              ++count;
            }
        // Written back at once, so texels visited later read the blurred value. Row and column
        // order therefore affect the result and must match the layer's.
        drawn[static_cast<size_t>(col + row * 1024)].b = drawn[static_cast<size_t>(col + row * 1024)].r = sum / count;
      }
    }
    return drawn;
  };
  const std::vector<FogTexelRect> rects = {{0, 0, 5, 5}, {1018, 1018, 1023, 1023}, {1019, 0, 1023, 4}, {0, 1019, 4, 1023},
                                           {500, 500, 500, 500}, {1, 1, 1022, 1}};
  for (const FogTexelRect& rect : rects) {
    // Texels between the sevenths keep what the previous rectangle left, which does no harm
    // because the reference starts from the same buffer.
    for (size_t i = 0; i < core->colorRenderer.size(); i += 7) core->colorRenderer[i] = {0, static_cast<float>(i % 13)};
    FogViewShared::View view;
    view.valid = true;
    view.view = rect;
    render->Shared()->SetView(view);
    // Has to be computed before the blur, which overwrites its input.
    const std::vector<CloudDrawnTexel> expected = reference(core->colorRenderer, rect);
    core->BlurRenderInViewArea();
    // Compares the whole texture, so a write outside the rectangle would fail too.
    EXPECT_TRUE(core->colorRenderer == expected) << rect.sx << "," << rect.sy;
  }
}

TEST_F(RenderCloudTest, WholeBlurOfTexelZeroAveragesFiveValues) {
  for (const int32_t t : {0, 1, 1023, 1024, 1025}) core->colorRenderer[static_cast<size_t>(t)].b = 5;
  // Any further texel in the average would move it away from 5: this one upward, the zero texels
  // downward.
  core->colorRenderer[2048].b = 100;  // not a neighbour of 0
  core->BlurRenderAll();
  EXPECT_FLOAT_EQ(core->colorRenderer[0].b, 5);
  EXPECT_FLOAT_EQ(core->colorRenderer[0].r, 5);
}

// A pass that takes up a fixture item records the target, 1 for added and 0 for removed, and keeps
// the present value as the start of the easing. It copies nothing and stays in Blending, so no
// upload follows.
TEST_F(RenderCloudTest, AFixturePassOnlyStartsTheChange) {
  const int32_t texel = layer->ToTextureIndex(99);
  ASSERT_EQ(texel, 1023 + 511 * 1024);
  core->colorBuffer[static_cast<size_t>(texel)].r = 0.25f;
  layer->AddFixtureItem(99);
  layer->RemoveFixtureItem(0);
  RunPass();
  EXPECT_EQ(core->allUpdatedPixels.at(texel), 1);
  EXPECT_EQ(core->colorBuffer[static_cast<size_t>(texel)].g, 0.25f);
  EXPECT_EQ(core->colorRenderer[static_cast<size_t>(texel)].b, 0);  // no copy
  EXPECT_EQ(layer->GetState(), RenderState::Blending);
  RunPass();  // then the removal
  EXPECT_EQ(core->allUpdatedPixels.at(layer->ToTextureIndex(0)), 0);
}

TEST_F(RenderCloudTest, EachPassIsUploadedOnTheNextFrame) {
  core->colorBuffer[3].r = 1;
  RunPass();
  EXPECT_EQ(layer->GetState(), RenderState::UpdateTexture);
  EXPECT_EQ(layer->Texture()->ApplyCount(), 0);
  // Short enough to stay under the 0.1 s after which a new pass is offered, so only the upload
  // happens.
  runtime.Step(0.01f);
  EXPECT_EQ(layer->Texture()->ApplyCount(), 1);
  EXPECT_EQ(layer->Texture()->GetPixel(3, 0).b, 1);
  EXPECT_EQ(layer->GetState(), RenderState::Blending);

  // A reset empties the drawn buffer as well, and the layer is at rest again after one frame.
  layer->ResetCloudComp();
  runtime.Step(0.01f);
  EXPECT_EQ(core->colorRenderer[3], CloudDrawnTexel{});
  EXPECT_EQ(layer->GetState(), RenderState::Blending);
}

TEST_F(RenderCloudTest, ARefusedOfferStaysInBlendingAndAnAcceptedOneRunsOnTheRenderThread) {
  // No holder, no map frame: the offer is refused every frame.
  runtime.Step(0.2f);
  EXPECT_EQ(layer->GetState(), RenderState::Blending);

  auto task = std::make_shared<MapRenderTask_Cloud>();
  layer->SetSyncCloudComp(std::make_shared<StageMapSyncCloudComp>(task));
  // The pass will run on another thread, so the real clock replaces the one that reads the
  // fixture's variable. passEnd must be restarted with it, as the two clocks count from different
  // origins.
  core->clock = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  core->passEnd = core->clock();
  core->colorBuffer[11].r = 0.75f;
  MapRenderThread thread;
  thread.SetCloudTask(task);
  runtime.Step(0.01f);  // past 0.1 s: offered
  // Waits about 5 s or a little more for the pass; if it does not finish, the assertion below
  // fails instead of the test hanging.
  for (int i = 0; i < 5000 && layer->GetState() == RenderState::NeedUpdate; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(layer->GetState(), RenderState::UpdateTexture);
  EXPECT_EQ(core->colorRenderer[11].b, 0.75f);
  runtime.Step(0.01f);
  EXPECT_EQ(layer->Texture()->ApplyCount(), 1);

  // A removed layer reads as destroyed to the task.
  runtime.DestroyImmediate(layer);
  // The core is read after its layer was destroyed, so its lifetime must not depend on the layer
  // alone.
  EXPECT_TRUE(core->CloudInterfaceIsDestroyed());
  thread.Stop();
  // The thread must have ended before it goes out of scope along with the task it works on.
  thread.WaitUntilEnded(std::chrono::milliseconds(5000));
}

}  // namespace
