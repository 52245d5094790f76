// The two touch pollers driven by scripted touch frames: FingerCore (one
// finger forwarded beyond 3 pixels from its begin, pinches with touches 0
// and 1, a second finger drops the gesture unheard, a held begin ignores
// another) and MapFingerCore (presses every step, ups without a begin,
// more than two touches drop the pinch unheard, a lifted finger ends the
// pinch in the same step); their samples and pools.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_view/finger_core.h"
#include "map_view/map_finger_core.h"
#include "map_view/tests/in_touch_fixture.h"

namespace {

using namespace InTesting;

// ---- FingerCore ----

class InCoreRecorder final : public FingerCore::IOneFingerHandler,
                             public FingerCore::ITwoFingerHandler {
 public:
  // Range answers are not journaled. They return a flag, so a case can make the poller refuse a
  // gesture and then expect an empty journal.
  bool OneFingerTouchRange(FingerCore::Vector2) override { return oneRange; }
  void OneFingerBegin(FingerCore::FingerData d) override { Note("begin", d); }
  void OneFingerMoving(FingerCore::FingerData d) override { Note("moving", d); }
  void OneFingerEnd(FingerCore::FingerData d) override { Note("end", d); }
  bool TwoFingerTouchRange(FingerCore::TwoFingerData) override { return twoRange; }
  void TwoFingerBegin(FingerCore::TwoFingerData d) override { Note("twoBegin", d); }
  void TwoFingerMoving(FingerCore::TwoFingerData d) override { Note("twoMoving", d); }
  void TwoFingerEnd(FingerCore::TwoFingerData d) override { Note("twoEnd", d); }
  bool PcScrollRange(FingerCore::Vector2) override { return true; }
  void PcScroll(float) override { journal.push_back("scroll"); }

  // Writes what, sample id and point, as in "begin 1@100,100". The id is the sample's own FingerID
  // and not the scripted touch id: the drag case plays touch 7 and still expects 1.
  void Note(const std::string& what, const FingerCore::FingerData& d) {
    journal.push_back(what + " " + std::to_string(d.FingerID) + "@" + InPt(d.Point.x, d.Point.y));
  }
  // Overload for pinches, chosen by the sample type. It writes both points and no id, for example
  // "twoMoving 10,0 100,0".
  void Note(const std::string& what, const FingerCore::TwoFingerData& d) {
    journal.push_back(what + " " + InPt(d.Point1.x, d.Point1.y) + " " + InPt(d.Point2.x, d.Point2.y));
  }

  // Both ranges accept unless a case overrides them. InPlayCase copies the case's flags here
  // before the first poll.
  bool oneRange = true;
  bool twoRange = true;
  std::vector<std::string> journal;
};

// Filled by position, with the two flags last so that ordinary cases can leave them out. A case
// that refuses only the pinch must still spell out true for oneRange first. Both pollers' tables
// share this type.
struct InCoreCase {
  const char* name;
  std::vector<InFrame> frames;
  std::vector<std::string> expected;
  bool oneRange = true;
  bool twoRange = true;
};

// Plays the case's frames through a new poller; the handler's journal.
template <class Recorder, class Core>
std::vector<std::string> InPlayCase(const InCoreCase& c) {
  // Declared first and therefore destroyed last: Input is reset before the poller exists and again
  // after it is gone, so no touches leak into the next case.
  InInputGuard input;
  Recorder handler;
  handler.oneRange = c.oneRange;
  handler.twoRange = c.twoRange;
  // One recorder serves as both the one-finger and the two-finger handler, so the journal shows
  // the order of calls across both kinds of gesture. It is declared before the core and outlives
  // it.
  Core core(&handler, &handler);
  for (const InFrame& frame : c.frames) {
    // Each frame replaces the touches and is polled once, so one script frame is one step of the
    // poller. Polling twice would show a Began or Ended phase to it again.
    Input::SetTouches(frame);
    core.PollFrame();
  }
  return handler.journal;
}

TEST(InFingerCoreTest, ScriptedFramesGiveTheseCalls) {
  // In the drag case the move to (103, 97) is 3 pixels off on each axis and stays silent, while
  // 103.5 is 3.5 off and is reported. The stationary frame adds nothing, and the end carries the
  // release point (110, 100), not the last reported one. Where a pinch finger lifts while the
  // other moves, one step gives both twoMoving and twoEnd. The finger left over from a pinch then
  // ends without a call.
  const InCoreCase cases[] = {
      {"a drag beyond 3 pixels of its begin, then the release",
       {{InTouch(7, kBegan, 100, 100)},
        {InTouch(7, kMoved, 103, 97)},
        {InTouch(7, kMoved, 103.5f, 100)},
        {InTouch(7, kStill, 103.5f, 100)},
        {InTouch(7, kEnded, 110, 100)}},
       {"begin 1@100,100", "moving 1@103.5,100", "end 1@110,100"}},
      {"a cancelled touch ends like a release",
       {{InTouch(0, kBegan, 5, 5)}, {InTouch(0, kCanceled, 5, 5)}},
       {"begin 1@5,5", "end 1@5,5"}},
      {"a begin while a sample is held is ignored",
       {{InTouch(0, kBegan, 10, 10)}, {InTouch(1, kBegan, 50, 50)}, {InTouch(1, kEnded, 50, 50)}},
       {"begin 1@10,10", "end 1@50,50"}},
      {"three touches pinch with touches 0 and 1",
       {{InTouch(0, kBegan, 0, 0), InTouch(1, kBegan, 100, 0), InTouch(2, kBegan, 50, 50)},
        {InTouch(0, kMoved, 10, 0), InTouch(1, kStill, 100, 0), InTouch(2, kMoved, 60, 60)},
        {InTouch(0, kStill, 10, 0), InTouch(1, kEnded, 100, 0), InTouch(2, kStill, 60, 60)}},
       {"twoBegin 0,0 100,0", "twoMoving 10,0 100,0", "twoEnd 10,0 100,0"}},
      {"a second finger ends the one-finger gesture without an end call",
       {{InTouch(0, kBegan, 10, 10)},
        {InTouch(0, kStill, 10, 10), InTouch(1, kBegan, 90, 10)},
        {InTouch(0, kMoved, 20, 10), InTouch(1, kEnded, 90, 10)},
        {InTouch(0, kEnded, 20, 10)}},
       {"begin 1@10,10", "twoBegin 10,10 90,10", "twoMoving 20,10 90,10", "twoEnd 20,10 90,10"}},
      {"begin, move and end of a pinch in one step",
       {{InTouch(0, kBegan, 0, 0), InTouch(1, kMoved, 8, 0)}, {InTouch(0, kEnded, 0, 0), InTouch(1, kMoved, 9, 0)}},
       {"twoBegin 0,0 8,0", "twoMoving 0,0 8,0", "twoMoving 0,0 9,0", "twoEnd 0,0 9,0"}},
      {"refused one-finger range: nothing",
       {{InTouch(0, kBegan, 1, 1)}, {InTouch(0, kMoved, 50, 1)}, {InTouch(0, kEnded, 50, 1)}},
       {},
       false},
      {"refused pinch: no moves or end",
       {{InTouch(0, kBegan, 0, 0), InTouch(1, kBegan, 10, 0)},
        {InTouch(0, kMoved, 5, 0), InTouch(1, kEnded, 10, 0)}},
       {},
       true,
       false},
  };
  for (const InCoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((InPlayCase<InCoreRecorder, FingerCore>(c)), c.expected);
  }
}

// A touch that began before the poller was disabled must not resume afterwards. The finger moves
// while polling is off and lifts once it is on again, yet the journal stays at the first begin.
TEST(InFingerCoreTest, DisablingDropsTheBegunSampleAndStopsPolling) {
  InInputGuard input;
  InCoreRecorder handler;
  FingerCore core(&handler, &handler);
  Input::SetTouches({InTouch(0, kBegan, 1, 1)});
  core.PollFrame();
  // Disabling in the middle of the gesture drops the held sample without an end call.
  core.DisableTouch(true);
  Input::SetTouches({InTouch(0, kMoved, 40, 1)});
  core.PollFrame();
  core.DisableTouch(false);
  // The release is polled with touch enabled again. It finds no held sample, so it gives no end.
  Input::SetTouches({InTouch(0, kEnded, 40, 1)});
  core.PollFrame();
  EXPECT_EQ(handler.journal, (std::vector<std::string>{"begin 1@1,1"}));
  EXPECT_TRUE(core.CurrentFinger().IsDefault());
}

// Callback sets take the place of handler objects here. The lambdas write into calls by reference,
// so calls is declared before the sets and the core that use it.
TEST(InFingerCoreTest, EventSetsAloneAndBesideAHandler) {
  InInputGuard input;
  std::vector<std::string> calls;
  FingerCore::OneFingerEvent one;
  one.OneFingerTouchRange = [](FingerCore::Vector2) { return true; };
  one.OneFingerBegin = [&](FingerCore::FingerData) { calls.push_back("ev begin"); };
  one.OneFingerMoving = [&](FingerCore::FingerData) { calls.push_back("ev moving"); };
  one.OneFingerEnd = [&](FingerCore::FingerData) { calls.push_back("ev end"); };
  FingerCore::TwoFingerEvent two;  // no range callback: pinches are refused
  // Set so that an accepted pinch would show up in calls. The missing range callback must keep it
  // from running.
  two.TwoFingerBegin = [&](FingerCore::TwoFingerData) { calls.push_back("ev twoBegin"); };
  FingerCore alone(&one, &two);
  // A begin, a move of 9 pixels, which is beyond the 3-pixel threshold, a release, and last a
  // two-finger begin that should be refused.
  const std::vector<InFrame> frames = {{InTouch(0, kBegan, 0, 0)},
                                       {InTouch(0, kMoved, 9, 0)},
                                       {InTouch(0, kEnded, 9, 0)},
                                       {InTouch(0, kBegan, 0, 0), InTouch(1, kBegan, 9, 0)}};
  for (const InFrame& frame : frames) {
    Input::SetTouches(frame);
    alone.PollFrame();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"ev begin", "ev moving", "ev end"}));
  EXPECT_FALSE(alone.TwoFingering());
  // The drag mark is still set after the release and after the refused pinch.
  EXPECT_TRUE(alone.Draged());
}

