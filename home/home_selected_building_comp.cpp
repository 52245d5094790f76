/*
 * Holds the selected building and the one being placed, and announces changes to them as map
 * events. A placement runs from SetConstructionBuildingDE to RequestConstrcutionBuilding, which
 * files a local temporary building and sends a create event carrying a finish callback. Once that
 * callback receives a building record, it has the registry turn the temporary building into the
 * real one, closes the placement, and may then continue the series or select the new building. The
 * callback can run after this component is destroyed, so it tests a shared flag before touching
 * any member.
 */
#include "home/home_selected_building_comp.h"

#include <utility>

#include "base/lang/str.h"
#include "config/config_params.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/ports/data_tools.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/home_map_event.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "home/player_home_type.h"
#include "ui/manager/ui_manager.h"

namespace {

constexpr int32_t kSelBuildingTypeDecoration = 2;
constexpr int32_t kSelBuildingTypeBuilding = 1;

}  // namespace

HomeSelectedBuildingComp::HomeSelectedBuildingComp(BaseMap& map)
    : MapComponent(map), playerHome(dynamic_cast<PlayerHome*>(&map)) {
  // The placement methods use playerHome without testing it, so they rely on the map being a
  // PlayerHome; for another map the cast gives null and the component is marked invalid.
  isValid = playerHome != nullptr;
  needUpdate = false;
}

// Pending finish callbacks hold their own reference to the flag, so it can still be read after the
// component's memory is gone.
HomeSelectedBuildingComp::~HomeSelectedBuildingComp() { *mAlive = false; }

void HomeSelectedBuildingComp::ShowWarning(int32_t lang) {
  FloatText::Show(lang, CommonLang::Str(), 0.25f, "Warning");
}

void HomeSelectedBuildingComp::SendSelect(const BuildingRef& building, int32_t status) {
  auto event = std::make_shared<HomeMapEvent::SelectBuildingEvent>(mBaseMap->CurrentTimeMS());
  event->BuildingDE = building;
  event->Status = static_cast<HomeMapEvent::SelectStatusEnum>(status);
  mBaseMap->SendMapEvent(std::move(event));
}

// Status 1 announces a placement and 0 ends it; building may be null with 0, as CancelConstruction
// sends it.
void HomeSelectedBuildingComp::SendConstruction(const BuildingRef& building, int32_t status, bool jump) {
  auto event = std::make_shared<HomeMapEvent::ConstructionBuildingEvent>(mBaseMap->CurrentTimeMS());
  event->BuildingDE = building;
  event->Status = static_cast<HomeMapEvent::ConstructionStatusEnum>(status);
  event->IsJumpToBuilding = jump;
  mBaseMap->SendMapEvent(std::move(event));
}

// Each event goes out before its pointer is dropped, so listeners still learn which building was
// let go.
void HomeSelectedBuildingComp::Reset() {
  if (selectBuildingDE != nullptr) {
    SendSelect(selectBuildingDE, 0);
    selectBuildingDE.reset();
  }
  if (constructionBuildingDE != nullptr) {
    SendConstruction(constructionBuildingDE, 0, true);
    constructionBuildingDE.reset();
  }
}

// Replaces an earlier selection without sending status 0 for it.
void HomeSelectedBuildingComp::SelectedBuilding(const BuildingRef& buildingDE, bool /*closeMenus*/) {
  selectBuildingDE = buildingDE;
  SendSelect(buildingDE, 1);
}

void HomeSelectedBuildingComp::CancelSelected() {
  if (selectBuildingDE == nullptr) return;
  SendSelect(selectBuildingDE, 0);
  selectBuildingDE.reset();
}

void HomeSelectedBuildingComp::SetConstructionBuildingDE(int32_t upgradeConfigId, int32_t pivotCol, int32_t pivotRow,
                                                         bool isContinue, bool jumpToBuilding) {
  if (!isContinue) {
    CancelSelected();
    CancelConstruction();
  }
  // Continuing a series changes the held object in place, so references to it still pass the
  // identity test in RequestConstrcutionBuilding. After the cancel above, or when a series has
  // nothing held, a new one is created.
  if (constructionBuildingDE != nullptr)
    constructionBuildingDE->Set(upgradeConfigId, pivotCol, pivotRow);
  else
    constructionBuildingDE = HomeBuildingDE::CreateNotExistBuilding(*playerHome, upgradeConfigId, pivotCol, pivotRow,
                                                                    false);
  SendConstruction(constructionBuildingDE, 1, jumpToBuilding);
}

// Sends its event even when nothing is held, so a placement that is not a continuation is
// announced as status 0 and then status 1.
void HomeSelectedBuildingComp::CancelConstruction() {
  SendConstruction(nullptr, 0, true);
  constructionBuildingDE.reset();
}

void HomeSelectedBuildingComp::CancelConstructionBuildingOperate(bool /*isConstruction*/) {
  // Runs a copy, because the handler may replace the delegate while it is being called.
  if (const ReloadBuildingListHandler reload = Delegate_ReloadBuildingList) reload();
  if (UIManager* ui = UIManager::Instance()) ui->CloseForm(std::string(kEditForm));
  CancelConstruction();
  playerHome->CancelConstructionBuilding();
}

