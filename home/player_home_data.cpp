/*
 * Answers questions about a home by walking its building and worker records and resolving each
 * record's config id into rows at the moment of asking. Queries loop over a copied list of shared
 * pointers taken from the record map, so they see current records without holding the map itself.
 * A worker whose BindBuildingUid is 0 counts as free, and this one field splits the job and no-job
 * lists and decides who can be dispatched or merged. Finish times are compared in milliseconds
 * with one sampled clock. Level, mood and stock changes are stored here too, and listeners are
 * told through separate calls or straight after the store.
 */
#include "home/player_home_data.h"

#include <cmath>
#include <limits>
#include <tuple>

#include "account/data_main.h"
#include "base/lang/numeric.h"
#include "account/player_data.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_host.h"
#include "home/player_home.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/manager/ui_manager.h"

namespace {

// Building sub kinds the store's rules name.
constexpr int32_t kPhdSubGold = 2;
constexpr int32_t kPhdSubFarmland = 3;
constexpr int32_t kPhdSubKitchen = 4;
constexpr int32_t kPhdSubFishGround = 5;
constexpr int32_t kPhdSubFishPond = 19;
constexpr int32_t kPhdTopQuality = 7;

CommonLang::Ref<BuildingBaseConfigParam> PhdBaseRow(const HomeBuildingInfo& info) {
  return ConfigTools::GetBuildingConfigByUpgradeCfgID(info.UpgradeCid);
}

// A building record carries only its upgrade id; level, worker slots and produce time come from
// this row, while kind and highest level come from the base row reached through the same id.
CommonLang::Ref<BuildingUpgradeConfigParam> PhdUpgradeRow(const HomeBuildingInfo& info) {
  return ConfigTools::GetBuildingUpgradeConfig(info.UpgradeCid);
}

// The record's sub kind; -1 without a base row, so that no kind matches.
int32_t PhdSubOf(const HomeBuildingInfo& info) {
  const auto base = PhdBaseRow(info);
  return base != nullptr ? base->BuildingSub : -1;
}

bool PhdContains(const std::vector<int64_t>& ids, int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

CommonLang::Ref<HomeWorkerSynsConfigParam> PhdSynsRow(const HomeWorkerInfo& info) {
  return ConfigTools::GetHomeWorkerSynsConfigParam(info.WorkerSynsCid);
}

// Whole seconds of a millisecond span, rounded down.
int32_t PhdWholeSeconds(int64_t ms) {
  return CommonLang::SaturateCast<int32_t>(std::floor(static_cast<double>(static_cast<float>(ms) / 1000.0f)));
}

}  // namespace

// The connection's handlers point back at this store, so the destructor has to release them before
// the object is gone.
PlayerHomeData::PlayerHomeData() { RegistHomelandS2C(); }
PlayerHomeData::~PlayerHomeData() { ReleaseHomelandS2C(); }

// Without a UI manager the 0 makes every positive finish time look as if it were still to come.
int64_t PlayerHomeData::Now() {
  const UIManager* ui = UIManager::Existing();
  return ui != nullptr ? ui->CurrentTime : 0;
}

// Stores the level in both places but tells no listener; CallHomeLvChange is a separate step for
// the caller.
void PlayerHomeData::SetHomelandLv(int32_t lv) {
  homelandLevel = lv;
  DataMain::SetPlayerHomeLv(lv);
}

bool PlayerHomeData::CanOneKeyCompose() const {
  if (isLocal) return true;
  const ConstantConfig* constant = ConfigMain::constant.get();
  if (constant == nullptr) return false;
  return ConstantReaders::CanOneKeyCompose(*constant, PlayerData::PlayerLevel(), false);
}

// ---- Records.

void PlayerHomeData::AppendBuilding(BuildingRef info) {
  if (info == nullptr) return;
  // The uid is copied out first: argument evaluation order is not fixed, so reading it beside the
  // move could find info already emptied.
  const int64_t uid = info->Uid;
  allBuildingDic.TryAdd(uid, std::move(info));
}

void PlayerHomeData::AppendWorker(WorkerRef info) {
  if (info == nullptr) return;
  const int64_t uid = info->Uid;
  allWorkerDic.TryAdd(uid, std::move(info));
}

void PlayerHomeData::ChangeWorkerWorkingPosIndex(int64_t workerUid, int32_t index) {
  // The record is shared, so everyone holding this worker's pointer sees the new position. An
  // unknown uid is ignored.
  if (WorkerRef* worker = allWorkerDic.Find(workerUid)) (*worker)->WorkingPosIndex = index;
}

// The reused result lists, the mood listeners and the decoration stock are not touched; the lists
// keep the old records alive until their next read.
void PlayerHomeData::ClearRecords() {
  allBuildingDic.Clear();
  allWorkerDic.Clear();
  homelandBoom = 0;
}

// Copying the pointers lets a caller change the map while it loops over the result, and keeps each
// record alive meanwhile. The list is fixed, but the records in it are the live ones.
PlayerHomeData::BuildingList PlayerHomeData::Buildings() {
  BuildingList list;
  list.reserve(allBuildingDic.size());
  allBuildingDic.ForEach([&](int64_t, const BuildingRef& info) { list.push_back(info); });
  return list;
}

PlayerHomeData::WorkerList PlayerHomeData::Workers() {
  WorkerList list;
  list.reserve(allWorkerDic.size());
  allWorkerDic.ForEach([&](int64_t, const WorkerRef& info) { list.push_back(info); });
  return list;
}

// ---- Decoration stock.

void PlayerHomeData::SetBackpacksDecorateBuildingCount(int32_t cfgID, int32_t count) {
  BackpacksDecorateBuildingCount[cfgID] = count;
}

void PlayerHomeData::SubBackpacksDecorateBuildingCount(int32_t cfgID) { BackpacksDecorateBuildingCount[cfgID] -= 1; }

int32_t PlayerHomeData::GetBackpacksDecorateBuildingCount(int32_t cfgID) const {
  const auto it = BackpacksDecorateBuildingCount.find(cfgID);
  return it != BackpacksDecorateBuildingCount.end() ? it->second : 0;
}

// ---- Listeners.

int32_t PlayerHomeData::HomeLvChangeAddListener(HomeLvListener listener) {
  return HomeLvChangeAction.Add(std::move(listener));
}

void PlayerHomeData::HomeLvChangeRemoveListener(int32_t listenerId) { HomeLvChangeAction.Remove(listenerId); }

void PlayerHomeData::CallHomeLvChange(int32_t level) const { HomeLvChangeAction.Call(level); }

void PlayerHomeData::AddMoodListener(int64_t uid, MoodListener listener) {
  if (!listener) return;
  // The callable is held by shared pointer so that ChangeWorkerHungryType can keep it alive during
  // its own call. As TryAdd keeps an existing entry, replacing a listener means removing the old
  // one first.
  workerMoodListenerDic.TryAdd(uid, std::make_shared<MoodListener>(std::move(listener)));
}

void PlayerHomeData::RemoveMoodListener(int64_t uid) { workerMoodListenerDic.Erase(uid); }

void PlayerHomeData::ChangeWorkerHungryType(int32_t quality, int32_t type) {
  // Stored before the calls, so a listener that asks WorkerMoodTypeOf already gets the new type.
  workerMoodTypeDic[quality] = type;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid == 0) continue;
    // Looked up anew for each worker, so a listener removed by an earlier callback in this loop is
    // no longer called.
    const auto* listener = workerMoodListenerDic.Find(worker->Uid);
    if (listener != nullptr && *listener != nullptr) {
      const std::shared_ptr<MoodListener> held = *listener;  // it may remove itself
      (*held)(type);
    }
  }
}

