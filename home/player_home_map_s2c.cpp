// STUB: pushes and requests (owner: s2c62).
#include "home/player_home_map.h"

void PlayerHomeMap::RegistS2CListener() {}
void PlayerHomeMap::ReleaseS2CListener() {}
void PlayerHomeMap::OnFuncUIOpened(FunctionTagertEnum, FunctionEnum) {}
void PlayerHomeMap::OnFuncUIClosed(FunctionTagertEnum, FunctionEnum) {}
void PlayerHomeMap::OnPlayerHomeLevelS2C(const gamepb::PlayerHomeLevelS2C&) {}
void PlayerHomeMap::OnHomeBuildingInfoS2C(const gamepb::HomeBuildingInfoS2C&) {}
void PlayerHomeMap::OnHomeBuildRewardAutoS2C(const gamepb::HomeBuildRewardAutoS2C&) {}
void PlayerHomeMap::OnHomeGoldOutputS2C(const gamepb::HomeGoldOutputS2C&) {}
void PlayerHomeMap::OnHomeFisheryRefreshS2C(const gamepb::HomeFisheryRefreshS2C&) {}
void PlayerHomeMap::OnHomeEventS2C(const gamepb::HomeEventS2C&) {}
void PlayerHomeMap::OnPlayerWorkerRewardS2C(const gamepb::PlayerWorkerRewardS2C&) {}
void PlayerHomeMap::OnHomeDispatchWorkerSpeedUpS2C(const gamepb::HomeDispatchWorkerSpeedUpS2C&) {}
void PlayerHomeMap::OnCleanUnlockAreaChestS2C(const gamepb::HomeCleanEventUnlockAreaChestS2C&) {}
void PlayerHomeMap::OnHomeCleanEventOfflineChestS2C(const gamepb::HomeCleanEventOfflineChestS2C&) {}
void PlayerHomeMap::OnAppendEventChestS2C(const std::shared_ptr<std::vector<gamepb::HomeCleanEventChest>>&) {}
void PlayerHomeMap::RequestCreateBuilding(int32_t, int32_t, CreateCallback) {}
void PlayerHomeMap::RequestBuildingMovePos(const EntityRef&, int32_t, MoveCallback) {}
void PlayerHomeMap::RequestBuildingLevelUp(const EntityRef&, Action) {}
void PlayerHomeMap::RequestBuildingSetProduct(const EntityRef&, int32_t, Action) {}
void PlayerHomeMap::RequestBuildingDispatchWorker(int64_t, int64_t, gamepb::HomeWorkerDispatchType, bool, Action) {}
void PlayerHomeMap::RequestBuildingDischargeWorker(int64_t, int64_t, gamepb::HomeWorkerDispatchType, bool, Action) {}
void PlayerHomeMap::RequestBuildingCollect(int64_t, Action) {}
void PlayerHomeMap::RequestBuildingRecycle(const EntityRef&, Action) {}
void PlayerHomeMap::RequestCompleteHomeEventment(int64_t, bool, EventRewardCallback) {}
void PlayerHomeMap::RequestOpenHomeRewardBox(const std::shared_ptr<HomeRewardBox>&, BoxCallback) {}
void PlayerHomeMap::OpenHomeRewardBox(int64_t) {}
void PlayerHomeMap::OnRepOpenHomeRewardBox(int64_t, const RewardList&) {}
void PlayerHomeMap::ConstructionNewBuilding(int32_t, int32_t, bool) {}
void PlayerHomeMap::ContinueConstrcutionBuilding(int32_t) {}
void PlayerHomeMap::CancelConstructionBuilding() {}
void PlayerHomeMap::AutoSelectBuildingByFunction(FunctionEnum) {}
void PlayerHomeMap::CompleteRewardEventment(int64_t, bool) {}
