// The home lights: slots in the static and dynamic arrays, rebuilds and
// pushes onto the recorded materials and unit blocks, the lamp colours,
// the view bounds, the double-buffered arrays and the single pending
// notice; and the light effect.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "map/frame/all_map_lights_comp.h"
#include "map/frame/map_render_tasks.h"
#include "map_view/home_map_light_comp.h"
#include "map_view/home_map_renderer.h"
#include "map_view/map_light.h"
#include "map_view/map_renderer.h"
#include "map_view/tests/unit_fixture.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"

namespace UnitTesting {
namespace {

using Platform::Engine::Color;
using Platform::Engine::Material;
using Platform::Engine::Vector4;

// Packs a light the way the arrays hold it: x, y, r, and the type as a float in w.
Vector4 LightEntry(float x, float y, float r, int32_t type) { return {x, y, r, static_cast<float>(type)}; }

class LightHomeTest : public UnitViewTest {
 protected:
  void SetUp() override {
    UnitViewTest::SetUp();
    // The slot goes in before the frame is asked for its base renderer, which the cast below
    // expects to be a MapRenderer.
    InstallMapRendererSlot();
    base = dynamic_cast<MapRenderer*>(world.Frame().BaseMapRenderer());
    ASSERT_NE(base, nullptr);
    // Every push ends up in these two materials, which the tests read back.
    base->SetBaseMaterials(mapMat, unitMat);
    home = world.Runtime().CreateObject("Home")->AddComponent<HomeMapRenderer>().Get();
    home->SetHomeObject(mapObject);
    lights = home->LightComp();
  }
  void TearDown() override {
    // The slot is static and would otherwise carry over into the next test.
    MapMainSlots::MakeMapRenderer = nullptr;
    UnitViewTest::TearDown();
  }
  // One rebuild and its push, as the lights task runs them.
  void Pass() {
    // Both halves run on the test's own thread, rebuild first and takeover second, so results do
    // not depend on timing.
    lights->DoThreadUpdate();
    lights->DoThreadUpdateFinished();
  }
  // Live dynamic lights 0 .. n-1 with ids 1 .. n.
  void AddDynamic(int32_t n) {
    // The y of 2 and r of 3 are never zero, so even light 0 with x = 0 differs from an empty
    // entry. DynamicSlotsHeld relies on that.
    for (int32_t i = 0; i < n; ++i) lights->AddOrUpdateHomeMapDynamicLight(i + 1, 1.0f * i, 2, 3, 1);
  }
  // Reads the occupied slots from the main thread's array: a slot counts as held when its entry is
  // not all zero.
  std::vector<int32_t> DynamicSlotsHeld() const {
    std::vector<int32_t> held;
    const std::vector<Vector4>& array = lights->DynamicLights();
    for (size_t i = 0; i < array.size(); ++i)
      if (!(array[i] == Vector4{})) held.push_back(static_cast<int32_t>(i));
    return held;
  }