bool HomeSelectedBuildingComp::CheckConstrcutionBuilding(const BuildingRef& homeBuildingDE) {
  int32_t failText = 0;
  // Copies: a check may replace the checks.
  const CheckBuildingMaxNumHandler atMax = Delegate_CheckBuildingMaxNum;
  const CheckBuildingCostEnougthHandler enough = Delegate_CheckBuildingCostEnougth;
  // The count limit comes first and the cost is tested only if it passes, so a building that fails
  // both shows kTextMaxNum.
  if (atMax && atMax(homeBuildingDE->BuildingBaseCid()))
    failText = kTextMaxNum;
  else if (enough && !enough(homeBuildingDE->BuildingUpgradeCid()))
    failText = kTextCost;
  if (failText == 0) return true;
  // homeBuildingDE may refer to constructionBuildingDE itself, which this call empties, so it must
  // not be read from here on.
  CancelConstructionBuildingOperate(false);
  ShowWarning(failText);
  return false;
}

void HomeSelectedBuildingComp::RequestConstrcutionBuilding(const BuildingRef& homeBuildingDE,
                                                           std::function<void()> successCallback) {
  // Compares pointers, not contents: an equal building that is not the held object is ignored.
  if (homeBuildingDE == nullptr || homeBuildingDE != constructionBuildingDE) return;
  HomeConstructionComp* construction = HomeConstructionComp::Of(*playerHome);
  BuildingLocationComp* location = homeBuildingDE->Location();
  // Tested before anything is filed, so giving up here leaves no temporary building behind.
  if (construction == nullptr || location == nullptr) return;
  const int32_t upgradeCid = homeBuildingDE->BuildingUpgradeCid();
  const int32_t pivotCol = location->PivotCol();
  const int32_t pivotRow = location->PivotRow();
  const int32_t pivotCell = location->PivotGridIndex();

  const int64_t tempId = construction->GetTempConstructionID();
  BuildingRef temp = HomeBuildingDE::CreateExistBuilding(*playerHome, tempId, upgradeCid, pivotCol, pivotRow, false);
  temp->SetIsLocal(true);
  temp->SetTempInstanceId(tempId);
  // Filed before the event is sent, since a handler may answer at once and finish expects the
  // temporary building to be registered.
  construction->AppendTempBuilding(pivotCell, temp);

  // Taken before the request, so finish judges the stock as it was at placement. A decoration with
  // 3 in stock gives 3 and earns no boom event; with none in stock, or for other building types,
  // the count is 0 and the event may be sent.
  int32_t backpackCount = 0;
  if (temp->BaseConfig() != nullptr && temp->BaseConfig()->BuildingType == kSelBuildingTypeDecoration &&
      temp->UpgradeConfig() != nullptr)
    backpackCount = DataTools::GetCurrencyHaveNumByMoneyIDTypeValue(temp->UpgradeConfig()->RecoveryITotem);

  using Event = HomeMapEvent::RequestCreateBuildingEvent;
  auto finish = [this, alive = mAlive, temp, backpackCount, successCallback = std::move(successCallback)](
                    const std::shared_ptr<Event::CreateFinishParam>& param) {
    // The flag must be tested first: once it is false, this dangles and playerHome cannot be read.
    if (!*alive || param == nullptr || param->homeBuildingInfo == nullptr) return;
    HomeConstructionComp* registry = HomeConstructionComp::Of(*playerHome);
    if (registry == nullptr) return;
    const int64_t uid = param->homeBuildingInfo->Uid;
    registry->ChangeTempBuilding(*param->homeBuildingInfo);
    const BuildingRef building = registry->Get(uid);
    if (building != nullptr && backpackCount < 1 && building->UpgradeConfig() != nullptr) {
      const auto& boom = building->UpgradeConfig()->BuildRewardBoom;
      if (boom != nullptr && !boom->Str.IsNullOrEmpty()) {
        mBaseMap->SendMapEvent(std::make_shared<HomeMapEvent::CreateBuildingRewardElementEvent>(
            uid, kRewardType, kRewardItemCid, boom->Num, mBaseMap->CurrentTimeMS()));
      }
    }
    // A worker record that comes with the building moves in asleep; its
    // work position places it.
    if (param->homeWorkerInfo != nullptr) {
      if (HomeWorkerComp* workers = playerHome->Worker())
        workers->DispatchProductionWorker(param->homeWorkerInfo, PlayerHomeType::UnitStatus_Sleep, -1, -1, true,
                                          false);
    }
    // Has to come before the follow-up below, because it clears constructionBuildingDE and would
    // otherwise cancel the next placement in the series.
    CancelConstructionBuildingOperate(false);
    registry->RemoveTempBuilding(temp->TempInstanceId());
    const auto& base = building != nullptr ? building->BaseConfig() : temp->BaseConfig();
    // MaxNum 5 with a continueUpgradeCid other than -1 starts the next placement if its checks
    // pass; with -1 nothing follows. MaxNum 1 never continues, and the new building is selected
    // only if its type, OpenType and isSelect all allow it.
    if (base != nullptr && base->MaxNum != 1) {
      if (param->continueUpgradeCid != -1) {
        BuildingRef next = HomeBuildingDE::CreateTempBuilding(*playerHome, param->continueUpgradeCid);
        if (next != nullptr && CheckConstrcutionBuilding(next))
          playerHome->ContinueConstructionBuilding(next, param->continueGridIndex, param->isJump);
      }
    } else if (base != nullptr && building != nullptr && building->BuildingType() == kSelBuildingTypeBuilding &&
               base->OpenType == 1 && param->isSelect) {
      SelectedBuilding(building, true);
    }
    if (successCallback) successCallback();
  };
  mBaseMap->SendMapEvent(
      std::make_shared<Event>(upgradeCid, pivotCell, std::move(finish), mBaseMap->CurrentTimeMS()));
  if (const ReloadBuildingListHandler reload = Delegate_ReloadBuildingList) reload();
}