TEST(InFingerCoreTest, SamplesCompareByTheirRules) {
  using D = FingerCore::FingerData;
  // The threshold applies to each axis and is exclusive. (13, 7) is 3 away on both axes, about
  // 4.24 in a straight line, and still counts as the same place; 3.01 on one axis is enough to
  // differ.
  EXPECT_FALSE((D{1, {10, 10}}.IsDiff(D{1, {13, 7}})));
  EXPECT_TRUE((D{1, {10, 10}}.IsDiff(D{1, {13.01f, 10}})));
  // Another finger id makes a difference even at the same point.
  EXPECT_TRUE((D{1, {10, 10}}.IsDiff(D{2, {10, 10}})));
  EXPECT_TRUE(D::Default.IsDefault());
  // The id -1 alone marks an empty sample; its point is not looked at.
  EXPECT_TRUE((D{-1, {2, -3}}.IsDefault()));
  using T = FingerCore::TwoFingerData;
  const T a{{0, 0}, {30, 40}};
  const T b{{0, 0}, {60, 80}};
  // The points are 30 and 40 apart, so the length is the root of 900 + 1600, which is 50.
  EXPECT_FLOAT_EQ(a.Magnitude(), 50);
  EXPECT_FLOAT_EQ(a.SqrMagnitude(), 2500);
  // The angle is that of Point1 minus Point2, in degrees: (10, 10) gives 45 and (-10, 0) gives
  // 180. Swapping the points would turn it by half a circle.
  EXPECT_EQ((T{{10, 10}, {0, 0}}.Angle()), 45);
  EXPECT_EQ((T{{0, 0}, {10, 0}}.Angle()), 180);
  // The comparison is the sample's own length minus the argument's, 100 - 50 here, so a positive
  // result means the fingers moved apart.
  EXPECT_FLOAT_EQ(b.CompareMagnitude(a), 50);
  EXPECT_FLOAT_EQ(a.CompareMagnitude(a), 0);
  // Floats near 40 lie about 0.0000038 apart, so 40.000001f rounds to 40 and both samples hold the
  // same values. 40.001f in the next check stays distinct.
  EXPECT_FALSE(a.IsDiff(T{{0, 0}, {30, 40.000001f}}));
  EXPECT_TRUE(a.IsDiff(T{{0, 0}, {30, 40.001f}}));
  // Own angle minus the argument's: 45 - 90 = -45. The sign is kept.
  EXPECT_FLOAT_EQ((T{{10, 10}, {0, 0}}.CompareAngle(T{{0, 10}, {0, 0}})), -45);
}

