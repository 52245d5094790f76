// The map frame: screen and view scales, zoom layers, the frame built from
// its template (once), the drop items (queued from any thread, a failing
// one dropped), the camera tweens and switches, the frame's background
// loops and the view parts it takes from its slots.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "anim/skeleton/unit_animation.h"
#include "base/math/c_math.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "map/frame/all_map_skelan_comp.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map/frame/map_render_thread.h"
#include "map/testing/map_frame_world.h"
#include "map_data/map_find_route_thread.h"
#include "map_data/view_area.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

namespace {

using MapFrameTesting::MapFrameWorld;
using Platform::Engine::Vector3;

// A drop item that counts its frames, finishes after `life` of them and
// throws when told to.
class MainTestDropItem final : public IMapDropItemObj {
 public:
  // The default life of 100 frames is longer than any test here runs, so such an item does not
  // finish by itself.
  explicit MainTestDropItem(int32_t life = 100, bool throws = false)
      : mLife(life), mThrows(throws) {}
  bool IsDestroyed() const override { return destroyed; }
  bool UpdateSelf() override {
    // Counted before the throw, so a failing item shows that it was reached once.
    ++frames;
    if (mThrows) throw std::runtime_error("drop item broke");
    // True tells the frame that the item is done and can go. With a life of 2, the first frame
    // returns false and the second true.
    return frames >= mLife;
  }
  int32_t frames = 0;
  bool destroyed = false;

 private:
  int32_t mLife;
  bool mThrows;
};

class MapMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The constant table is shared by the whole program; it is taken before the world is made and
    // put back in TearDown, so a test's zoom layers do not reach later tests.
    savedConstant = ConfigMain::constant;
    world.CreateModule();
    frame = world.Frame();
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { ConfigMain::constant = savedConstant; }

  // Zoom layers (in ten-thousandths) put into the constant table.
  void SetZoomLayers(const std::vector<std::pair<int32_t, int32_t>>& ranges) {
    // Builds a fresh table that holds nothing but the layers, in place of the current one. MapMain
    // copies the layers in InitViewSize, so that has to be called afterwards.
    auto constant = std::make_shared<ConstantConfig>();
    constant->InfiniteScaleLayer =
        CommonLang::New<CommonLang::List<CommonLang::Ref<RangeDataStruct>>>();
    for (const auto& [low, high] : ranges) {
      auto range = std::make_shared<RangeDataStruct>();
      range->Minimum = low;
      range->Maximum = high;
      constant->InfiniteScaleLayer->Add(range);
    }
    ConfigMain::constant = constant;
  }

  std::vector<std::string> ErrorsContaining(const Platform::Engine::LogCapture& log,
                                            const std::string& part) {
    // Looks at errors alone; a warning or plain line with the same text is not counted.
    std::vector<std::string> found;
    for (const auto& entry : log.Entries())
      if (entry.type == Platform::Engine::LogType::Error &&
          entry.text.find(part) != std::string::npos)
        found.push_back(entry.text);
    return found;
  }

  MapFrameWorld world;
  MapMain* frame = nullptr;
  CommonLang::Ref<ConstantConfig> savedConstant;
};

