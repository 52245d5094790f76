// Fishing spots: set-up on a cell with the script layer's effects and
// fisherman, the tap test, reuse from the pool, removal of the fisherman,
// and the camera move that opens the fishing screen and gives the home
// back when it closes (at once when no screen can open).

#include <memory>
#include <vector>

#include "game_utils/ports/data_tools.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/testing/home_fixtures.h"
#include "home/tests/prp_fixture.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/worker_unit_comps.h"
#include "ui/manager/ui_tools.h"

namespace PrpTesting {
namespace {

// Exercises fishing spots from set-up through tapping, reuse and the camera move. Spot()
// initialises a view, during which the host's two hooks, filled in by SetUp, give it an effect and
// a bound fisherman. The camera tests then follow three separate pieces of state: host.moving for
// the camera travel, host.inputBlocked for map input, and the UI manager's hide-all switch. They
// do not change together, so the order of the checks around each Run() matters.
class PrpFishingSpotTest : public PrpTest {
 protected:
  void SetUp() override {
    PrpTest::SetUp();
    // The script layer's hooks: one effect a spot, and a fisherman.
    host.onSpotEffect = [this](HomeFishingSpotObj& spot) {
      spot.AppendEffect(host.MakeEffect(&spot.GetTransform(), "fx"));
    };
    // Increments before use, so the first fisherman has id 501 and each set-up, including a reused
    // spot's, gets an id not used before in the test.
    host.onSpotWorker = [this](HomeFishingSpotObj& spot) {
      spot.BindFishermanWorker(HomeTesting::PlaceWorkerOnLogic(h.home, ++lastWorker, 0).get());
    };
  }
  void TearDown() override {
    // This hook and the function-open handler outlive the test object, and the tests' lambdas
    // capture locals, so both are cleared here.
    UITools::ShowFormByFunc = nullptr;
    DataTools::ClearIsFunctionOpenHandler();
    PrpTest::TearDown();
  }
  HomeFishingSpotObj& Spot(int32_t cell, int32_t quality = 2) {
    HomeFishingSpotObj& spot = MakeView<HomeFishingSpotObj>("spot");
    spot.OnInitParam(&host, cell, quality);
    return spot;
  }
  // Asks the home and not the spot, so a fisherman who was merely unbound but still stands in the
  // home would be noticed.
  bool HasWorker(int64_t id) { return h.home.Worker()->GetWorkerUnitByUid(id) != nullptr; }

