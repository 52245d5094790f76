// The home map view as the controller drives it: binding twice, the
// listeners it keeps, teardown at once and stepped, and the model's events
// reaching its handlers through the controller.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "home/home_map_event.h"
#include "home/home_opening_buildings_comp.h"
#include "home/tests/hmo_fixture.h"
#include "map_view/sorting_layer.h"
#include "platform/engine/transform.h"

namespace {

using HmoTesting::HmoTest;
using E = HomeMapEvent;

// Makes an event with its default values and lets fill change them; without fill it stays as
// constructed. T has to be named by the caller, as it cannot be deduced from a generic lambda.
template <class T>
std::shared_ptr<T> HmoEvent(std::function<void(T&)> fill = nullptr) {
  auto e = std::make_shared<T>();
  if (fill) fill(*e);
  return e;
}

TEST_F(HmoTest, BindingTwiceKeepsOneRendererAndOneListenerPerSlot) {
  LoadAndBind();
  // LoadAndBind has bound this map once already, so this is the second binding.
  view->SetPlayerHomeMap(map.get());
  EXPECT_EQ(RendererCount(), 1u);
  EXPECT_EQ(view->MapRenderer()->HomeObject(), view);
  EXPECT_EQ(view->GameBaseMap(), map.get());
  EXPECT_EQ(view->MapBasicLayer()->CtrlEvent, map.get());
  EXPECT_EQ(view->MapBasicLayer()->MinAutoMoveDis, 1);

  int32_t finished = 0;
  map->DoMapEvent(HmoEvent<E::AppendBuildingEvent>([&](auto& e) {
    e.BuildingDE = Building(31);
    e.FinishCallback = [&] { ++finished; };
  }));
  // A listener added twice would have run the callback twice.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(view->AllBuildings().size(), 1u);
  EXPECT_NE(view->GetHomeBuildingObj(31), nullptr);
}

TEST_F(HmoTest, RemoveAllListenersLeavesTheEditSlots) {
  LoadAndBind();
  PlayerHomeMap& m = *map;
  PlayerHome& h = *map->GetPlayerHome();
  HomeOpeningBuildingsComp& o = *h.OpeningBuildings();
  struct Slot {
    const char* name;
    // Reads the live slot by reference each time, so one table serves before and after the
    // removal.
    std::function<bool()> isSet;
    // True for the five slots that RemoveAllListeners leaves set.
    bool kept;
  };
  const std::vector<Slot> slots = {
      {"OnCameraLayerChanged", [&] { return bool(m.OnCameraLayerChanged); }, false},
      {"OnFocusGridEvent", [&] { return bool(m.OnFocusGridEvent); }, true},
      {"OnAppendBuildingEvent", [&] { return bool(m.OnAppendBuildingEvent); }, false},
      {"OnRemoveBuildingEvent", [&] { return bool(m.OnRemoveBuildingEvent); }, false},
      {"OnRemoveAllBuildingsEvent", [&] { return bool(m.OnRemoveAllBuildingsEvent); }, false},
      {"OnBuildingValidEvent", [&] { return bool(m.OnBuildingValidEvent); }, true},
      {"OnCancelSelectBuildingEvent", [&] { return bool(m.OnCancelSelectBuildingEvent); }, true},
      {"OnSelectBuildingEvent", [&] { return bool(m.OnSelectBuildingEvent); }, true},
      {"OnCancelConstructionBuilding", [&] { return bool(m.OnCancelConstructionBuilding); }, false},
      {"OnShowConstructionBuilding", [&] { return bool(m.OnShowConstructionBuilding); }, false},
      {"OnWorkerUnitAppendEvent", [&] { return bool(m.OnWorkerUnitAppendEvent); }, false},
      {"OnWorkerUnitRemoveEvent", [&] { return bool(m.OnWorkerUnitRemoveEvent); }, false},
      {"OnRemoveWorkerUnitListEvent", [&] { return bool(m.OnRemoveWorkerUnitListEvent); }, true},
      {"OnWorkerUnitRemoveAllEvent", [&] { return bool(m.OnWorkerUnitRemoveAllEvent); }, false},
      {"onAreaChanged", [&] { return bool(h.onAreaChanged); }, false},
      {"completeHomeEventment", [&] { return bool(h.completeHomeEventment); }, false},
      {"OnFindRecommendGridInViewArea", [&] { return bool(o.OnFindRecommendGridInViewArea); }, false},
      {"OnFindRecommendGridByCameraCenter", [&] { return bool(o.OnFindRecommendGridByCameraCenter); }, false},
      {"OnCreateBuildingRewardElementEvent", [&] { return bool(m.OnCreateBuildingRewardElementEvent); }, false},
      {"OnAppendFishingSpotEvent", [&] { return bool(m.OnAppendFishingSpotEvent); }, false},
      {"OnRemoveFishingSpotEvent", [&] { return bool(m.OnRemoveFishingSpotEvent); }, false},
      {"OnRemoveAllFishingSpotEvent", [&] { return bool(m.OnRemoveAllFishingSpotEvent); }, false},
  };
  // Each slot must be set first, or finding it empty afterwards would prove nothing.
  for (const Slot& slot : slots) EXPECT_TRUE(slot.isSet()) << slot.name << " after binding";
  view->RemoveAllListeners();
  for (const Slot& slot : slots) EXPECT_EQ(slot.isSet(), slot.kept) << slot.name;

  // A kept slot still reaches the view: the server's confirmation re-keys
  // the temporary building's view.
  view->OnAppendBuilding(Building(-3), nullptr);
  HomeBuildingObj* temp = view->GetHomeBuildingObj(-3);
  map->DoMapEvent(HmoEvent<E::BuildingValidEvent>([](auto& e) {
    e.tempInstanceId = -3;
    e.validInstanceId = 44;
  }));
  EXPECT_EQ(view->GetHomeBuildingObj(-3), nullptr);
  // The same object under a new key, not a second view made for uid 44.
  EXPECT_EQ(view->GetHomeBuildingObj(44), temp);
  // A removed one reaches nothing.
  map->DoMapEvent(HmoEvent<E::AppendBuildingEvent>([&](auto& e) { e.BuildingDE = Building(50); }));
  // The one view left is 44; the append for 50 found no listener.
  EXPECT_EQ(view->AllBuildings().size(), 1u);
}

// Takes the view through a whole round: load, bind, show, dispose at once, then the same again on
// the same object.
TEST_F(HmoTest, DisposeThenLoadAndShowAgain) {
  EXPECT_TRUE(view->IsEmpty());
  LoadAndBind();
  view->OnAppendBuilding(Building(31), nullptr);
  view->OnAppendBuilding(Building(32), nullptr);
  HomeBuildingObj* first = view->GetHomeBuildingObj(31);
  HomeBuildingObj* second = view->GetHomeBuildingObj(32);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Run(view->HomeObjShow(nullptr), "HmoShow");
  EXPECT_FALSE(view->IsEmpty());

  view->Dispose();
  EXPECT_TRUE(view->IsEmpty());
  EXPECT_TRUE(view->AllBuildings().empty());
  EXPECT_TRUE(view->AllTypeBuildings().empty());
  EXPECT_TRUE(view->AllMapChoiceItems().empty());
  // Both building views went back to the pool and were not destroyed.
  EXPECT_EQ(IdleViews(), 2);

  Run(view->Load(), "HmoLoadAgain");
  // Load and binding are both repeated after Dispose, in the order the first round used, before
  // the view is shown.
  view->SetPlayerHomeMap(map.get());
  int32_t shown = 0;
  Run(view->HomeObjShow([&] { ++shown; }), "HmoShowAgain");
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(view->IsEmpty());
  // The renderer count must not grow with the second round.
  EXPECT_EQ(RendererCount(), 1u);
  EXPECT_EQ(&view->GetTransform().GetParent()->GetSceneObject(), root.Get());
  // The pool's views come back; no new object is made.
  view->OnAppendBuilding(Building(31), nullptr);
  HomeBuildingObj* again = view->GetHomeBuildingObj(31);
  // Either of the two will do, as the test does not depend on the order in which the pool hands
  // them out.
  EXPECT_TRUE(again == first || again == second);
  // Two were idle and one has been taken out.
  EXPECT_EQ(IdleViews(), 1);
}

TEST_F(HmoTest, SteppedDisposeOfAnEmptyViewRunsEveryStep) {
  LoadAndBind();
  Run(view->HomeObjShow(nullptr), "HmoShow");
  ASSERT_FALSE(view->IsEmpty());

  auto done = std::make_shared<bool>(false);
  // Started directly and not through Run, which would step the world to the end. Here the state
  // right after the first step can be checked before a frame has passed.
  world.Routines().StarCor("HmoDisposeObj", HomeTesting::TrackRoutine(view->DisposeObj(), done));
  // The first step hides; emptying comes a frame later.
  EXPECT_FALSE(view->IsVisible());
  EXPECT_FALSE(view->IsEmpty());
  // Hiding moves the view from the map root to the cache root.
  EXPECT_EQ(&view->GetTransform().GetParent()->GetSceneObject(), cache.Get());
  int32_t frames = 0;
  // The limit turns a routine that never ends into a failed assertion below, not an endless loop.
  while (!*done && frames < 64) {
    world.Step();
    ++frames;
  }
  ASSERT_TRUE(*done);
  // Five steps of one frame, then buildings, reward boxes, fishing spots,
  // tutorial units and bonfires one frame each; no worker, no frame.
  EXPECT_EQ(frames, 10);
  EXPECT_TRUE(view->IsEmpty());
  EXPECT_TRUE(view->AllBuildings().empty());
  // Zero and not -1: the pool still exists, and it is empty because no building was ever appended.
  EXPECT_EQ(IdleViews(), 0);
}

TEST_F(HmoTest, TheModelsBuildingEventsReachTheViewThroughTheController) {
  LoadAndBind();
  std::vector<HomeBuildingObj*> real;
  view->Delegate_AppendRealBuilding = [&](HomeBuildingObj* obj) { real.push_back(obj); };
  // Both appends of 31 carry this same record.
  const auto b31 = Building(31);
  struct Step {
    const char* what;
    std::shared_ptr<BaseMapEvent> event;
    std::vector<int64_t> uids;  // the views afterwards
    // The idle views in total so far, not those released by this step alone.
    int released;
  };
  // The steps build on each other, so their order matters. An event without a record and the
  // removal of an unknown uid must leave everything as it was.
  const std::vector<Step> steps = {
      {"append 31", HmoEvent<E::AppendBuildingEvent>([&](auto& e) { e.BuildingDE = b31; }), {31}, 0},
      {"append 31 again", HmoEvent<E::AppendBuildingEvent>([&](auto& e) { e.BuildingDE = b31; }), {31}, 0},
      {"append without a record", HmoEvent<E::AppendBuildingEvent>(), {31}, 0},
      {"append 32", HmoEvent<E::AppendBuildingEvent>([&](auto& e) { e.BuildingDE = Building(32); }), {31, 32}, 0},
      {"remove 31", HmoEvent<E::RemoveBuildingEvent>([](auto& e) { e.BuildingId = 31; }), {32}, 1},
      {"remove 99", HmoEvent<E::RemoveBuildingEvent>([](auto& e) { e.BuildingId = 99; }), {32}, 1},
      {"remove all", HmoEvent<E::RemoveAllBuildingsEvent>(), {}, 2},
  };
  for (const Step& step : steps) {
    map->DoMapEvent(step.event);
    std::vector<int64_t> uids;
    for (const auto& [uid, obj] : view->AllBuildings()) uids.push_back(uid);
    EXPECT_EQ(uids, step.uids) << step.what;
    EXPECT_EQ(IdleViews(), step.released) << step.what;
    // Only the step that appends 32 leaves two views.
    if (step.uids.size() == 2) {
      // Three appends with a record have run but the hook was called twice: repeating 31 does not
      // report it again.
      ASSERT_EQ(real.size(), 2u);
      EXPECT_EQ(real[0], view->GetHomeBuildingObj(31));
      EXPECT_EQ(real[1], view->GetHomeBuildingObj(32));
    }
  }
  // Removing buildings does not call the hook.
  EXPECT_EQ(real.size(), 2u);
  // The views' tap boxes have left the choice list together with the views.
  EXPECT_TRUE(view->AllMapChoiceItems().empty());
}

// Follows one record whose uid changes from -1 to 70 while its view stays the same object.
TEST_F(HmoTest, ATemporaryBuildingsViewMovesToItsServerUid) {
  LoadAndBind();
  const auto b = Building(-1);
  int32_t finished = 0;
  view->OnAppendBuilding(b, [&] { ++finished; });
  // The callback is held back as long as the uid is temporary.
  EXPECT_EQ(finished, 0);
  HomeBuildingObj* temp = view->GetHomeBuildingObj(-1);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->GetSceneObject().GetName(), "BuildingObj_-1");
  EXPECT_TRUE(view->AllTypeBuildings().empty());  // temporary: not indexed by kind
  // Appended again under its temporary uid: the same view takes the record.
  view->OnAppendBuilding(b, [&] { ++finished; });
  EXPECT_EQ(view->GetHomeBuildingObj(-1), temp);
  EXPECT_EQ(view->AllBuildings().size(), 1u);

