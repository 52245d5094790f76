// A unit view walking from cell to cell: timed steps, direction codes and
// mirroring, queued cells, sets and jumps, stop requests and completions;
// and the stand-alone mover.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game_utils/fun.h"
#include "map_view/move_ctrl_comp.h"
#include "map_view/tests/unit_fixture.h"
#include "platform/engine/engine_log.h"

namespace UnitTesting {
namespace {

// Cells are numbered row by row: on the 20 cells wide test map, (5, 5) is 5 + 5 * 20 = 105 and (6,
// 5) is 106.
int32_t UnitPosCell(int32_t col, int32_t row) { return col + row * ObjTesting::kMapSize; }

class UnitPosTest : public UnitViewTest {
 protected:
  // A view on (5, 5) with its position component, 500 ms a step, and the
  // hooks noted.
  UnitObjPosComp& MakeWalker() {
    unit = MakeUnit(70, UnitPosCell(5, 5));
    view = &MakeView(unit);
    UnitObjPosComp& pos = *view->PosComp();
    // Binds the view before anything moves: SetUnitObj takes the starting cell from it, and
    // without a view every cell position comes out as the origin.
    pos.SetUnitObj(view);
    pos.SetSpeedTime(500);
    pos.RegistSyncStartMoveHandler([this] { hooks.push_back("start"); });
    pos.RegistSyncStopMoveHandler([this] { hooks.push_back("stop"); });
    pos.RegistSyncChangeUnitForceHandler(
        [this](int64_t id, int32_t face) { hooks.push_back("force " + std::to_string(id) + " " + std::to_string(face)); });
    // The follow hook also runs on the in-between updates of a step, so it is noted for jumps and
    // sets alone.
    pos.RegistSyncFollowHandler([this](Vector3, int32_t, bool isJump) {
      if (isJump) hooks.push_back("jump");
    });
    // Drops the acts asked for during set-up, so a test sees those of the walk alone.
    TakeActs();
    return pos;
  }
  Vector3 PosOf(int32_t cell) const {
    return {ctrl.grid->PosX(cell), ctrl.grid->PosY(cell), ctrl.grid->PosZ1_1(cell)};
  }
  std::vector<std::string> TakeHooks() {
    std::vector<std::string> taken;
    // The swap empties the journal, so an expectation covers what happened since the last take.
    taken.swap(hooks);
    return taken;
  }

  std::shared_ptr<UnitLogicUnit> unit;
  BaseUnitObj* view = nullptr;
  std::vector<std::string> hooks;
};

TEST(UnitPosForceTest, DirectionCodesFollowTheAngle) {
  struct Case {
    float radians;
    int32_t code;
  };
  const float pi = std::numbers::pi_v<float>;
  // Straight up and down are matched by exact equality: pi / 2 gives 2, while pi / 2 + 0.01
  // already gives 1. Negative angles are wrapped first, so -pi / 2 becomes 3 * pi / 2 and gives 3.
  const std::vector<Case> cases = {
      {0, 0},          {0.3f, 0},      {pi / 2, 2},  {pi / 2 + 0.01f, 1}, {pi, 1},
      {-pi / 2, 3},    {3 * pi / 2, 3}, {-0.3f, 0},   {2 * pi - 0.01f, 0}, {-pi + 0.01f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radians);
    EXPECT_EQ(UnitObjPosComp::GetForce(c.radians), c.code);
  }
}

TEST_F(UnitPosTest, EveryStepTakesTheConfiguredTimeWhateverItsLength) {
  for (const int32_t to : {UnitPosCell(6, 5), UnitPosCell(7, 5)}) {
    SCOPED_TRACE(to);
    UnitObjPosComp& pos = MakeWalker();
    const Vector3 from = pos.CurPos();
    const Vector3 target = PosOf(to);
    // The interval passed in decides between walking and setting at once, not the distance of the
    // cells. With 1, the cell two columns away is walked to as well.
    pos.AppendMovePoint(to, 1);
    EXPECT_TRUE(pos.IsMove());
    EXPECT_EQ(TakeActs(), (std::vector<std::string>{"run"}));
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"force 70 1", "start"}));
    // Half of the 500 ms has passed, so the view is midway for both lengths; the longer step
    // simply runs faster.
    pos.UpdateMovePos(0.25f);
    const float tolerance = 0.01f * std::fabs(target.x - from.x);
    EXPECT_NEAR(pos.CurPos().x, (from.x + target.x) / 2, tolerance);
    EXPECT_NEAR(pos.CurPos().y, (from.y + target.y) / 2, tolerance);
    EXPECT_NEAR(pos.CurPos().z, (from.z + target.z) / 2, 1e-6);
    pos.UpdateMovePos(0.125f);
    // After 0.375 s the cell is still the old one: CurPoint changes on arrival, not midway.
    EXPECT_EQ(pos.CurPoint(), UnitPosCell(5, 5));
    pos.UpdateMovePos(0.125f);
    EXPECT_EQ(pos.CurPoint(), to);
    // Exact equality holds because arrival copies the target position instead of adding a last
    // step.
    EXPECT_EQ(pos.CurPos().x, target.x);
  }
}

