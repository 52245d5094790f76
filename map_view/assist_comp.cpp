/*
 * Keeps the map's grid-line, occupied-cell and route overlays as children of the component's own
 * object. Each switch records the wanted state and shows or hides its overlay at once; SetBaseMap
 * replays the switches, so one set before a map arrives takes effect with it. Showing finds or
 * makes the child, hands it the map and activates it, while hiding deactivates the child and keeps
 * it for the next show. InstallAssistSlot gives the map frame its way to the component.
 */
#include "map_view/assist_comp.h"

#include "map/frame/map_main.h"
#include "map_view/blocks_layer.h"
#include "map_view/lines_layer.h"
#include "map_view/move_line_layer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

void AssistComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<AssistComp, Platform::Engine::Behaviour>("AssistComp", "Game.Map.AssistComp");
}

void InstallAssistSlot() {
  // The frame's template is the map frame's and names no view part: the
  // root takes its assist display on first use.
  MapMainSlots::FindAssistComp = [](SceneObject& root) -> IMapAssistComp* {
    // The lookup comes first so that repeated calls share one component instead of adding another
    // to the root.
    if (AssistComp* found = root.GetComponent<AssistComp>().Get()) return found;
    return root.AddComponent<AssistComp>().Get();
  };
}

// With a null map the three show methods return early, so overlays already on screen stay as they
// were.
void AssistComp::SetBaseMap(::BaseMap* map, MapViewObjectHandle object) {
  baseMap = map;
  mapObject = std::move(object);
  if (showLine) ShowLines();
  if (showBlocks) ShowBlock();
  if (showRoute) ShowMoveLineLayer();
}

// Route lines are not synced here.
void AssistComp::SyncPos() {
  if (showLine && linesLayer) linesLayer->Sync();
  if (showBlocks && blocksLayer) blocksLayer->Sync();
}

Handle<SceneObject> AssistComp::LoadOverlay(const char* path, const char* name) {
  MapMain* frame = MapMain::Instance();
  AssetLoader* loader = frame != nullptr ? frame->FrameAssetLoader() : nullptr;
  if (loader == nullptr) return {};
  Handle<SceneObject> object =
      loader->LoadGameObjectSync(path, Platform::Engine::HandleOf(&GetTransform()));
  if (!object) return {};
  object->SetLayer(MapMain::Layer());
  // FindOrLoad searches for the child by this name; without it the next show would load a second
  // copy.
  object->SetName(name);
  return object;
}

template <class T>
void AssistComp::FindOrLoad(Handle<T>& overlay, const char* path, const char* name) {
  // A child that is already there is adopted when the handle is empty. Nothing is loaded in that
  // case, even if the child lacks the component and the handle stays empty.
  if (auto child = GetTransform().Find(name)) {
    if (!overlay) overlay = child->GetSceneObject().GetComponent<T>();
  } else if (auto object = LoadOverlay(path, name)) {
    overlay = object->GetComponent<T>();
  }
}

void AssistComp::ShowLines() {
  if (baseMap == nullptr) return;
  FindOrLoad(linesLayer, ::LinesLayer::PrefabPath, kLinesChild);
  if (!linesLayer) return;
  linesLayer->SetBaseMap(baseMap, mapObject);
  linesLayer->Sync();
  linesLayer->GetSceneObject().SetActive(true);
}

void AssistComp::ShowBlock() {
  if (baseMap == nullptr) return;
  if (auto child = GetTransform().Find(kBlocksChild)) {
    if (!blocksLayer) blocksLayer = child->GetSceneObject().GetComponent<::BlocksLayer>();
  } else {
    // The blocks need no template: a bare object carrying the component is enough.
    auto object = GetSceneObject().GetRuntime().CreateObject(kBlocksChild, &GetTransform());
    object->SetLayer(MapMain::Layer());
    blocksLayer = object->AddComponent<::BlocksLayer>();
  }
  if (!blocksLayer) return;
  blocksLayer->SetBaseMap(baseMap, mapObject);
  blocksLayer->Sync();
  blocksLayer->GetSceneObject().SetActive(true);
}

void AssistComp::ShowMoveLineLayer() {
  if (baseMap == nullptr) return;
  FindOrLoad(routeLineLayer, ::MoveLineLayer::PrefabPath, kMoveLinesChild);
  if (!routeLineLayer) return;
  routeLineLayer->SetBaseMap(baseMap, mapObject);
  routeLineLayer->GetSceneObject().SetActive(true);
}

void AssistComp::HideLines() {
  if (linesLayer) linesLayer->GetSceneObject().SetActive(false);
}

void AssistComp::HideBlock() {
  if (blocksLayer) blocksLayer->GetSceneObject().SetActive(false);
}

void AssistComp::HideMoveLineLayer() {
  if (routeLineLayer) routeLineLayer->GetSceneObject().SetActive(false);
}

void AssistComp::ShowAssistLines(bool show) {
  showLine = show;
  if (show) ShowLines();
  else HideLines();
}

void AssistComp::ShowAssistBlocks(bool show) {
  showBlocks = show;
  if (show) ShowBlock();
  else HideBlock();
}

void AssistComp::ShowRouteLine(bool show) {
  showRoute = show;
  if (show) ShowMoveLineLayer();
  else HideMoveLineLayer();
}
