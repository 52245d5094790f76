// The sortable item base (view area, fog and camera layer, each change
// taken once), the map view base's camera layer and effect player, and the
// stage cloud hand-off to the render thread.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "map/frame/map_frame_threads.h"
#include "map/frame/map_render_tasks.h"
#include "map_view/base_map_item_obj.h"
#include "map_view/base_map_object.h"
#include "map_view/map_basic_layer.h"
#include "map_view/stage_map_sync_cloud_comp.h"
#include "map_view/tests/unit_fixture.h"

namespace UnitTesting {
namespace {

// Covers a sortable map item, the map view base and the hand-off of cloud rendering to another
// thread. The item and the map view are small subclasses that journal the hooks called on them, so
// a test can see which changes got through and in what order. The fixture registers both classes,
// which lets tests add them as components. The cloud test puts a job on the real render task and
// steers it from the test thread through atomic flags.
class UnitBaseItem final : public BaseMapItemObj {
 public:
  void InvokeOnFog() override { journal.push_back("fog"); }
  // In this stand-alone item the view area is a single cell: the item's own.
  bool IsInViewArea(int32_t mapGrid) override { return mapGrid == posIndex; }
  void OnShow() override {
    BaseMapItemObj::OnShow();
    journal.push_back("show");
  }
  void OnHide() override {
    BaseMapItemObj::OnHide();
    journal.push_back("hide");
  }
  void InvokeCameraLayerShow() override { journal.push_back("layer show"); }
  void InvokeCameraLayerHide() override { journal.push_back("layer hide"); }
  void InvokeVisible(bool, bool, bool, bool) override {}
  void SetShowLayer(int32_t layer) { showLayer = layer; }

  std::vector<std::string> journal;
};

// The load and ground changes do nothing and do not run their callbacks, so a test must not wait
// on them. Only the map event hooks are journalled.
class UnitBaseMapObject final : public BaseMapObject {
 public:
  void LoadMapObject(Callback) override {}
  void ReloadMapObject(Callback) override {}
  void DestroyMapObject(Callback) override {}
  void ToBackGround(Callback) override {}
  void ToTopGround(Callback) override {}
  void ResgistMapEvent() override { journal.push_back("regist"); }
  void UnRegistMapEvent() override { journal.push_back("unregist"); }
  std::vector<std::string> journal;
};

class UnitItemBaseTest : public UnitViewTest {
 protected:
  void SetUp() override {
    UnitViewTest::SetUp();
    auto& registry = world.Runtime().Registry();
    registry.Register<UnitBaseItem, LifecycleComp>("UnitBaseItem", "Test.UnitBaseItem");
    registry.Register<UnitBaseMapObject, LifecycleComp>("UnitBaseMapObject", "Test.UnitBaseMapObject");
  }
  UnitBaseItem& MakeItem() { return *world.Runtime().CreateObject("Item")->AddComponent<UnitBaseItem>(); }
};

TEST_F(UnitItemBaseTest, ViewAreaFogAndCameraLayerAreEachTakenOnce) {
  struct Step {
    std::string action;
    int32_t value;
    std::vector<std::string> journal;
  };
  // Each row builds on the state left by the rows before it, so their order matters. Entering
  // gives "hide" in the second row and "show" in the eighth, because the fog flag was set in
  // between. The show layer is 2: going from 3 to 1 crosses it and calls "layer hide", 1 to 0
  // crosses nothing, and 0 to 2 crosses back.
  const std::vector<Step> steps = {
      {"layer", 1, {}},  // below the show layer: hidden already
      {"enter", 0, {"hide"}},  // not on fog
      {"layer", 2, {"hide"}},  // allowed, but not raised above the fog
      {"fog", 1, {"fog"}},
      {"layer", 3, {}},
      {"outer", 0, {"hide"}},
      {"outer", 0, {}},
      {"enter", 0, {"show"}},
      {"enter", 0, {}},
      {"layer", 1, {"layer hide"}},
      {"layer", 0, {}},
      {"layer", 2, {"layer show"}},
  };
  UnitBaseItem& item = MakeItem();
  item.SetShowLayer(2);
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + " " + s.action);
    // Cleared for each step, so a row lists only what its own action caused and an empty row means
    // the change was ignored.
    item.journal.clear();
    if (s.action == "layer") item.OnCameraLayerChanged(s.value);
    if (s.action == "enter") item.EnterViewArea();
    if (s.action == "outer") item.OuterViewArea();
    if (s.action == "fog") item.OnFog(s.value != 0);
    EXPECT_EQ(item.journal, s.journal);
  }
  EXPECT_TRUE(item.IsVisible());
}

