// Home unit views walking the logic grid: route steps and their times,
// hidden units jumping, facing by direction, the check-stop hook, and the
// points a standing unit drops.

#include <cmath>
#include <vector>

#include "base/math/c_math.h"
#include "home/tests/wuv_fixture.h"

namespace {

using WuvTesting::kFrame;

// Drives a unit's route and position components frame by frame and checks where the unit stands,
// when it completes and which way it faces. The fixture puts a counting view on an engine object,
// maps it to the recording host and hands the view's position component to a route component. The
// route feeds logic points to the position component at its step time, that component walks them,
// and the end of the walk shows as a count on the view. A visible walk needs both the world step
// and the route update for each frame.
class WuvRouteTest : public WuvTesting::WuvTest {
 protected:
  WuvRouteTest() {
    auto object = world.engine.CreateObject("unit");
    unit = object->AddComponent<WuvTesting::CountingUnitObj>().Get();
    unit->MapObject(&host);
    pos = unit->PosComp();
    route = object->AddComponent<HomeUnitObjMoveRouteComp>().Get();
    route->SetPosComp(pos);
  }

  // Steps frames with the route fed after each; the frame (1-based) of the
  // first completion, or 0.
  int32_t RunRoute(int32_t frames) {
    // The loop runs on after the first completion, so a second one would still show in the view's
    // count. That count has to be zero on entry, or frame 1 is returned at once.
    int32_t doneAt = 0;
    for (int32_t i = 1; i <= frames; ++i) {
      world.Step();
      route->OnUpdate(kFrame);
      if (doneAt == 0 && unit->completes > 0) doneAt = i;
    }
    return doneAt;
  }

