// The cell-by-cell route mover.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "map/move_ctrl.h"
#include "map/tests/unit_map_fixture.h"

namespace {

using ForceEnum = MoveCtrl::ForceEnum;

struct Heard {
  // The interval counts the cells gained since the running Update began: one that goes from 10 to
  // 12 reports 1 for cell 11 and 2 for cell 12.
  int32_t current, next, interval;
  ForceEnum force;
  // Lets whole vectors of calls be compared in one expectation.
  friend bool operator==(const Heard&, const Heard&) = default;
};

class MoveCtrlTest : public UnitMapFixture {
 protected:
  MoveCtrlTest()
      : mUnit(MakeUnit(1, 10)), mCtrl(mUnit.get(), [this](int32_t c, int32_t n, int32_t i, ForceEnum f) {
          // Recorded before the answer is given, so the cell that stops the unit is heard too.
          // Returning true asks the mover to stop there.
          mHeard.push_back({c, n, i, f});
          return c == mStopOn;
        }) {}

  // Starts at time 1000 with 200 ms a cell, so 11 is due at 1200, 12 at 1400 and 13 at 1600.
  void Start() { mCtrl.StartRoute(kPath, 10, 13, 1000, 200); }
  int32_t Cell() const { return mUnit->Location()->GridIndex(); }

