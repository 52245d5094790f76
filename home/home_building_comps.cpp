/*
 * Runs a building's working status, its production progress and the holding of its work points.
 * The collect component's Update depends on the status component: it reports progress only while
 * the status is not Idle, and sets a Working building to Idle once its time is up. Status changes
 * reach listeners through ChangeStatus. The console component works apart from both, from tables
 * that Init builds out of the building's config and that must exist before a point can be given
 * out.
 */
#include "home/home_building_comps.h"

#include <algorithm>
#include <cmath>

#include "base/lang/numeric.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "home/home_building_de.h"
#include "home/player_home.h"

namespace {

constexpr int32_t kHbcSubFarmland = 3;
constexpr int32_t kHbcSubKitchen = 4;
constexpr int64_t kHbcBubbleDelayMinMs = 500;
constexpr int64_t kHbcBubbleDelayMaxMs = 1000;

// Whole seconds of a millisecond span, rounded down.
int32_t HbcFloorSeconds(int64_t ms) {
  // Floors rather than truncates: 1999 ms gives 1, and -500 ms gives -1.
  return CommonLang::SaturateCast<int32_t>(std::floor(static_cast<double>(static_cast<float>(ms) / 1000.0f)));
}

}  // namespace

// ---- BuildingStatusComp

void BuildingStatusComp::Disable() {
  // Listeners go first and the status is set directly, so disabling a building notifies nobody.
  onBuildingChangeStatus.Clear();
  status = StatusEnum::Idle;
}

void BuildingStatusComp::ChangeStatus(StatusEnum newStatus) {
  if (status == newStatus) return;
  // Stored before the call, so a listener that reads Status() sees the new value.
  status = newStatus;
  onBuildingChangeStatus.Call(newStatus);
}

// ---- BuildingCollectComp

void BuildingCollectComp::Init() {
  const int32_t sub = homeBuildingDE->BuildingSub();
  isKitchen = sub == kHbcSubKitchen;
  isFarmland = sub == kHbcSubFarmland;
}

void BuildingCollectComp::RemoveAllListener() {
  onProgressHandler = nullptr;
  onIntervalRewardHandler = nullptr;
  onKitchenProgressHandler = nullptr;
}

void BuildingCollectComp::SetProductInfo(int64_t lastReceiveTimeMS, int64_t finishTimeMS, int32_t productCid,
                                         int32_t productTime) {
  if (homeBuildingDE == nullptr) return;
  this->lastReceiveTimeMS = lastReceiveTimeMS;
  this->finishTimeMS = finishTimeMS;
  // The plant config is looked up only when the product changes. A productTime of -1 means the
  // config's own Time is used.
  if (productCid != homePlantationCid) {
    homePlantationCid = productCid;
    if (const auto plant = ConfigTools::GetHomePlantConfigParam(productCid)) {
      productTimeS = productTime == -1 ? plant->Time : productTime;
      showTime = plant->ShowTime;
    }
  }
  // A finish time still ahead leaves the reporting to Update. With none set, or one already past,
  // the handlers are told zero at once.
  if (finishTimeMS >= 1 && finishTimeMS >= homeBuildingDE->GetPlayerHome().CurrentTimeMS()) return;
  if (onProgressHandler) onProgressHandler(0, 0);
  if (onKitchenProgressHandler) onKitchenProgressHandler(0, hasReward);
}

bool BuildingCollectComp::IntervalPassed(int64_t spanMS) const {
  // Zero means no interval and would otherwise divide by zero. With an interval of 60000, a span
  // of 59999 gives false and 60000 gives true.
  if (intervalTime == 0) return false;
  return spanMS / intervalTime > 0;
}

void BuildingCollectComp::Update(int64_t& currentTimeMS, int32_t /*frame*/) {
  if (homeBuildingDE == nullptr) return;
  BuildingStatusComp* statusComp = homeBuildingDE->StatusComp();
  if (statusComp == nullptr) return;
  const int64_t now = currentTimeMS;
  // A waitTimeMS of -1 means no notice is pending. This stands before the Idle check, so a notice
  // already scheduled still fires after the building has gone idle.
  if (waitTimeMS != -1 && now >= waitTimeMS) {
    waitTimeMS = -1;
    if (onIntervalRewardHandler) onIntervalRewardHandler();
  }
  if (statusComp->Status() == BuildingStatusComp::StatusEnum::Idle) return;
  if (finishTimeMS < now) {
    if (isKitchen) {
      remainingTimeS = 0;
      if (finishTimeMS != 0) {
        // Measured up to the finish, not up to now, so time after the end of production earns
        // nothing. The return below also leaves a finished kitchen in its current status; only a
        // finish time of 0 goes on to the change to Idle.
        if (!hasReward) hasReward = IntervalPassed(finishTimeMS - lastReceiveTimeMS);
        if (onKitchenProgressHandler) onKitchenProgressHandler(0, hasReward);
        return;
      }
      if (onKitchenProgressHandler) onKitchenProgressHandler(0, hasReward);
    }
    if (statusComp->Status() == BuildingStatusComp::StatusEnum::Working) {
      statusComp->ChangeStatus(BuildingStatusComp::StatusEnum::Idle);
    }
    return;
  }
  remainingTimeS = HbcFloorSeconds(finishTimeMS - now);
  if (isKitchen) {
    // Once true, hasReward is not cleared by Update, even if a later span would be too short.
    if (!hasReward) hasReward = IntervalPassed(now - lastReceiveTimeMS);
    if (onKitchenProgressHandler) onKitchenProgressHandler(remainingTimeS, hasReward);
    return;
  }
  if (isFarmland) {
    if (productTimeS != 0) {
      // The share left of the current product, in ten-thousandths. With 130 s remaining and 60 s
      // per product, 130 % 60 is 10, and 10 * 10000 / 60 floors to 1666.
      remainingPercent = CommonLang::SaturateCast<int64_t>(std::floor(
          static_cast<double>(static_cast<float>(static_cast<int64_t>(remainingTimeS % productTimeS) * 10000) /
                              static_cast<float>(productTimeS))));
    }
    if (onProgressHandler) onProgressHandler(remainingTimeS, remainingPercent);
  } else {
    const int32_t seconds = HbcFloorSeconds(now - lastReceiveTimeMS);
    // With a showTime of 30, 65 elapsed seconds give 5 and 60 give 0, which schedules a notice.
    // With a showTime of 0, the value is 0 only during the first second after the last receipt.
    waitInterval = showTime != 0 ? seconds % showTime : seconds;
  }
  // A farmland keeps its first waitInterval (0), so its notice is pushed
  // back on every tick; kept as the bubbles have always behaved.
  if (waitInterval == 0) {
    // Ticks that still find 0 draw a new time, so the delay counts from the last of them.
    waitTimeMS = now + homeBuildingDE->GetPlayerHome().RandomRange(kHbcBubbleDelayMinMs, kHbcBubbleDelayMaxMs);
  }
}

