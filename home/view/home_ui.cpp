// The home UI holder: the two panels, the bubble registry, the template
// shapes built in code, and the component registration.

#include "home/view/home_ui.h"
#include "home/view/home_ui_internal.h"

#include <string>

#include "config/lang_text.h"
#include "game_utils/lang_text_base.h"
#include "config/config_params.h"
#include "game_utils/custom_game_object_pool.h"
#include "game_utils/externs.h"
#include "game_utils/fun.h"
#include "game_utils/transform_helper.h"
#include "home/home_building_de.h"
#include "home/view/building_fun_menus_ui.h"
#include "home/view/building_info_ui.h"
#include "home/view/construction_menu.h"
#include "home/view/home_building_obj.h"
#include "home/view/ui_home_clean_chest_progress.h"
#include "map/frame/map_main.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::CanvasGroup;
using Platform::Engine::Image;
using Platform::Engine::Runtime;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

namespace {

constexpr float kShowFadeTime = 0.5f;

using ObjectHandle = HomeUI::ObjectHandle;

// The node is parented as it is created. `parent` is a reference, so a caller holding a pointer
// has to rule out null first.
ObjectHandle HuiNode(Runtime& runtime, const char* name, Transform& parent) {
  return runtime.CreateUIObject(name, &parent);
}

// A label node `name` under `parent`.
void HuiLabel(Runtime& runtime, const char* name, Transform& parent) {
  HuiNode(runtime, name, parent)->AddComponent<LangText>();
}

// `parent` is dereferenced without a check here and in the two builders below; LoadTemplate turns
// a null parent away before it calls them. Child names are part of the shape, since HomeUIFind
// looks nodes up by exact name.
ObjectHandle HuiInfoPanel(Runtime& runtime, Transform* parent) {
  ObjectHandle root = HuiNode(runtime, "BuildingInfoPanel", *parent);
  ObjectHandle container = HuiNode(runtime, "Container", root->GetTransform());
  container->AddComponent<CanvasGroup>();
  // Each ribbon has a canvas group of its own besides the one on Container, so its alpha can be
  // changed apart from the rest of the panel.
  for (const char* ribbon : {"Name", "Level"}) {
    ObjectHandle node = HuiNode(runtime, ribbon, container->GetTransform());
    node->AddComponent<Image>();
    node->AddComponent<CanvasGroup>();
    HuiLabel(runtime, "ValueText", node->GetTransform());
  }
  HuiLabel(runtime, "TotalCountText", container->GetTransform());
  // The panel component goes on last, when the whole tree below the root exists and can be
  // searched for its children.
  root->AddComponent<BuildingInfoUI>();
  return root;
}

ObjectHandle HuiConstructionMenu(Runtime& runtime, Transform* parent) {
  ObjectHandle root = HuiNode(runtime, "ConstructionMenu", *parent);
  ObjectHandle container = HuiNode(runtime, "Container", root->GetTransform());
  container->AddComponent<Image>();
  // Both buttons get the same shape: an Image and a Button on the node itself, with the icon on a
  // separate child image.
  for (const char* name : {"BtnCancel", "BtnConfirm"}) {
    ObjectHandle button = HuiNode(runtime, name, container->GetTransform());
    button->AddComponent<Image>();
    button->AddComponent<Platform::Engine::Button>();
    HuiNode(runtime, "ImgIcon", button->GetTransform())->AddComponent<Image>();
  }
  // The count label hangs under the root, beside Container, so a change made to Container alone
  // does not reach it.
  HuiLabel(runtime, "TextBuildingCount", root->GetTransform());
  root->AddComponent<ConstructionMenu>();
  return root;
}

// Unlike the other two shapes, this one gets no panel component on its root; the caller receives
// the bare node tree.
ObjectHandle HuiChestProgress(Runtime& runtime, Transform* parent) {
  ObjectHandle root = HuiNode(runtime, "UI_HomeCleanChestProgress", *parent);
  ObjectHandle button = HuiNode(runtime, "ProgressBtn", root->GetTransform());
  // The Filled type lets the image be drawn in part, which is how one picture can serve as a
  // progress bar.
  HuiNode(runtime, "ValueImg", button->GetTransform())->AddComponent<Image>()->SetType(Image::Type::Filled);
  HuiNode(runtime, "IconImg", button->GetTransform())->AddComponent<Image>();
  return root;
}

// The node "HomeUI": a world-space canvas with a canvas group and the
// "UITrans" node.
void HuiMakeHomeUINode(Runtime& runtime, Transform& parent) {
  ObjectHandle node = HuiNode(runtime, HomeUI::kHomeUIChild, parent);
  // The parent's layer is copied to the canvas node and from there to UITrans below, so all three
  // end up on the same layer.
  node->SetLayer(parent.GetSceneObject().GetLayer());
  node->AddComponent<Platform::Engine::Canvas>()->SetRenderMode(Platform::Engine::Canvas::RenderMode::WorldSpace);
  node->AddComponent<CanvasGroup>();
  ObjectHandle trans = HuiNode(runtime, "UITrans", node->GetTransform());
  trans->SetLayer(node->GetLayer());
  // Must follow the canvas and UITrans, because HomeUIObj::OnCreate looks both up on this node and
  // keeps what it finds.
  node->AddComponent<HomeUIObj>();
}

// The values are passed on as separate arguments; callers turn numbers into strings themselves
// with std::to_string.
template <class... Values>
void HuiLog(const Values&... values) {
  Fun::OutputLog(2, values...);
}

}  // namespace