TEST_F(MapMainTest, StaticAwakeTakesTheScreenAndTheViewBlock) {
  struct Case {
    int32_t width, height;
    float viewScale;
  };
  // The first and third rows are portrait and scale by width: 720 / 1080 is about 0.667. The other
  // two are landscape and scale by height, with the factor on top: 1080 / 1080 × 0.5625.
  const Case cases[] = {
      {1080, 2340, 1.0f},             // portrait: width / 1080
      {2340, 1080, 0.5625f},          // landscape: height / 1080 × 0.5625
      {720, 1280, 720.0f / 1080.0f},  // a smaller portrait
      {1920, 1080, 1080.0f / 1080.0f * 0.5625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Platform::Engine::Screen::SetSize(c.width, c.height);
    // Cleared for each case, so the 25 below must have been written by StaticAwake.
    ViewArea::OneBlockCols = ViewArea::OneBlockRows = 0;
    MapMain::StaticAwake();
    EXPECT_EQ(MapMain::ViewScale, c.viewScale);
    // Text is drawn at twice the view scale: 0.5625 gives 1.125.
    EXPECT_EQ(MapMain::TextUIScale.x, 2 * c.viewScale);
    EXPECT_EQ(MapMain::TextUIScale.z, 2 * c.viewScale);
    EXPECT_EQ(MapMain::ScreenSizeW, static_cast<float>(c.width));
    // Half the height, for instance 1170 for 2340.
    EXPECT_EQ(MapMain::ScreenSizeHH, static_cast<float>(c.height) * 0.5f);
    EXPECT_EQ(ViewArea::OneBlockCols, 25);
    EXPECT_EQ(ViewArea::OneBlockRows, 25);
  }
}

TEST_F(MapMainTest, ZoomLayerTakesTheFirstRangeWithAnExclusiveLowBound) {
  // Gaps between the layers show the exclusive low bound.
  SetZoomLayers({{5000, 10000}, {15000, 20000}, {25000, 40000}, {45000, 80000}});
  MapMain::InitViewSize();
  EXPECT_EQ(MapMain::ViewSize, (std::array<int32_t, 4>{64, 96, 96, 128}));
  // The table's 15000 and 20000 divided by ten thousand.
  EXPECT_EQ(MapMain::ScaleLayer[1], (std::array<float, 2>{1.5f, 2.0f}));
  struct Case {
    float scale, zoomFactor;
    int32_t layer;
  };
  // The scale is divided by the zoom factor and then looked up: 16 with factor 10 is 1.6, inside
  // layer 1, while 15 gives 1.5, its excluded low bound. The upper bound belongs to the layer, so
  // 8.0 is still layer 3. A scale in a gap or past the end, such as 4.5 or 9.0, gives 0, the same
  // answer as the first layer.
  const Case cases[] = {
      {0.75f, 1, 0}, {1.0f, 1, 0},   {1.5f, 1, 0},  // 1.5 is layer 1's low bound: not in it
      {1.75f, 1, 1}, {2.0f, 1, 1},   {3.0f, 1, 2},   {4.5f, 1, 0},   {8.0f, 1, 3},
      {9.0f, 1, 0},  {15.0f, 10, 0}, {16.0f, 10, 1}, {80.0f, 10, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapMain::ViewScaleLayer(c.scale, c.zoomFactor), c.layer)
        << c.scale << " x" << c.zoomFactor;
}

TEST_F(MapMainTest, TheFrameIsBuiltOnceFromItsTemplate) {
  EXPECT_EQ(MapMain::Root->GetName(), "MapRoot");
  EXPECT_EQ(MapMain::Root->GetTransform().GetParent()->GetName(), "GameMap");
  EXPECT_EQ(MapMain::Layer(), 9);
  EXPECT_FALSE(MapMain::CacheRoot->ActiveSelf());
  EXPECT_EQ(MapMain::UIRoot->GetTransform().GetParent().Get(), &MapMain::Root->GetTransform());
  EXPECT_TRUE(MapMain::MapCamera->IsOrthographic());
  EXPECT_FALSE(frame->MapCameraEnabled());  // off after OnMapMainInit
  ASSERT_NE(frame->LuaMapMainObj(), nullptr);
  EXPECT_EQ(frame->LuaMapMainObj()->LuaScriptPath, MapMain::kFrameScriptPath);

  bool called = false;
  // A second call finds the frame already there: it neither calls back nor builds another, which
  // the count of root objects named GameMap confirms.
  MapMain::Initlized(&world.Module(), [&called] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(MapMain::Instance(), frame);
  int32_t frames = 0;
  for (const auto& root : world.runtime.RootObjects())
    frames += root->GetName() == "GameMap" ? 1 : 0;
  EXPECT_EQ(frames, 1);
}

TEST_F(MapMainTest, StartLoadReachesTheScriptOnlyOnceTheFrameHasStarted) {
  // The script function collects the notices in a global table, so a later chunk can read how many
  // came and which.
  world.Lua().DoString(
      "Notices = {} function OnMapFrameNotice(text) Notices[#Notices + 1] = text end");
  frame->StartLoad();  // not looked up yet: the frame has not started
  EXPECT_EQ(world.Lua().LuaEnv().ToText(world.Lua().DoString("return #Notices").at(0)), "0");
  world.Step();
  frame->StartLoad();
  // One entry, not two: the call made before the frame started is not kept and delivered later.
  EXPECT_EQ(
      world.Lua().LuaEnv().ToText(world.Lua().DoString("return table.concat(Notices, ',')").at(0)),
      "OnStartLoad");
}

TEST_F(MapMainTest, ADropItemQueuedFromAnotherThreadJoinsAtTheNextFrame) {
  world.Step();
  auto item = std::make_shared<MainTestDropItem>(2);
  auto gone = std::make_shared<MainTestDropItem>();
  gone->destroyed = true;
  // Both items are queued off the main thread. The join comes before the counts are read, so they
  // are exact.
  std::thread worker([&] {
    frame->AppendDropItemObj(item);
    frame->AppendDropItemObj(gone);
  });
  worker.join();
  // Queuing does not look at an item's state; the destroyed one is sorted out when the frame takes
  // the queue over.
  EXPECT_EQ(frame->PendingDropItemCount(), 2u);
  EXPECT_EQ(frame->DropItemCount(), 0u);
  world.Step();
  EXPECT_EQ(frame->PendingDropItemCount(), 0u);
  EXPECT_EQ(frame->DropItemCount(), 1u);  // the destroyed one is skipped
  // An item gets its first update in the same frame it joins.
  EXPECT_EQ(item->frames, 1);
  EXPECT_EQ(gone->frames, 0);
  world.Step();  // its second frame finishes it
  EXPECT_EQ(item->frames, 2);
  EXPECT_EQ(frame->DropItemCount(), 0u);
}

TEST_F(MapMainTest, AFailingDropItemIsDroppedAndTheRestStillRun) {
  world.Step();
  int32_t updates = 0;
  frame->LuaMapMainUpdate = [&updates] { ++updates; };
  auto broken = std::make_shared<MainTestDropItem>(100, true);
  auto healthy = std::make_shared<MainTestDropItem>();
  // The failing item goes in first, so a single guard round the whole list would keep the healthy
  // one from running.
  frame->AppendDropItemObj(broken);
  frame->AppendDropItemObj(healthy);
  Platform::Engine::LogCapture log;
  world.Step(3);
  // One frame and one log entry out of three steps: the item is removed at its first exception and
  // not tried again.
  EXPECT_EQ(broken->frames, 1);
  EXPECT_EQ(healthy->frames, 3);
  // The frame's own update hook is not held up by the failing item either.
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(frame->DropItemCount(), 1u);
  EXPECT_EQ(ErrorsContaining(log, "drop item broke").size(), 1u);
}

TEST_F(MapMainTest, RewardDirectionsAndDropDistances) {
  // A fixed seed makes the random draws below the same in each run.
  frame->SetRandomSeed(7);
  EXPECT_EQ(frame->GetRewardItemDirection(0), nullptr);
  // A single item gets one random angle, from 0 up to a full turn in radians. Several items get an
  // even split of the circle, so the result for 4 equals the partition exactly.
  const auto one = frame->GetRewardItemDirection(1);
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->Length(), 1);
  EXPECT_GE((*one)[0], 0.0f);
  EXPECT_LT((*one)[0], 6.283f);
  const auto four = frame->GetRewardItemDirection(4);
  const auto expected = CommonLang::CMath::CirclePartitionDirections(4);
  ASSERT_NE(four, nullptr);
  ASSERT_EQ(four->Length(), 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ((*four)[i], (*expected)[i]);
  // Repeated draws test the range, with 0.8 included and 1.2 not.
  for (int32_t i = 0; i < 50; ++i) {
    const float distance = frame->GetRandomDropDistance();
    EXPECT_GE(distance, 0.8f);
    EXPECT_LT(distance, 1.2f);
  }
}

TEST_F(MapMainTest, CameraTweensWaitForTheCameraAndAZoomStopsOnlyTheZoom) {
  Platform::Engine::Camera& camera = *MapMain::MapCamera;
  const Vector3 start = camera.GetTransform().GetPosition();
  // While the camera is off, the tween calls give back null and a smooth move leaves the position
  // alone, so callers have to expect a null tween.
  EXPECT_EQ(MapMain::DoCameraMove({4, 2, start.z}, 0.25f, Platform::Engine::Ease::Linear), nullptr);
  EXPECT_EQ(MapMain::DoCameraOrthoSize(9, 0.25f, Platform::Engine::Ease::Linear), nullptr);
  MapMain::CameraSmoothMove({4, 2, start.z}, 0.25f);
  EXPECT_EQ(camera.GetTransform().GetPosition().x, start.x);

  frame->MapCameraEnabled(true);
  const auto move = MapMain::DoCameraMove({4, 2, start.z}, 0.25f, Platform::Engine::Ease::Linear);
  const auto zoom = MapMain::DoCameraOrthoSize(9, 0.25f, Platform::Engine::Ease::Linear);
  ASSERT_NE(move, nullptr);
  // Two frames are 1/16 s of a 1/4 s tween, so both tweens are still under way when the second
  // zoom starts.
  world.Step(2);
  // A new zoom replaces the running one and becomes the kept tweener; the move is a tween of its
  // own and goes on.
  const auto zoom2 = MapMain::DoCameraOrthoSize(3, 0.25f, Platform::Engine::Ease::Linear);
  EXPECT_FALSE(zoom->IsActive());
  EXPECT_TRUE(move->IsActive());
  EXPECT_EQ(MapMain::cameraOrthoSizeTweener, zoom2);
  // Ten frames more are about 0.31 s, past the end of both tweens. The size ends at 3 and not 9,
  // so the stopped zoom no longer writes to the camera.
  world.Step(10);
  EXPECT_EQ(camera.GetTransform().GetPosition().x, 4.0f);
  EXPECT_EQ(camera.GetTransform().GetPosition().y, 2.0f);
  EXPECT_EQ(camera.GetOrthographicSize(), 3.0f);
}

TEST_F(MapMainTest, ASmoothCameraStepApproachesItsTargetWithoutPassingIt) {
  frame->MapCameraEnabled(true);
  Platform::Engine::Transform& node = MapMain::MapCamera->GetTransform();
  const Vector3 start = node.GetPosition();
  world.Step();  // a frame's delta time to step by
  float last = start.x;
  float firstVelocity = 0;
  // No frame is stepped in this loop, so all 40 calls use the same delta time, in total 1.25 s of
  // movement against a smoothing time of 0.25 s.
  for (int32_t i = 0; i < 40; ++i) {
    MapMain::CameraSmoothMove({start.x + 8, start.y, start.z}, 0.25f);
    // velocity is static state that carries the motion from one call to the next; after the first
    // call it already points towards the target.
    if (i == 0) firstVelocity = MapMain::velocity.x;  // kept between calls
    // Each step may stand still or move on, but neither go back nor pass the target.
    EXPECT_GE(node.GetPosition().x, last);
    EXPECT_LE(node.GetPosition().x, start.x + 8);
    last = node.GetPosition().x;
  }
  EXPECT_GT(last, start.x + 7.9f);
  EXPECT_GT(firstVelocity, 0.0f);
}

TEST_F(MapMainTest, BattlesAndGameEventsSwitchTheCameraAndTellTheHook) {
  std::vector<std::string> seen;
  // Records each switch in order, so the list at the end also shows that calls which should change
  // nothing told the hook nothing.
  GameModuleMap::MapCameraEnabledHandler = [&seen](bool enabled) {
    seen.push_back(enabled ? "on" : "off");
  };
  world.Step();
  GameEventManager::CallEvent("ShowCurrentMap", false, nullptr);
  world.Step(3);  // the bus delivers on its next pass
  EXPECT_TRUE(frame->MapCameraEnabled());
  world.BattleShow(false);  // a battle without its UI keeps the map
  EXPECT_TRUE(frame->MapCameraEnabled());
  world.BattleShow(true);
  EXPECT_FALSE(frame->MapCameraEnabled());
  world.BattleExit();
  EXPECT_TRUE(frame->MapCameraEnabled());
  GameEventManager::CallEvent("HideCurrentMap", false, nullptr);
  // An event the frame does not know is sent beside the real one and must not switch the camera.
  GameEventManager::CallEvent("SomethingElse", false, nullptr);
  world.Step(3);
  EXPECT_FALSE(frame->MapCameraEnabled());
  EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "on", "off"}));
}