  std::shared_ptr<Material> mapMat = std::make_shared<Material>(nullptr, "map");
  std::shared_ptr<Material> unitMat = std::make_shared<Material>(nullptr, "unit");
  MapRenderer* base = nullptr;
  HomeMapRenderer* home = nullptr;
  HomeMapLightComp* lights = nullptr;
};

TEST_F(LightHomeTest, DynamicLightsTakeTheSlotAboveTheHighestHeld) {
  struct Case {
    std::string name;
    int32_t added;
    std::vector<int64_t> removed;  // before the last addition
    std::vector<int32_t> held;
    bool full;
  };
  // In the third case ids 1 to 6 take slots 0 to 5, and removing ids 2 to 5 frees slots 1 to 4.
  // The next light still goes to 6, since gaps below the highest held slot are not refilled.
  const std::vector<Case> cases = {
      {"the first light takes slot 0", 1, {}, {0}, false},
      {"the next one slot 1", 2, {}, {0, 1}, false},
      {"with 0 and 5 held the next takes 6", 6, {2, 3, 4, 5}, {0, 5, 6}, false},
      {"after slot 8 the array is full", 9, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one component, so each starts by emptying it and making it active again.
    lights->DisposeAll();
    lights->OnStart();
    // Opened after the reset, so only this case's lines are searched for the full message.
    Platform::Engine::LogCapture log;
    AddDynamic(c.added);
    for (int64_t id : c.removed) lights->RemoveHomeMapDynamicLight(id);
    Pass();
    // The addition under test. Its id 100 lies outside the ids used above, so it needs a slot of
    // its own.
    lights->AddOrUpdateHomeMapDynamicLight(100, 7, 7, 7, 2);
    Pass();
    std::vector<int32_t> held = c.held;
    if (c.full) {
      // With all nine slots taken the new light is turned away and the nine live ones stay.
      EXPECT_EQ(lights->LiveDynamicCount(), 9u);
    } else if (c.removed.empty()) {
      // Cases without removals list the slots held before the last addition. Lights 0 to n-1 are
      // there already, so the new one is expected in slot n. The removal case lists the final
      // state itself.
      held.push_back(c.added);
    }
    EXPECT_EQ(DynamicSlotsHeld(), held);
    bool fullLogged = false;
    for (const std::string& line : log.Lines()) fullLogged |= line.find("DynamicLightCount is Full") != std::string::npos;
    EXPECT_EQ(fullLogged, c.full);
    // What reached the unit material is the main thread's array, entry for entry.
    EXPECT_EQ(unitMat->GetVectorArray(MapRenderer::Tag_DynamicLightsArray), lights->DynamicLights());
  }
}

TEST_F(LightHomeTest, TheMainThreadWritesOnlyItsOwnCopyOfTheDynamicArray) {
  lights->OnStart();
  lights->AddOrUpdateHomeMapDynamicLight(1, 10, 20, 30, 1);
  // Only the rebuild half runs, so the two copies can be compared before the takeover.
  lights->DoThreadUpdate();
  EXPECT_EQ(lights->ThreadDynamicLights()[0], LightEntry(10, 20, 30, 1));
  EXPECT_EQ(lights->DynamicLights()[0], Vector4{});  // not taken over yet
  lights->DoThreadUpdateFinished();
  EXPECT_EQ(lights->DynamicLights()[0], LightEntry(10, 20, 30, 1));
  EXPECT_EQ(mapMat->GetVectorArray(MapRenderer::Tag_DynamicLightsArray)[0], LightEntry(10, 20, 30, 1));

  // An update of a live light shows in the main copy at once and reaches
  // the render thread's copy only with its next rebuild.
  lights->AddOrUpdateHomeMapDynamicLight(1, 11, 21, 31, 2);
  EXPECT_EQ(lights->DynamicLights()[0], LightEntry(11, 21, 31, 2));
  EXPECT_EQ(lights->ThreadDynamicLights()[0], LightEntry(10, 20, 30, 1));
  lights->DoThreadUpdate();
  EXPECT_EQ(lights->ThreadDynamicLights()[0], LightEntry(11, 21, 31, 2));
  lights->DoThreadUpdateFinished();
  EXPECT_EQ(mapMat->GetVectorArray(MapRenderer::Tag_DynamicLightsArray)[0], LightEntry(11, 21, 31, 2));

  // A removal clears the slot without a push of its own.
  lights->RemoveHomeMapDynamicLight(1);
  Pass();
  EXPECT_EQ(lights->DynamicLights()[0], Vector4{});
  // The main copy is already empty, but the material keeps the last entry pushed to it.
  EXPECT_EQ(mapMat->GetVectorArray(MapRenderer::Tag_DynamicLightsArray)[0], LightEntry(11, 21, 31, 2));
}

// Every write gives x, y, r and type the same number, so an entry with unequal parts would mix two
// writes. Empty slots are all zero and pass as well.
TEST_F(LightHomeTest, ConcurrentRebuildsNeverTearAnEntry) {
  lights->OnStart();
  lights->AddOrUpdateHomeMapDynamicLight(1, 0, 0, 0, 0);
  lights->AddOrUpdateHomeMapStaticLight(2, 0, 0, 0, 0);
  std::atomic<bool> stop{false};
  // Rebuilds run on a second thread while the main thread updates and takes over. The loop is
  // capped and also ends early once stop is set.
  std::thread render([&] {
    for (int i = 0; i < 20000 && !stop; ++i) lights->DoThreadUpdate();
  });
  // Collected in a flag and checked after the join: leaving the test early with the thread still
  // joinable would end the process.
  bool torn = false;
  for (int i = 1; i <= 2000; ++i) {
    const float v = static_cast<float>(i);
    lights->AddOrUpdateHomeMapDynamicLight(1, v, v, v, i);
    lights->AddOrUpdateHomeMapStaticLight(2, v, v, v, i);
    lights->DoThreadUpdateFinished();
    for (const Vector4& e : lights->DynamicLights()) torn |= !(e.x == e.y && e.y == e.z && e.z == e.w);
    for (const Vector4& e : lights->StaticLights()) torn |= !(e.x == e.y && e.y == e.z && e.z == e.w);
  }
  stop = true;
  // The thread uses lights and stop by reference, so it must be finished before either goes away.
  render.join();
  EXPECT_FALSE(torn);
}

TEST_F(LightHomeTest, StaticLightsFillTheFirstSlotsAndTheirCountReachesTheMaterials) {
  lights->OnStart();
  lights->AddOrUpdateHomeMapStaticLight(7, 1, 2, 3, 1);
  lights->AddOrUpdateHomeMapStaticLight(8, 4, 5, 6, 2);
  lights->AddOrUpdateHomeMapStaticLight(9, 7, 8, 9, 3);
  // An id already present is updated in place: the count stays at 3 and slot 1 holds the later
  // values.
  lights->AddOrUpdateHomeMapStaticLight(8, 40, 50, 60, 3);  // the same id again before the pass
  Pass();
  EXPECT_EQ(lights->LiveStaticCount(), 3u);
  for (const std::shared_ptr<Material>& material : {mapMat, unitMat}) {
    SCOPED_TRACE(material->GetName());
    EXPECT_EQ(material->GetInt(MapRenderer::Tag_StaticLightCount), 3);
    const std::vector<Vector4>& array = material->GetVectorArray(MapRenderer::Tag_StaticLightsArray);
    // The array keeps its full 64 entries however few lights are live; the count pushed beside it
    // says how many are in use.
    ASSERT_EQ(array.size(), 64u);
    EXPECT_EQ(array[0], LightEntry(1, 2, 3, 1));
    EXPECT_EQ(array[1], LightEntry(40, 50, 60, 3));
    EXPECT_EQ(array[2], LightEntry(7, 8, 9, 3));
  }
  EXPECT_EQ(home->StaticLightsCount, 3);

  // While the component is closed a removal has no effect, and closing alone does not lose the
  // lights: all three are back after the restart.
  lights->OnClose();
  lights->RemoveHomeMapStaticLight(7);  // inactive: ignored
  lights->OnStart();
  Pass();
  EXPECT_EQ(lights->LiveStaticCount(), 3u);
  lights->RemoveHomeMapStaticLight(7);
  Pass();
  EXPECT_EQ(mapMat->GetInt(MapRenderer::Tag_StaticLightCount), 2);
  // Static lights close up: with id 7 gone, id 8 moves from slot 1 to slot 0. Dynamic lights keep
  // their slots instead.
  EXPECT_EQ(mapMat->GetVectorArray(MapRenderer::Tag_StaticLightsArray)[0], LightEntry(40, 50, 60, 3));

  // Disposing empties the materials at once, without another pass.
  home->Dispose();
  EXPECT_FALSE(lights->IsActive());
  EXPECT_EQ(mapMat->GetInt(MapRenderer::Tag_StaticLightCount), 0);
  EXPECT_EQ(mapMat->GetVectorArray(MapRenderer::Tag_StaticLightsArray)[0], Vector4{});
  EXPECT_EQ(lights->LiveStaticCount(), 0u);
}

TEST_F(LightHomeTest, TheForegroundPushesTheLampColoursAndTheRenderThreadRebuilds) {
  Handle<SceneObject> body = world.Runtime().CreateObject("UnitBody");
  auto renderer = body->AddComponent<Platform::Engine::MeshRenderer>();
  // The unit is registered before the foreground switch, so its property block receives the lamp
  // colours too.
  base->AppendUnitDayNight(5, renderer);

  home->ToForeGround();
  // The lights task must now play this home's renderer, or the rebuild awaited below would not
  // come from it.
  EXPECT_EQ(world.Frame().AllMapLightsComp().LightsTask()->PlayIndex(), home->PlayRendererIndex());
  // Channels are 8-bit values divided by 255, for example 212 / 255, about 0.83, and are compared
  // exactly.
  const std::vector<std::pair<std::string_view, Color>> colours = {
      {MapRenderer::Tag_ColorLampType_1, {255.0f / 255, 212.0f / 255, 186.0f / 255, 1}},
      {MapRenderer::Tag_ColorLampType_2, {253.0f / 255, 170.0f / 255, 248.0f / 255, 1}},
      {MapRenderer::Tag_ColorLampType_3, {100.0f / 255, 209.0f / 255, 233.0f / 255, 1}},
  };
  Platform::Engine::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  for (const auto& [tag, colour] : colours) {
    SCOPED_TRACE(std::string(tag));
    EXPECT_EQ(mapMat->GetColor(tag), colour);
    EXPECT_EQ(unitMat->GetColor(tag), colour);
    EXPECT_EQ(block.GetColor(tag), colour);
  }

  // From here the real task does the rebuild, with no Pass call from the test.
  home->AddOrUpdateStaticLight(3, 5, 6, 7, 2);
  // Waits up to five seconds for the other thread. Each turn steps the world, since the push
  // happens only when the main thread handles the finish notice. On a timeout the loop just ends
  // and the check below fails.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mapMat->GetInt(MapRenderer::Tag_StaticLightCount) != 1 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.Step();
  }
  EXPECT_EQ(mapMat->GetVectorArray(MapRenderer::Tag_StaticLightsArray)[0], LightEntry(5, 6, 7, 2));

  // The unit's own block takes the lights; a unit whose renderer went is
  // dropped at the next push.
  home->SetUnitDayNightLights(*base->UnitDayNight(5));
  // Read again, because the block filled earlier does not follow later changes of the renderer.
  renderer->GetPropertyBlock(block);
  EXPECT_EQ(block.GetInt(MapRenderer::Tag_StaticLightCount), 1);
  EXPECT_EQ(block.GetVectorArray(MapRenderer::Tag_StaticLightsArray)[0], LightEntry(5, 6, 7, 2));
  EXPECT_EQ(block.GetVectorArray(MapRenderer::Tag_DynamicLightsArray).size(), 9u);
  world.Runtime().DestroyImmediate(body.Get());
  // The push comes across the destroyed renderer and removes its unit from the list.
  base->SetStaticLightsCount(1);
  EXPECT_EQ(base->UnitDayNightCount(), 0u);
  world.Frame().AllMapLightsComp().Clear();
}

// Counts the finish notices that reach the main thread.
class LightCountingJob final : public IMapRenderThreadLights {
 public:
  // Keeps a reference only, so the light component has to outlive the job. Every call is passed
  // on, so the lights behave as they do without the counter.
  explicit LightCountingJob(HomeMapLightComp& lights) : mLights(lights) {}
  bool IsStart() const override { return mLights.IsStart(); }
  void SetIsStart(bool start) override { mLights.SetIsStart(start); }
  void DoThreadUpdate() override { mLights.DoThreadUpdate(); }
  void DoThreadUpdateFinished() override {
    ++finished;
    mLights.DoThreadUpdateFinished();
  }
  // A plain int is enough: the test reads it after world.Step has delivered the notices on the
  // same thread.
  int finished = 0;