// ---- BuildingConsoleComp

void BuildingConsoleComp::Init() {
  consoleIndexDic.clear();
  consolePointDic.clear();
  const auto& base = homeBuildingDE->BaseConfig();
  const int32_t count = base != nullptr && base->WorkPos != nullptr ? base->WorkPos->Count() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t key = homeBuildingDE->GetConsolePos(i);
    const bool known = std::any_of(consolePointDic.begin(), consolePointDic.end(),
                                   [&](const auto& entry) { return entry.first == key; });
    if (known) continue;  // two points on one cell: the first holds it
    consolePointDic.emplace_back(key, false);
    consoleIndexDic.emplace_back(key, i);
  }
  // Builds the work indices in ascending order of their logic cells, with keys as the matching
  // sorted cells. Cells 40, 12 and 25 for indices 0, 1 and 2 give the order 1, 2, 0.
  consoleOrderList.clear();
  std::vector<int32_t> keys;
  const int32_t n = ConfigTools::GetBuildingWorkPosCount(homeBuildingDE->BuildingBaseCid());
  for (int32_t i = 0; i < n; ++i) {
    const auto pos = ConfigTools::GetBuildingWorkPosByWorkIndex(homeBuildingDE->BuildingBaseCid(), i);
    if (pos == nullptr) continue;
    const int32_t cell = homeBuildingDE->GetLogicByInsideConfigGrid(pos->GridIndex, pos->SubGridIndex);
    const auto at = std::find_if(keys.begin(), keys.end(), [&](int32_t k) { return k > cell; });
    // Taken before the insert, which invalidates the iterator.
    const auto offset = at - keys.begin();
    keys.insert(at, cell);
    consoleOrderList.insert(consoleOrderList.begin() + offset, i);
  }
}

// Returns the cell key of the first free point without holding it; the caller must pass that key
// to SetConsoleIndex. The result is -1 when no point is free.
int32_t BuildingConsoleComp::DistributeConsoleIndex() const {
  for (const auto& [key, held] : consolePointDic) {
    if (!held) return key;
  }
  return -1;
}

// Despite its name, index is a cell key here, while CancelConsoleIndex takes a point index and
// maps it to its key first. Mixing the two would hold or free the wrong point, or none.
void BuildingConsoleComp::SetConsoleIndex(int32_t index) {
  for (auto& [key, held] : consolePointDic) {
    if (key == index) held = true;
  }
}

void BuildingConsoleComp::CancelConsoleIndex(int32_t index) {
  for (const auto& [key, pointIndex] : consoleIndexDic) {
    if (pointIndex != index) continue;
    for (auto& [pointKey, held] : consolePointDic) {
      if (pointKey == key) held = false;
    }
  }
}

// Also -1 for a point that Init skipped because an earlier one has the same cell.
int32_t BuildingConsoleComp::GetConsoleIndexKey(int32_t workingIndex) const {
  for (const auto& [key, index] : consoleIndexDic) {
    if (index == workingIndex) return key;
  }
  return -1;
}

int32_t BuildingConsoleComp::GetConsoleIndexValue(int32_t mapIndex) const {
  for (const auto& [key, index] : consoleIndexDic) {
    if (key == mapIndex) return index;
  }
  return -1;
}

// The rank of a work point by cell: in the example at Init, index 0 on cell 40 gets 2. An index
// not in the list gives -1.
int32_t BuildingConsoleComp::GetZOrder(int32_t consoleIndex) const {
  const auto it = std::find(consoleOrderList.begin(), consoleOrderList.end(), consoleIndex);
  return it != consoleOrderList.end() ? static_cast<int32_t>(it - consoleOrderList.begin()) : -1;
}