// Goes down one child name at a time and stops at the first one missing. In the information panel,
// {"Container", "Name", "ValueText"} takes three steps from the root to the name ribbon's label.
// An empty path gives the root itself.
Platform::Engine::Handle<Transform> HomeUIFind(Transform& root, std::initializer_list<const char*> path) {
  Platform::Engine::Handle<Transform> at = Platform::Engine::HandleOf(&root);
  for (const char* name : path) {
    if (!at) return {};
    at = at->Find(name);
  }
  return at;
}

// ---- HomeUIObj ----

void HomeUIObj::OnCreate() {
  LifecycleComp::OnCreate();
  canvas = GetSceneObject().GetComponent<Platform::Engine::Canvas>();
  UITrans = GetTransform().Find("UITrans");
  // The map camera is read once, at creation. Without a canvas or a camera at that moment the
  // canvas is left as it was made.
  if (canvas && MapMain::MapCamera) canvas->SetWorldCamera(MapMain::MapCamera);
}

// ---- templates ----

ObjectHandle HomeUI::LoadTemplate(std::string_view path, Transform* parent) {
  // A loader that is set replaces the built-in shapes entirely: its result is returned as it is,
  // even when empty, and the layer step below is not applied to it.
  if (TemplateLoader) return TemplateLoader(path, parent);
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || parent == nullptr) return {};
  ObjectHandle made;
  // `path` is a string_view, so this compares characters and not addresses. A path matching none
  // of the three leaves `made` empty.
  if (path == BuildingInfoUI::PrefabPath)
    made = HuiInfoPanel(*runtime, parent);
  else if (path == ConstructionMenu::PrefabPath)
    made = HuiConstructionMenu(*runtime, parent);
  else if (path == UIHomeCleanChestProgress::PrefabPath)
    made = HuiChestProgress(*runtime, parent);
  // Runs on the finished tree, because the builders for the panels set no layer themselves.
  if (made) TransformHelper::SetLayer(made->GetTransform(), parent->GetSceneObject().GetLayer());
  return made;
}

// ---- HomeUI ----