int32_t PlayerHomeData::WorkerMoodTypeOf(int32_t quality) const {
  const auto it = workerMoodTypeDic.find(quality);
  return it != workerMoodTypeDic.end() ? it->second : 0;
}

void PlayerHomeData::RegistHomelandBoomChangeAction(std::function<void()> action) {
  HomelandBoomChangeAction = std::move(action);
}

// ---- Building queries.

const PlayerHomeData::BuildingList& PlayerHomeData::AllBuildingList() {
  allBuildingList = Buildings();
  return allBuildingList;
}

PlayerHomeData::BuildingRef PlayerHomeData::GetBuildingInfo(int64_t uid) const {
  // The cast only lets a const method use the map's Find; the map is not changed through it.
  const BuildingRef* info = const_cast<BuildingDic&>(allBuildingDic).Find(uid);
  return info != nullptr ? *info : nullptr;
}

bool PlayerHomeData::CheckBuildingLvIsMax(int64_t uid) const {
  const BuildingRef info = GetBuildingInfo(uid);
  if (info == nullptr) return false;
  const auto upgrade = PhdUpgradeRow(*info);
  const auto base = PhdBaseRow(*info);
  if (upgrade == nullptr || base == nullptr) return false;
  // Level 4 of 5 answers true and level 5 of 5 false. A missing record or row is false too, so
  // false alone does not prove that the top level is reached.
  return upgrade->BuildingLv < base->MaxLv;
}

