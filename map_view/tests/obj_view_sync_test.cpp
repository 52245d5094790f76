// The map object's view sync: which cells the surface layer hears leave
// and enter, run on the map frame's render thread and applied on the main
// thread.

#include <string>
#include <vector>

#include "map_view/tests/obj_fixture.h"
#include "platform/engine/engine_log.h"

namespace ObjTesting {
namespace {

// Drives view syncs and compares the journal of what the surface layer heard, line by line. A pass
// compares the requested view with the last synced area, its cell work runs on the render thread,
// and its finish is applied on the main thread when the world steps, which adds "applied". The
// synced area carries over from pass to pass, so the tests first sync a known area or reset it.
// Extents count steps, not cells: {2, 2, 2, 2} covers columns and rows 2 to 4, nine cells.
struct ObjArea {
  int32_t col, row, cols, rows;  // extents: the area covers col .. col + cols
};

class ObjViewSyncTest : public ObjMapObjectTest {
 protected:
  void SetUp() override {
    ObjMapObjectTest::SetUp();
    mapObject->Show([] {});
    // Showing the map may set off a sync of its own. The journal is cleared only after that has
    // ended, or its lines could land in a test's first comparison.
    WaitSyncIdle();
    journal.clear();
  }
  // Syncs `area` and takes what the surface layer heard.
  std::vector<std::string> Sync(const ObjArea& area) {
    SetView(area.col, area.row, area.cols, area.rows);
    SyncPass();
    return TakeJournal();
  }
  // Syncs (2,2)+2, then offers (10,10)+2 and waits until the render thread
  // ran it and its finish waits for a frame; returns the wait's deadline.
  std::chrono::steady_clock::time_point OfferUntilFinishWaits() {
    // Sync also takes the journal, so the lines of this first pass don't mix with those of the
    // offered one.
    Sync({2, 2, 2, 2});
    SetView(10, 10, 2, 2);
    mapObject->OnSyncMapViewArea();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The world isn't stepped here: a step would let the main thread apply the finish that the
    // callers need to find waiting. The deadline keeps a pass that never gets there from hanging
    // the test.
    while (!mapObject->IsSyncFinishWaiting() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return until;
  }
  static ::ViewArea Area(const ObjArea& a) {
    ::ViewArea area;
    area.SetAreaByVex(a.col, a.row, a.cols, a.rows, kMapSize, kMapSize);
    return area;
  }
};

TEST_F(ObjViewSyncTest, TheDiffTellsTheSurfaceLayerWhichCellsLeaveAndEnter) {
  struct Case {
    const char* name;
    bool fresh;  // ResetMArea first
    ObjArea from;
    ObjArea to;
    std::vector<std::string> heard;
  };
  // Leaving cells come before entering ones, row by row. In the crossing move, columns and rows 2
  // to 4 become 3 to 5, so five cells leave (row 2 and the rest of column 2) and five enter.
  // Zooming between 5 x 5 and 3 x 3 cells names 25 - 9 = 16. In the range lines the end is
  // exclusive: {2, 2, 1, 1} covers 2 to 3 and reads 2,2-4,4.
  const Case cases[] = {
      {"first sync", true, {}, {2, 2, 1, 1}, {"outerAll", "enter 2,2-4,4", "applied"}},
      {"zoom in: leaves only",
       false,
       {2, 2, 4, 4},
       {3, 3, 2, 2},
       {"out 2,2", "out 3,2", "out 4,2", "out 5,2", "out 6,2", "out 2,3", "out 6,3", "out 2,4",
        "out 6,4", "out 2,5", "out 6,5", "out 2,6", "out 3,6", "out 4,6", "out 5,6", "out 6,6",
        "applied"}},
      {"zoom out: enters only",
       false,
       {3, 3, 2, 2},
       {2, 2, 4, 4},
       {"in 2,2", "in 3,2", "in 4,2", "in 5,2", "in 6,2", "in 2,3", "in 6,3", "in 2,4", "in 6,4",
        "in 2,5", "in 6,5", "in 2,6", "in 3,6", "in 4,6", "in 5,6", "in 6,6", "applied"}},
      {"crossing move: each outside cell once",
       false,
       {2, 2, 2, 2},
       {3, 3, 2, 2},
       {"out 2,2", "out 3,2", "out 4,2", "out 2,3", "out 2,4", "in 5,3", "in 5,4", "in 3,5",
        "in 4,5", "in 5,5", "applied"}},
      {"apart: the whole old area leaves, the whole new one enters",
       false,
       {2, 2, 2, 2},
       {10, 10, 2, 2},
       {"outer 2,2-5,5", "enter 10,10-13,13", "applied"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the area left by the previous case. Cases that aren't fresh then sync `from` first,
    // and its journal is discarded so that only the second pass is compared.
    mapObject->ResetMArea();
    if (!c.fresh) Sync(c.from);
    EXPECT_EQ(Sync(c.to), c.heard);
    EXPECT_TRUE(mapObject->SyncedArea().Equals(Area(c.to)));
  }
}

TEST_F(ObjViewSyncTest, NoPassIsOfferedForAnEqualAreaOrAHiddenMap) {
  Sync({4, 4, 2, 2});
  EXPECT_TRUE(Sync({4, 4, 2, 2}).empty());
  mapObject->Hide(false);
  // Takes the line that hiding writes, so the empty journal below speaks for the sync alone.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"script OnHide"}));
  EXPECT_TRUE(Sync({8, 8, 2, 2}).empty());
  EXPECT_TRUE(mapObject->SyncedArea().Equals(Area({4, 4, 2, 2})));
}

TEST_F(ObjViewSyncTest, AFailedPassKeepsTheAreaAndTheNextPassComparesAgainstIt) {
  Sync({2, 2, 2, 2});
  suface->failEnter = true;
  const Platform::Engine::LogCapture log;
  // Columns 2 to 4 become 3 to 5. Column 2 has already left when entering column 5 fails, so there
  // are no "in" lines and no "applied".
  EXPECT_EQ(Sync({3, 2, 2, 2}), (std::vector<std::string>{"out 2,2", "out 2,3", "out 2,4"}));
  EXPECT_TRUE(mapObject->SyncedArea().Equals(Area({2, 2, 2, 2})));
  bool logged = false;
  for (const auto& entry : log.Entries())
    logged = logged || entry.text.find("surface broke") != std::string::npos;
  EXPECT_TRUE(logged);
  suface->failEnter = false;
  // As the failed pass didn't move the synced area, the diff starts from (2,2) again and column 2
  // is told to leave a second time. The surface layer has to cope with such repeats.
  EXPECT_EQ(Sync({3, 2, 2, 2}), (std::vector<std::string>{"out 2,2", "out 2,3", "out 2,4", "in 5,2",
                                                          "in 5,3", "in 5,4", "applied"}));
  EXPECT_TRUE(mapObject->SyncedArea().Equals(Area({3, 2, 2, 2})));
}

TEST_F(ObjViewSyncTest, NoSecondPassWhileAFinishWaits) {
  const auto until = OfferUntilFinishWaits();
  ASSERT_TRUE(mapObject->IsSyncFinishWaiting());
  // Waits for the render task to be unlocked and finished, still without a step. Otherwise a lock
  // left from the first pass would look like a newly offered one in the check below.
  while ((SyncTask().IsLock() || !SyncTask().IsFinished()) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  SetView(14, 14, 2, 2);
  mapObject->OnSyncMapViewArea();
  EXPECT_FALSE(SyncTask().IsLock());  // not offered
  WaitSyncIdle();
  EXPECT_EQ(TakeJournal(),
            (std::vector<std::string>{"outer 2,2-5,5", "enter 10,10-13,13", "applied"}));
  EXPECT_TRUE(mapObject->SyncedArea().Equals(Area({10, 10, 2, 2})));
  // Offered again once the finish is applied.
  EXPECT_EQ(Sync({14, 14, 2, 2}),
            (std::vector<std::string>{"outer 10,10-13,13", "enter 14,14-17,17", "applied"}));
}

// The waiting finish still runs and reports "applied", but it must not store its area over the
// reset. If it did, the same view would count as already synced and the last Sync would hear
// nothing.
TEST_F(ObjViewSyncTest, AResetWhileAFinishWaitsHoldsOverThatFinish) {
  OfferUntilFinishWaits();
  ASSERT_TRUE(mapObject->IsSyncFinishWaiting());
  mapObject->ResetMArea();
  WaitSyncIdle();
  EXPECT_EQ(TakeJournal(),
            (std::vector<std::string>{"outer 2,2-5,5", "enter 10,10-13,13", "applied"}));
  EXPECT_FALSE(mapObject->SyncedArea().IsValid());
  // The next pass starts from nothing.
  EXPECT_EQ(Sync({10, 10, 2, 2}),
            (std::vector<std::string>{"outerAll", "enter 10,10-13,13", "applied"}));
}

TEST_F(ObjViewSyncTest, AMapObjectDestroyedWithAPassOnItsWayHearsNoFinish) {
  Sync({2, 2, 2, 2});
  SetView(10, 10, 2, 2);
  mapObject->OnSyncMapViewArea();
  // Destroyed right after the offer, so the pass can still be running or queued. The loop below
  // lets the render thread end its work, and the two steps then give a leftover finish its chance
  // to run.
  world.Runtime().DestroyImmediate(object.Get());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((SyncTask().IsLock() || !SyncTask().IsFinished()) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  world.Step(2);
  // Only "applied" is ruled out, as the render thread may have written cell lines before the
  // object was gone.
  for (const std::string& line : TakeJournal()) EXPECT_NE(line, "applied");
}

}  // namespace
}  // namespace ObjTesting