TEST_F(UnitItemBaseTest, TheBaseKeepsItsOrderAndLeavesThePositionToTheItem) {
  UnitBaseItem& item = MakeItem();
  EXPECT_EQ(item.SetSortingOrder(320), 320);
  EXPECT_EQ(item.SortingOrder(), 320);
  EXPECT_TRUE(item.fogCheck());
  EXPECT_FALSE(item.IsInExploreArea());  // no map view
  // The base has no position to give: a class that does not override X and Z throws when they are
  // read.
  EXPECT_THROW(item.X(), CommonLang::NotImplementedException);
  EXPECT_THROW(item.Z(), CommonLang::NotImplementedException);
  EXPECT_EQ(item.Transform(), &item.GetTransform());
}

TEST_F(UnitItemBaseTest, TheMapViewBaseFindsItsCameraLayerAndMakesItsEffectPlayer) {
  auto object = world.Runtime().CreateObject("BaseView", &MapMain::Root->GetTransform());
  world.Runtime().CreateObject(BaseMapObject::kEffectLayerChild, &object->GetTransform());
  object->AddComponent<MapBasicLayer>();
  UnitBaseMapObject& view = *object->AddComponent<UnitBaseMapObject>();
  // The effect player is made by the first MapBasicLayer() call below, so it is null here and set
  // afterwards. Swapping these lines would break the check.
  EXPECT_EQ(view.MapEffectPlay(), nullptr);
  ASSERT_NE(view.MapBasicLayer(), nullptr);
  EXPECT_NE(view.MapEffectPlay(), nullptr);
  EXPECT_EQ(view.ViewArea(), &view.MapBasicLayer()->CurrentArea());
  view.SetBaseMap(&ctrl);
  EXPECT_EQ(view.MapBasicData(), ctrl.grid.get());
  view.Show();
  view.Hide();
  EXPECT_EQ(view.journal, (std::vector<std::string>{"regist", "unregist"}));
  EXPECT_EQ(view.ShowSceneEffect(nullptr), nullptr);
}

// A cloud render that holds the render thread until released.
class UnitCloudJob final : public IMapRenderThreadCloud {
 public:
  bool CloudInterfaceIsDestroyed() const override { return false; }
  void DoRenderCloudByThread() override {
    // This flag tells the test thread that the job is under way. The run count goes up only after
    // the release, so a count of 1 means the job got to its end.
    started = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++runs;
  }
  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
};

TEST_F(UnitItemBaseTest, ACloudOfferWhileTheTaskIsBusyIsDropped) {
  InstallStageMapSyncCloudSlot();
  auto* holder = dynamic_cast<StageMapSyncCloudComp*>(world.Frame().StageMapSyncCloudComp());
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->CloudTask(), world.Frame().Threads().CloudTask());
  auto first = std::make_shared<UnitCloudJob>();
  auto second = std::make_shared<UnitCloudJob>();
  EXPECT_TRUE(holder->OnRenderMapCloud(first));
  // An accepted job takes the task at once, whether or not its thread has started. A refused job
  // is not queued, which is why the second one is offered again further down.
  EXPECT_FALSE(holder->OnRenderMapCloud(second));
  // One deadline serves the waiting loops below, so a state that never comes ends in failed checks
  // instead of an endless loop.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!first->started && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(holder->OnRenderMapCloud(second));  // running: still busy
  first->release = true;
  // Both conditions are awaited, the finished state and the released lock, because the next offer
  // has to find the task free.
  while (!(holder->CloudTask()->IsFinished() && !holder->CloudTask()->IsLock()) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(first->runs, 1);
  // Released before it is offered, so the second job runs straight through without holding the
  // thread.
  second->release = true;
  EXPECT_TRUE(holder->OnRenderMapCloud(second));
  while (second->runs == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(second->runs, 1);
  // The factory slot lives outside the fixture, so it is emptied here for the tests that follow.
  MapMainSlots::MakeSyncCloudComp = nullptr;
}

}  // namespace
}  // namespace UnitTesting