// With several buildings of the kind, the earliest in map order wins. 0 means none, and
// CheckHasBuildingByBuildingSub relies on that.
int64_t PlayerHomeData::GetBuildingUidByType(int32_t type) {
  for (const BuildingRef& info : Buildings()) {
    if (PhdSubOf(*info) == type) return info->Uid;
  }
  return 0;
}

int64_t PlayerHomeData::GetKitchenBuildingUid() { return GetBuildingUidByType(kPhdSubKitchen); }

int32_t PlayerHomeData::GetFishpondBuildingUpgradeCid() {
  for (const BuildingRef& info : Buildings()) {
    if (PhdSubOf(*info) == kPhdSubFishPond) return info->UpgradeCid;
  }
  return 0;
}

// An unknown building reads 0 here, not the -1 that PhdSubOf gives, so the two must not be swapped
// where a caller compares the result.
int32_t PlayerHomeData::GetBuildingSubEnumValue(int64_t uid) const {
  const BuildingRef info = GetBuildingInfo(uid);
  if (info == nullptr) return 0;
  const auto base = PhdBaseRow(*info);
  return base != nullptr ? base->BuildingSub : 0;
}

bool PlayerHomeData::CheckHasBuildingByBuildingSub(int32_t sub) { return GetBuildingUidByType(sub) != 0; }

// An empty list means there are records but none of this kind, so callers have to handle both null
// and empty.
std::shared_ptr<PlayerHomeData::BuildingList> PlayerHomeData::GetBuildingInfosByBuildingSub(int32_t sub) {
  if (allBuildingDic.empty()) return nullptr;
  auto list = std::make_shared<BuildingList>();
  for (const BuildingRef& info : Buildings()) {
    if (PhdSubOf(*info) == sub) list->push_back(info);
  }
  return list;
}

int64_t PlayerHomeData::GetRecentlyBuildingUid(int32_t sub) {
  const int64_t now = Now();
  BuildingRef best;
  for (const BuildingRef& info : Buildings()) {
    // Only buildings still running compete, and the earliest finish wins. With now at 1000 and
    // finishes at 900, 1500 and 1200, the one at 1200 is chosen; equal finishes keep the first in
    // map order.
    if (PhdSubOf(*info) != sub || info->ProgressFinishTime <= now) continue;
    if (best == nullptr || info->ProgressFinishTime < best->ProgressFinishTime) best = info;
  }
  return best != nullptr ? best->Uid : 0;
}

int32_t PlayerHomeData::GetBuildingHaveCount(int32_t baseCfgID) {
  int32_t count = 0;
  for (const BuildingRef& info : Buildings()) {
    const auto upgrade = PhdUpgradeRow(*info);
    if (upgrade != nullptr && upgrade->BuildingBase == baseCfgID) ++count;
  }
  return count;
}

// The answer is the number owned, or 0 when the base id has no config row; no limit is read from
// that row.
int32_t PlayerHomeData::CheckMaxBuildingCount(int32_t buildingBaseCid) {
  if (ConfigTools::GetBuildingConfig(buildingBaseCid) == nullptr) return 0;
  return GetBuildingHaveCount(buildingBaseCid);
}

int32_t PlayerHomeData::GetBuildingCountByBuildingBaseCid(int32_t buildingBaseCid) {
  if (allBuildingDic.empty()) return 0;
  return GetBuildingHaveCount(buildingBaseCid);
}

