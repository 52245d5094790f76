// The cloud layer: its state cycle, the easing of changing texels, the
// neighbourhood SetAlpha drives, the smoothing pass, uploads and Reset,
// fixture items and the worker's pass.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "stage/fog/stage_map_cloud_render_comp.h"
#include "stage/fog/stage_map_fog_cloud_render.h"
#include "stage/tests/fog/fog_test_map.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using CloudState = StageMapCloudRenderComp::State;

// Builds a map root with a StageMapFogCloudRender and the cloud component it creates, already past
// Start and in Blending. Tests begin in the background; those that need the foreground call
// SetInBackGround(false). Most of them set a state and call a single step such as StepMergeMap
// directly, so they need not wait for frames to bring the cycle there.
class CloudCompTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record pool and the cloud buffers are static and outlive a fixture, so both are reset
    // here and again in TearDown. Leftovers would upset the pool counts and the texels that tests
    // expect to start at 0.
    ChangeCloud::ResetForTests();
    StageMapFogCloudRender::ResetForTests();
    StageMapFogCloudRender::RegisterType(runtime.Registry());
    StageMapCloudRenderComp::RegisterType(runtime.Registry());
    root = runtime.CreateObject("StageMap");
    render = root->AddComponent<StageMapFogCloudRender>().Get();
    render->SetParent(&root->GetTransform());
    render->SetBasicData(FogTestMap());
    render->CreateCloudComp();
    cloud = render->CloudRenderComp();
    // Set before the step below, so a material is in place when Start runs.
    cloud->SetMaterial(std::make_shared<Platform::Engine::Material>(nullptr, "cloud"));
    runtime.Step(0.0f);  // Start: Blending
  }
  void TearDown() override {
    StageMapFogCloudRender::ResetForTests();
    ChangeCloud::ResetForTests();
  }
  // Refers into the live static buffer, so tests can plant values as well as read them. The index
  // is row * 1024 + column and is not checked here; a negative one would become a huge size_t.
  static float& Texel(int32_t index) { return StageMapFogCloudRender::CloudBuffer0()[static_cast<size_t>(index)]; }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> root;
  StageMapFogCloudRender* render = nullptr;
  StageMapCloudRenderComp* cloud = nullptr;
};

TEST_F(CloudCompTest, CreationFillsThePoolAndStartEntersBlending) {
  EXPECT_EQ(ChangeCloud::PoolSize(), 50u);
  EXPECT_EQ(cloud->GetState(), CloudState::Blending);
  EXPECT_EQ(cloud->Material()->GetFloat("_BlurNumber"), 1);
  // Taking one record leaves 49; returning it restores 50, and the null Put adds nothing. After
  // the reset the pool is empty, so the next Get builds a record with cur 0 and cannot hand back
  // the 3 written here.
  auto record = ChangeCloud::Get();
  record->cur = 3;
  record->to = 4;
  EXPECT_EQ(ChangeCloud::PoolSize(), 49u);
  ChangeCloud::Put(std::move(record));
  ChangeCloud::Put(nullptr);
  EXPECT_EQ(ChangeCloud::PoolSize(), 50u);
  ChangeCloud::ResetForTests();
  auto fresh = ChangeCloud::Get();  // an empty pool makes one
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->cur, 0);
}

