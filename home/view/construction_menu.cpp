// The construction menu: placement over the building being placed, the
// count text, and the confirm and cancel actions.

#include "home/view/construction_menu.h"

#include <utility>

#include "config/config_params.h"
#include "config/lang_text.h"
#include "game_utils/c_vector.h"
#include "game_utils/transform_helper.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_ui.h"
#include "home/view/home_ui_internal.h"
#include "map/frame/map_main.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "frame/ports/float_text_port.h"

using Platform::Engine::Button;
using Platform::Engine::Image;
using Platform::Engine::Transform;

namespace {

constexpr const char* kContainerSprite = "UIAtlas/Home/Map/Home_Building_Bg_ExpandList";
constexpr const char* kButtonSprite = "UIAtlas/Home/Map/Home_Bubble_Btn_Blank";
constexpr const char* kCancelSprite = "UIAtlas/Icon_Function/Sys_Func_Cancel_Btn";
constexpr const char* kConfirmSprite = "UIAtlas/Icon_Function/Sys_Func_Sure_Btn";
constexpr float kRefusedTime = 0.25f;

// Accepts null so that a lookup result can be passed straight in, even when the template lacks the
// node.
void CmSprite(Image* image, const char* sprite) {
  if (image != nullptr) image->SetSprite(sprite);
}

}  // namespace

// Without a cache root the template is loaded with a null parent, and the Hide() below then only
// clears the building.
ConstructionMenu* ConstructionMenu::Create(IHomeUIHost* homeMapObject) {
  Transform* cache = MapMain::CacheRoot ? &MapMain::CacheRoot->GetTransform() : nullptr;
  auto object = HomeUI::LoadTemplate(PrefabPath, cache);
  if (!object) return nullptr;
  auto menu = object->GetComponent<ConstructionMenu>();
  // Adding the component only when the prefab does not carry it avoids two menus on one object.
  if (!menu) menu = object->AddComponent<ConstructionMenu>();
  menu->homeMapObject = homeMapObject;
  menu->Hide();
  return menu.Get();
}

void ConstructionMenu::OnCreate() {
  LifecycleComp::OnCreate();
  Transform& root = GetTransform();
  // The paths must match the prefab's node names. The handles are tested before use further down,
  // so a missing node costs only its own part of the menu.
  img_Container = HomeUIGet<Image>(root, {"Container"});
  btn_Cancel = HomeUIGet<Button>(root, {"Container", "BtnCancel"});
  img_CancalIcon = HomeUIGet<Image>(root, {"Container", "BtnCancel", "ImgIcon"});
  btn_Confirm = HomeUIGet<Button>(root, {"Container", "BtnConfirm"});
  img_ConfirmIcon = HomeUIGet<Image>(root, {"Container", "BtnConfirm", "ImgIcon"});
  text_BuildingCount = HomeUIGet<LangText>(root, {"TextBuildingCount"});
  CmSprite(img_Container.Get(), kContainerSprite);
  CmSprite(CancelImage(), kButtonSprite);
  CmSprite(img_CancalIcon.Get(), kCancelSprite);
  if (btn_Confirm) CmSprite(btn_Confirm->GetSceneObject().GetComponent<Image>().Get(), kButtonSprite);
  CmSprite(img_ConfirmIcon.Get(), kConfirmSprite);
  // The listeners hold a handle instead of `this`, so a click that arrives after the menu is
  // destroyed finds null and does nothing.
  auto self = Platform::Engine::HandleOf(this);
  if (btn_Cancel)
    btn_Cancel->OnClick().AddListener([self] {
      if (ConstructionMenu* menu = self.Get()) menu->CancelConstruction(true);
    });
  // A callable that does nothing, not an empty std::function: calling an empty one would throw.
  static const std::function<void()> kNoCallback = [] {};
  if (btn_Confirm)
    btn_Confirm->OnClick().AddListener([self] {
      if (ConstructionMenu* menu = self.Get()) menu->SubmitConstruction(kNoCallback);
    });
}

Image* ConstructionMenu::CancelImage() const {
  Button* button = btn_Cancel.Get();
  return button != nullptr ? button->GetSceneObject().GetComponent<Image>().Get() : nullptr;
}

Transform* ConstructionMenu::ConfirmBtnTrans() const {
  Button* button = btn_Confirm.Get();
  return button != nullptr ? &button->GetTransform() : nullptr;
}

