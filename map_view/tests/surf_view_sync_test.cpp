// The view sync through the frame's render thread: the first pass reads
// the whole view area, a pan only the strip that changed; a pass that
// fails leaves the synced area as it was; no pass is offered while a
// finish waits for the main thread.

#include <array>
#include <vector>

#include "game_utils/loom.h"
#include "surf_fixture.h"

namespace {

using SurfTesting::kAltar;
using SurfTesting::kRuin;
using CellNodeHandle = MapSufaceLayer::CellNodeHandle;

class ViewSyncTest : public SurfTesting::SurfFixture {
 protected:
  void SetUp() override {
    Fill(MapViewData::ViewLayer_Up_1, kAltar);
    Fill(MapViewData::ViewLayer_Sorting, kRuin);
    sync = std::make_shared<MapViewSync>(*map);
  }
  void TearDown() override {
    // No pass may still run when the map object goes.
    EXPECT_TRUE(WaitUntil([&] { return !Task().IsLock() && Task().IsFinished(); }));
  }
  const MapRenderTask_SyncView& Task() { return *world.Frame().AllMapSyncViewComp().SyncViewTask(); }
  void View(int32_t col, int32_t row) { map->area.SetAreaByVex(col, row, 4, 4, kMapSize, kMapSize); }
  // Offers a pass and applies its finish.
  void Sync() {
    ASSERT_TRUE(StepUntil([&] { return sync->OnSyncMapViewArea(); }));
    ASSERT_TRUE(WaitUntil([&] { return sync->IsFinishWaiting(); }));
    ASSERT_TRUE(StepUntil([&] { return !sync->IsFinishWaiting(); }));
  }

  std::shared_ptr<MapViewSync> sync;
};

TEST_F(ViewSyncTest, TheFirstPassReadsTheAreaAndAPanOnlyItsNewStrip) {
  View(2, 2);
  Sync();
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Up_1), (std::vector<int32_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(layer->NodeCount(MapViewData::ViewLayer_Up_1), 25);
  EXPECT_EQ(layer->SortingObjCount(), 25);
  EXPECT_TRUE(sync->MArea().Equals(map->area));
  EXPECT_EQ(map->finishes, 1);
  const CellNodeHandle kept = layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(4, 4));

  View(2, 2);
  EXPECT_FALSE(sync->OnSyncMapViewArea());  // the same area: no pass
  View(3, 2);
  Sync();
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Up_1), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Sorting), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(layer->NodeAt(MapViewData::ViewLayer_Up_1, Cell(4, 4)), kept);
  EXPECT_EQ(layer->CellNodePoolCount(), 0);

  sync->ResetMArea();  // starts from nothing: all leave, the area enters
  Sync();
  EXPECT_EQ(layer->NodeCount(MapViewData::ViewLayer_Up_1), 25);
  EXPECT_EQ(layer->CellNodePoolCount(), 0);
  EXPECT_EQ(layer->PendingCount(), 0);

  map->visible = false;
  View(5, 5);
  EXPECT_FALSE(sync->OnSyncMapViewArea());  // a hidden map offers nothing
}

// The render thread checks the synced area while the main thread compares
// the view area with it: fresh and after a reset it is settled, so the
// check writes nothing.
TEST_F(ViewSyncTest, TheSyncedAreaIsCheckedWithoutAWriteFreshAndAfterAReset) {
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "after a reset" : "fresh");
    if (reset) sync->ResetMArea();
    ViewArea& area = sync->MArea();
    const std::array<int32_t, 4> before{area.Col, area.Row, area._endCol, area._endRow};
    EXPECT_FALSE(area.IsValid());
    EXPECT_EQ((std::array<int32_t, 4>{area.Col, area.Row, area._endCol, area._endRow}), before);
  }
}

TEST_F(ViewSyncTest, AFailedPassLeavesTheSyncedAreaUnchanged) {
  View(2, 2);
  Sync();
  ViewArea synced;
  synced.Copy(sync->MArea());

  map->failNextPass = true;
  View(6, 6);
  ASSERT_TRUE(sync->OnSyncMapViewArea());
  ASSERT_TRUE(WaitUntil([&] { return !Task().IsLock() && Task().IsFinished(); }));
  world.Step(3);
  EXPECT_FALSE(sync->IsFinishWaiting());
  EXPECT_TRUE(sync->MArea().Equals(synced));
  EXPECT_EQ(map->finishes, 1);
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Up_1), (std::vector<int32_t>{2, 3, 4, 5, 6}));

  Sync();  // the next pass compares against the old area again
  EXPECT_EQ(SceneCols(MapViewData::ViewLayer_Up_1), (std::vector<int32_t>{6, 7, 8, 9, 10}));
  EXPECT_EQ(layer->NodeCount(MapViewData::ViewLayer_Up_1), 25);
  EXPECT_EQ(map->finishes, 2);
}

TEST_F(ViewSyncTest, NoSecondPassIsOfferedWhileAFinishWaits) {
  View(2, 2);
  ASSERT_TRUE(sync->OnSyncMapViewArea());
  ASSERT_TRUE(WaitUntil([&] { return sync->IsFinishWaiting(); }));
  ASSERT_TRUE(WaitUntil([&] { return !Task().IsLock() && Task().IsFinished(); }));
  View(3, 2);
  EXPECT_FALSE(sync->OnSyncMapViewArea());  // the task is free, the finish is not applied
  EXPECT_FALSE(sync->MArea().IsValid());

  world.Step();
  EXPECT_FALSE(sync->IsFinishWaiting());
  EXPECT_EQ(sync->MArea().Col, 2);
  EXPECT_TRUE(sync->OnSyncMapViewArea());
}

TEST_F(ViewSyncTest, AFinishTheDispatcherDropsDoesNotBlockTheNextPass) {
  Loom* loom = Loom::Current();
  ASSERT_NE(loom, nullptr);
  world.Runtime().DestroyImmediate(&loom->GetSceneObject());  // closed for good
  sync->DoThreadSyncMapViewAreaFinished();
  EXPECT_FALSE(sync->IsFinishWaiting());
  EXPECT_FALSE(sync->MArea().IsValid());
}

}  // namespace