  WuvTesting::CountingUnitObj* unit = nullptr;
  HomeUnitObjPosComp* pos = nullptr;
  HomeUnitObjMoveRouteComp* route = nullptr;
};

TEST_F(WuvRouteTest, RouteStepTimesTable) {
  // Step time 4 frames, segment time 8 frames. The last point is queued on
  // the step after the one before it; the walk ends 8 frames after the
  // last segment starts.
  struct Row {
    const char* name;
    std::vector<int32_t> points;
    int32_t doneAt;  // 0: never
    int32_t endPoint;
  };
  const int32_t a = Logic(10, 10), b = Logic(11, 10), c = Logic(12, 10);
  // With two points, b is queued on the step at frame 4 and its 8-frame segment ends at frame 12.
  // With three, c is queued at frame 8 while the first segment still runs, waits until 12 and
  // arrives at 20.
  const std::vector<Row> rows = {
      {"two points", {a, b}, 4 + 8, b},
      {"three points: segments run one after another", {a, b, c}, 4 + 8 + 8, c},
      {"one point elsewhere jumps", {b}, 0, b},
      {"one point already stood on", {a}, 0, a},
      {"empty route", {}, 0, a},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one unit, so each starts again from a with its count cleared.
    pos->SetCurPoint(a);
    unit->completes = 0;
    pos->SetMoveCfgUseTime(8 * kFrame);
    route->SetRoute(row.points, 4 * kFrame);
    EXPECT_EQ(RunRoute(30), row.doneAt);
    EXPECT_EQ(unit->completes, row.doneAt == 0 ? 0 : 1);
    EXPECT_EQ(pos->CurLogicPoint(), row.endPoint);
    EXPECT_FALSE(pos->IsMove());
    EXPECT_FALSE(route->HasRoute());
    if (row.doneAt != 0) {
      const auto at = home->HomeBlockComp()->LogicPos3(row.endPoint);
      EXPECT_EQ(pos->CurPos().x, at.x);
      EXPECT_EQ(pos->CurPos().y, at.y);
    }
  }
}

TEST_F(WuvRouteTest, HiddenUnitsJumpOnePointPerStep) {
  struct Row {
    const char* name;
    bool objectActive;
    bool foreground;
  };
  const std::vector<int32_t> points = {Logic(10, 10), Logic(11, 10), Logic(12, 10), Logic(13, 10)};
  for (const Row row : {Row{"inactive object", false, true}, Row{"map in the background", true, false}}) {
    SCOPED_TRACE(row.name);
    unit->GetSceneObject().SetActive(row.objectActive);
    host.foreground = row.foreground;
    unit->completes = 0;
    pos->SetMoveCfgUseTime(100.0f);  // a visible walk would never end here
    route->SetRoute(points, 1.0f);
    // Three updates cover the four points, since the walk starts on the first. Each update is
    // worth one whole step time, and the world is not stepped, so the drawn position can only come
    // from the jump itself.
    for (size_t step = 1; step < points.size(); ++step) {
      route->OnUpdate(1.0f);
      EXPECT_EQ(pos->CurLogicPoint(), points[step]);
      EXPECT_FALSE(pos->IsMove());
      const auto at = home->HomeBlockComp()->LogicPos3(points[step]);
      EXPECT_EQ(unit->GetTransform().GetPosition().x, at.x) << "drawn position jumps";
    }
    EXPECT_EQ(unit->completes, 1);
    EXPECT_FALSE(route->HasRoute());
  }
}

TEST_F(WuvRouteTest, FacingByDirection) {
  using CommonLang::CMath;
  struct Row {
    float angle;
    int32_t force;
    int32_t face;
  };
  // Exactly a quarter turn gives force 2, while 0.001 to either side of it gives 0 or 1. Forces 0
  // and 2 face 1, forces 1 and 3 face -1.
  const std::vector<Row> rows = {
      {0.0f, 0, 1},           {CMath::kHalfPi, 2, 1},    {3.0f, 1, -1},
      {CMath::kThreeHalfPi, 3, -1}, {-0.5f, 0, 1},        {CMath::kHalfPi + 0.001f, 1, -1},
      {CMath::kHalfPi - 0.001f, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angle);
    EXPECT_EQ(HomeUnitObjPosComp::GetForce(row.angle), row.force);
    pos->OnSyncForce(row.force);
    EXPECT_EQ(pos->FaceToValue(), row.face);
    // The view is mirrored through the sign of its x scale, so the sign bit is enough here.
    EXPECT_EQ(std::signbit(pos->GetTransform().GetLocalScale().x), row.face < 0);
  }
  // Straight up and down from where the unit stands.
  pos->SetCurPoint(Logic(10, 10));
  const auto here = pos->CurPos();
  unit->FaceTo({here.x, here.y + 1, 0});
  EXPECT_EQ(pos->FaceToValue(), 1);
  unit->FaceTo({here.x, here.y - 1, 0});
  EXPECT_EQ(pos->FaceToValue(), -1);
}

TEST_F(WuvRouteTest, CheckStopHandlerStopsOnTheNextStep) {
  const std::vector<int32_t> points = {Logic(10, 10), Logic(11, 10), Logic(12, 10), Logic(13, 10)};
  pos->SetCurPoint(points[0]);
  // A segment takes one frame of the four in a step, so the unit stands again before the next step
  // begins.
  pos->SetMoveCfgUseTime(kFrame);
  std::vector<float> seenX;
  route->RegistCheckStopHandler([&](HomeUnitObjPosComp::Vector3 at) {
    seenX.push_back(at.x);
    // Steps fall on frames 4 and 8, so the call that answers true comes on the last of the 8
    // frames run below.
    return seenX.size() == 2;
  });
  route->SetRoute(points, 4 * kFrame);
  RunRoute(8);
  ASSERT_EQ(seenX.size(), 2u);
  EXPECT_EQ(unit->stops, 1);
  EXPECT_FALSE(pos->IsMove());
  EXPECT_FALSE(route->HasCheckStopHandler());
  EXPECT_TRUE(route->HasRoute()) << "the owner decides whether the route goes";
  EXPECT_GE(route->CurTime(), 4 * kFrame) << "the stopping step keeps its time";
  EXPECT_EQ(unit->completes, 0);
}

TEST_F(WuvRouteTest, StandingUnitDropsItsOwnPointWithoutCompleting) {
  const int32_t a = Logic(10, 10);
  pos->SetCurPoint(a);
  pos->MoveComplete(a);
  EXPECT_EQ(pos->QueuedCount(), 0u);
  EXPECT_FALSE(pos->IsMove());
  world.Step(4);
  EXPECT_EQ(unit->completes, 0);
}

TEST_F(WuvRouteTest, LargeFrameArrivesAtOnceAndPointsOutsideTheMap) {
  const int32_t a = Logic(10, 10), b = Logic(11, 11);
  pos->SetCurPoint(a);
  pos->SetMoveCfgUseTime(1.0f);
  pos->StopLogicPoint(b);
  pos->MoveTo(b);
  ASSERT_TRUE(pos->IsMove());
  // Five seconds against a one-second segment: the surplus must neither carry the unit past b nor
  // complete the move twice.
  pos->Step(5.0f);
  EXPECT_EQ(pos->CurLogicPoint(), b);
  EXPECT_FALSE(pos->IsMove());
  EXPECT_EQ(unit->completes, 1);

  HomeUnitObjPosComp::Vector3 outside{};
  // An index of 268435456 lies far beyond the small home's grid, so x and z take the outside mark.
  pos->LogicPointToPos(1 << 28, outside);
  EXPECT_EQ(outside.x, HomeUnitObjPosComp::kOutside);
  EXPECT_EQ(outside.z, HomeUnitObjPosComp::kOutside);
}

TEST_F(WuvRouteTest, DestroyingTheUnitTakesItsPositionComponent) {
  // The handle is taken before the destroy, because the raw pointer can't tell whether its
  // component still lives.
  const auto posHandle = Platform::Engine::HandleOf(pos);
  world.engine.Destroy(unit);
  world.Step();
  EXPECT_FALSE(posHandle.Get() != nullptr);
}

}  // namespace