std::shared_ptr<PlayerHomeData::BuildingList> PlayerHomeData::GetCanDispatchBuildingList() {
  std::shared_ptr<BuildingList> list;
  for (const BuildingRef& info : Buildings()) {
    const auto upgrade = PhdUpgradeRow(*info);
    const auto base = PhdBaseRow(*info);
    if (upgrade == nullptr || base == nullptr || upgrade->WorkerNum <= 0) continue;
    const int32_t sub = base->BuildingSub;
    // Having worker slots is not enough: the kind must be one of these four, which leaves out the
    // kitchen.
    if (sub != kPhdSubGold && sub != kPhdSubFarmland && sub != kPhdSubFishGround && sub != kPhdSubFishPond) continue;
    if (list == nullptr) list = std::make_shared<BuildingList>();
    list->push_back(info);
  }
  return list;
}

bool PlayerHomeData::GetBuildingHasReceiveReward(int64_t uid) const {
  const BuildingRef info = GetBuildingInfo(uid);
  return info != nullptr && info->HasRewardCanReceive;
}

int64_t PlayerHomeData::GetBuildingProgressFinishTime(int64_t uid) const {
  const BuildingRef info = GetBuildingInfo(uid);
  return info != nullptr ? info->ProgressFinishTime : 0;
}

int32_t PlayerHomeData::GetBuildingRemainingTime(int64_t uid) const {
  const BuildingRef info = GetBuildingInfo(uid);
  const int64_t now = Now();
  if (info == nullptr || now >= info->ProgressFinishTime) return 0;
  // Less than a full second left also reads 0, so 0 does not prove that the building is done: 999
  // ms gives 0 and 1999 ms gives 1.
  return PhdWholeSeconds(info->ProgressFinishTime - now);
}

int32_t PlayerHomeData::GetBuildingProgressMaxValue(int64_t uid) const {
  const BuildingRef info = GetBuildingInfo(uid);
  if (info == nullptr) return 0;
  const auto upgrade = PhdUpgradeRow(*info);
  return upgrade != nullptr ? upgrade->MaxProduceTime : 0;
}

// Choosing all skips the kitchen and any record without a base row. Naming one uid applies no such
// filter, so a kitchen can still be chosen by its own uid.
std::vector<PlayerHomeData::BuildingRef> PlayerHomeData::SpeedupChosen(bool isAll, int64_t uid) {
  std::vector<BuildingRef> chosen;
  if (!isAll) {
    if (BuildingRef info = GetBuildingInfo(uid)) chosen.push_back(std::move(info));
    return chosen;
  }
  for (const BuildingRef& info : Buildings()) {
    const auto base = PhdBaseRow(*info);
    if (base != nullptr && base->BuildingSub != kPhdSubKitchen) chosen.push_back(info);
  }
  return chosen;
}

int64_t PlayerHomeData::GetBuildingSpeedupFinishTime(bool isAll, int64_t uid) {
  const int64_t now = Now();
  int64_t sum = 0;
  for (const BuildingRef& info : SpeedupChosen(isAll, uid)) {
    const int64_t left = info->ProgressFinishTime - now;
    if (left > 0) sum += left;
  }
  // The remaining times are added up, as if the buildings ran one after another. With now at 1000
  // and finishes at 4000, 3000 and 500, the sum is 3000 + 2000 and the answer 6000. When nothing
  // is running the answer is 0, not now.
  return sum >= 1 ? now + sum : 0;
}

int64_t PlayerHomeData::GetBuildingSpeedupProgressValue(bool isAll, int64_t uid) {
  const int64_t now = Now();
  int64_t sum = 0;
  for (const BuildingRef& info : SpeedupChosen(isAll, uid)) {
    // Counts the same running buildings as GetBuildingSpeedupFinishTime, so the two results
    // describe one set; a finished building adds nothing.
    if (info->ProgressFinishTime > now) sum += GetBuildingProgressMaxValue(info->Uid);
  }
  return sum;
}

// Asks the live building in the construction component instead of counting worker records bound to
// the uid.
int32_t PlayerHomeData::GetWorkerNumByBuildingUid(int64_t uid) const {
  if (allBuildingDic.empty() || GetBuildingInfo(uid) == nullptr || homeMap == nullptr) return 0;
  PlayerHome* home = homeMap->Home();
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  if (construction == nullptr) return 0;
  const auto building = construction->Get(uid);
  return building != nullptr ? building->WorkerNum() : 0;
}

// ---- Worker queries.