  // The record itself gets the new uid while its view is still filed under -1; the append that
  // follows has to move that view and not make another.
  b->SetInstanceId(70);
  view->OnAppendBuilding(b, [&] { ++finished; });
  // Only the third append ran its callback; the first two were for the temporary uid.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(view->GetHomeBuildingObj(-1), nullptr);
  EXPECT_EQ(view->GetHomeBuildingObj(70), temp);
  // The object is renamed with the move, and with another prefix than at its creation.
  EXPECT_EQ(temp->GetSceneObject().GetName(), "HomeBuilding_70");
  using Kinds = std::map<int32_t, std::vector<int64_t>>;
  // From now on the building is indexed by its kind, which it was not under -1.
  EXPECT_EQ(view->AllTypeBuildings(), (Kinds{{b->BuildingSub(), {70}}}));
  // The confirmation that follows finds no temporary view left.
  view->OnBuildingValid(-1, 70);
  EXPECT_EQ(view->AllBuildings().size(), 1u);
  view->OnRemoveBuilding(70, true);
  EXPECT_EQ(view->AllTypeBuildings(), (Kinds{{b->BuildingSub(), {}}}));  // an emptied kind stays
  // One view was used throughout, so one comes back to the pool.
  EXPECT_EQ(IdleViews(), 1);
}