TEST_F(CloudCompTest, StateCycleRunsOneStateAFrameAndResetInterrupts) {
  // NeedUpdate shows at entries 1 and 7, so a round takes six frames of 0.05 s. The wait starts
  // over on re-entry: entry 5 enters Blending, entry 6 adds 0.05 and entry 7 reaches 0.1.
  std::vector<CloudState> seen;
  for (int i = 0; i < 12; ++i) {
    runtime.Step(0.05f);
    seen.push_back(cloud->GetState());
  }
  // 0.05 + 0.05 reach 0.1 s; then one state a frame; then Blending again.
  const std::vector<CloudState> expected = {CloudState::Blending,    CloudState::NeedUpdate,    CloudState::MergeMap, CloudState::MergeBuffer,
                                       CloudState::UpdateTexture, CloudState::Blending,    CloudState::Blending, CloudState::NeedUpdate,
                                       CloudState::MergeMap,    CloudState::MergeBuffer, CloudState::UpdateTexture, CloudState::Blending};
  EXPECT_EQ(seen, expected);
  ASSERT_NE(cloud->Texture(), nullptr);
  EXPECT_EQ(cloud->Texture()->GetName(), "StageMapCloud");
  EXPECT_EQ(cloud->Texture()->Format(), Platform::Assets::TextureFormat::RGB565);
  EXPECT_EQ(cloud->Material()->GetTexture("_MainTex"), cloud->Texture());
  // The cycle leaves UpdateTexture twice in twelve frames, at entries 5 and 11, with one Apply
  // each time.
  EXPECT_EQ(cloud->Texture()->ApplyCount(), 2);

  // Reset wins over a step that would move on.
  cloud->SetState(CloudState::MergeMap);
  cloud->ResetCloudComp();
  // OnMergeBuffer normally ends in UpdateTexture. A pending Reset has to survive it, or the
  // clearing step would never run.
  cloud->OnMergeBuffer(1);
  EXPECT_EQ(cloud->GetState(), CloudState::Reset);
  runtime.Step(0.01f);
  EXPECT_EQ(cloud->GetState(), CloudState::Blending);
}

TEST_F(CloudCompTest, SetAlphaDrivesTheTexelAndItsNeighboursInsideTheBuffer) {
  cloud->SetAlpha(0, 1);
  std::vector<int32_t> changing;
  // The neighbourhood is the texel itself and the offsets 1, 1023, 1024 and 1025 either way. For
  // texel 0 the four negative indices fall outside the buffer and get no record, which leaves
  // five; 2 and 2048 probe just beyond it.
  for (int32_t t : {-1025, -1024, -1023, -1, 0, 1, 1023, 1024, 1025, 2, 2048}) {
    float cur = 0, to = 0;
    if (cloud->ChangeOf(t, cur, to)) changing.push_back(t);
  }
  EXPECT_EQ(changing, (std::vector<int32_t>{0, 1, 1023, 1024, 1025}));

  // Texel 1023's +1 neighbour is the next row's first texel; a changing
  // texel only gets a new target; a new one starts from the buffer.
  Texel(2047) = 0.25f;
  cloud->SetAlpha(1023, 0.5f);
  float cur = -1, to = -1;
  // 1024 already has a record with target 1 from the first call, so its target is replaced and no
  // second record is counted.
  ASSERT_TRUE(cloud->ChangeOf(1024, cur, to));
  EXPECT_EQ(to, 0.5f);
  ASSERT_TRUE(cloud->ChangeOf(2047, cur, to));
  EXPECT_EQ(cur, 0.25f);
  EXPECT_EQ(cloud->ChangingCount(), 5u + 4u);  // 1022, 2046, 2047, 2048 are new
}

TEST_F(CloudCompTest, MergeEasesInsideTheRectangleJumpsOutsideAndDropsFinishedTexels) {
  // The bounds are inclusive: {0, 0, 0, 0} still holds texel 0, which eases while its neighbours
  // jump straight to the target.
  render->SetSmoothRect({0, 0, 0, 0});
  cloud->SetAlpha(0, 1);
  cloud->SetState(CloudState::MergeMap);
  cloud->StepMergeMap();
  EXPECT_FLOAT_EQ(Texel(0), 0.4f);  // inside: factor 0.4
  for (int32_t t : {1, 1023, 1024, 1025}) EXPECT_EQ(Texel(t), 1) << t;
  EXPECT_EQ(cloud->GetState(), CloudState::MergeBuffer);

  // Within 0.001 of the target: dropped without a write.
  cloud->SetAlpha(5000, 0.0005f);
  Texel(5000) = 0.7f;  // not the record's cur (0): a write would show
  // In this second pass 5000 lies 0.0005 from its target and is dropped, 1 already stands at 1,
  // and 0 covers 0.4 of the remaining 0.6, going from 0.4 to 0.64.
  cloud->StepMergeMap();
  float cur = 0, to = 0;
  EXPECT_FALSE(cloud->ChangeOf(5000, cur, to));
  EXPECT_EQ(Texel(5000), 0.7f);
  EXPECT_FALSE(cloud->ChangeOf(1, cur, to));  // jumped last pass, finished now
  ASSERT_TRUE(cloud->ChangeOf(0, cur, to));
  EXPECT_FLOAT_EQ(cur, 0.4f + 0.6f * 0.4f);
}