  int64_t lastWorker = 500;
};

TEST_F(PrpFishingSpotTest, SpotStandsOnItsCellWithItsEffectAndFisherman) {
  const int32_t cell = Cell(3, 5);
  HomeFishingSpotObj& spot = Spot(cell, 4);
  EXPECT_EQ(spot.GetTransform().GetPosition(), PosOf(cell));
  EXPECT_EQ(spot.MoveToEndPos(), PosOf(cell));
  EXPECT_EQ(spot.MapLocation(), cell);
  EXPECT_EQ(spot.GridCol(), 3);
  EXPECT_EQ(spot.GridRow(), 5);
  EXPECT_EQ(spot.Quality(), 4);
  EXPECT_EQ(spot.ItemType(), ChoiceMapItemType::HomeFishingSpot);
  EXPECT_EQ(spot.ItemW(), host.grid->viewTiledW);

  ASSERT_EQ(spot.EffectComps().size(), 1u);
  auto* effect = host.madeEffects.back();
  EXPECT_EQ(effect->sortingLayer, "MapSorting");
  EXPECT_EQ(effect->order, 320);
  EXPECT_TRUE(effect->rendered);
  spot.AppendEffect(effect);  // listed already
  EXPECT_EQ(spot.EffectComps().size(), 1u);

  ASSERT_NE(spot.FishermanWorker(), nullptr);
  // The fisherman is bound to a building entry whose working cell is the spot's own cell.
  EXPECT_EQ(spot.FishermanWorker()->BindBuilding()->WorkingMapLocation, cell);
}

TEST_F(PrpFishingSpotTest, TapHitsOnlyTheSpotsCell) {
  const int32_t cell = Cell(4, 4);
  HomeFishingSpotObj& spot = Spot(cell);
  struct Case {
    int32_t col, row;
    bool hit;
  };
  for (const Case& c : {Case{4, 4, true}, Case{5, 4, false}, Case{4, 3, false}, Case{3, 5, false}}) {
    const auto p = PosOf(Cell(c.col, c.row));
    EXPECT_EQ(spot.IsInChoiceRange(p.x, p.y), c.hit) << c.col << "," << c.row;
    // The tap test leaves the cell it worked out in tempGrid, on a miss too: the tap at (5, 4)
    // returns false and still stores {5, 4}. The check must therefore follow the call above.
    EXPECT_EQ(spot.tempGrid, (Platform::Engine::Vector2Int{c.col, c.row}));
    EXPECT_EQ(spot.IsInViewArea(Cell(c.col, c.row)), c.hit);
  }
}

TEST_F(PrpFishingSpotTest, DisposeRemovesTheFishermanAndReuseForgetsTheOldCell) {
  HomeFishingSpotObj& spot = Spot(Cell(1, 1));
  // The id and the effect are noted first, since Dispose clears both from the spot.
  const int64_t first = spot.FishermanWorker()->ID();
  auto* oldEffect = host.madeEffects.back();
  ASSERT_TRUE(HasWorker(first));

  spot.Dispose();
  EXPECT_FALSE(HasWorker(first));
  EXPECT_EQ(spot.FishermanWorker(), nullptr);
  EXPECT_TRUE(oldEffect->destroyed);  // back to the effect pool
  EXPECT_TRUE(spot.EffectComps().empty());

  spot.OnInitParam(&host, Cell(6, 2), 1);
  EXPECT_EQ(spot.GetTransform().GetPosition(), PosOf(Cell(6, 2)));
  ASSERT_EQ(spot.EffectComps().size(), 1u);
  // Reuse runs the host's hooks again, so the spot has to show a newly made effect and not the one
  // it gave up.
  EXPECT_NE(spot.EffectComps()[0].Get(), oldEffect);
  EXPECT_TRUE(HasWorker(spot.FishermanWorker()->ID()));
}

// Without the fishing screen's hook nothing would ever close the zoom:
// input and UI come back when the screen would have opened.
TEST_F(PrpFishingSpotTest, WithoutTheScreenHookTheHomeComesBackAtOnce) {
  HomeFishingSpotObj& spot = Spot(Cell(2, 6));
  // Blocking input, hiding the UI and marking the move all happen inside the call, before any
  // frame has run.
  spot.CameraMoveToFisherman(nullptr);
  EXPECT_TRUE(host.inputBlocked);
  EXPECT_TRUE(host.moving);
  EXPECT_TRUE(ui->IsHideAllUI());

  // One frame past the quarter second, so the moment at which the screen would open has surely
  // been reached.
  Run(0.25f + kStep);
  EXPECT_FALSE(host.inputBlocked);
  EXPECT_FALSE(ui->IsHideAllUI());
  // The camera still needs time to travel back after input has returned; it ends at 4.0, the size
  // the fixture gave it.
  Run(1.0f);
  EXPECT_FALSE(host.moving);
  EXPECT_EQ(camera->GetOrthographicSize(), 4.0f);
}

TEST_F(PrpFishingSpotTest, ScreenOpensAfterAQuarterSecondAndItsCloseGivesTheHomeBack) {
  const int32_t cell = Cell(2, 6);
  HomeFishingSpotObj& spot = Spot(cell);
  std::vector<int32_t> opened;
  UITools::ShowFormByFunc = [&](int32_t func, std::shared_ptr<UITools::UIParam> param, UITools::Action) {
    opened.push_back(func);
    // An assert inside the lambda leaves only the lambda; the test body goes on.
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->args->size(), 1u);
  };
  spot.CameraMoveToFisherman(nullptr);
  Run(0.125f);
  EXPECT_TRUE(opened.empty());
  // This call must be ignored because host.moving is still set; otherwise the list below would
  // hold 35 twice.
  spot.CameraMoveToFisherman(nullptr);  // a second tap while moving
  Run(0.5f);
  EXPECT_EQ(opened, std::vector<int32_t>{35});
  // The zoom runs from 4.0 down to 0.5 and ends centred on the spot's cell.
  EXPECT_EQ(camera->GetOrthographicSize(), 0.5f);
  EXPECT_EQ(camera->GetTransform().GetPosition(), PosOf(cell));
  // The end of the camera move does not end the block on input; only the closing of the screen
  // does that.
  EXPECT_FALSE(host.moving);
  EXPECT_TRUE(host.inputBlocked);  // until the screen closes
  EXPECT_TRUE(ui->IsHideAllUI());

  // Closing gives input and UI back at once, while the camera starts a second move that ends
  // within the 0.75 s below.
  spot.CloseFishing();
  EXPECT_FALSE(host.inputBlocked);
  EXPECT_FALSE(ui->IsHideAllUI());
  EXPECT_TRUE(host.moving);
  Run(0.75f);
  EXPECT_FALSE(host.moving);
  EXPECT_EQ(camera->GetOrthographicSize(), 4.0f);
}

TEST_F(PrpFishingSpotTest, ClosedFunctionStopsTheMove) {
  HomeFishingSpotObj& spot = Spot(Cell(2, 6));
  // Every function but 35 counts as open. The refusal has to come before anything is blocked or
  // hidden, and the second run below shows that nothing was merely delayed.
  DataTools::RegistIsFunctionOpenHandler([](int32_t func) { return func != 35; });
  spot.CameraMoveToFisherman(nullptr);
  EXPECT_FALSE(host.inputBlocked);
  EXPECT_FALSE(host.moving);
  EXPECT_FALSE(ui->IsHideAllUI());
  Run(1.0f);
  EXPECT_EQ(camera->GetOrthographicSize(), 4.0f);
}

}  // namespace
}  // namespace PrpTesting