TEST_F(HmoTest, ConfirmingATemporaryBuildingKeepsItsView) {
  LoadAndBind();
  std::vector<HomeBuildingObj*> real;
  view->Delegate_AppendRealBuilding = [&](HomeBuildingObj* obj) { real.push_back(obj); };
  // Zero counts as temporary too, not just negative uids.
  view->OnAppendBuilding(Building(0), nullptr);
  HomeBuildingObj* temp = view->GetHomeBuildingObj(0);
  ASSERT_NE(temp, nullptr);
  view->OnBuildingValid(0, 80);
  EXPECT_EQ(view->GetHomeBuildingObj(0), nullptr);
  EXPECT_EQ(view->GetHomeBuildingObj(80), temp);
  // The hook was silent for the temporary append and reports the view once, at its confirmation.
  EXPECT_EQ(real, (std::vector<HomeBuildingObj*>{temp}));
  // The confirmation also enters the building in the index by kind.
  EXPECT_EQ(view->AllTypeBuildings().size(), 1u);

  // A confirmation for a uid that has its view already drops the
  // temporary one.
  view->OnAppendBuilding(Building(-2), nullptr);
  view->OnBuildingValid(-2, 80);
  EXPECT_EQ(view->AllBuildings().size(), 1u);
  // The view already filed under 80 wins over the one that arrives from -2.
  EXPECT_EQ(view->GetHomeBuildingObj(80), temp);
  // The dropped view of -2 is the idle one.
  EXPECT_EQ(IdleViews(), 1);
}

