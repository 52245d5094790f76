/*
 * Assembles a building entity from its config rows and works out where its doors, work points and
 * corners lie on the map. The two placing factories fill in identity and status and then call Set,
 * which looks the rows up and attaches the components in a fixed order. After that, Update,
 * SetEnable and OnDispose pass each call on to the attached components. Door and work point cells
 * are all resolved by GetLogicByInsideConfigGrid, so they need the location component and the
 * home's block component, and a building with rows only gets the fallback values.
 */
#include "home/home_building_de.h"

#include <string>

#include "base/lang/numeric.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "home/building_location_comp.h"
#include "home/building_opening_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_worker_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/engine_log.h"

namespace {

constexpr int32_t kBdeSubGold = 2;
constexpr int32_t kBdeSubFarmland = 3;
constexpr int32_t kBdeSubKitchen = 4;
constexpr int32_t kBdeSubFishGround = 5;

int32_t BdeTrunc(float v) { return CommonLang::SaturateCast<int32_t>(v); }

}  // namespace

HomeBuildingDE::HomeBuildingDE(PlayerHome& home) : playerHome(&home) {}
HomeBuildingDE::~HomeBuildingDE() = default;

HomeBuildingDE::Ref HomeBuildingDE::CreateExistBuilding(PlayerHome& home, int64_t id, int32_t upgradeConfigId,
                                                        int32_t posX, int32_t posY, bool isLocal) {
  // Id, status and locality are stored before Set, because Set constructs and initialises
  // components that are handed this building and may read them.
  auto building = std::make_shared<HomeBuildingDE>(home);
  building->instanceId = id;
  building->mBuildingStatus = BuildingStatusEnum::Exist;
  building->mIsLocal = isLocal;
  building->Set(upgradeConfigId, posX, posY);
  return building;
}

HomeBuildingDE::Ref HomeBuildingDE::CreateNotExistBuilding(PlayerHome& home, int32_t upgradeConfigId, int32_t posX,
                                                           int32_t posY, bool isLocal) {
  auto building = std::make_shared<HomeBuildingDE>(home);
  building->instanceId = -1;
  building->mBuildingStatus = BuildingStatusEnum::NotExist;
  building->mIsLocal = isLocal;
  building->Set(upgradeConfigId, posX, posY);
  return building;
}

HomeBuildingDE::Ref HomeBuildingDE::CreateTempBuilding(PlayerHome& home, int32_t upgradeConfigId) {
  // Without components the geometry methods take their fallbacks, such as -1 for a cell. The id
  // stays -1 and the status keeps its default, Exist.
  auto building = std::make_shared<HomeBuildingDE>(home);
  building->upgradeConfigId = upgradeConfigId;
  building->upgradeConfig = ConfigTools::GetBuildingUpgradeConfig(upgradeConfigId);
  if (building->upgradeConfig != nullptr) {
    building->baseConfigId = building->upgradeConfig->BuildingBase;
    building->baseConfig = ConfigTools::GetBuildingConfig(building->baseConfigId);
  }
  return building;
}

void HomeBuildingDE::Set(int32_t upgradeConfigId, int32_t posCol, int32_t posRow) {
  // The rows are cleared first, so a failed lookup leaves null instead of the previous row and
  // IsValid() turns false.
  baseConfig = nullptr;
  upgradeConfig = nullptr;
  funcPosConfig = nullptr;
  this->upgradeConfigId = upgradeConfigId;
  upgradeConfig = ConfigTools::GetBuildingUpgradeConfig(upgradeConfigId);
  if (upgradeConfig != nullptr) {
    baseConfigId = upgradeConfig->BuildingBase;
    baseConfig = ConfigTools::GetBuildingConfig(baseConfigId);
    funcPosConfig = ConfigTools::GetBuildingFuncPosConfig(baseConfigId);
  }
  // funcPosConfig is not tested: components are attached even when that row is missing.
  if (upgradeConfig == nullptr || baseConfig == nullptr) {
    Platform::Engine::EngineLog::Error("建筑数据无效 upgradeConfigId = " + std::to_string(upgradeConfigId));
    return;
  }
  // The place comes first, since the work point component needs a placed building in its Init. On
  // a repeated Set, AddComponent returns the attached component, so the building is moved, its
  // openings are checked again and the look listener is told, while the remaining components stay
  // as they are.
  AddComponent<BuildingLocationComp>()->SetLocation(posCol, posRow);
  AddComponent<BuildingOpeningComp>()->CheckOutside();
  AddComponent<BuildingAvatarComp>()->SetAvatar(upgradeConfigId);
  AddComponent<BuildingStatusComp>();
  if (baseConfig->IsProduction) {
    AddComponent<BuildingCollectComp>();
    AddComponent<BuildingConsoleComp>();
  }
  // A kitchen needs the timers even if its row is not flagged as production, but gets no work
  // points from this line. AddComponent fills collectComp, so the null test skips a kitchen
  // already served above.
  if (baseConfig->BuildingSub == kBdeSubKitchen && collectComp == nullptr) AddComponent<BuildingCollectComp>();
  AddComponent<HomeBuildingWorkerComp>();
}

