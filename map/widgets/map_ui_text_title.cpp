/*
 * Keeps a text label on screen over a unit or a fixed world point. Create loads the template
 * through the map frame's loader, and ShowTitle then stores the followed unit and the texts.
 * SyncPos, reached from ShowTitle, Visible and Update, projects the point through
 * MapMain::MapCamera, so without that camera the label stays where it is.
 */
#include "map/widgets/map_ui_text_title.h"

#include <memory>
#include <utility>

#include "config/lang_text.h"
#include "map/frame/map_main.h"
#include "map/widgets/map_widget_templates_internal.h"
#include "map/widgets/map_zoom_scale.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"

void MapUITextTitle::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapUITextTitle, LifecycleComp>("MapUITextTitle", "Game.Map.MapUITextTitle");
}

void MapUITextTitle::RegisterTemplate() {
  Platform::Engine::ObjectDescription title = MapWidgetTemplates::Object("UITextTitle", "MapUITextTitle", true);
  title.children.push_back(MapWidgetTemplates::Object("Title", "LangText", true));
  title.children.push_back(MapWidgetTemplates::Object("Name", "LangText", true));
  ResourceManager::SetCodeTemplate(
      PrefabPath, std::make_shared<const Platform::Engine::ObjectDescription>(std::move(title)));
}

void MapUITextTitle::OnCreate() {
  LifecycleComp::OnCreate();
  FindParts();
}

void MapUITextTitle::FindParts() {
  // OnCreate and Create both call this; once titleTrans is held, later calls do nothing. While
  // "Title" is not found, the next call looks for both children again.
  if (titleTrans) return;
  if (auto title = GetTransform().Find("Title")) {
    titleTrans = title;
    titleTxt = title->GetSceneObject().GetComponent<LangText>();
  }
  if (auto name = GetTransform().Find("Name")) nameTxt = name->GetSceneObject().GetComponent<LangText>();
}

Platform::Engine::Handle<MapUITextTitle> MapUITextTitle::Create(Platform::Engine::Transform* to) {
  MapMain* frame = MapMain::Instance();
  AssetLoader* loader = frame != nullptr ? frame->FrameAssetLoader() : nullptr;
  if (loader == nullptr) return {};
  const auto object = loader->LoadGameObjectSync(PrefabPath, Platform::Engine::HandleOf(to));
  if (!object) return {};
  Platform::Engine::Handle<MapUITextTitle> title = object->GetComponent<MapUITextTitle>();
  if (title) {
    title->FindParts();
    title->GetTransform().SetParent(to);
  }
  return title;
}

MapUITextTitle::Vector3 MapUITextTitle::UnitPoint(const Platform::Engine::Component& unit) const {
  Vector3 at = unit.GetTransform().GetPosition();
  // With the unit at y 2, a top label sits at 2.01 and one below at 1.98.
  at.y += isShowTop ? kTopRaise : -kBelowDrop;
  return at;
}

void MapUITextTitle::ShowTitle(UnitHandle unit, const std::string& title, const std::string& name,
                               bool isTop, bool visible) {
  bindUnit = std::move(unit);
  isShowTop = isTop;
  // A copy of the unit's point, which SyncPos falls back on when the handle becomes empty. With no
  // unit, targetPos keeps whatever was set before.
  if (const Platform::Engine::Component* live = bindUnit.Get()) targetPos = UnitPoint(*live);
  SyncPos();
  if (Platform::Engine::Transform* part = titleTrans.Get())
    part->GetSceneObject().SetActive(!title.empty());
  if (LangText* label = titleTxt.Get()) label->SetText(CommonLang::Str(title));
  if (LangText* label = nameTxt.Get()) label->SetText(CommonLang::Str(name));
  layerVisible = visible;
  // Only hiding is done here; an inactive label is activated by Visible(true).
  if (!visible) GetSceneObject().SetActive(false);
}

void MapUITextTitle::Visible(bool visible) {
  if (IsDestroy()) return;
  layerVisible = visible;
  if (GetSceneObject().ActiveSelf() == visible) return;
  // Moved before activation, so the label does not first appear at its old position.
  if (visible) SyncPos();
  GetSceneObject().SetActive(visible);
}

float MapUITextTitle::ScaleForSize(float size, float maxScale, float minScale, float maxCameraSize,
                                   float minCameraSize) {
  return MapZoomScale::At(size, maxScale, minScale, maxCameraSize, minCameraSize, true);
}

float MapUITextTitle::ScaleUI() const {
  const Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  // Size 0 stands for a missing camera and, with the default limits, yields maxScale.
  const float size = camera != nullptr ? camera->GetOrthographicSize() : 0;
  return ScaleForSize(size, maxScale, minScale, maxCameraSize, minCameraSize);
}

void MapUITextTitle::SyncPos() {
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return;
  Vector3 point = targetPos;
  if (const Platform::Engine::Component* unit = bindUnit.Get()) {
    const float size = camera->GetOrthographicSize();
    // Starts at 0, so the first sync with a unit and a nonzero camera size applies the scale;
    // later ones skip the write until the size changes. A fixed point does not rescale.
    if (size != lastOrthographicSize) {
      scale = ScaleUI();
      MapZoomScale::Apply(GetTransform(), scale, UIScale);
      lastOrthographicSize = size;
    }
    point = UnitPoint(*unit);
  }
  const Vector3 screen = camera->WorldToScreenPoint(point);
  // Screen points count from a corner, local positions from the centre: with ScreenSizeHW 640, a
  // screen x of 700 becomes 60.
  pos = {screen.x - MapMain::ScreenSizeHW, screen.y - MapMain::ScreenSizeHH, screen.z};
  GetTransform().SetLocalPosition(pos);
}
