/*
 * Places UI elements over scene objects and keeps idle ones in lists by element type.
 * LoadSceneObject and LoadCopies supply the objects, BindObject arms Update, and Update follows
 * the bound object until Recover lets go of it. The pool's lists live in one static map: putting
 * adds an element, getting removes it, and ClearAll destroys what still waits there.
 */
#include "map_view/map_ui_base.h"

#include <algorithm>

#include "map/frame/map_main.h"
#include "map/widgets/map_zoom_scale.h"
#include "map_view/map_ui_reminder.h"
#include "map_view/map_ui_text_bubble.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "resources/asset_loader.h"

void MapUIBase::RegisterTypes(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapUIBase, Platform::Engine::Behaviour>("MapUIBase", "Game.Map.MapUIBase");
  registry.Register<MapUIReminder, MapUIBase>("MapUIReminder", "Game.Map.MapUIReminder");
  registry.Register<MapUITextBubble, MapUIBase>("MapUITextBubble", "Game.Map.MapUITextBubble");
}

// Needs the map frame, its asset loader and the cache root; if one is missing the handle is empty,
// so callers test it before use.
MapUIBase::ObjectHandle MapUIBase::LoadSceneObject(std::string_view path) {
  MapMain* frame = MapMain::Instance();
  AssetLoader* loader = frame != nullptr ? frame->FrameAssetLoader() : nullptr;
  if (loader == nullptr || !MapMain::CacheRoot) return {};
  return loader->LoadGameObjectSync(path, Platform::Engine::HandleOf(&MapMain::CacheRoot->GetTransform()));
}

std::vector<MapUIBase::ObjectHandle> MapUIBase::LoadCopies(std::string_view path, int32_t count) {
  std::vector<ObjectHandle> loaded;
  ObjectHandle first = LoadSceneObject(path);
  if (!first) return loaded;
  loaded.push_back(first);
  Platform::Engine::Transform* parent = first->GetTransform().GetParent().Get();
  // Starts at 1 because the loaded object counts: a count of 3 makes two copies, and 0 or less
  // still returns the one object. A copy that fails is left out, so the list can be shorter than
  // count.
  for (int32_t i = 1; i < count; ++i)
    if (ObjectHandle copy = first->GetRuntime().Instantiate(*first, parent)) loaded.push_back(copy);
  return loaded;
}

void MapUIBase::BindObject(ObjectHandle gameObject, float h) {
  if (!gameObject) return;
  bindObject = std::move(gameObject);
  height = h;
  isValid = true;
}

void MapUIBase::Recover() {
  bindObject = {};
  isValid = false;
}

float MapUIBase::RangeScale(float size) const {
  return MapZoomScale::At(size, maxScale, minScale, maxCameraSize, minCameraSize, false);
}

void MapUIBase::Update() {
  if (!isValid) return;
  Platform::Engine::SceneObject* object = bindObject.Get();
  // The handle is resolved anew each frame, which is how the loss of the bound object is noticed.
  if (object == nullptr) {
    if (GetSceneObject().ActiveSelf()) GetSceneObject().SetActive(false);
    return;
  }
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return;
  const float size = camera->GetOrthographicSize();
  // lastOrthographicSize starts at 0, so the first frame with a real camera size sets the scale.
  if (size != lastOrthographicSize) {
    scale = ScaleUI();
    MapZoomScale::Apply(GetTransform(), scale, UIScale);
    lastOrthographicSize = size;
  }
  const Vector3 at = object->GetTransform().GetPosition();
  // Weight and Height shift the point in world units before projection, the offsets in screen
  // units after it. With ScreenSizeHW 960, a screen x of 1000 and offsetX 5, the local x is 45.
  const Vector3 screen = camera->WorldToScreenPoint({at.x + Weight(), at.y + Height(), at.z});
  GetTransform().SetLocalPosition({screen.x - MapMain::ScreenSizeHW + offsetX,
                                   screen.y - MapMain::ScreenSizeHH + offsetY, screen.z});
}

std::map<std::type_index, std::vector<MapUIPool::Item>>& MapUIPool::Lists() {
  static std::map<std::type_index, std::vector<Item>> lists;
  return lists;
}

std::vector<MapUIPool::Item>* MapUIPool::Find(std::type_index type) {
  auto& lists = Lists();
  const auto it = lists.find(type);
  return it != lists.end() ? &it->second : nullptr;
}

void MapUIPool::PutOne(std::vector<Item>& list, const Item& item) {
  // A second entry for one element would let Get hand it to two users.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

void MapUIPool::ClearAll() {
  for (auto& [type, list] : Lists())
    for (const Item& item : list)
      if (MapUIBase* ui = item.Get()) {
        Platform::Engine::SceneObject& object = ui->GetSceneObject();
        object.GetRuntime().Destroy(&object);
      }
  Lists().clear();
}