void HomeBuildingDE::SetBuildingAvatar(int32_t buildingUpgradeCid) {
  // Id and row change before the listener is called, so a view that asks for Lv() in its handler
  // already gets the new level.
  upgradeConfigId = buildingUpgradeCid;
  upgradeConfig = ConfigTools::GetBuildingUpgradeConfig(buildingUpgradeCid);
  AddComponent<BuildingAvatarComp>()->SetAvatar(buildingUpgradeCid);
}

void HomeBuildingDE::Update(int64_t& currentTime, int32_t frame) {
  // A copy: a component's update may attach or detach components.
  const auto comps = updateComps;
  // The copy also shares ownership: a component detached during this loop stays alive and still
  // gets its turn, and one attached now starts with the next call.
  for (const auto& comp : comps) comp->Update(currentTime, frame);
}

void HomeBuildingDE::SetEnable(bool value) {
  // Stored first, so a component that reads Enable() in OnEnable sees the new value.
  enable = value;
  const auto comps = allComps;
  for (const auto& comp : comps) comp->OnEnable();
}

void HomeBuildingDE::SetIsRealValid(bool value) {
  if (isRealValid == value) return;
  isRealValid = value;
  if (workerComp != nullptr) workerComp->OnChangeBuildingRealValid();
}

// Passes the flag on without a change test. The worker component leaves its own copy untouched
// while it finds no View worker, so a later call can still deliver the flag.
void HomeBuildingDE::OnChangeRealValid() {
  if (workerComp != nullptr) workerComp->OnChangeBuildingRealValid();
}

void HomeBuildingDE::OnDispose() {
  const auto comps = allComps;
  for (const auto& comp : comps) comp->Disable();
  allComps.clear();
}

int32_t HomeBuildingDE::BuildingType() const { return baseConfig != nullptr ? baseConfig->BuildingType : 0; }
int32_t HomeBuildingDE::BuildingSub() const { return baseConfig != nullptr ? baseConfig->BuildingSub : 0; }
int32_t HomeBuildingDE::AreaType() const { return baseConfig != nullptr ? baseConfig->BuildingAreaType : 0; }
int32_t HomeBuildingDE::Lv() const { return upgradeConfig != nullptr ? upgradeConfig->BuildingLv : 0; }

bool HomeBuildingDE::IsMaxLv() const {
  return upgradeConfig != nullptr && baseConfig != nullptr && upgradeConfig->BuildingLv >= baseConfig->MaxLv;
}

int32_t HomeBuildingDE::NextUpgradeConfigId() const {
  if (upgradeConfig == nullptr || IsMaxLv()) return -1;
  // Relies on the levels of one building having consecutive ids: row 1003 leads to 1004.
  return upgradeConfig->ID + 1;
}

// Goes by the sub type, not by the row's IsProduction flag that Set reads. A kitchen is false here
// although it has a collect component.
bool HomeBuildingDE::IsProduction() const {
  const int32_t sub = BuildingSub();
  return sub == kBdeSubGold || sub == kBdeSubFarmland || sub == kBdeSubFishGround;
}

// ---- geometry

int32_t HomeBuildingDE::GetLogicByInsideConfigGrid(int32_t a, int32_t s) const {
  const HomeMapBlockComp* block = playerHome->HomeBlockComp();
  if (locationComp == nullptr || block == nullptr) return -1;
  const int32_t size = HomeMapBlockComp::LogicSize;
  if (size < 1) return -1;
  const int32_t mapGrid = locationComp->GetMapGridByAreaIndex(a);
  // s counts row by row inside the map cell. With a LogicSize of 4, s = 6 is row 1, column 2,
  // which adds one LogicMaxCol and 2.
  return block->MapToLTLogic(mapGrid) + (s / size) * HomeMapBlockComp::LogicMaxCol + s % size;
}

int32_t HomeBuildingDE::WallEntryCount() const {
  return baseConfig != nullptr && baseConfig->WallPos != nullptr ? baseConfig->WallPos->Count() : 0;
}

int32_t HomeBuildingDE::GetDoorLogicGridByWallConfigIndex(int32_t doorConfigIndex) const {
  if (doorConfigIndex < 0 || doorConfigIndex >= WallEntryCount()) return -1;
  const auto& entry = (*baseConfig->WallPos)[doorConfigIndex];
  if (entry == nullptr) return -1;
  // The entry is not a coordinate pair: x is the area cell and y the logic cell within it.
  return GetLogicByInsideConfigGrid(BdeTrunc(entry->x), BdeTrunc(entry->y));
}