TEST_F(UnitPosTest, StepsUpKeepTheSpriteAndStepsDownMirrorIt) {
  struct Case {
    int32_t col, row;
    int32_t face;
  };
  // Codes 0 and 2 give face 1, codes 1 and 3 give -1, so opposite steps such as (4, 4) and (6, 6)
  // must come out with opposite faces.
  const std::vector<Case> cases = {{4, 4, 1}, {6, 6, -1}, {6, 4, 1}, {4, 6, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    UnitObjPosComp& pos = MakeWalker();
    pos.AppendMovePoint(UnitPosCell(c.col, c.row), 1);
    EXPECT_EQ(pos.Face(), c.face);
    EXPECT_EQ(std::copysign(1.0f, pos.GetTransform().GetLocalScale().x), static_cast<float>(c.face));
  }
}

TEST_F(UnitPosTest, CellsAppendedDuringAStepWaitTheirTurn) {
  UnitObjPosComp& pos = MakeWalker();
  pos.AppendMovePoint(UnitPosCell(6, 5), 1);
  pos.UpdateMovePos(0.125f);
  pos.AppendMovePoint(UnitPosCell(7, 5), 1);
  EXPECT_EQ(pos.QueuedCount(), 1u);
  EXPECT_EQ(pos.MoveToPoint(), UnitPosCell(6, 5));
  pos.AppendMovePoint(UnitPosCell(5, 5), 1);  // the current cell is ignored
  EXPECT_EQ(pos.QueuedCount(), 1u);
  // Together with the update above this makes 4 * 0.125 = 0.5 s, a whole step. Arrival takes the
  // queued cell in the same update, so the queue is empty again.
  for (int i = 0; i < 3; ++i) pos.UpdateMovePos(0.125f);
  EXPECT_EQ(pos.CurPoint(), UnitPosCell(6, 5));
  EXPECT_EQ(pos.MoveToPoint(), UnitPosCell(7, 5));
  EXPECT_EQ(pos.QueuedCount(), 0u);
  // The end cell is still ahead, so this only notes it; the move completes when the second step
  // arrives there.
  pos.SetCompletePoint(UnitPosCell(7, 5));
  for (int i = 0; i < 4; ++i) pos.UpdateMovePos(0.125f);
  EXPECT_EQ(pos.CurPoint(), UnitPosCell(7, 5));
  EXPECT_FALSE(pos.IsMove());
  EXPECT_EQ(TakeActs(), (std::vector<std::string>{"run", "run", "idle"}));
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"force 70 1", "start", "force 70 1", "start", "stop"}));
}