HomeUI::HomeUI(IHomeUIHost* homeMapObject, Transform* transform) : homeMapObject(homeMapObject) {
  // Without a transform both handles stay empty. The object remains usable: Show then only sets
  // the flag, and UITrans() returns null.
  if (transform == nullptr) return;
  auto node = transform->Find(kHomeUIChild);
  // An existing node is taken over as it is; only a missing one is built. HuiMakeHomeUINode
  // returns nothing, hence the second Find, which still comes back empty when there is no runtime.
  if (!node) {
    if (Runtime* runtime = Runtime::Current()) HuiMakeHomeUINode(*runtime, *transform);
    node = transform->Find(kHomeUIChild);
  }
  if (!node) return;
  // Looked up and not added: on a node that was already there without these components, the
  // handles stay empty and their users do nothing.
  uiObj = node->GetSceneObject().GetComponent<HomeUIObj>();
  canvasGroup = node->GetSceneObject().GetComponent<CanvasGroup>();
}

// Does not run Dispose; a caller that wants the panels and chest bars released has to call it
// before.
HomeUI::~HomeUI() = default;

// Both panels and the chest-bar pool are set up before the only suspension, so whoever waits for
// this routine finds the handles filled in. A panel that could not be created leaves its handle
// unchanged, and the rest still loads.
HomeUI::Routine HomeUI::Load() {
  if (BuildingInfoUI* info = BuildingInfoUI::Create(homeMapObject)) infoUI = Platform::Engine::HandleOf(info);
  if (ConstructionMenu* menu = ConstructionMenu::Create(homeMapObject))
    constructionMenu = Platform::Engine::HandleOf(menu);
  UIHomeCleanChestProgress::Initlized();
  co_await Platform::Engine::NextFrame{};
}

// The flag is set even without a canvas group. Alpha drops to 0 on each call, so a second Show on
// a visible UI starts the fade again from nothing.
void HomeUI::Show() {
  isVisible = true;
  if (CanvasGroup* group = canvasGroup.Get()) {
    group->SetAlpha(0);
    Externs::DOFade(*group, 1, kShowFadeTime, nullptr);
  }
}

void HomeUI::Hide() { isVisible = false; }

// The menu is only detached from its building, not destroyed. DisposeAll is static, so it acts on
// the chest bars as a whole and not on those of one HomeUI.
void HomeUI::Dispose() {
  if (BuildingInfoUI* info = infoUI.Get()) info->Dispose();
  if (ConstructionMenu* menu = constructionMenu.Get()) menu->SetHomeBuildingDE(nullptr);
  UIHomeCleanChestProgress::DisposeAll();
}

// Takes effect at once, without a fade, and passes the value on without limiting it to 0..1.
void HomeUI::ChangeCanvasGroupAlpha(float alphaValue) {
  if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alphaValue);
}

// Two handles are followed, so the result is null when either the HomeUIObj or its UITrans node is
// gone. Fetch it anew instead of storing the pointer.
Transform* HomeUI::UITrans() const {
  HomeUIObj* obj = uiObj.Get();
  return obj != nullptr ? obj->UITrans.Get() : nullptr;
}

// Like the two calls below, this is silently dropped while Load has not made the menu or once the
// menu is destroyed.
void HomeUI::ShowConstructionMenu(HomeBuildingObj* buildingObj, bool isLocal) {
  if (ConstructionMenu* menu = constructionMenu.Get()) menu->Show(buildingObj, isLocal);
}

void HomeUI::HideConstructionMenu() {
  if (ConstructionMenu* menu = constructionMenu.Get()) menu->Hide();
}

void HomeUI::CancelConstruction(bool isConstruction) {
  if (ConstructionMenu* menu = constructionMenu.Get()) menu->CancelConstruction(isConstruction);
}

// ---- bubbles ----