  const std::vector<int32_t> kPath{10, 11, 12, 13};
  std::shared_ptr<BaseMapUnit> mUnit;
  std::vector<Heard> mHeard;
  // No path here contains -1, so by default the callback never stops the unit.
  int32_t mStopOn = -1;
  // Declared last: it holds a raw pointer to the unit and its callback uses the members above, so
  // they have to be built before it and destroyed after it.
  MoveCtrl mCtrl;
};

constexpr ForceEnum kRight = ForceEnum::ForceRight;

TEST_F(MoveCtrlTest, EachCellReachedIsToldInOrderAndTheEndComesOneStepLater) {
  Start();
  // StartRoute itself announces the first cell, before any Update.
  EXPECT_EQ(mHeard, (std::vector<Heard>{{10, 11, 1, kRight}}));
  EXPECT_FALSE(mCtrl.Update(999));
  // 450 ms make two whole steps of 200, so this one call passes 11 and lands on 12.
  EXPECT_FALSE(mCtrl.Update(1450));
  EXPECT_EQ(Cell(), 12);
  EXPECT_EQ(mCtrl.RouteIndex(), 2);
  // Arrival at exactly 1600 ends the movement but still returns false; the next call reports the
  // end. The last cell has no successor, so it is told as its own next cell, without a facing.
  EXPECT_FALSE(mCtrl.Update(1600));
  EXPECT_EQ(Cell(), 13);
  EXPECT_FALSE(mCtrl.IsMoving());
  EXPECT_TRUE(mCtrl.Update(1601));
  EXPECT_EQ(mHeard, (std::vector<Heard>{{10, 11, 1, kRight},
                                        {11, 12, 1, kRight},
                                        {12, 13, 2, kRight},
                                        {13, 13, 1, ForceEnum::ForceNone}}));
}

TEST_F(MoveCtrlTest, ALateStepCatchesUpCellByCell) {
  Start();
  // 4000 ms would be twenty steps, but the path has only three left. Each is told in turn and the
  // last carries interval 3; the end is again left to the next call.
  EXPECT_FALSE(mCtrl.Update(5000));
  EXPECT_EQ(mHeard.size(), 4u);
  EXPECT_EQ(mHeard[3], (Heard{13, 13, 3, ForceEnum::ForceNone}));
  EXPECT_EQ(Cell(), 13);
}

TEST_F(MoveCtrlTest, TheCallbackStopsTheUnitWhereItSaysSo) {
  mStopOn = 11;
  Start();
  // The time would reach 12, but the callback accepts 11 and cuts the catch-up short. A stop by
  // callback returns true at once and clears the route, so even 12 is no longer found.
  EXPECT_TRUE(mCtrl.Update(1450));
  EXPECT_EQ(Cell(), 11);
  EXPECT_EQ(mHeard.size(), 2u);
  EXPECT_EQ(mCtrl.FinalIndex(), -1);
  EXPECT_EQ(mCtrl.IndexOf(12), -1);
}

TEST_F(MoveCtrlTest, ChangingTheFinalCellShortensOrStopsTheMove) {
  struct Case {
    int32_t point;
    bool moving;   // after the change
    int32_t cell;  // where the unit ends up
  };
  // Seen from cell 11: a cell ahead shortens the route, the current cell ends it, a cell already
  // passed puts the unit back on it, and a cell off the path stops the unit where it is.
  const Case cases[] = {{12, true, 12}, {11, false, 11}, {10, false, 10}, {99, false, 11}};
  for (const Case& c : cases) {
    mHeard.clear();
    mUnit->Location()->SetLocation(10, 0);
    Start();
    mCtrl.Update(1200);  // on 11
    EXPECT_FALSE(mCtrl.ChangeFinalPoint(c.point));
    EXPECT_EQ(mCtrl.IsMoving(), c.moving) << c.point;
    mCtrl.Update(2000);
    EXPECT_EQ(Cell(), c.cell) << c.point;
    if (c.moving) {
      // The new final cell is told just as the end of a full route would be.
      EXPECT_EQ(mHeard.back(), (Heard{12, 12, 1, ForceEnum::ForceNone}));
    }
  }
}

TEST_F(MoveCtrlTest, AnUnmovingRouteOnlyCallsBackOnce) {
  mCtrl.StartRoute(kPath, 11, 11, 1000, 200);
  mCtrl.StartRoute(std::vector<int32_t>{40}, 40, 41, 1000, 200);
  // The callback gets the first point of the path with interval 0: 10 although 11 was asked for,
  // and 40 while the unit stays on 10.
  EXPECT_EQ(mHeard, (std::vector<Heard>{{10, 10, 0, ForceEnum::ForceNone}, {40, 40, 0, ForceEnum::ForceNone}}));
  EXPECT_TRUE(mCtrl.Update(2000));
  EXPECT_EQ(Cell(), 10);
}

TEST_F(MoveCtrlTest, AStepTimeOfZeroNeverLeavesTheStart) {
  mCtrl.StartRoute(kPath, 10, 13, 1000, 0);
  // With no step time, no cell is ever due, not even 999,000 ms after the start. The route stays
  // open until something else ends it.
  EXPECT_FALSE(mCtrl.Update(1'000'000));
  EXPECT_EQ(Cell(), 10);
  EXPECT_TRUE(mCtrl.IsMoving());
}

TEST_F(MoveCtrlTest, StopPlacesTheUnitAndOverDoesNot) {
  Start();
  mCtrl.Update(1200);
  // True only for cells still ahead: the unit is on 11, so 12 and 13 count and the passed 10 does
  // not.
  EXPECT_TRUE(mCtrl.IsInNotMoveRoute(12));
  EXPECT_TRUE(mCtrl.IsInNotMoveRoute(13));
  EXPECT_FALSE(mCtrl.IsInNotMoveRoute(10));
  EXPECT_FALSE(mCtrl.IsInNotMoveRoute(-1));
  mCtrl.Stop(40);
  EXPECT_EQ(Cell(), 40);
  // Starting a route does not place the unit on its first cell, so it is still on 40 when Over
  // drops the route.
  Start();
  mCtrl.Over();
  EXPECT_EQ(Cell(), 40);
  EXPECT_TRUE(mCtrl.Update(1200));
}

TEST_F(MoveCtrlTest, BadArgumentsAreRaisedToTheCaller) {
  // Turns the raised error into text so that it can be compared. Only ArgumentException is caught;
  // another type would escape and fail the test.
  const auto message = [](const std::function<void()>& call) -> std::string {
    try {
      call();
    } catch (const CommonLang::ArgumentException& error) {
      return error.what();
    }
    return "no error";
  };
  EXPECT_EQ(message([] { MoveCtrl(nullptr, [](int32_t, int32_t, int32_t, ForceEnum) { return false; }); }),
            "mapUnit and nextHandler cannot be null.");
  EXPECT_EQ(message([this] { MoveCtrl(mUnit.get(), nullptr); }), "mapUnit and nextHandler cannot be null.");
  EXPECT_EQ(message([this] { mCtrl.StartRoute({}, 1, 2, 0, 100); }), "pathPoints cannot be null or empty.");
  // End cells off the path, or the final before the start, start nothing.
  const std::pair<int32_t, int32_t> offPath[] = {{99, 13}, {10, 99}, {13, 10}};
  for (const auto& ends : offPath) {
    EXPECT_NE(message([&] { mCtrl.StartRoute(kPath, ends.first, ends.second, 0, 100); }), "no error");
    EXPECT_FALSE(mCtrl.IsMoving());
  }
  EXPECT_TRUE(mHeard.empty());
}

}  // namespace