bool PlayerHomeData::WorkerOrderLess(const HomeWorkerInfo& a, const HomeWorkerInfo& b) noexcept {
  if (a.WorkerSynsCid != b.WorkerSynsCid) return a.WorkerSynsCid > b.WorkerSynsCid;
  if (a.ResidentCid != b.ResidentCid) return a.ResidentCid < b.ResidentCid;
  return a.Uid < b.Uid;
}

PlayerHomeData::WorkerRef PlayerHomeData::GetWorkerInfo(int64_t uid) const {
  const WorkerRef* info = const_cast<WorkerDic&>(allWorkerDic).Find(uid);
  return info != nullptr ? *info : nullptr;
}

void PlayerHomeData::FillSortedWorkers(WorkerList& list, bool withJob) {
  list.clear();
  for (const WorkerRef& worker : Workers()) {
    if ((worker->BindBuildingUid != 0) == withJob) list.push_back(worker);
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const WorkerRef& a, const WorkerRef& b) { return WorkerOrderLess(*a, *b); });
}

const PlayerHomeData::WorkerList& PlayerHomeData::AllJobWorkerList() {
  FillSortedWorkers(allJobWorkerList, true);
  return allJobWorkerList;
}

// CheckNotJobWorker and GetLeisureWorker refill this same list, so do not call them while looping
// over the returned reference; copy the list first if it has to last.
const PlayerHomeData::WorkerList& PlayerHomeData::AllNoJobWorkerList() {
  FillSortedWorkers(allNoJobWorkerList, false);
  return allNoJobWorkerList;
}

bool PlayerHomeData::CheckNotJobWorker() { return !AllNoJobWorkerList().empty(); }

// Since the list is sorted, this gives the free worker with the highest synthesis id that is not
// in idList, or 0 when none is left.
int64_t PlayerHomeData::GetLeisureWorker(const std::vector<int64_t>& idList) {
  for (const WorkerRef& worker : AllNoJobWorkerList()) {
    if (!PhdContains(idList, worker->Uid)) return worker->Uid;
  }
  return 0;
}

// A buildingUid of 0 matches the free workers, because that is what their binding holds.
std::vector<int64_t> PlayerHomeData::GetBuildingWorkerUidList(int64_t buildingUid) {
  std::vector<int64_t> ids;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid == buildingUid) ids.push_back(worker->Uid);
  }
  return ids;
}

PlayerHomeData::WorkerList PlayerHomeData::GetBuildingWorkerInfoList(int64_t buildingUid) {
  WorkerList list;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid == buildingUid) list.push_back(worker);
  }
  // The stable sort keeps workers that share a position index in map order.
  std::stable_sort(list.begin(), list.end(),
                   [](const WorkerRef& a, const WorkerRef& b) { return a->WorkingPosIndex < b->WorkingPosIndex; });
  return list;
}

PlayerHomeData::WorkerRef PlayerHomeData::GetBuildingHighestLevelWorkerInfo(int64_t buildingUid) {
  WorkerRef best;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid != buildingUid) continue;
    if (best == nullptr || worker->WorkerSynsCid < best->WorkerSynsCid) best = worker;
  }
  return best;
}

PlayerHomeData::WorkerRef PlayerHomeData::GetBuildingLvUpNeedWorkerInfo(int32_t residentCid, int32_t workerSynsCid,
                                                                       const std::vector<int64_t>& excludeUids) {
  WorkerRef best;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid != 0 || PhdContains(excludeUids, worker->Uid)) continue;
    if (worker->ResidentCid != residentCid || worker->WorkerSynsCid < workerSynsCid) continue;
    // Picks the lowest synthesis id that still meets the demand, so higher workers are not used
    // up. Asked for 3 with free workers at 5, 4 and 2, it gives the one at 4. The resident id is
    // equal for all who get here, so the uid settles ties.
    if (best == nullptr ||
        std::tie(worker->ResidentCid, worker->WorkerSynsCid, worker->Uid) <
            std::tie(best->ResidentCid, best->WorkerSynsCid, best->Uid)) {
      best = worker;
    }
  }
  return best;
}