 private:
  HomeMapLightComp& mLights;
};

TEST_F(LightHomeTest, RebuildsWaitingForTheMainThreadLeaveOneNotice) {
  lights->OnStart();
  auto job = std::make_shared<LightCountingJob>(*lights);
  // A task of the test's own, driven by hand through DoTask, so the number of rebuilds between two
  // steps is exact.
  auto task = std::make_shared<MapRenderTask_Lights>();
  task->PlayRenderer(task->AppendMapRenderer(job));
  lights->AddOrUpdateHomeMapStaticLight(1, 1, 1, 1, 1);
  // Five rebuilds with no step in between. The first leaves a notice pending and the other four
  // add none.
  for (int i = 0; i < 5; ++i) task->DoTask();
  EXPECT_TRUE(task->IsFinishPending());
  world.Step();
  EXPECT_EQ(job->finished, 1);
  EXPECT_FALSE(task->IsFinishPending());
  // The single notice is enough to bring the light to the material.
  EXPECT_EQ(mapMat->GetInt(MapRenderer::Tag_StaticLightCount), 1);
  task->DoTask();
  // Once the notice has been handled, the next rebuild posts a new one. Two steps would also
  // reveal a surplus notice.
  world.Step(2);
  EXPECT_EQ(job->finished, 2);
}

TEST_F(LightHomeTest, AnUnchangedViewAreaPostsNothing) {
  ViewArea area;
  area.SetAreaByVex(2, 3, 4, 5, ObjTesting::kMapSize, ObjTesting::kMapSize);
  base->SetViewArea(mapObject, &area);
  world.Step();
  const int32_t endCol = area.EndCol();
  const int32_t endRow = area.EndRow();
  // Built from the area's corner cells: the x bounds from (2, endRow) and (endCol, 3), the y
  // bounds from (endCol, endRow) and (2, 3).
  const Vector4 expected{ctrl.grid->PosX(2, endRow, true), ctrl.grid->PosX(endCol, 3, true),
                         ctrl.grid->PosY(endCol, endRow, true), ctrl.grid->PosY(2, 3, true)};
  EXPECT_EQ(mapMat->GetVector(MapRenderer::StrViewPos), expected);
  // The view bounds go to the map material only.
  EXPECT_FALSE(unitMat->HasProperty(MapRenderer::StrViewPos));

  // Written straight into the material, so any later push would overwrite it and be noticed.
  const Vector4 marker{-1, -1, -1, -1};
  mapMat->SetVector(MapRenderer::StrViewPos, marker);
  // A separate object with equal values: the area is compared by content, not by address.
  ViewArea same;
  same.SetAreaByVex(2, 3, 4, 5, ObjTesting::kMapSize, ObjTesting::kMapSize);
  base->SetViewArea(mapObject, &same);
  world.Step(2);
  EXPECT_EQ(mapMat->GetVector(MapRenderer::StrViewPos), marker);

  ViewArea moved;
  // Only the first column differs, 3 instead of 2, and that is enough for a new push.
  moved.SetAreaByVex(3, 3, 4, 5, ObjTesting::kMapSize, ObjTesting::kMapSize);
  base->SetViewArea(mapObject, &moved);
  world.Step();
  EXPECT_NE(mapMat->GetVector(MapRenderer::StrViewPos), marker);
}

TEST_F(LightHomeTest, ALightWithoutItsEffectDoesNothing) {
  Handle<SceneObject> parent = world.Runtime().CreateObject("Lamp");
  MapLight& light = *world.Runtime().CreateObject("Light")->AddComponent<MapLight>();
  light.BindParent(&parent->GetTransform());  // the effect is not among the resources
  EXPECT_EQ(light.EffectComp().Get(), nullptr);
  // With no effect bound, these calls have nothing to act on and must simply return. The test
  // passes if none of them fails.
  light.SetOrder(5);
  light.Show();
  light.Hide();
  // The light goes first, while the parent it was bound to still exists.
  world.Runtime().DestroyImmediate(&light.GetSceneObject());
}

}  // namespace
}  // namespace UnitTesting