TEST_F(UnitPosTest, SetsJumpsAndStops) {
  struct Case {
    std::string name;
    std::function<void(UnitObjPosComp&, std::vector<std::string>&)> run;
    int32_t curPoint;
    std::vector<std::string> acts;
    std::vector<std::string> hooks;
  };
  const int32_t home = UnitPosCell(5, 5);
  const int32_t far = UnitPosCell(9, 5);
  const std::vector<Case> cases = {
      {"a far cell is set at once", [&](UnitObjPosComp& p, auto&) { p.AppendMovePoint(far, 3); }, far, {},
       {"force 70 1", "jump"}},
      {"a cell after a pause is jumped to",
       [&](UnitObjPosComp& p, auto&) {
         p.AppendMovePoint(UnitPosCell(6, 5), 1);
         p.UpdateMovePos(0.125f);
         // A pause during a step makes the next cell a jump, which is why a second "run" and
         // "start" are not expected.
         p.Pause();
         p.AppendMovePoint(UnitPosCell(4, 5), 1);
       },
       UnitPosCell(4, 5), {"run"}, {"force 70 1", "start", "force 70 -1", "jump"}},
      {"the current cell as the end completes at once",
       [&](UnitObjPosComp& p, auto&) { p.SetCompletePoint(home); }, home, {"idle"}, {"stop"}},
      {"a stop request while standing answers at once",
       [&](UnitObjPosComp& p, auto& out) {
         // A standing view answers with its own cell, 105, and not with the requested one. No move
         // ends, so there is no idle act and no stop hook.
         p.RequestStopMove(far, -1, [&out](int32_t cell) { out.push_back("done " + std::to_string(cell)); });
       },
       home, {}, {"done " + std::to_string(home)}},
      {"a stop request on the cell being left completes the step",
       [&](UnitObjPosComp& p, auto& out) {
         p.AppendMovePoint(UnitPosCell(6, 5), 1);
         // The callback is handed the stop cell, still -1 here because no end cell was set, and it
         // runs before the stop hook.
         p.RequestStopMove(home, -1, [&out](int32_t cell) { out.push_back("done " + std::to_string(cell)); });
       },
       home, {"run", "idle"}, {"force 70 1", "start", "done -1", "stop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitObjPosComp& pos = MakeWalker();
    // The callbacks write into the same journal as the hooks, so the expected lists also check the
    // order between them.
    c.run(pos, hooks);
    EXPECT_EQ(pos.CurPoint(), c.curPoint);
    EXPECT_EQ(pos.QueuedCount(), 0u);
    EXPECT_EQ(TakeActs(), c.acts);
    EXPECT_EQ(TakeHooks(), c.hooks);
  }
}

// A moveable object for the stand-alone mover.
class UnitPosMoveItem final : public IMoveItem {
 public:
  explicit UnitPosMoveItem(Platform::Engine::Transform& trans) : mTrans(trans) {}
  Platform::Engine::Transform* MoveItemTrans() override { return &mTrans; }
  bool IsMoveable() const override { return true; }
  float CfgMoveSpeed() const override { return 2; }
  void OnMoveComplete() override { journal.push_back("complete"); }
  void OnSyncForce(int32_t face) override { journal.push_back("face " + std::to_string(face)); }
  void OnSyncPlayMoveAct(bool isPlayMove) override { journal.push_back(isPlayMove ? "run" : "stand"); }
  std::vector<std::string> journal;

 private:
  Platform::Engine::Transform& mTrans;
};

TEST_F(UnitPosTest, TheStandAloneMoverReachesItsTargetAndIgnoresItsOwnPlace) {
  auto object = world.Runtime().CreateObject("Mover");
  object->GetTransform().SetPosition({1, 1, 0});
  UnitPosMoveItem item(object->GetTransform());
  MoveCtrlComp& mover = *object->AddComponent<MoveCtrlComp>();
  mover.SetMoveItem(&item);
  mover.MoveTo(1, 1, 0);
  EXPECT_FALSE(mover.IsMove());
  EXPECT_EQ(item.journal, (std::vector<std::string>{}));

  // The level is static, so the old value is kept and put back after the walk; later tests would
  // otherwise run with 0.
  const int32_t level = Fun::NoticeLv.exchange(0);
  Platform::Engine::LogCapture log;
  mover.MoveTo(1, -3, 0.5f);
  EXPECT_TRUE(mover.IsMove());
  // The bound of 200 updates ends the loop even if the mover never arrives; the check on IsMove
  // below then fails.
  for (int i = 0; i < 200 && mover.IsMove(); ++i) mover.Move(0.1f);
  Fun::NoticeLv = level;
  EXPECT_FALSE(mover.IsMove());
  // The target lies straight below, from y 1 to y -3, so the item is told direction code 3. This
  // is the code itself, not the 1 or -1 that a unit view's hook gets.
  EXPECT_EQ(item.journal, (std::vector<std::string>{"face 3", "run", "stand", "complete"}));
  EXPECT_EQ(object->GetTransform().GetPosition().z, 0.5f);
  // The height must match exactly, while y may be off by about one update's travel.
  EXPECT_NEAR(object->GetTransform().GetPosition().y, -3, 0.11);
  bool logged = false;
  for (const std::string& line : log.Lines()) logged |= line.find(MoveCtrlComp::kReachedLog) != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace UnitTesting
