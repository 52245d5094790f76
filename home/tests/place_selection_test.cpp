/*
 * Checks how a home selects buildings and places new ones, from picking a cell to the server's
 * reply. Most tests call the selection component or the home, then compare the events sent,
 * described as short strings, and the tips shown. A placement starts with a held building, a
 * request files a separate temporary building, and the reply's callback turns that one into the
 * real building and may go on to the next in a series. Reading the events also empties the list,
 * so tests drain it before the step they want to look at.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/config_params.h"
#include "config/config_tools.h"
#include "game_utils/ports/data_tools.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/home_map_event.h"
#include "home/tests/place_recording_hooks.h"

namespace {

using BldTesting::BldLand;
using BldTesting::kDecor;
using BldTesting::kFarm;
using BldTesting::kGoldLv1;
using BldTesting::kNoBaseRow;
using PlaceTesting::RecordingHomeHooks;
using Ref = HomeBuildingDE::Ref;
using SelectEvent = HomeMapEvent::SelectBuildingEvent;
using ShowEvent = HomeMapEvent::ConstructionBuildingEvent;
using CreateEvent = HomeMapEvent::RequestCreateBuildingEvent;
using RewardEvent = HomeMapEvent::CreateBuildingRewardElementEvent;
using Param = CreateEvent::CreateFinishParam;

// Base-row fields the placement reads, set for one test and put back.
class PlaceBaseRowGuard {
 public:
  // The config row must exist, as its fields are read at once. row is declared before the saved
  // values, so it is already set when they are initialised from it.
  PlaceBaseRowGuard(int32_t baseId, int32_t maxNum, int32_t openType)
      : row(ConfigTools::GetBuildingConfig(baseId)), savedMax(row->MaxNum), savedOpen(row->OpenType) {
    row->MaxNum = maxNum;
    row->OpenType = openType;
  }
  ~PlaceBaseRowGuard() {
    row->MaxNum = savedMax;
    row->OpenType = savedOpen;
  }
  CommonLang::Ref<BuildingBaseConfigParam> row;
  int32_t savedMax, savedOpen;
};

// Swaps the row's boom reward for a new object instead of editing the present one, so putting the
// old pointer back restores it whole.
class PlaceRewardGuard {
 public:
  PlaceRewardGuard(int32_t upgradeId, const char* str, int32_t num)
      : row(ConfigTools::GetBuildingUpgradeConfig(upgradeId)), saved(row->BuildRewardBoom) {
    auto boom = std::make_shared<IDNumParam>();
    boom->Str = CommonLang::Str(str);
    boom->Num = num;
    row->BuildRewardBoom = boom;
  }
  ~PlaceRewardGuard() { row->BuildRewardBoom = saved; }
  CommonLang::Ref<BuildingUpgradeConfigParam> row;
  CommonLang::Ref<IDNumParam> saved;
};

// One event as "kind status id", the id -1 for no building.
std::string PlaceDescribe(const std::shared_ptr<BaseMapEvent>& e) {
  // A selection of building 5 with status 1 reads "select 1 5"; a cancelled placement that names
  // no building but jumps reads "construction 0 -1 jump".
  const auto id = [](const Ref& b) { return std::to_string(b != nullptr ? b->InstanceId() : -1); };
  if (auto s = std::dynamic_pointer_cast<SelectEvent>(e)) return "select " + std::to_string(int(s->Status)) + " " + id(s->BuildingDE);
  if (auto c = std::dynamic_pointer_cast<ShowEvent>(e))
    return "construction " + std::to_string(int(c->Status)) + " " + id(c->BuildingDE) + (c->IsJumpToBuilding ? " jump" : "");
  if (auto q = std::dynamic_pointer_cast<CreateEvent>(e))
    return "create " + std::to_string(q->upgradeCid) + " " + std::to_string(q->gridIndex);
  if (auto w = std::dynamic_pointer_cast<RewardEvent>(e))
    return "reward " + std::to_string(w->BuildingUid) + " " + std::to_string(w->Type) + " " + std::to_string(w->ItemCid) +
           " " + std::to_string(w->ItemNum);
  if (std::dynamic_pointer_cast<HomeMapEvent::BuildingValidEvent>(e)) return "valid";
  return "other";
}

class PlaceSelectionTest : public ::testing::Test {
 protected:
  // Declared before sel, which is a reference into this home and is bound while the fixture is
  // being built.
  RecordingHomeHooks r{BldLand(12, 12)};
  HomeSelectedBuildingComp& sel = r.Selected();

  // Only creates the building; nothing here files it with the construction component.
  Ref Exist(int64_t id, int32_t col, int32_t row) {
    return HomeBuildingDE::CreateExistBuilding(r.h.home, id, kGoldLv1, col, row, false);
  }
  // Events since the last call, described.
  std::vector<std::string> Events() {
    // Events have to be delivered before they can be read. Only the clear below empties the list,
    // so a test may call Deliver itself, look at the events and still get them from here.
    r.h.Deliver();
    std::vector<std::string> out;
    for (const auto& e : r.h.events) out.push_back(PlaceDescribe(e));
    r.h.events.clear();
    return out;
  }
};

TEST_F(PlaceSelectionTest, TheComponentsAreTheHomes) {
  EXPECT_EQ(r.h.home.Selected(), &sel);
  EXPECT_EQ(sel.GetMapCompType(), MapCompType::HomeSelectedBuildingComp);
  EXPECT_EQ(r.Opening().GetMapCompType(), MapCompType::HomeOpeningBuildingsComp);
  ASSERT_NE(r.Opening().recommendGrid, nullptr);
  EXPECT_TRUE(r.Opening().recommendGrid->IsEmpty());
}

// Selecting b while a is selected sends no cancel for a: the new selection simply replaces it, and
// the later cancel names b.
TEST_F(PlaceSelectionTest, SelectionEvents) {
  const Ref a = Exist(5, 1, 1), b = Exist(6, 4, 4);
  sel.CancelSelected();  // nothing selected: nothing sent
  sel.SelectedBuilding(a, true);
  EXPECT_TRUE(sel.SelectedState());
  sel.SelectedBuilding(b, false);
  EXPECT_EQ(sel.SelectedBuildingDE(), b);
  sel.CancelSelected();
  EXPECT_FALSE(sel.SelectedState());
  r.h.Deliver();
  for (const auto& e : r.h.events) EXPECT_EQ(e->TimeMS(), r.h.home.CurrentTimeMS());
  EXPECT_EQ(Events(), (std::vector<std::string>{"select 1 5", "select 1 6", "select 0 6"}));
}

TEST_F(PlaceSelectionTest, ResetNamesWhatItCancels) {
  sel.SelectedBuilding(Exist(5, 1, 1), true);
  // The fourth argument asks to continue a series. With nothing held yet a building is still
  // created, and the selection of 5 stays, which is why Reset finds both to cancel. With false the
  // selection would be cancelled here already, as the next test shows.
  sel.SetConstructionBuildingDE(kGoldLv1, 3, 3, true, false);
  const int64_t placed = sel.ConstructionBuildingDE()->InstanceId();
  Events();
  sel.Reset();
  // Reset names the placed building in its event, unlike the cancel that comes before a new
  // placement, which carries -1.
  EXPECT_EQ(Events(), (std::vector<std::string>{"select 0 5", "construction 0 " + std::to_string(placed) + " jump"}));
  EXPECT_FALSE(sel.SelectedState());
  EXPECT_FALSE(sel.IsConstruction());
  sel.Reset();
  EXPECT_TRUE(Events().empty());
}

TEST_F(PlaceSelectionTest, PlacingAnewCancelsFirstAContinuedSeriesMoves) {
  sel.SelectedBuilding(Exist(5, 1, 1), true);
  sel.SetConstructionBuildingDE(kGoldLv1, 3, 3, false, true);
  const Ref placed = sel.ConstructionBuildingDE();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->BuildingStatus(), BuildingStatusEnum::NotExist);
  const std::string id = std::to_string(placed->InstanceId());
  // The cancel of the construction goes out although nothing was being placed, so listeners see a
  // 0 before the 1 of each new placement.
  EXPECT_EQ(Events(), (std::vector<std::string>{"select 1 5", "select 0 5", "construction 0 -1 jump",
                                                "construction 1 " + id + " jump"}));

  sel.SetConstructionBuildingDE(kFarm, 6, 2, true, false);
  // Continuing reuses the held object: pivot and upgrade id change, the instance id does not, and
  // no cancel is sent.
  EXPECT_EQ(sel.ConstructionBuildingDE(), placed);
  EXPECT_EQ(placed->Location()->PivotCol(), 6);
  EXPECT_EQ(placed->Location()->PivotRow(), 2);
  EXPECT_EQ(placed->BuildingUpgradeCid(), kFarm);
  EXPECT_EQ(Events(), (std::vector<std::string>{"construction 1 " + id}));

  sel.SetConstructionBuildingDE(kGoldLv1, 3, 3, false, false);
  // placed keeps the earlier building alive, so the new one cannot sit at the same address and the
  // comparison is reliable.
  EXPECT_NE(sel.ConstructionBuildingDE(), placed);
}

TEST_F(PlaceSelectionTest, TheChecksTable) {
  struct Case {
    const char* name;
    // The two answers have opposite senses: 1 for maxNum means the maximum is reached and the
    // check fails, while 1 for costOk means the price can be paid.
    int maxNum;   // -1 unset, else the answer
    int costOk;   // -1 unset, else the answer
    bool passes;
    std::vector<int32_t> tips;
  };
  const std::vector<Case> cases{
      {"both unset", -1, -1, true, {}},
      {"room left and paid", 0, 1, true, {}},
      {"at the maximum", 1, 1, false, {950510011}},
      {"at the maximum, cost unasked", 1, -1, false, {950510011}},
      {"cannot pay", 0, 0, false, {940010012}},
      {"cannot pay, count unset", -1, 0, false, {940010012}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    r.tipPort->tips.clear();
    std::vector<std::string> asked;
    int reloads = 0;
    sel.Delegate_ReloadBuildingList = [&] { ++reloads; };
    // Nulled first, so a case with -1 runs with the check unset and not with the one the case
    // before installed.
    sel.Delegate_CheckBuildingMaxNum = nullptr;
    sel.Delegate_CheckBuildingCostEnougth = nullptr;
    if (c.maxNum >= 0)
      sel.Delegate_CheckBuildingMaxNum = [&](int32_t cid) {
        asked.push_back("max " + std::to_string(cid));
        return c.maxNum == 1;
      };
    if (c.costOk >= 0)
      sel.Delegate_CheckBuildingCostEnougth = [&](int32_t cid) {
        asked.push_back("cost " + std::to_string(cid));
        return c.costOk == 1;
      };
    // The delegates are in place by now, yet the expected list holds one question of each kind at
    // most, so starting a placement must not ask them itself.
    r.h.home.SetConstructionBuilding(kGoldLv1, r.Cell(2, 2), false);
    ASSERT_TRUE(sel.IsConstruction());
    Events();
    EXPECT_EQ(sel.CheckConstrcutionBuilding(sel.ConstructionBuildingDE()), c.passes);
    EXPECT_EQ(r.Langs(), c.tips);
    EXPECT_EQ(sel.IsConstruction(), c.passes);
    EXPECT_EQ(r.h.home.constructionBuildingBaseConfig != nullptr, c.passes);
    EXPECT_EQ(reloads, c.passes ? 0 : 1);
    // A failed check cancels the whole placement, configs included, and reloads the building list
    // once; a passed one sends nothing.
    EXPECT_EQ(Events(), c.passes ? std::vector<std::string>{} : std::vector<std::string>{"construction 0 -1 jump"});
    std::vector<std::string> expectAsked;
    if (c.maxNum >= 0) expectAsked.push_back("max 1");
    // The maximum is asked by base id, 1 for this building, and the cost by upgrade id. Reaching
    // the maximum ends the check, so the cost is then not asked.
    if (c.costOk >= 0 && c.maxNum != 1) expectAsked.push_back("cost " + std::to_string(kGoldLv1));
    EXPECT_EQ(asked, expectAsked);
  }
}

TEST_F(PlaceSelectionTest, StartingAPlacement) {
  // Missing rows stop silently.
  r.h.home.SetConstructionBuilding(12345, r.Cell(2, 2), true);
  r.h.home.SetConstructionBuilding(kNoBaseRow, r.Cell(2, 2), true);
  EXPECT_FALSE(sel.IsConstruction());
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(r.Langs().empty());

  // No place found: configs cleared, warning, nothing started.
  r.h.home.SetConstructionBuilding(kGoldLv1, -1, true);
  // A cell of -1 asks for a place to be found. Neither recommendation hook is set at this point,
  // so the search comes back empty.
  EXPECT_FALSE(sel.IsConstruction());
  EXPECT_EQ(r.h.home.constructionBuildingUpgradeConfig, nullptr);
  EXPECT_EQ(r.Langs(), (std::vector<int32_t>{950510101}));

  // A recommended cell becomes the pivot.
  r.CameraCentre({r.Cell(7, 3), r.Cell(8, 3), r.Cell(7, 4), r.Cell(8, 4)});
  // The hook offers the four cells of a 2 x 2 block, from (7, 3) to (8, 4), and the first of them
  // ends up as the pivot.
  r.h.home.SetConstructionBuilding(kGoldLv1, -1, true);
  ASSERT_TRUE(sel.IsConstruction());
  EXPECT_EQ(sel.ConstructionBuildingDE()->Location()->PivotGridIndex(), r.Cell(7, 3));
  EXPECT_EQ(r.h.home.constructionBuildingUpgradeConfig->ID, kGoldLv1);
  EXPECT_EQ(r.h.home.constructionBuildingBaseConfig->ID, 1);

  r.h.home.CancelConstructionBuilding();
  EXPECT_EQ(r.h.home.constructionBuildingUpgradeConfig, nullptr);
  EXPECT_EQ(r.h.home.constructionBuildingBaseConfig, nullptr);
}

TEST_F(PlaceSelectionTest, ContinuingASeries) {
  r.h.home.ContinueConstructionBuilding(nullptr, -1, true);
  // A building whose base row is absent is ignored like null, before any event is sent.
  r.h.home.ContinueConstructionBuilding(HomeBuildingDE::CreateTempBuilding(r.h.home, kNoBaseRow), -1, true);
  EXPECT_TRUE(Events().empty());

  r.h.home.SetConstructionBuilding(kGoldLv1, r.Cell(2, 2), false);
  const Ref held = sel.ConstructionBuildingDE();
  Events();
  // The temporary building only supplies the upgrade id for the next placement; the held building
  // takes it over and moves to (5, 6).
  r.h.home.ContinueConstructionBuilding(HomeBuildingDE::CreateTempBuilding(r.h.home, kFarm), r.Cell(5, 6), true);
  EXPECT_EQ(sel.ConstructionBuildingDE(), held);
  EXPECT_EQ(held->Location()->PivotGridIndex(), r.Cell(5, 6));
  EXPECT_EQ(r.h.home.constructionBuildingUpgradeConfig->ID, kFarm);
  EXPECT_EQ(Events(), (std::vector<std::string>{"construction 1 " + std::to_string(held->InstanceId()) + " jump"}));

  // No place for the next one: the placement is cancelled.
  r.h.home.ContinueConstructionBuilding(HomeBuildingDE::CreateTempBuilding(r.h.home, kGoldLv1), -1, true);
  EXPECT_FALSE(sel.IsConstruction());
  EXPECT_EQ(r.h.home.constructionBuildingBaseConfig, nullptr);
  EXPECT_EQ(r.Langs(), (std::vector<int32_t>{950510101}));
  EXPECT_EQ(Events(), (std::vector<std::string>{"construction 0 -1 jump"}));
}

// Adds the request and reply steps. Replies are made by calling the event's callback by hand, so a
// test decides when, and whether, the server answers.
class PlaceRequestTest : public PlaceSelectionTest {
 protected:
  // Places a building of `upgradeId` at (3, 3) and requests it; returns the
  // request event.
  std::shared_ptr<CreateEvent> Request(int32_t upgradeId, std::function<void()> success = nullptr) {
    r.h.home.SetConstructionBuilding(upgradeId, r.Cell(3, 3), false);
    Events();
    // Must be the held building itself, since any other is refused. The result is null if no
    // request went out, and the list is left empty, so later events come from the reply alone.
    sel.RequestConstrcutionBuilding(sel.ConstructionBuildingDE(), std::move(success));
    r.h.Deliver();
    std::shared_ptr<CreateEvent> request;
    for (const auto& e : r.h.events)
      if (auto q = std::dynamic_pointer_cast<CreateEvent>(e)) request = q;
    r.h.events.clear();
    return request;
  }
  // With both continue values at -1 the reply names no next building. The record sits at (3, 3),
  // the cell Request uses, where the temporary building is waiting.
  std::shared_ptr<Param> Reply(int64_t uid, int32_t continueCid = -1, int32_t continueCell = -1) {
    auto param = std::make_shared<Param>();
    param->homeBuildingInfo = std::make_shared<HomeBuildingInfo>();
    param->homeBuildingInfo->Uid = uid;
    param->homeBuildingInfo->MapGridIndex = r.Cell(3, 3);
    param->continueUpgradeCid = continueCid;
    param->continueGridIndex = continueCell;
    return param;
  }
  HomeConstructionComp& reg = *HomeConstructionComp::Of(r.h.home);
};

TEST_F(PlaceRequestTest, OnlyTheBuildingBeingPlacedIsRequested) {
  sel.RequestConstrcutionBuilding(Exist(5, 1, 1), nullptr);
  // Nothing is being placed here, so comparing null with the held building alone could match; null
  // has to be turned away as well.
  sel.RequestConstrcutionBuilding(nullptr, nullptr);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(reg.TempBuildingDic().empty());
}

TEST_F(PlaceRequestTest, TheRequestFilesATemporaryStandIn) {
  int reloads = 0;
  sel.Delegate_ReloadBuildingList = [&] { ++reloads; };
  const auto request = Request(kGoldLv1);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->upgradeCid, kGoldLv1);
  EXPECT_EQ(request->gridIndex, r.Cell(3, 3));
  EXPECT_EQ(reloads, 1);
  ASSERT_EQ(reg.TempBuildingDic().size(), 1u);
  const auto& [cell, temp] = reg.TempBuildingDic()[0];
  EXPECT_EQ(cell, r.Cell(3, 3));
  EXPECT_EQ(temp->InstanceId(), HomeConstructionComp::kConstructionStartID);
  EXPECT_EQ(temp->TempInstanceId(), HomeConstructionComp::kConstructionStartID);
  EXPECT_TRUE(temp->IsLocal());
  // Two separate objects: the held building can be cancelled or moved on while the temporary one
  // waits at its cell for the reply.
  EXPECT_NE(temp, sel.ConstructionBuildingDE());

  // A reply without a building record leaves everything in place.
  request->callback(nullptr);
  request->callback(std::make_shared<Param>());
  EXPECT_EQ(reg.TempBuildingDic().size(), 1u);
  EXPECT_TRUE(sel.IsConstruction());
  EXPECT_EQ(reloads, 1);
}

// The server's reply may come after the selection component went: the
// reply then changes nothing.
TEST_F(PlaceRequestTest, AReplyAfterTheComponentWentDoesNothing) {
  const auto request = Request(kGoldLv1);
  ASSERT_NE(request, nullptr);
  // sel refers to the component removed here, so nothing below may use it. The temporary building
  // lives in the construction component and stays filed.
  r.h.home.RemoveComponent(MapCompType::HomeSelectedBuildingComp);
  request->callback(Reply(500));
  EXPECT_EQ(reg.TempBuildingDic().size(), 1u);
}

TEST_F(PlaceRequestTest, TheFinishCallbackTable) {
  // A series continues only when a next id is given and the maximum is not 1. Opening needs a
  // maximum of 1, open type 1 and isSelect, and even then the decorations are not opened. The
  // reward is left out only for a decoration that is in stock.
  struct Case {
    const char* name;
    int32_t upgrade;
    int32_t baseId;
    int32_t maxNum, openType;
    int32_t stock;  // decorations held
    int32_t continueCid;
    bool isSelect;
    bool reward, continues, selects;
  };
  const std::vector<Case> cases{
      {"series continues", kGoldLv1, 1, 0, 0, 0, kFarm, true, true, true, false},
      {"no next building", kGoldLv1, 1, 0, 1, 0, -1, true, true, false, false},
      {"one of a kind never continues, opens", kGoldLv1, 1, 1, 1, 0, kFarm, true, true, false, true},
      {"one of a kind, not asked to select", kGoldLv1, 1, 1, 1, 0, kFarm, false, true, false, false},
      {"one of a kind, other open type", kGoldLv1, 1, 1, 0, 0, -1, true, true, false, false},
      {"decoration in stock: no reward", kDecor, 7, 1, 1, 2, -1, true, false, false, false},
      {"decoration out of stock: reward", kDecor, 7, 1, 1, 0, -1, true, true, false, false},
  };
  int64_t uid = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both guards live for one pass of the loop, so the rows are restored before the next case
    // changes them.
    PlaceBaseRowGuard base(c.baseId, c.maxNum, c.openType);
    PlaceRewardGuard reward(c.upgrade, "1901:3", 3);
    std::vector<int32_t> stockAsked;
    DataTools::GetCurrencyHaveNumByMoneyIDTypeValue = [&](int32_t id) {
      stockAsked.push_back(id);
      return c.stock;
    };
    sel.CancelSelected();
    int successes = 0;
    const auto request = Request(c.upgrade, [&] { ++successes; });
    ASSERT_NE(request, nullptr);
    // Kept from before the reply, to show that the very same object is filed under the server's
    // uid afterwards.
    const Ref temp = reg.TempBuildingDic().at(0).second;
    auto param = Reply(++uid, c.continueCid, r.Cell(8, 8));
    param->isSelect = c.isSelect;
    request->callback(param);

    EXPECT_EQ(reg.Get(uid), temp);  // the stand-in became the building
    EXPECT_TRUE(reg.TempBuildingDic().empty());
    EXPECT_EQ(successes, 1);
    // Only the decoration, base 7, asks for the stock, and asks once.
    EXPECT_EQ(stockAsked.size(), c.baseId == 7 ? 1u : 0u);
    std::vector<std::string> expected{"valid"};
    if (c.reward) expected.push_back("reward " + std::to_string(uid) + " 2 1901 3");
    // The finished placement is cancelled even when the series continues, so the next building is
    // announced after this with an event of its own. For the first case the list is valid, reward
    // 501, construction 0, construction 1.
    expected.push_back("construction 0 -1 jump");
    if (c.continues) expected.push_back("construction 1 " + std::to_string(sel.ConstructionBuildingDE()->InstanceId()));
    if (c.selects) expected.push_back("select 1 " + std::to_string(uid));
    std::vector<std::string> seen;
    // Kinds that PlaceDescribe does not know are skipped, so the order is checked among the known
    // ones only.
    for (const auto& e : Events())
      if (e != "other") seen.push_back(e);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(sel.IsConstruction(), c.continues);
    if (c.continues) {
      EXPECT_EQ(sel.ConstructionBuildingDE()->BuildingUpgradeCid(), kFarm);
      EXPECT_EQ(sel.ConstructionBuildingDE()->Location()->PivotGridIndex(), r.Cell(8, 8));
    }
    EXPECT_EQ(sel.SelectedState(), c.selects);
    // Clear the cells for the next case.
    sel.Reset();
    reg.Reset();
    r.h.events.clear();
    // The hook is shared by the process and refers to locals of this pass, so it is dropped before
    // they go.
    DataTools::GetCurrencyHaveNumByMoneyIDTypeValue = nullptr;
  }
}

TEST_F(PlaceRequestTest, AFailedCheckStopsTheSeries) {
  PlaceBaseRowGuard base(1, 0, 0);
  // Starting and requesting get through with this delegate in place; it is the reply's move to the
  // next building that asks for the cost and stops.
  sel.Delegate_CheckBuildingCostEnougth = [](int32_t) { return false; };
  const auto request = Request(kGoldLv1);
  request->callback(Reply(900, kFarm, r.Cell(8, 8)));
  EXPECT_FALSE(sel.IsConstruction());
  EXPECT_EQ(r.Langs(), (std::vector<int32_t>{940010012}));
}

}  // namespace
