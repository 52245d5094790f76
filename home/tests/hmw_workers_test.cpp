// The home map view's worker views: made once the worker's animation has
// loaded, one per worker, drawn and tapped as their kind asks, and let go
// with their registrations.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/skeleton/unit_animation.h"
#include "game_utils/fun.h"
#include "home/home_worker_comp.h"
#include "home/production_order.h"
#include "home/tests/hmw_fixture.h"
#include "home/tests/targeted_order.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_work_unit_obj.h"
#include "map_view/choice_map_item_type.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "ui/manager/ui_tools.h"

namespace {

using HmwOrder = HomeTesting::TargetedOrder;

// Follows a worker's view from the append call, through the asynchronous load of its animation, to
// its removal. The fixture makes the worker in the model, the test hands it to the view and
// settles some frames, and only then can the view be looked up by uid. Beside the view itself, the
// tests watch its registrations: the day and night list and, for fishermen, the list of items that
// can be tapped. UI hooks are shared static state, so each test that sets one clears it again
// after use.
class HmwWorkersTest : public HmwTesting::HmwTest {
 protected:
  bool DayNight(int64_t uid) const {
    const auto& units = view->UseDayNightUnits();
    return std::find(units.begin(), units.end(), uid) != units.end();
  }
  // Reads through the animation and its renderer without null checks, so it may be called only on
  // a view that has finished loading.
  static int32_t Order(const HomeWorkUnitObj& worker) {
    return worker.ActorAnimation()->GetRenderer()->GetSortingOrder();
  }
  // Compares addresses and never reads through the pointer, which lets a test ask about a view
  // that has already been removed.
  bool Tappable(const IChoiceMapItem* item) const {
    const auto& items = view->AllMapChoiceItems();
    return std::find(items.begin(), items.end(), item) != items.end();
  }
};

TEST_F(HmwWorkersTest, AWorkerAppendedTwiceWhileItLoadsGetsOneView) {
  auto worker = Worker(501, WorkerType::MapShow, 12);
  // Both appends happen before any frame is stepped, so the second arrives while the first load is
  // still pending and must not lead to a second view.
  view->OnAppendUnit(worker.get(), true);
  view->OnAppendUnit(worker.get(), true);
  EXPECT_EQ(view->GetWorkUnitObj(501), nullptr) << "made only when the animation is in";
  Settle();
  ASSERT_EQ(view->AllWorkers().size(), 1u);
  HomeWorkUnitObj* made = view->GetWorkUnitObj(501);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->WorkerUnit(), worker.get());
  EXPECT_EQ(made->ActorAnimation()->GetRenderer()->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(Order(*made), HomeMapObject::kUnitSortingOrder);
  EXPECT_TRUE(DayNight(501));
  EXPECT_FALSE(Tappable(made)) << "only fishermen are tapped";
  // Appending it again only initialises the view.
  view->OnAppendUnit(worker.get(), true);
  Settle();
  // The same pointer as before: a later append keeps the view instead of replacing it.
  EXPECT_EQ(view->GetWorkUnitObj(501), made);
}

TEST_F(HmwWorkersTest, RemovingTakesTheRegistrationsAndAppendingAgainMakesThemAnew) {
  auto worker = Worker(502, WorkerType::Fisherman, 14);
  view->OnAppendUnit(worker.get(), true);
  Settle();
  HomeWorkUnitObj* made = view->GetWorkUnitObj(502);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Tappable(made));
  EXPECT_EQ(made->ItemType(), ChoiceMapItemType::HomeWorker);
  // The template's BodySize of 2 counts in tile widths, whereas its BodyHeight of 3 is multiplied
  // by the view's own scale.
  EXPECT_FLOAT_EQ(made->ItemW(), 2 * map->GetPlayerHome()->GetMapBasicData()->viewTiledW);
  EXPECT_FLOAT_EQ(made->ItemH(), 3 * made->MScale());

  view->OnRemoveUnit(502);
  EXPECT_EQ(view->GetWorkUnitObj(502), nullptr);
  EXPECT_FALSE(DayNight(502));
  EXPECT_FALSE(Tappable(made));
  view->OnRemoveUnit(502);  // nothing left: nothing happens

  view->OnAppendUnit(worker.get(), true);
  Settle();
  EXPECT_NE(view->GetWorkUnitObj(502), nullptr);
  EXPECT_TRUE(DayNight(502));
}