void HomeBuildingDE::FillDoor(DoorPos& door, int32_t index) const {
  // The index is kept even when the checks below fail; the cells then hold their former values.
  door.doorConfigIndex = index;
  if (index < 0 || index >= WallEntryCount() || locationComp == nullptr) return;
  const auto& entry = (*baseConfig->WallPos)[index];
  if (entry == nullptr) return;
  door.mapGridIndex = locationComp->GetMapGridByAreaIndex(BdeTrunc(entry->x));
  door.logicGridIndex = GetDoorLogicGridByWallConfigIndex(index);
}

void HomeBuildingDE::RefreshDoor(DoorPos& door) const { FillDoor(door, door.doorConfigIndex); }

std::shared_ptr<DoorPos> HomeBuildingDE::GetRandomDoor() {
  auto door = std::make_shared<DoorPos>();
  // Drawn before the count is tested, so a building without doors also makes the call; its door
  // keeps the default zeros.
  const int32_t index = playerHome->RandomRange(0, WallEntryCount());
  if (WallEntryCount() > 0) FillDoor(*door, index);
  return door;
}

int32_t HomeBuildingDE::GetRandomDoorLogicIndex(int32_t& configIndex) {
  const int32_t count = WallEntryCount();
  if (count == 0) {
    configIndex = -1;
    return -1;
  }
  configIndex = playerHome->RandomRange(0, count);
  return GetDoorLogicGridByWallConfigIndex(configIndex);
}

int32_t HomeBuildingDE::GetConsolePos(int32_t consoleIndex) const {
  const auto pos = ConfigTools::GetBuildingWorkPosByWorkIndex(baseConfigId, consoleIndex);
  if (pos == nullptr) return -1;
  return GetLogicByInsideConfigGrid(pos->GridIndex, pos->SubGridIndex);
}

int32_t HomeBuildingDE::GetBuildingWorkPointLogicIndex(int32_t consoleIndex) const {
  const int32_t count = baseConfig != nullptr && baseConfig->WorkPos != nullptr ? baseConfig->WorkPos->Count() : 0;
  // Past the last work point the answer is 0, whereas a failed lookup within the range gives -1.
  if (consoleIndex >= count) return 0;
  return GetConsolePos(consoleIndex);
}

int32_t HomeBuildingDE::GetRandomWorkPointLogicIndex() {
  const int32_t count = baseConfig != nullptr && baseConfig->WorkPos != nullptr ? baseConfig->WorkPos->Count() : 0;
  std::vector<int32_t> candidates;
  for (int32_t i = 0; i < count; ++i) candidates.push_back(i);
  HomeWorkerComp* workers = playerHome->Worker();
  while (!candidates.empty()) {
    const int32_t at = playerHome->RandomRange(0, static_cast<int32_t>(candidates.size()));
    const int32_t index = candidates[static_cast<size_t>(at)];
    // Each drawn point is taken out, so the loop ends after at most count rounds. With three
    // points, drawing an occupied 1 leaves 0 and 2 for the next draw.
    candidates.erase(candidates.begin() + at);
    const auto pos = ConfigTools::GetBuildingWorkPosByWorkIndex(baseConfigId, index);
    if (pos == nullptr) continue;
    const int32_t cell = GetLogicByInsideConfigGrid(pos->GridIndex, pos->SubGridIndex);
    if (workers == nullptr || workers->GetWorkerByLogicGridIndex(cell) == nullptr) return cell;
  }
  return -1;
}

int32_t HomeBuildingDE::GetConsolePosZOrder(int32_t consoleIndex) const {
  return consoleComp != nullptr ? consoleComp->GetZOrder(consoleIndex) : -1;
}

int32_t HomeBuildingDE::GetBuildingLayerIndex() const {
  const auto& data = playerHome->GetMapBasicData();
  if (data == nullptr || locationComp == nullptr) return 0;
  return data->GetLayerValue("BuildingLayer", locationComp->PivotGridIndex());
}

int32_t HomeBuildingDE::GetFarmerInGridZOrder(int32_t index) const {
  if (locationComp == nullptr) return 0;
  const ElementArea& area = locationComp->GetElementArea();
  int32_t col = 0;
  int32_t row = 0;
  switch (index) {
    case 0: col = area.LBCol(); row = area.LBRow(); break;
    case 1: col = area.LTCol(); row = area.LTRow(); break;
    case 2: col = area.RBCol(); row = area.RBRow(); break;
    case 3: col = area.RTCol(); row = area.RTRow(); break;
    default: return 0;
  }
  // A base order of 250 becomes 11250; an unknown corner returns a plain 0 without the offset.
  return BaseMap::GetBaseSortingOrder(col, row) + kFarmerZOrderOffset;
}