void HomeUI::OnAppendBuildingFunMenus(HomeBuildingObj* homeBuildingObj) {
  // A pointer to an engine object can be non-null after the object was destroyed, so both
  // conditions are tested before the building is read.
  if (homeBuildingObj == nullptr || homeBuildingObj->IsDestroyed()) return;
  HomeBuildingDE* building = homeBuildingObj->GetHomeBuildingDE();
  if (building == nullptr) {
    HuiLog(" >>> HomeMap Building Create BuildingFunMenusUI 1");
    return;
  }
  const int64_t uid = building->InstanceId();
  // Logs how many functions the building's position offers. Local buildings are skipped, and a
  // missing configuration or function list counts as 0.
  const auto logFunctions = [building] {
    if (building->IsLocal()) return;
    const auto& pos = building->FunPosConfig();
    const int32_t count = pos != nullptr && pos->Function != nullptr ? pos->Function->Count() : 0;
    HuiLog(" >>> HomeMap Building Create BuildingFunMenusUI 4 ---- ", std::to_string(count));
  };
  // Keeps one bubble per uid. Appending uid 7 twice takes one object from the pool; the second
  // call only logs and leaves the first bubble in place.
  if (allBuildingFunMenus.contains(uid)) {
    logFunctions();
    return;
  }
  // With no host, no pool or an empty pool result nothing is registered, so a later append for the
  // same uid tries again.
  CustomGameObjectPool* pool = homeMapObject != nullptr ? homeMapObject->BuildingFuncMenusUIObjPool() : nullptr;
  ObjectHandle object = pool != nullptr ? pool->Get() : ObjectHandle{};
  if (!object) return;
  // The bubble moves under the building's own menus canvas; without one it keeps the parent it
  // came with.
  if (Platform::Engine::Canvas* menus = homeBuildingObj->MenusCanvas())
    object->GetTransform().SetParent(&menus->GetTransform());
  HuiLog(" >>> HomeMap Building Create BuildingFunMenusUI 3 ---- ", std::to_string(building->BuildingSub()));
  auto bubble = object->GetComponent<BuildingFunMenusUI>();
  HuiLog(" >>> HomeMap Building Create BuildingFunMenusUI 2 ---- ", std::to_string(uid));
  if (!bubble) return;
  logFunctions();
  // A handle is stored, not a pointer, so an entry whose bubble has been destroyed reads as null.
  allBuildingFunMenus[uid] = bubble;
}

void HomeUI::OnRemoveBuildingFunMenus(int64_t buildingUid) {
  HuiLog(" >>> HomeMap Building Create Remove BuildingFunMenusUI 1 ---- ", std::to_string(buildingUid));
  auto it = allBuildingFunMenus.find(buildingUid);
  if (it == allBuildingFunMenus.end()) {
    HuiLog(" >>> HomeMap Building Create Remove BuildingFunMenusUI 3");
    return;
  }
  // Copied before the erase, which invalidates `it` and destroys the stored handle.
  Platform::Engine::Handle<BuildingFunMenusUI> bubble = it->second;
  allBuildingFunMenus.erase(it);
  CustomGameObjectPool* pool = homeMapObject != nullptr ? homeMapObject->BuildingFuncMenusUIObjPool() : nullptr;
  // A bubble that is already destroyed has no scene object to return, so in that case only the map
  // entry goes.
  if (pool != nullptr && bubble) pool->Put(Platform::Engine::HandleOf(&bubble->GetSceneObject()));
  HuiLog(" >>> HomeMap Building Create Remove BuildingFunMenusUI 2");
}

void HomeUI::OnBuildingFunMenusValid(int64_t tempBuildingUid, int64_t buildingUid) {
  HuiLog(" >>> HomeMap Building Create Valid BuildingFunMenusUI 1 ---- ", std::to_string(tempBuildingUid), " ---- ",
         std::to_string(buildingUid));
  // The old entry goes first, so its object is back in the pool before a new one is requested. For
  // 5 becoming 42, entry 5 is removed, the view of 42 is looked up, and the append stores the
  // bubble under that building's InstanceId. If there is no such view, the building is left
  // without a bubble.
  OnRemoveBuildingFunMenus(tempBuildingUid);
  HomeBuildingObj* view = homeMapObject != nullptr ? homeMapObject->GetHomeBuildingObj(buildingUid) : nullptr;
  if (view == nullptr) {
    HuiLog(" >>> HomeMap Building Create Valid BuildingFunMenusUI 2 ");
    return;
  }
  HuiLog(" >>> HomeMap Building Create Valid BuildingFunMenusUI 3 ");
  OnAppendBuildingFunMenus(view);
}