TEST_F(HmwWorkersTest, AWorkerWithoutATemplateGetsNoViewAndOneLogLine) {
  std::vector<std::string> lines;
  // The level is shared by the whole process. The old value is kept and put back before the
  // checks, so a failing check can't leave it changed for later tests.
  const int32_t notice = Fun::NoticeLv.exchange(0);
  const int64_t token = Platform::Engine::EngineLog::Subscribe(
      [&](const Platform::Engine::LogEntry& entry) { lines.push_back(entry.text); });
  auto worker = Worker(503, WorkerType::MapShow, 12, 99);
  view->OnAppendUnit(worker.get(), true);
  Settle();
  // The subscriber holds a reference to lines, so it has to be gone before that vector is.
  Platform::Engine::EngineLog::Unsubscribe(token);
  Fun::NoticeLv = notice;

  EXPECT_EQ(view->GetWorkUnitObj(503), nullptr);
  // Requires at least one line naming template 99; other log lines may be there too.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.find("UnitInfo == Null    99 ") != std::string::npos; }),
            lines.end());
}

TEST_F(HmwWorkersTest, AlphaAndOrderOfNewWorkers) {
  auto invalid = Worker(511, WorkerType::Production, 12);
  // The false marks this order as invalid, which should give the view kInvalidWorkerAlpha in place
  // of the 0.8 set below.
  invalid->OrderComp()->DoWorkerOrder(std::make_shared<HmwOrder>(map->GetPlayerHome(), 0, false));
  auto farm = Worker(512, WorkerType::Production, 13);
  auto farmOrder = std::make_shared<HmwOrder>(map->GetPlayerHome(), 0, true);
  // This order is valid but waits on farmland: the view takes the common alpha, yet is still drawn
  // at the front order.
  farmOrder->IsFarmlandWait = true;
  farm->OrderComp()->DoWorkerOrder(farmOrder);
  auto plain = Worker(513, WorkerType::MapShow, 14);

  // An empty list still sets the alpha of workers made later.
  view->ChangeWorkerUnitObjAlpha({}, 0.8f);
  EXPECT_FLOAT_EQ(view->workerUnitObjAlpha, 0.8f);
  view->OnAppendUnit(invalid.get(), true);
  view->OnAppendUnit(farm.get(), true);
  view->OnAppendUnit(plain.get(), true);
  Settle();
  HomeWorkUnitObj* invalidView = view->GetWorkUnitObj(511);
  HomeWorkUnitObj* farmView = view->GetWorkUnitObj(512);
  HomeWorkUnitObj* plainView = view->GetWorkUnitObj(513);
  ASSERT_TRUE(invalidView != nullptr && farmView != nullptr && plainView != nullptr);
  // The alpha change runs before the initialisation.
  EXPECT_FLOAT_EQ(invalidView->TintAlpha(), HomeMapObject::kInvalidWorkerAlpha);
  EXPECT_EQ(Order(*invalidView), HomeMapObject::kWorkerFrontOrder);
  EXPECT_FLOAT_EQ(farmView->TintAlpha(), 0.8f);
  EXPECT_EQ(Order(*farmView), HomeMapObject::kWorkerFrontOrder);
  EXPECT_FLOAT_EQ(plainView->TintAlpha(), 0.8f);
  EXPECT_EQ(Order(*plainView), HomeMapObject::kUnitSortingOrder);

  // Touches the views that exist now and leaves the stored value alone, so a worker appended after
  // this would still start at 0.8.
  view->ChangeAllWorkerAlpha(0.3f);
  EXPECT_FLOAT_EQ(plainView->TintAlpha(), 0.3f);
  EXPECT_FLOAT_EQ(view->workerUnitObjAlpha, 0.8f) << "the alpha for new workers stays";
}

TEST_F(HmwWorkersTest, WorkersOfABuildingFollowItsDrag) {
  auto a = Worker(521, WorkerType::Production, 12);
  // The second argument is the building uid, 31 here and 32 for the other worker; the lookup and
  // the drag below select by it.
  a->OrderComp()->DoWorkerOrder(std::make_shared<HmwOrder>(map->GetPlayerHome(), 31, true));
  auto b = Worker(522, WorkerType::Production, 13);
  b->OrderComp()->DoWorkerOrder(std::make_shared<HmwOrder>(map->GetPlayerHome(), 32, true));
  view->OnAppendUnit(a.get(), true);
  view->OnAppendUnit(b.get(), true);
  Settle();
  const auto mine = view->GetWorkerUnitObjListByBuildingUid(31);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine.front(), view->GetWorkUnitObj(521));

  // Each entry packs worker and building into one number: worker 521 told of building 31 gives 521
  // * 1000 + 31 = 521031. Had worker 522 been told as well, 522031 would follow.
  std::vector<int64_t> dragged;
  for (auto& worker : {a, b})
    worker->WorkerOperate()->AddListener(OnBuildingDragHandler{[&dragged, id = worker->ID()](int64_t building) {
      dragged.push_back(id * 1000 + building);
    }});
  view->OnSycnWorkerPosByBuildingUid(Building(31));
  // Null stands for no building and must reach no listener.
  view->OnSycnWorkerPosByBuildingUid(nullptr);
  EXPECT_EQ(dragged, (std::vector<int64_t>{521031}));
}