TEST_F(CloudCompTest, SmoothingAveragesNineOnlyInTheForeground) {
  cloud->SetAlpha(2050, 1);  // 2050 and its 8 neighbours change
  // Clears rows 0 to 3, so 0.9 is the single non-zero value around 2050 and the averages can be
  // worked out by hand.
  for (int32_t t = 0; t < 4096; ++t) Texel(t) = 0;
  Texel(2050) = 0.9f;
  cloud->SetState(CloudState::MergeBuffer);
  cloud->OnMergeBuffer(1);  // background: no smoothing
  EXPECT_EQ(Texel(2050), 0.9f);
  EXPECT_EQ(cloud->GetState(), CloudState::UpdateTexture);
  render->SetInBackGround(false);
  // Averages are written back in place, so later texels read smoothed ones. By the time 2050 is
  // reached, its own 0.9 and four smoothed neighbours sum to about 1.35, giving about 0.15.
  cloud->OnMergeBuffer(1);
  // Texels in index order: 1025 takes 0.9 / 9 first, and 2050 sees it.
  EXPECT_FLOAT_EQ(Texel(1025), 0.1f);
  EXPECT_LT(Texel(2050), 0.9f);
}

TEST_F(CloudCompTest, UploadsWriteChangesOrTheWholeBufferWhenDirty) {
  cloud->SetState(CloudState::UpdateTexture);
  cloud->StepUpdateTexture();  // made and filled
  auto texture = cloud->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->ApplyCount(), 1);
  EXPECT_EQ(cloud->GetState(), CloudState::Blending);

  cloud->SetAlpha(3000, 1);
  Texel(3000) = 1;
  Texel(100) = 1;  // not changing: not written
  cloud->SetIsDirty(false);
  cloud->StepUpdateTexture();
  // Index 3000 is column 952 of row 2.
  EXPECT_EQ(texture->GetPixel(3000 % 1024, 3000 / 1024).r, 1);
  EXPECT_EQ(texture->GetPixel(100, 0).r, 0);
  // The dirty flag swaps the per-texel upload for the whole buffer, so the 1 at index 100 arrives
  // now. The upload clears the flag again.
  cloud->SetIsDirty(true);
  cloud->StepUpdateTexture();
  EXPECT_EQ(texture->GetPixel(100, 0).r, 1);
  EXPECT_FALSE(cloud->IsDirty());
  EXPECT_EQ(texture->ApplyCount(), 3);
}

TEST_F(CloudCompTest, ResetClearsTheRedChannelOnlyOnceTheTextureExists) {
  Texel(10) = 0.5f;
  cloud->AddFixtureItem(99);
  cloud->SetIsDirty(false);
  // Fixtures and changing records go even without a texture; the buffer and the dirty flag are
  // left alone.
  cloud->StepReset();
  EXPECT_EQ(Texel(10), 0.5f);  // no texture yet
  EXPECT_FALSE(cloud->IsDirty());
  EXPECT_EQ(cloud->FixtureCount(), 0u);
  EXPECT_EQ(cloud->ChangingCount(), 0u);

  cloud->StepUpdateTexture();
  // With a texture present the buffer is zeroed and marked dirty, so the next upload rewrites all
  // of it and old pixels do not linger.
  cloud->StepReset();
  EXPECT_EQ(Texel(10), 0);
  EXPECT_TRUE(cloud->IsDirty());
  EXPECT_EQ(cloud->GetState(), CloudState::Blending);
}