void ConstructionMenu::Show(HomeBuildingObj* buildingObj, bool isLocal) {
  // In the local tutorial home the player cannot cancel.
  if (Image* cancel = CancelImage()) cancel->SetRaycastTarget(!isLocal);
  // The building is kept as a raw pointer that is not owned, so it must stay alive until Hide,
  // Dispose or another Show replaces it. A null view, or a view without a model, ends up hiding
  // the menu.
  homeBuildingDE = buildingObj != nullptr ? buildingObj->GetHomeBuildingDE() : nullptr;
  if (homeBuildingDE == nullptr) {
    Hide();
    return;
  }
  Transform& menu = GetTransform();
  if (Platform::Engine::Canvas* menus = buildingObj->MenusCanvas()) menu.SetParent(&menus->GetTransform());
  TransformHelper::SetLayer(menu, MapMain::Layer());
  // Position and scale are relative to the parent, so they are reset only after the menu has its
  // new one.
  menu.SetLocalPosition({0, 0, 0});
  menu.SetLocalScale({1, 1, 1});
  SetCount();
  const auto& pos = homeBuildingDE->FunPosConfig();
  // Only the container moves to the configured point; the menu's root stays at the parent's
  // origin. Without a configured point the container keeps its last place.
  if (img_Container && pos != nullptr && pos->SurePosition != nullptr)
    img_Container->GetTransform().SetLocalPosition({pos->SurePosition->x, pos->SurePosition->y, 0});
}

void ConstructionMenu::SetCount() {
  LangText* text = text_BuildingCount.Get();
  if (text == nullptr || homeBuildingDE == nullptr) return;
  const auto& base = homeBuildingDE->BaseConfig();
  // A building that can exist only once needs no count, so the text is switched off. The other
  // path switches it on again, because the same menu serves one building after another.
  if (base != nullptr && base->MaxNum == 1) {
    text->SetEnabled(false);
    return;
  }
  const auto& upgrade = homeBuildingDE->UpgradeConfig();
  HomeConstructionComp* construction = HomeConstructionComp::Of(homeBuildingDE->GetPlayerHome());
  // Counts buildings that share this one's upgrade ID, and falls back to 0 when the construction
  // component or the upgrade config is absent.
  const int32_t count = construction != nullptr && upgrade != nullptr
                            ? construction->GetSameUpgradeIDBuildingsCount(upgrade->ID)
                            : 0;
  text->SetText(CommonLang::Str(HomeUILangFormat(kCountLang, count)));
  text->SetEnabled(true);
  const auto& pos = homeBuildingDE->FunPosConfig();
  if (pos != nullptr && pos->CountsPosition != nullptr)
    text->GetTransform().SetLocalPosition({pos->CountsPosition->x, pos->CountsPosition->y, 0});
}

// Parks the menu under the cache root and on its layer instead of deactivating it. The building is
// cleared first, even without a cache root, so a later SubmitConstruction returns at its guard.
void ConstructionMenu::Hide() {
  homeBuildingDE = nullptr;
  if (!MapMain::CacheRoot) return;
  GetTransform().SetParent(&MapMain::CacheRoot->GetTransform());
  TransformHelper::SetLayer(GetTransform(), MapMain::CacheRoot->GetLayer());
}

// Tells the host's hook first, then the home's selection, and hides last. Hide clears
// homeBuildingDE, which the lookup below may still need to find the home.
void ConstructionMenu::CancelConstruction(bool isConstruction) {
  if (homeMapObject == nullptr || homeMapObject->IsHostDestroyed()) return;
  if (auto hook = homeMapObject->Delegate_CancelBuild()) hook(isConstruction);
  PlayerHome* home = homeMapObject->GetPlayerHome();
  if (home == nullptr && homeBuildingDE != nullptr) home = &homeBuildingDE->GetPlayerHome();
  if (home != nullptr)
    if (HomeSelectedBuildingComp* selected = home->Selected())
      selected->CancelConstructionBuildingOperate(isConstruction);
  Hide();
}

void ConstructionMenu::SubmitConstruction(std::function<void()> callback) {
  if (homeMapObject == nullptr || homeMapObject->IsHostDestroyed() || homeBuildingDE == nullptr) return;
  PlayerHome& home = homeBuildingDE->GetPlayerHome();
  HomeConstructionComp* construction = HomeConstructionComp::Of(home);
  BuildingLocationComp* location = homeBuildingDE->Location();
  // The refusal is checked before anything is requested. On this path the callback is dropped
  // without being called.
  if (construction != nullptr && location != nullptr &&
      construction->RefuseConstruction(homeBuildingDE->AreaType(), location->GetElementArea())) {
    CancelConstruction(true);
    FloatText::Show(kRefusedLang, CommonLang::Str(), kRefusedTime, "Warning");
    return;
  }
  HomeSelectedBuildingComp* selected = home.Selected();
  // The model asks for its own record of the building being placed.
  if (selected == nullptr || selected->ConstructionBuildingDE().get() != homeBuildingDE) return;
  selected->RequestConstrcutionBuilding(selected->ConstructionBuildingDE(), std::move(callback));
}