PlayerHomeData::WorkerRef PlayerHomeData::GetCanDispatchWorker(int32_t quality) {
  if (allWorkerDic.empty()) return nullptr;
  WorkerRef best;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid != 0) continue;
    // -1 accepts any quality and skips the config lookup, so a worker without a synthesis row can
    // be chosen only in that case.
    if (quality != -1) {
      const auto syns = PhdSynsRow(*worker);
      if (syns == nullptr || syns->Quality != quality) continue;
    }
    // Goes the opposite way from GetBuildingLvUpNeedWorkerInfo: the highest synthesis id wins,
    // then the lowest uid.
    if (best == nullptr || worker->WorkerSynsCid > best->WorkerSynsCid ||
        (worker->WorkerSynsCid == best->WorkerSynsCid && worker->Uid < best->Uid)) {
      best = worker;
    }
  }
  return best;
}

// A worker has no finish time of its own; it takes that of the building it is bound to.
int64_t PlayerHomeData::GetWorkerJobFinishTime(int64_t workerUid) const {
  const WorkerRef worker = GetWorkerInfo(workerUid);
  if (worker == nullptr) return 0;
  const BuildingRef building = GetBuildingInfo(worker->BindBuildingUid);
  return building != nullptr ? building->ProgressFinishTime : 0;
}

bool PlayerHomeData::CheckWorkerUpgrade(int32_t quality) {
  if (quality == kPhdTopQuality) return false;
  int32_t count = 0;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid != 0) continue;
    const auto syns = PhdSynsRow(*worker);
    // The count goes up only after the quality has matched, because && stops early; the second
    // match ends the scan.
    if (syns != nullptr && syns->Quality == quality && ++count >= 2) return true;
  }
  return false;
}

bool PlayerHomeData::CheckAllWorkerUpgrade() {
  std::map<int32_t, int32_t> byQuality;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid != 0) continue;
    const auto syns = PhdSynsRow(*worker);
    if (syns != nullptr && ++byQuality[syns->Quality] >= 2) return true;
  }
  return false;
}

std::map<int32_t, int32_t> PlayerHomeData::GetLeisureWorkerMergeShowDic(bool /*isMan*/) {
  const ConstantConfig* constant = ConfigMain::constant.get();
  const int32_t maxLv = constant != nullptr ? constant->HomeWorkerMaxLv : 0;
  std::map<int32_t, int32_t> n;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid != 0) continue;
    if (const auto syns = PhdSynsRow(*worker)) n[syns->Level] += 1;
  }
  std::map<int32_t, int32_t> merged;  // c[L]: level-L workers once the level below has merged
  std::map<int32_t, int32_t> result;
  // Levels must run upward, since each needs the merged count of the level below. The loop stops
  // before maxLv, so the top level gets no entry, and without a constant table the map is empty.
  for (int32_t level = 1; level < maxLv; ++level) {
    const int32_t here = n[level];
    merged[level] = level == 1 ? here : here + merged[level - 1] / 2;
    // An odd worker out cannot pair and is taken off. With 5 workers at level 1, 1 at level 2 and
    // maxLv 4, merged is 5, 1 + 2 = 3 and 0 + 1 = 1, and the result is 4, 0 and 0. A level without
    // workers of its own always shows 0.
    result[level] = here > 0 ? here - merged[level] % 2 : 0;
  }
  return result;
}

float PlayerHomeData::GetBuildingHourLyOutputGain(int64_t buildingUid) {
  if (GetBuildingInfo(buildingUid) == nullptr) return 0;
  float gain = 0;
  for (const WorkerRef& worker : Workers()) {
    if (worker->BindBuildingUid != buildingUid) continue;
    // OutputUp counts in ten-thousandths and the workers' shares are added, not multiplied: 2500
    // and 1500 give 0.4. The result is the gain alone, without the base output.
    if (const auto syns = PhdSynsRow(*worker)) gain += static_cast<float>(syns->OutputUp) / 10000.0f;
  }
  return gain;
}

// The mood comes from the config by the worker's quality; the types stored by
// ChangeWorkerHungryType are not consulted. An unknown worker, a free one and one without a
// synthesis row all read kNoMood.
int32_t PlayerHomeData::GetWorkerMoodType(int64_t uid) const {
  const WorkerRef worker = GetWorkerInfo(uid);
  if (worker == nullptr || worker->BindBuildingUid == 0) return kNoMood;
  const auto syns = PhdSynsRow(*worker);
  if (syns == nullptr) return kNoMood;
  return ConfigTools::GetWorkerMoodByQuality(syns->Quality);
}