// ---- MapFingerCore ----

class InMapRecorder final : public IMapOneFingerHandler, public IMapTwoFingerHandler {
 public:
  // This handler's range question carries no point, unlike the one of FingerCore, so the flag
  // answers for the whole screen.
  bool OneFingerTouchRange() override { return oneRange; }
  void OneFingerBegin(MapOneFingerData& d) override { Note("begin", d); }
  void OneFingerPress(MapOneFingerData& d) override { Note("press", d); }
  void OneFingerUp(MapOneFingerData& d) override { Note("up", d); }
  bool TwoFingerTouchRange() override { return twoRange; }
  void TwoFingerBegin(MapTwoFingerData& d) override { Note("twoBegin", d); }
  void TwoFingerPress(MapTwoFingerData& d) override { Note("twoPress", d); }
  // The end of a pinch brings no sample, so its journal line is the bare word.
  void TwoFingerEnd() override { journal.push_back("twoEnd"); }
  bool PcScrollRange() override { return true; }
  bool PcScroll(float) override { return true; }

  void Note(const std::string& what, const MapOneFingerData& d) {
    journal.push_back(what + " " + std::to_string(d.FingerID) + "@" + InPt(d.Point.x, d.Point.y));
  }
  // Adds the sample's stored distance after a "d". For (0, 10) and (130, 0) it is the root of
  // 17000, written as d130.384 once InNum has cut the trailing zero.
  void Note(const std::string& what, const MapTwoFingerData& d) {
    journal.push_back(what + " " + InPt(d.Point1.x, d.Point1.y) + " " +
                      InPt(d.Point2.x, d.Point2.y) + " d" + InNum(d.distance));
  }