TEST_F(CloudCompTest, FixturesAreTakenAtOnceInTheBackgroundAndQueuedInTheForeground) {
  const int32_t texel = cloud->ToTextureColorIndex(99);  // cell (99, 0)
  EXPECT_EQ(texel, 1023 + 511 * 1024);
  // The repeated 99 counts once and the negative index is refused, hence a count of 1.
  cloud->AddFixtureItems({99, 99, -3});
  EXPECT_TRUE(cloud->IsFixture(99));
  EXPECT_EQ(cloud->FixtureCount(), 1u);
  float cur = 0, to = 0;
  ASSERT_TRUE(cloud->ChangeOf(texel, cur, to));
  EXPECT_EQ(to, 1);

  render->SetInBackGround(false);
  cloud->AddFixtureItem(0);
  EXPECT_FALSE(cloud->IsFixture(0));
  // In the foreground additions and removals wait until StepNeedUpdate, which applies both, starts
  // the texel changes and sets the blend factor, here 0.25 for a step of 0.1 s.
  cloud->RemoveFixtureItem(99);
  cloud->SetState(CloudState::NeedUpdate);
  cloud->StepNeedUpdate(0.1f);
  EXPECT_TRUE(cloud->IsFixture(0));
  EXPECT_FALSE(cloud->IsFixture(99));
  ASSERT_TRUE(cloud->ChangeOf(texel, cur, to));
  EXPECT_EQ(to, 0);  // removed: driven to 0
  EXPECT_FLOAT_EQ(cloud->BlendFactor(), 0.25f);
  EXPECT_EQ(cloud->GetState(), CloudState::MergeMap);
}

TEST_F(CloudCompTest, WorkerPassAppliesTheDisplaySwitchesToEveryFixture) {
  cloud->AddFixtureItems({99, 0});
  const int32_t texel = cloud->ToTextureColorIndex(99);
  render->SetSmoothRect({0, 0, 0, 0});  // everything jumps
  // Raises three flags. The next pass clears BeginChange and CloseBlend, while CloseFixture stays
  // up until ReseFixures and also decides the target of fixtures added later.
  cloud->CloseFixures();
  EXPECT_TRUE(cloud->CloseFixture() && cloud->BeginChange() && cloud->CloseBlend());
  cloud->WorkerPass();
  EXPECT_EQ(Texel(texel), 0);
  EXPECT_FALSE(cloud->BeginChange());
  EXPECT_FALSE(cloud->CloseBlend());
  cloud->ReseFixures();
  EXPECT_FALSE(cloud->CloseFixture());
  cloud->WorkerPass();
  EXPECT_EQ(Texel(texel), 1);
  // A fixture added while closed is driven to 0.
  cloud->CloseFixures();
  cloud->WorkerPass();
  cloud->AddFixtureItem(5);
  // Starts at 1 so that the 0 expected below has to come from the record.
  float cur = 0, to = 1;
  ASSERT_TRUE(cloud->ChangeOf(cloud->ToTextureColorIndex(5), cur, to));
  EXPECT_EQ(to, 0);
}

TEST_F(CloudCompTest, TheWorkerTakesNeedUpdateToUpdateTextureWithItsPass) {
  render->SetSmoothRect({0, 0, 0, 0});
  cloud->AddFixtureItem(99);
  const int32_t texel = cloud->ToTextureColorIndex(99);
  cloud->StartThreadUpdate();
  cloud->SetState(CloudState::NeedUpdate);
  // No frame is stepped, so progress can come from the worker alone. The loop ends at the first
  // state other than NeedUpdate, and the assert accepts just UpdateTexture: the worker must not
  // show MergeMap or MergeBuffer on the way, and must publish the state after its texel writes,
  // which are read next.
  for (int i = 0; i < 5000 && cloud->GetState() == CloudState::NeedUpdate; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(cloud->GetState(), CloudState::UpdateTexture);
  EXPECT_EQ(Texel(texel), 1);
  EXPECT_GE(cloud->Elapsed(), 0);
  EXPECT_LT(cloud->Elapsed(), 0.4f);  // measured, not the frame's fixed 0.4
  // The worker has to be gone before TearDown resets the static buffers it writes. The cloud
  // pointer is dangling from here on.
  runtime.DestroyImmediate(&cloud->GetSceneObject());  // stops and joins the worker
}

}  // namespace