TEST_F(HmwWorkersTest, TappingAFishermanMovesToHisFishingSpot) {
  view->OnAppendFishingSpot(55, 1);
  auto fisherman = Worker(531, WorkerType::Fisherman, 54);
  // The fisherman stands on cell 54 but works the spot on 55. The tap is sent for 54, so the
  // screen can open only if the view goes by this location.
  fisherman->BindBuilding()->WorkingMapLocation = 55;
  view->OnAppendUnit(fisherman.get(), true);
  Settle();
  HomeWorkUnitObj* made = view->GetWorkUnitObj(531);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(view->GetHomeFishingSpotObj(55), nullptr);
  // Checked again after the load, since the tap depends on the location still being in place.
  ASSERT_EQ(fisherman->BindBuilding()->WorkingMapLocation, 55);
  std::vector<int32_t> opened;
  UITools::ShowFormByFunc = [&](int32_t function, std::shared_ptr<UITools::UIParam>, UITools::Action) {
    opened.push_back(function);
  };
  view->ClickChoiceMapItem(made, 54, nullptr);
  Settle(10);
  // The hook refers to the local vector opened, so it must be cleared before the test returns.
  UITools::ShowFormByFunc = nullptr;
  EXPECT_EQ(opened, std::vector<int32_t>{UITools::F_Home_GoFish}) << "the spot the fisherman works opens its screen";
}

TEST_F(HmwWorkersTest, TheTravellingMerchant) {
  auto merchant = Worker(541, WorkerType::TravelMerchant, 12);
  merchant->OrderComp()->DoWorkerOrder(std::make_shared<HmwOrder>(map->GetPlayerHome(), 0, true));
  std::vector<std::pair<bool, bool>> bubbles;  // (visible, with a view)
  view->Delegate_VisibleTravelMerchantBubbleUI = [&](bool visible, const std::shared_ptr<TravelMerchantOrder>&,
                                                     HomeWorkUnitObj* shown) {
    bubbles.emplace_back(visible, shown != nullptr);
  };
  view->OnAppendUnit(merchant.get(), true);
  Settle();
  ASSERT_EQ(view->GetTravelMerchantWorkerUnitObj(), view->GetWorkUnitObj(541));
  // Exactly one call is expected, made once the view exists and passing it along.
  EXPECT_EQ(bubbles, (std::vector<std::pair<bool, bool>>{{true, true}}));

  std::vector<bool> shown;
  merchant->WorkerOperate()->AddListener(OnVisibleHandler{[&](bool visible) { shown.push_back(visible); }});
  // Without the check hook nothing happens.
  view->TravelMerchantVisible(false);
  EXPECT_TRUE(shown.empty());
  UITools::CheckTravelMerchantCome = [] { return true; };
  // While the hook says the merchant is here, hiding him notifies his listeners and takes the
  // bubble down without a view, but his view stays.
  view->TravelMerchantVisible(false);
  EXPECT_EQ(shown, std::vector<bool>{false});
  EXPECT_EQ(bubbles.back(), std::make_pair(false, false));
  // The merchant has gone: his event goes from the model, and his view with it.
  UITools::CheckTravelMerchantCome = [] { return false; };
  // Asked to show him, yet the hook now answers false, and that answer wins: the view is removed
  // even though the argument is true.
  view->TravelMerchantVisible(true);
  UITools::CheckTravelMerchantCome = nullptr;
  EXPECT_EQ(view->GetWorkUnitObj(541), nullptr);
  EXPECT_EQ(view->GetTravelMerchantWorkerUnitObj(), nullptr);

  std::vector<int32_t> opened;
  UITools::ShowFormByFunc = [&](int32_t function, std::shared_ptr<UITools::UIParam>, UITools::Action) {
    opened.push_back(function);
  };
  // With no merchant view left to move to, the call opens the merchant's function screen instead.
  view->CameraMoveToTravelMerchant();
  UITools::ShowFormByFunc = nullptr;
  EXPECT_EQ(opened, std::vector<int32_t>{HomeMapObject::kTravelMerchantFunction});
}

TEST_F(HmwWorkersTest, TheTeardownRemovesOneWorkerAFrame) {
  // The view is given a raw pointer from a temporary; the fixture's workers list holds the worker
  // alive.
  for (int64_t uid : {551, 552, 553}) view->OnAppendUnit(Worker(uid, WorkerType::MapShow, 12).get(), true);
  Settle();
  ASSERT_EQ(view->AllWorkers().size(), 3u);
  view->OnRemoveWorkerUnitList({552});
  EXPECT_EQ(view->AllWorkers().size(), 2u);
  // No frame is stepped before the checks, so the view's worker list and the day and night list
  // must both be empty when the call returns.
  view->OnRemoveAllWorkers();
  EXPECT_TRUE(view->AllWorkers().empty());
  EXPECT_TRUE(view->UseDayNightUnits().empty());
}

}  // namespace