TEST_F(MapMainTest, LeavingTheGameWritesItsLevelThreeLine) {
  // Level 0 lets the line through to the log. The level is shared by the whole program, so it is
  // set to 4 again right after the call.
  Fun::SetNoticeLv(0);
  Platform::Engine::LogCapture log;
  frame->OnOuterGameSuccess();
  Fun::SetNoticeLv(4);
  bool found = false;
  for (const std::string& line : log.Lines())
    found = found || line.find("MapMain.OnOuterGameSuccess") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(MapMainTest, TheBackgroundLoopsRunWhileTheFrameExists) {
  MapFindRouteThread& route = frame->FindRouteThread();
  MapRenderThread& render = frame->RenderThread();
  EXPECT_TRUE(route.IsRunning());
  EXPECT_TRUE(render.IsRunning());
  // A wait of zero does not block; it just reports whether the loop has ended.
  EXPECT_TRUE(render.WaitUntilEnded(std::chrono::milliseconds(0)) == false);
  // The frame lives under GameMap, the parent of Root, so destroying that object takes the frame
  // with it and Instance returns null.
  Platform::Engine::SceneObject* gameMap =
      &MapMain::Root->GetTransform().GetParent()->GetSceneObject();
  world.runtime.DestroyImmediate(gameMap);
  EXPECT_FALSE(route.IsRunning());  // stopped and joined with the frame
  EXPECT_FALSE(render.IsRunning());
  EXPECT_TRUE(render.WaitUntilEnded(std::chrono::milliseconds(0)));
  EXPECT_EQ(MapMain::Instance(), nullptr);
}

TEST_F(MapMainTest, TheSkeletalHolderTakesItsQueuesEveryFrame) {
  AllMapSkelanComp& holder = frame->AllMapSkelanComp();
  auto kept = std::make_shared<UnitAnimation>();
  auto leaving = std::make_shared<UnitAnimation>();
  holder.AppendUnitAnimation(kept);
  holder.AppendUnitAnimation(leaving);
  // Appending and removing only queue the change; the next frame applies it and leaves the queue
  // empty.
  world.Step();
  EXPECT_EQ(holder.QueuedCount(), 0);
  EXPECT_EQ(holder.UsedAnimations().size(), 2u);
  holder.RemoveUnitAnimation(leaving);
  // Appending an animation that is already in use must not list it twice, so one entry remains
  // once the other has been removed.
  holder.AppendUnitAnimation(kept);  // already in use
  world.Step();
  EXPECT_EQ(holder.QueuedCount(), 0);
  EXPECT_EQ(holder.UsedAnimations(), (std::vector<std::shared_ptr<UnitAnimation>>{kept}));
}

// View parts made through the slots; with no slot there is none.
class MainTestSuface final : public IMapSufaceLayer {
 public:
  // The layer writes into the test's own list, which the slots use too, so one comparison covers
  // the order of calls across both.
  explicit MainTestSuface(std::vector<std::string>& log) : mLog(log) {}
  void Clear() override { mLog.push_back("Clear"); }
  void SetMapObject(MapViewObjectHandle) override { mLog.push_back("SetMapObject"); }
  void CreateWave() override { mLog.push_back("CreateWave"); }

 private:
  std::vector<std::string>& mLog;
};

TEST_F(MapMainTest, ViewPartsComeFromTheirSlots) {
  // Without a slot to make it the layer stays null, and showing it is then a call without effect.
  frame->CreateSufaceLayer();
  EXPECT_EQ(frame->SufaceLayer(), nullptr);
  frame->ShowSufaceLayer({});  // nothing to show: no slot
  EXPECT_EQ(frame->BaseMapRenderer(), nullptr);
  EXPECT_EQ(frame->AssistComp(), nullptr);

  std::vector<std::string> log;
  MapMainSlots::MakeSufaceLayer = [&log](Platform::Engine::SceneObject& object) {
    log.push_back("made on " + object.GetName());
    return std::make_shared<MainTestSuface>(log);
  };
  MapMainSlots::IsHomeMapObject = [](const MapViewObjectHandle&) { return true; };
  MapMainSlots::ResetSortingLayerCaches = [&log] { log.push_back("ResetAllCaches"); };
  frame->CreateSufaceLayer();
  // The second call finds the layer in place, so "made on SufaceLayer" is in the log once.
  frame->CreateSufaceLayer();  // one layer only
  frame->ShowSufaceLayer({});
  // Sets a current map and turns the camera on, so that DisposeAllMap has both to undo.
  frame->CurrentShowMap = MapTypeEnum::PlayerStage;
  frame->MapCameraEnabled(true);
  // Kept to be compared with the loader after the disposal, which must be a different one and not
  // null.
  AssetLoader* loader = frame->FrameAssetLoader();
  frame->DisposeAllMap();
  // The last two entries come from DisposeAllMap: it clears the layer first and resets the sorting
  // caches after that.
  EXPECT_EQ(log, (std::vector<std::string>{"made on SufaceLayer", "SetMapObject", "CreateWave",
                                           "Clear", "ResetAllCaches"}));
  EXPECT_EQ(frame->CurrentShowMap, MapTypeEnum::None);
  EXPECT_FALSE(frame->MapCameraEnabled());
  EXPECT_NE(frame->FrameAssetLoader(), nullptr);
  EXPECT_NE(frame->FrameAssetLoader(), loader);
}

TEST_F(MapMainTest, SortItemObjectsArePooledUnderTheCacheRoot) {
  frame->CreateSortItemObjPool();
  ASSERT_TRUE(frame->PoolTrans());
  EXPECT_EQ(frame->PoolTrans()->GetName(), "SortItemObjPool");
  // CacheRoot is inactive, so objects parked in the pool below it are inactive in the scene too.
  EXPECT_EQ(frame->PoolTrans()->GetParent().Get(), &MapMain::CacheRoot->GetTransform());
  auto& pool = *frame->PoolSortItemObj();
  const MapMain::ObjectHandle item = pool.Get();
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->GetComponent<Platform::Engine::SpriteRenderer>());
  // Moved away as a user of the pool would do, so that Put has to bring the object back under the
  // pool's node.
  item->GetTransform().SetParent(&MapMain::Root->GetTransform());
  pool.Put(item);
  EXPECT_EQ(item->GetTransform().GetParent().Get(), frame->PoolTrans().Get());
  // The object put back is handed out again instead of a new one being made.
  EXPECT_EQ(pool.Get(), item);
}

}  // namespace
