// The home map view's home UI forwarding, its selection arrows and
// reward-box views, and what the props, units and workers ask of it.

#include <memory>
#include <utility>

#include "anim/effects/client_effect_comp.h"
#include "home/home_building_de.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home.h"
#include "home/player_home_map.h"
#include "home/view/building_info_ui.h"
#include "home/view/construction_menu.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_map_choice_building_info.h"
#include "home/view/home_map_object.h"
#include "home/view/home_reward_box_object.h"
#include "home/view/selected_layer.h"
#include "map/frame/map_main.h"
#include "map_view/home_map_renderer.h"
#include "map_view/sorting_layer.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

// ---- home UI forwarding: each does nothing without the home UI ----

HomeMapObject::ObjectHandle HomeMapObject::GetConstructionRightBtn() {
  // The UI, its menu and the button can each be missing. Every such case ends in an empty handle,
  // so a caller has just that one result to test.
  ConstructionMenu* menu = homeUI != nullptr ? homeUI->constructionMenu.Get() : nullptr;
  Platform::Engine::Transform* button = menu != nullptr ? menu->ConfirmBtnTrans() : nullptr;
  return button != nullptr ? Platform::Engine::HandleOf(&button->GetSceneObject()) : ObjectHandle{};
}

void HomeMapObject::CancelConstruction(bool isConstruction) {
  if (homeUI != nullptr) homeUI->CancelConstruction(isConstruction);
}

BuildingFunMenusUI* HomeMapObject::GetBuildingFunMenusUI(int64_t buildingUid) {
  return homeUI != nullptr ? homeUI->GetBuildingFunMenusUI(buildingUid) : nullptr;
}

void HomeMapObject::OnChangeSelectBubbleShow(int64_t buildingUid, bool isShow, Action viewCallback) {
  // Without the home UI, viewCallback is not called either, so a caller must not wait for it.
  if (homeUI != nullptr) homeUI->OnChangeBubbleSelectStatus(buildingUid, isShow, viewCallback);
}

void HomeMapObject::OnChangeDragStatus(int64_t buildingUid, bool isDrag) {
  if (homeUI != nullptr) homeUI->OnChangeBubbleDragStatus(buildingUid, isDrag);
}

// A non-null result also proves that homeUI is set. ShowBuildingInfoMenus and
// HideBuildingInfoMenus rely on this when they use homeUI without a test of their own.
BuildingInfoUI* HomeMapObject::InfoPanel() const { return homeUI != nullptr ? homeUI->infoUI.Get() : nullptr; }

void HomeMapObject::HideBuildingInfoUI() {
  if (BuildingInfoUI* info = InfoPanel()) info->Hide();
}

void HomeMapObject::FadeOutBuildingInfoUI() {
  if (BuildingInfoUI* info = InfoPanel()) info->DoFadeOut(nullptr);
}

void HomeMapObject::ShowBuildingInfoMenus(int64_t buildingUid, bool isSelect, bool isDrag, Action viewCallback) {
  HomeBuildingObj* view = GetHomeBuildingObj(buildingUid);
  BuildingInfoUI* info = InfoPanel();
  // Both are needed before anything is touched, so without the building's view or the panel the
  // bubble keeps its state too.
  if (view == nullptr || info == nullptr) return;
  Platform::Engine::Canvas* menus = view->MenusCanvas();
  // The menus canvas is optional: without one the panel is still shown, with a null transform.
  info->Show(view->GetHomeBuildingDE(), menus != nullptr ? &menus->GetTransform() : nullptr);
  homeUI->OnChangeBubbleSelectStatus(buildingUid, isSelect, viewCallback);
  homeUI->OnChangeBubbleDragStatus(buildingUid, isDrag);
}

void HomeMapObject::HideBuildingInfoMenus(int64_t buildingUid, bool isSelect, bool isDrag) {
  // The building's view is not looked up, so this also works after that view has gone. The bubble
  // changes only when the panel exists.
  BuildingInfoUI* info = InfoPanel();
  if (info == nullptr) return;
  info->Hide();
  homeUI->OnChangeBubbleSelectStatus(buildingUid, isSelect, nullptr);
  homeUI->OnChangeBubbleDragStatus(buildingUid, isDrag);
}

// ---- the selection arrows ----

