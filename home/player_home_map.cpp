// STUB: the controller proper (owner: ctl62).
#include "home/player_home_map.h"

#include "home/player_home.h"
#include "map_data/map_value_res.h"

PlayerHomeMap::PlayerHomeMap(const std::shared_ptr<MapValueRes>&) {}
PlayerHomeMap::PlayerHomeMap(bool local) : isLocal(local) {}
PlayerHomeMap::~PlayerHomeMap() = default;
std::shared_ptr<PlayerHomeMap> PlayerHomeMap::Create(const std::shared_ptr<MapValueRes>& valueRes) {
  return std::make_shared<PlayerHomeMap>(valueRes);
}
std::shared_ptr<PlayerHomeMap> PlayerHomeMap::Create(bool local) {
  return std::make_shared<PlayerHomeMap>(local);
}
MapBasicData* PlayerHomeMap::BasicData() { return nullptr; }
MapViewData* PlayerHomeMap::ViewData() { return nullptr; }
::BaseMap* PlayerHomeMap::BaseMap() { return nullptr; }
MapViewObjectHandle PlayerHomeMap::MapObject() { return {}; }
IMapBasicLayer* PlayerHomeMap::MapBasicLayer() { return nullptr; }
void PlayerHomeMap::OnInit() {}
void PlayerHomeMap::Hide() {}
void PlayerHomeMap::Show(Callback) {}
void PlayerHomeMap::Dispose() {}
void PlayerHomeMap::PerUpdate(int64_t) {}
void PlayerHomeMap::Update(int64_t) {}
void PlayerHomeMap::LateUpdate(int64_t) {}
void PlayerHomeMap::RegistGameMessages() {}
void PlayerHomeMap::ClearAllEventListeners() {}
void PlayerHomeMap::ToBackGround() {}
void PlayerHomeMap::OnBuildingLvUpSuccess(int64_t, int32_t) {}
void PlayerHomeMap::RefreshKitchenFunMenu(int64_t, int64_t, int32_t, int32_t) {}
IHomeMapView* PlayerHomeMap::Object() const noexcept { return nullptr; }
HomeMapBlockComp* PlayerHomeMap::HomeBlockComp() const { return nullptr; }
int64_t PlayerHomeMap::PlayerID() const { return 0; }
bool PlayerHomeMap::IsMyHome() const { return isLocal; }
void PlayerHomeMap::ConfigLoadSuccess() {}
void PlayerHomeMap::Reset() {}
void PlayerHomeMap::DisposeObject() {}
PlayerHomeMap::Routine PlayerHomeMap::UpdateView(float) { co_return; }
void PlayerHomeMap::PlayBGM() {}
void PlayerHomeMap::PlayBuildingAreaSound(int32_t) {}
void PlayerHomeMap::CheckLayer(float) {}
void PlayerHomeMap::CameraMoveTo(int32_t, int32_t) {}
void PlayerHomeMap::ShowConstructionBuilding(int32_t, int32_t, int32_t) {}
void PlayerHomeMap::CameraMoveToTravelMerchant() {}
void PlayerHomeMap::CancelConstruction() {}
void PlayerHomeMap::CancelBuilding(bool) {}
void PlayerHomeMap::CancelSelectBuilding(bool) {}
IHomeMapView::ObjectHandle PlayerHomeMap::GetConstructionRightBtn() { return {}; }
void PlayerHomeMap::ResetBuildingEffect() {}
BuildingFunMenusUI* PlayerHomeMap::GetBuildingFunMenusUI(int64_t) { return nullptr; }
IHomeMapView::TransformHandle PlayerHomeMap::GetBuildingRewardsTrans(int64_t) { return {}; }
void PlayerHomeMap::CancelChoice(int64_t) {}
void PlayerHomeMap::CameraMoveToBuilding(int64_t, bool) {}
void PlayerHomeMap::ShowBuildingUpgradeEffect(int64_t) {}
HomeBuildingObj* PlayerHomeMap::GetHomeBuildingObj(int64_t) { return nullptr; }
HomeWorkUnitObj* PlayerHomeMap::GetWorkUnitObj(int64_t) { return nullptr; }
void PlayerHomeMap::ShowBuildingSelectEffect(int64_t) {}
void PlayerHomeMap::HideBuildingSelectEffect() {}
void PlayerHomeMap::OnChangeSelectBubbleShow(int64_t, bool) {}
IHomeMapView::ObjectHandle PlayerHomeMap::GetBuildingMenusBtnByFunctionStr(int64_t, const std::string&) {
  return {};
}
