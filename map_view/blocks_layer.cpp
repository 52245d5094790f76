/*
 * Marks the occupied cells in the camera's current area with copies of one template object. Awake
 * builds the template and SetBaseMap supplies the map and camera layer; Sync needs both and
 * returns early without them. Copies stay in blocksList between calls, and index counts those in
 * use.
 */
#include "map_view/blocks_layer.h"

#include "map/base_map.h"
#include "map/blocking_comp.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/assist_lines_internal.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

void BlocksLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BlocksLayer, Platform::Engine::Behaviour>("BlocksLayer", "Game.Map.BlocksLayer");
}

void BlocksLayer::Awake() {
  Platform::Engine::Transform& self = GetTransform();
  blockTemplate = GetSceneObject().GetRuntime().CreateObject("Block", &self);
  blockTemplate->GetTransform().SetLocalScale({scale, scale, 1});
  auto sprite = blockTemplate->AddComponent<Platform::Engine::SpriteRenderer>();
  MapMain* frame = MapMain::Instance();
  AssetLoader* loader = frame != nullptr ? frame->FrameAssetLoader() : nullptr;
  // Without a loader or a loaded sprite the template is still completed, only with no sprite set
  // here.
  if (loader != nullptr) {
    if (auto loaded = loader->LoadSpritSync(kBlockSprite)) sprite->SetSprite(loaded->GetName());
  }
  sprite->SetSortingLayerName(AssistLines::kSortingLayer);
  sprite->SetSortingOrder(kBlockOrder);
  if (MapMain::CacheRoot) blockTemplate->SetLayer(MapMain::CacheRoot->GetLayer());
}

// The map and its blocking component are held as raw pointers, so the map must outlive their use
// here; passing null makes Sync return early.
void BlocksLayer::SetBaseMap(::BaseMap* map, MapViewObjectHandle object) {
  baseMap = map;
  blockingComp = map != nullptr ? map->GetBlockingComp() : nullptr;
  mapObject = Platform::Engine::HandleCast<::MapObject>(object);
  basicLayer = AssistLines::CameraLayerOf(mapObject);
}

void BlocksLayer::Sync() {
  ::MapBasicLayer* layer = basicLayer.Get();
  ::MapBasicData* data = baseMap != nullptr ? baseMap->GetMapBasicData().get() : nullptr;
  // Returning here or on an invalid area leaves earlier blocks and index as they were.
  if (layer == nullptr || data == nullptr || blockingComp == nullptr || !blockTemplate) return;
  ViewArea& area = layer->CurrentArea();
  if (area.EndCol() == -1) return;
  // With the default scale of 0.35 and a zoom of 2, s is 0.7.
  const float s = scale * AssistLines::ZoomOf(mapObject);
  const int32_t mapLayer = MapMain::Layer();
  index = 0;
  for (int32_t r = area.Row; r <= area.EndRow(); ++r) {
    for (int32_t c = area.Col; c <= area.EndCol(); ++c) {
      if (!blockingComp->IsOccupied(c, r)) continue;
      // index never passes the list's size, so push_back lands exactly at index; a slot whose
      // object was destroyed is refilled in place.
      if (static_cast<size_t>(index) >= blocksList.size() || !blocksList[index]) {
        ObjectHandle made = GetSceneObject().GetRuntime().Instantiate(*blockTemplate, &GetTransform());
        if (static_cast<size_t>(index) >= blocksList.size()) blocksList.push_back(made);
        else blocksList[index] = made;
      }
      Platform::Engine::SceneObject& block = *blocksList[index];
      const auto pos = data->Pos(c, r);
      block.GetTransform().SetLocalPosition({pos.x, pos.y, 0});
      block.GetTransform().SetLocalScale({s, s, s});
      // Set on each pass because a reused block may still be on the parking layer from an earlier
      // Sync.
      block.SetLayer(mapLayer);
      ++index;
    }
  }
  const int32_t parked = MapMain::CacheRoot ? MapMain::CacheRoot->GetLayer() : 0;
  // With five blocks and three occupied cells index ends at 3, so blocks 3 and 4 are parked and
  // kept for reuse.
  for (size_t i = static_cast<size_t>(index); i < blocksList.size(); ++i)
    if (blocksList[i]) blocksList[i]->SetLayer(parked);
}