void HomeMapObject::SetSelectedArrows(const std::shared_ptr<HomeBuildingDE>& building) {
  // A null building leaves the present arrows as they are; removing them takes HideSelectedArrows.
  // The layer gets a bare pointer, which does not keep the building alive.
  if (selectedLayer != nullptr && building != nullptr) selectedLayer->SetSelectedBuilding(building.get());
}

void HomeMapObject::HideSelectedArrows() {
  if (selectedLayer != nullptr) selectedLayer->HideSelectedBuilding();
}

// ---- reward boxes ----

void HomeMapObject::OnAppendRewardBox(const std::shared_ptr<HomeRewardBox>& box) {
  // Done on demand because RemoveAllListeners uninstalls the box views. They can still be null
  // afterwards, hence the test.
  InstallRewardBoxViews();
  if (rewardBoxViews != nullptr) rewardBoxViews->OnAppendRewardBox(box);
}

// ---- what the props, units and workers ask ----

std::shared_ptr<const ::MapBasicData> HomeMapObject::BasicData() const {
  return playerHome != nullptr ? playerHome->GetMapBasicData() : nullptr;
}

int32_t HomeMapObject::ViewLayer() const { return GetSceneObject().GetLayer(); }

Platform::Engine::Transform* HomeMapObject::SortingNode() {
  ::SortingLayer* sorting = SortingLayer();
  return sorting != nullptr ? sorting->MapItemTransform() : nullptr;
}

Platform::Engine::Camera* HomeMapObject::MapCamera() { return MapMain::MapCamera.Get(); }

void HomeMapObject::CreateFishingSpotEffect(HomeFishingSpotObj& spot) {
  // What the hook creates goes straight into the spot through AppendEffect. Without a hook the
  // spot gets nothing.
  if (auto hook = Delegate_CreateFishingSpotEffect) spot.AppendEffect(hook(&spot));
}

void HomeMapObject::CreateFishingSpotWorker(HomeFishingSpotObj& spot) {
  // The worker is handed over through AppendEffect as well, so the spot receives it the same way
  // as an effect.
  if (auto hook = Delegate_CreateFishingSpotWorker) spot.AppendEffect(hook(&spot));
}

IClientEffectComp* HomeMapObject::CreateDefaultBonfireEffectComp(Platform::Engine::Transform* parent) {
  auto hook = Delegate_CreateDefaultBonfireEffectComp;
  // Null when no script has set the hook, so callers have to manage without an effect.
  return hook ? hook(parent) : nullptr;
}

IClientEffectComp* HomeMapObject::CreateBonfireEffectComp(int32_t lampType, Platform::Engine::Transform* parent) {
  auto hook = Delegate_CreateBonfireEffectComp;
  return hook ? hook(lampType, parent) : nullptr;
}

// The fishing screen's camera move: no touch gets through meanwhile.
void HomeMapObject::BlockMapInput(bool blocked) {
  if (playerHomeMap == nullptr) return;
  // The four flags are overwritten, not counted: a single call with false lifts the block, however
  // often it was set.
  playerHomeMap->GuideBlockTouch = blocked;
  playerHomeMap->GuideBlockClick = blocked;
  playerHomeMap->GuideBlockDrag = blocked;
  playerHomeMap->GuideBlockScale = blocked;
}

bool HomeMapObject::IsLocalHome() const { return playerHomeMap != nullptr && playerHomeMap->IsLocal(); }

int64_t HomeMapObject::SelectedBuildingUid() const {
  HomeSelectedBuildingComp* selected = playerHome != nullptr ? playerHome->Selected() : nullptr;
  // 0 means no selection. A missing home, a missing component, an inactive selection state and an
  // empty building all give it.
  if (selected == nullptr || !selected->SelectedState()) return 0;
  const auto& building = selected->SelectedBuildingDE();
  return building != nullptr ? building->InstanceId() : 0;
}

// Reads the layer of the map's root, where ViewLayer reads the view's own object; without a root
// the answer is the fixed 9.
int32_t HomeMapObject::MapRootLayer() const { return MapMain::Root ? MapMain::Root->GetLayer() : 9; }

bool HomeMapObject::HasHomeRenderer() const { return homeMapRenderer.Get() != nullptr; }
