// The tick-driven route mover that slides the view between cells.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_utils/fun.h"
#include "map/tests/unit_map_fixture.h"
#include "map/unit_move_ctrl.h"
#include "platform/engine/engine_log.h"

namespace {

using ForceEnum = UnitMoveCtrl::ForceEnum;
using UnitMoveHeard = std::pair<int32_t, int32_t>;

// Drives a route mover over a four-cell path by calling its Update with chosen times, without a
// status machine around it. The mover changes the unit's position and cell, reports each leg to
// the callback that fills mHeard, and triggers the location's MoveFinished listener counted in
// mFinished. Captured log lines show which branch a change of the final cell took. Time starts at
// 1000 and must be set before Start, since the first leg is measured from it.
class UnitMoveCtrlTest : public UnitMapFixture {
 protected:
  // Members are built in declaration order, so mUnit exists before mCtrl binds to it. The 50 is
  // the tick length in milliseconds.
  UnitMoveCtrlTest()
      : mUnit(MakeUnit(7, 10)),
        mCtrl(*mUnit, [this](int32_t current, int32_t next, ForceEnum) {
          mHeard.emplace_back(current, next);
          return false;
        }, 50) {
    mUnit->Location()->AddListener(UnitLocationComp::ListenerKind::MoveFinished, [this] { ++mFinished; });
    mMap.InitCurrentTimeMS(1000);
    Fun::NoticeLv = 0;
  }
  // The notice level is shared by the whole program, so it is put back to 4 for tests that run
  // later.
  ~UnitMoveCtrlTest() override { Fun::NoticeLv = 4; }