  bool oneRange = true;
  bool twoRange = true;
  std::vector<std::string> journal;
};

TEST(InMapFingerCoreTest, ScriptedFramesGiveTheseCalls) {
  // Unlike FingerCore, a move of one pixel or none is still a press. In the release case the
  // stationary frame gives nothing and the ended one gives an up. When the second finger lifts, a
  // twoPress comes before twoEnd only if the other finger moved in that step. After a third touch
  // the remaining pair stays silent although it moves, since no new begin arrives.
  const InCoreCase cases[] = {
      {"a finger down is pressed every step, moved or still",
       {{InTouch(4, kBegan, 10, 10)},
        {InTouch(4, kStill, 10, 10)},
        {InTouch(4, kMoved, 11, 10)},
        {InTouch(4, kEnded, 12, 10)}},
       {"begin 1@10,10", "press 1@10,10", "press 1@11,10", "up 1@12,10"}},
      {"a release without a begin is still an up",
       {{InTouch(0, kStill, 5, 5)}, {InTouch(0, kEnded, 5, 5)}},
       {"up 1@5,5"}},
      {"a pinch: begin, press, and the lifted second finger ends it in the same step",
       {{InTouch(0, kBegan, 0, 0), InTouch(1, kBegan, 100, 0)},
        {InTouch(0, kStill, 0, 0), InTouch(1, kMoved, 130, 0)},
        {InTouch(0, kMoved, 0, 10), InTouch(1, kEnded, 130, 0)},
        {InTouch(0, kMoved, 0, 20)}},
       {"twoBegin 0,0 100,0 d100", "twoPress 0,0 130,0 d130", "twoPress 0,10 130,0 d130.384",
        "twoEnd"}},
      {"more than two touches drop a running pinch without an end call",
       {{InTouch(0, kBegan, 0, 0), InTouch(1, kBegan, 100, 0)},
        {InTouch(0, kStill, 0, 0), InTouch(1, kStill, 100, 0), InTouch(2, kBegan, 50, 50)},
        {InTouch(0, kMoved, 0, 5), InTouch(1, kMoved, 100, 5)},
        {InTouch(0, kEnded, 0, 5), InTouch(1, kEnded, 100, 5)}},
       {"twoBegin 0,0 100,0 d100"}},
      {"a second finger ends the one-finger gesture without an up",
       {{InTouch(0, kBegan, 10, 10)},
        {InTouch(0, kStill, 10, 10), InTouch(1, kBegan, 90, 10)},
        {InTouch(0, kStill, 10, 10), InTouch(1, kEnded, 90, 10)},
        {InTouch(0, kMoved, 20, 10)}},
       {"begin 1@10,10", "twoBegin 10,10 90,10 d80", "twoEnd"}},
      {"refused one-finger range: nothing at all",
       {{InTouch(0, kBegan, 1, 1)}, {InTouch(0, kEnded, 1, 1)}},
       {},
       false},
      {"refused pinch range: nothing",
       {{InTouch(0, kBegan, 0, 0), InTouch(1, kBegan, 10, 0)}, {InTouch(0, kEnded, 0, 0), InTouch(1, kStill, 10, 0)}},
       {},
       true,
       false},
  };
  for (const InCoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((InPlayCase<InMapRecorder, MapFingerCore>(c)), c.expected);
  }
}