TEST_F(HmoTest, ABuildingViewIsACopyOfTheTemplateOnTheSortingLayer) {
  LoadAndBind();
  view->OnAppendBuilding(Building(31), nullptr);
  HomeBuildingObj* obj = view->GetHomeBuildingObj(31);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->GetSceneObject().GetName(), "BuildingObj_31");
  // The fixture gives the map root layer 9 and the cache root layer 10, so a copy that kept the
  // cache's layer would show up here.
  EXPECT_EQ(obj->GetSceneObject().GetLayer(), root->GetLayer());
  ASSERT_NE(view->SortingLayer(), nullptr);
  EXPECT_EQ(obj->GetTransform().GetParent().Get(), view->SortingLayer()->MapItemTransform());
  EXPECT_TRUE(obj->GetTransform().Find("Container").Get() != nullptr);
  // The cast compares addresses as the interface the building view stores, which may differ from
  // the address of the whole object.
  EXPECT_EQ(obj->HomeMapObject(), static_cast<IHomeBuildingHost*>(view));
  // The building view is its own tap box, entered in the choice list when it is appended.
  EXPECT_EQ(view->AllMapChoiceItems(), (std::vector<IChoiceMapItem*>{obj}));
  // The template itself stays parked under the cache root.
  EXPECT_EQ(cache->GetTransform().Find("BuildingObj").Get() != nullptr, true);
}

}  // namespace

namespace {

TEST_F(HmoTest, TheLoaderBuildsTheTemplateUnderTheMapRoot) {
  Platform::Engine::Transform& t = view->GetTransform();
  EXPECT_EQ(view->GetSceneObject().GetName(), "PlayerHomeMap");
  EXPECT_EQ(&t.GetParent()->GetSceneObject(), root.Get());
  for (const char* child : {"SortingLayer", "SelectedLayer", "UILayer", "EffectLayer"})
    EXPECT_TRUE(t.Find(child).Get() != nullptr) << child;
  EXPECT_EQ(view->UITrans(), t.Find("UILayer").Get());
  EXPECT_NE(view->BasicLayer(), nullptr);
  // Already true because SetUp ran InitCameraLayer; no Load has happened in this test.
  EXPECT_TRUE(view->IsCameraLayerReady());
  EXPECT_EQ(view->Component(), view->ViewObject());

  // The controller's reference outlives the object and tells it is gone.
  view->DestroyObject();
  world.Step();
  // The view pointer must not be used from here on; ref is what can still be asked.
  EXPECT_TRUE(ref->IsDestroyed());

  // Without a map root the loader gives back null. TearDown puts the saved root back, so this does
  // not reach other tests.
  MapMain::Root = nullptr;
  EXPECT_EQ(MakeHomeMapObjectLoader()(*map), nullptr);
}

}  // namespace