// Null covers two cases: no entry for the uid, and an entry whose bubble no longer exists.
BuildingFunMenusUI* HomeUI::GetBuildingFunMenusUI(int64_t buildingUid) const {
  auto it = allBuildingFunMenus.find(buildingUid);
  return it != allBuildingFunMenus.end() ? it->second.Get() : nullptr;
}

Transform* HomeUI::GetBuildingRewardsTrans(int64_t buildingUid) const {
  BuildingFunMenusUI* bubble = GetBuildingFunMenusUI(buildingUid);
  return bubble != nullptr ? bubble->RewardsTrans.Get() : nullptr;
}

Transform* HomeUI::GetBuildingMenusBtnByFunction(int64_t buildingUid, int32_t functionEnum) const {
  BuildingFunMenusUI* bubble = GetBuildingFunMenusUI(buildingUid);
  return bubble != nullptr ? bubble->GetFunctionBtnTrans(functionEnum) : nullptr;
}

void HomeUI::OnChangeBubbleDragStatus(int64_t buildingUid, bool /*isDrag*/) {
  (void)GetBuildingFunMenusUI(buildingUid);
}

void HomeUI::OnChangeBubbleSelectStatus(int64_t buildingUid, bool /*isSelect*/,
                                        const std::function<void()>& /*viewCallback*/) {
  HuiLog(" >>> HomeMap Building Create OnChangeBubbleSelectStatus 1 ---- ", std::to_string(buildingUid));
  if (GetBuildingFunMenusUI(buildingUid) == nullptr)
    HuiLog(" >>> HomeMap Building Create OnChangeBubbleSelectStatus 2 BuildingFunMenusUI = Null");
  else
    HuiLog(" >>> HomeMap Building Create OnChangeBubbleSelectStatus 3");
}

// ---- registration ----

void RegisterHomeUIComponents(Platform::Engine::ComponentRegistry& registry) {
  // LifecycleComp comes first because the component types below name it as their base. Each later
  // registration is skipped when the type is already known, so this function can be called again.
  GameUtils::EnsureLifecycleCompRegistered(registry);
  // The panels' texts.
  if (registry.Of<LangTextBase>() == nullptr)
    registry.Register<LangTextBase, Platform::Engine::RichText>("LangTextBase", "LangTextBase");
  if (registry.Of<LangText>() == nullptr) LangText::RegisterType(registry);
  // The first string is the short name, the second the name with its namespace path.
  if (registry.Of<HomeUIObj>() == nullptr)
    registry.Register<HomeUIObj, LifecycleComp>("HomeUIObj", "Game.Map.Home.HomeUIObj");
  if (registry.Of<BuildingInfoUI>() == nullptr)
    registry.Register<BuildingInfoUI, LifecycleComp>("BuildingInfoUI", "Game.Map.Home.BuildingInfoUI");
  if (registry.Of<ConstructionMenu>() == nullptr)
    registry.Register<ConstructionMenu, LifecycleComp>("ConstructionMenu", "Game.Map.Home.ConstructionMenu");
  if (registry.Of<BuildingFunMenusUI>() == nullptr)
    registry.Register<BuildingFunMenusUI, LifecycleComp>("BuildingFunMenusUI", "Game.Map.Home.BuildingFunMenusUI");
  if (registry.Of<UIHomeCleanChestProgress>() == nullptr)
    registry.Register<UIHomeCleanChestProgress, LifecycleComp>("UIHomeCleanChestProgress",
                                                              "Game.Map.Home.UIHomeCleanChestProgress");
}