// Two ways to switch the poller off: the BlockFinger flag, and a null one-finger handler, which
// silences pinches as well although their handler is present.
TEST(InMapFingerCoreTest, BlockFingerAndAMissingHandlerStopPolling) {
  InInputGuard input;
  InMapRecorder handler;
  MapFingerCore blocked(&handler, &handler);
  blocked.BlockFinger = true;
  MapFingerCore headless(nullptr, &handler);
  // Two begun touches would start a pinch in a running poller.
  Input::SetTouches({InTouch(0, kBegan, 1, 1), InTouch(1, kBegan, 2, 2)});
  blocked.PollFrame();
  headless.PollFrame();
  // A lone release gives an up even without a begin, as the table above shows, so the empty
  // journal proves that nothing was polled.
  Input::SetTouches({InTouch(0, kEnded, 1, 1)});
  blocked.PollFrame();
  headless.PollFrame();
  EXPECT_TRUE(handler.journal.empty());
}

TEST(InMapFingerCoreTest, SamplesComeFromThePoolsAndGoBackReset) {
  {
    // Drain whatever earlier tests left.
    std::vector<std::shared_ptr<MapOneFingerData>> held;
    while (MapOneFingerData::PoolCount() > 0) held.push_back(MapOneFingerData::Get());
  }
  // The pool is shared by all tests in the process and was drained above, so the count and
  // identity checks below start from an empty pool.
  std::shared_ptr<MapOneFingerData> one = MapOneFingerData::Get();
  one->FingerID = 3;
  one->Point.Set(4, 5);
  MapOneFingerData* raw = one.get();
  MapOneFingerData::Put(one);
  // Returning null is ignored; the count below stays at 1.
  MapOneFingerData::Put(nullptr);
  EXPECT_EQ(MapOneFingerData::PoolCount(), 1u);
  std::shared_ptr<MapOneFingerData> again = MapOneFingerData::Get();
  // The same object comes back. The variable one still holds it, so a new sample could not have
  // landed at the same address by chance.
  EXPECT_EQ(again.get(), raw);
  // The 3 and (4, 5) written earlier are gone, so a reused sample looks like an unused one.
  EXPECT_EQ(again->FingerID, -1);
  EXPECT_TRUE(again->Point.Equals(0.0f, 0.0f));

  MapOneFingerData a;
  a.FingerID = 1;
  a.Point.Set(1, 2);
  MapOneFingerData b;
  b.Copy(a);
  EXPECT_FALSE(b.IsDiff(a));
  // These samples have no 3-pixel threshold: 0.0001 on one axis already makes a difference.
  b.Point.Set(1, 2.0001f);
  EXPECT_TRUE(b.IsDiff(a));

  MapTwoFingerData t;
  t.Point1.Set(0, 0);
  t.Point2.Set(3, 4);
  // The distance is a stored field and not computed on reading, so it has to be set after the
  // points: 3 and 4 give 5.
  t.SetDistance();
  EXPECT_FLOAT_EQ(t.distance, 5);
  MapTwoFingerData u;
  u.Copy(t);
  EXPECT_FALSE(u.IsDiff(t));

  InInputGuard input;
  InMapRecorder handler;
  MapFingerCore core(&handler, &handler);
  Input::SetTouches({InTouch(0, kBegan, 0, 0), InTouch(1, kBegan, 6, 8)});
  core.PollFrame();
  // Clears a pinch that has begun and not ended, so the poller no longer counts it as running.
  core.ClearTwoFingerData();
  EXPECT_FALSE(core.IsTwoFingerBegin());
}

}  // namespace