  // 100 ms per cell along 10, 11, 12, 13 from time 1000, ticks of 50 ms.
  void Start() { mCtrl.SetPath(kPath, 10, 13, 100); }
  float X() const { return mUnit->Location()->Position().x; }
  bool Logged(const std::string& text) const {
    for (const std::string& line : mLog.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  const std::vector<int32_t> kPath{10, 11, 12, 13};
  Platform::Engine::LogCapture mLog;
  std::shared_ptr<BaseMapUnit> mUnit;
  std::vector<UnitMoveHeard> mHeard;
  int32_t mFinished = 0;
  UnitMoveCtrl mCtrl;
};

TEST_F(UnitMoveCtrlTest, TicksSlideTheUnitAlongEachLegUntilTheFinalCell) {
  Start();
  EXPECT_EQ(mCtrl.TotalDis(), 400);
  EXPECT_FALSE(mCtrl.Update(1000, 0));  // no time passed
  EXPECT_FALSE(mCtrl.Update(1050, 0));
  // One 50 ms tick of a 100 ms leg puts the view halfway between cells 10 and 11.
  EXPECT_FLOAT_EQ(X(), Data().PosX(10) + (Data().PosX(11) - Data().PosX(10)) * 0.5f);
  EXPECT_EQ(mUnit->Force(), ForceEnum::ForceRight);
  EXPECT_EQ(mUnit->Location()->GridIndex(), 10);  // sliding keeps the cell
  EXPECT_FALSE(mCtrl.Update(1100, 0));
  // The 100 ms since the last call are worked off as two ticks inside one Update, which completes
  // the second leg.
  EXPECT_FALSE(mCtrl.Update(1200, 0));  // two ticks
  EXPECT_EQ(mCtrl.MoveIndex(), 2);
  EXPECT_TRUE(mCtrl.Update(1300, 0));
  EXPECT_EQ(mUnit->Location()->GridIndex(), 13);
  EXPECT_EQ(X(), Data().PosX(13));
  // Arrival is reported as a last pair with both cells equal, after one pair for each leg.
  EXPECT_EQ(mHeard, (std::vector<UnitMoveHeard>{{10, 11}, {11, 12}, {12, 13}, {13, 13}}));
  EXPECT_EQ(mFinished, 1);
  EXPECT_EQ(mCtrl.FinalGridIndex(), -1);
  EXPECT_TRUE(mCtrl.Update(1400, 0));
}

TEST_F(UnitMoveCtrlTest, AShortRouteOnlyCallsBack) {
  mCtrl.SetPath(kPath, 12, 12, 100);
  mCtrl.SetPath(std::vector<int32_t>{40}, 40, 41, 100);
  // Both notices repeat the first cell of the path: 10 for the first call, although its start and
  // end are 12, and 40 for the one-cell path.
  EXPECT_EQ(mHeard, (std::vector<UnitMoveHeard>{{10, 10}, {40, 40}}));
  EXPECT_EQ(mCtrl.FinalGridIndex(), -1);
  EXPECT_EQ(mFinished, 0);
}

TEST_F(UnitMoveCtrlTest, ChangingTheFinalCellLogsAndEndsOrShortensTheMove) {
  struct Case {
    int64_t advanceTo;  // steps every 50 ms up to this time first
    int32_t point;
    bool result;
    std::string logged;
    bool ended;    // right after the change
    int32_t cell;  // the unit's cell once the move is over
  };
  // Choosing 10 at time 1000 ends the move on the spot. At 1100 the unit has already reached 11,
  // so the same choice returns true and it stops at 11 instead of going back. Cell 12 still lies
  // ahead and only shortens the route, while 13 and the unknown 99 leave it unchanged.
  const std::vector<Case> cases = {
      {1000, 13, false, "ChangeFinalPoint unitId = 7 finalIndex = point 13", false, 13},
      {1000, 99, false, "ERR: 当前路径上没有 99", false, 13},
      {1000, 10, false, "UnitAutomateComp  UnitMoveCtrl index = 0  moveIndex = 0 stopPoint = 10", true, 10},
      {1100, 10, true, "UnitAutomateComp  UnitMoveCtrl index = 0  moveIndex = 1 stopPoint = 10", true, 11},
      {1000, 12, false, "UnitAutomateComp  UnitMoveCtrl index = 2  moveIndex = 0 stopPoint = 12", false, 12},
  };
  for (const Case& c : cases) {
    mLog.Clear();
    mUnit->Location()->SetLocation(10, 0);
    mMap.InitCurrentTimeMS(1000);
    Start();
    int64_t t = 1000;
    for (; t < c.advanceTo; ) mCtrl.Update(t += 50, 0);
    // mFinished keeps growing over the cases, so only the difference tells whether this change
    // ended the move.
    const int32_t finishedBefore = mFinished;
    EXPECT_EQ(mCtrl.ChangeFinalPoint(c.point), c.result) << c.logged;
    EXPECT_TRUE(Logged(c.logged)) << c.logged;
    EXPECT_EQ(mFinished - finishedBefore, c.ended ? 1 : 0) << c.logged;
    // A move that has already ended leaves this loop at once, as Update returns true when no route
    // is left.
    while (!mCtrl.Update(t += 50, 0)) {
    }
    EXPECT_EQ(mUnit->Location()->GridIndex(), c.cell) << c.logged;
  }
  EXPECT_FALSE(mCtrl.ChangeFinalPoint(12));  // no move runs
}

TEST_F(UnitMoveCtrlTest, AMoveShortenedAheadEndsWithoutTheFinalViewPlacement) {
  Start();
  mCtrl.ChangeFinalPoint(12);
  EXPECT_EQ(mCtrl.TotalDis(), 200);
  EXPECT_EQ(mCtrl.FinalGridIndex(), 12);
  int64_t t = 1000;
  while (!mCtrl.Update(t += 50, 0)) {
  }
  // Two legs of 100 ms remain after the cut, so the move is over 200 ms after its start at 1000.
  EXPECT_EQ(t, 1200);
  EXPECT_EQ(mHeard.back(), (UnitMoveHeard{12, 12}));
  EXPECT_EQ(mUnit->Location()->GridIndex(), 12);
  EXPECT_NE(X(), Data().PosX(12));  // the view stays where the last tick left it
}

}  // namespace
