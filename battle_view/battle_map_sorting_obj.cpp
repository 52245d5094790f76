/*
 * Shows one atlas entry as a sprite on a map cell and answers area questions about it. Set binds
 * the object to a layer, a cell and an entry, then draws, places and scales it. Camera layer
 * changes reuse the stored visibleLayer, and the area tests reuse the stored cell and entry.
 * ResetObj undoes the binding before the object is used again. The layer is held as a plain
 * pointer, so it must outlive the binding.
 */
#include "battle_view/battle_map_sorting_obj.h"

#include <optional>
#include <string>

#include "battle_view/battle_map_suface_layer.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_view/map_suface_cells.h"
#include "map_view/sort_sprite_fade.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

using Platform::Engine::SpriteRenderer;

void BattleMapSortingObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleMapSortingObj, Platform::Engine::Behaviour>(
      "BattleMapSortingObj", "Game.Battle.BattleMapSortingObj");
}

Platform::Engine::Handle<BattleMapSortingObj> BattleMapSortingObj::Create(
    AssetLoader& assetLoader, Platform::Engine::Transform* parent) {
  const AssetLoader::GameObject made =
      assetLoader.LoadGameObjectSync(kTemplatePath, Platform::Engine::HandleOf(parent));
  Platform::Engine::SceneObject* object = made.Get();
  if (object == nullptr) return {};
  object->SetName(std::string(kObjectName));
  return object->AddComponent<BattleMapSortingObj>();
}

void BattleMapSortingObj::Awake() {
  renderer = GetSceneObject().GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = renderer.Get()) r->SetSortingLayerName(kSortingLayer);
}

void BattleMapSortingObj::OnDestroy() {
  IsDestroy = true;
}

const ::MapBasicData* BattleMapSortingObj::BasicData() const {
  return sufaceLayer != nullptr ? sufaceLayer->BasicData() : nullptr;
}

void BattleMapSortingObj::Set(BattleMapSufaceLayer* layer, int32_t mapGrid,
                              const std::shared_ptr<AtlasValue>& atlas, int32_t spriteTurn,
                              int32_t cameraLayer) {
  // Stored first because BasicData() below reaches the scene's data through this pointer.
  sufaceLayer = layer;
  gridIndex = mapGrid;
  atlasValue = atlas;
  const ::MapBasicData* basic = BasicData();
  col = basic != nullptr ? basic->Col(mapGrid) : -1;
  row = basic != nullptr ? basic->Row(mapGrid) : -1;
  if (atlas == nullptr) {
    // Passes the current visibleLayer back in, so clearing the sprite leaves the show layer
    // unchanged.
    SetSprite(nullptr, visibleLayer, cameraLayer);
    return;
  }
  SetSprite(MapResource::Instance().GetSprite(atlas->atlasName, atlas->name), atlas->layer,
            cameraLayer);
  // Without scene data the sprite is set but place and scale stay as they were. A null layer also
  // ends here, since BasicData() is then null, so the layer can be used below.
  if (basic == nullptr) return;

  Platform::Engine::Transform& trans = GetTransform();
  trans.SetLocalPosition(MapSortingObjPos(*basic, col, row, *atlas, spriteTurn));
  trans.SetLocalScale(MapCellSpriteScale(layer->ScaleSortingObj(), *atlas, spriteTurn));
}

void BattleMapSortingObj::SetSprite(const std::shared_ptr<Sprite>& sprite, int32_t layer,
                                    int32_t cameraLayer) {
  if (SpriteRenderer* r = renderer.Get()) {
    r->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
    r->SetEnabled(sprite != nullptr);
  }
  // Must be stored before the call below, which compares it with the camera layer.
  visibleLayer = layer;
  OnCameraLayerChanged(cameraLayer);
}

void BattleMapSortingObj::OnCameraLayerChanged(int32_t cameraLayer) {
  // An entry of layer 2 shows at camera layers 1 and 2 and hides at 3. Layer 0 has no exception
  // here, unlike in BattleMapCellNode: it hides from camera layer 1 on.
  isInCameraLayer = visibleLayer >= cameraLayer;
  if (SpriteRenderer* r = renderer.Get()) r->SetEnabled(isInCameraLayer);
}

void BattleMapSortingObj::SetSortingOrder(int32_t order) {
  if (SpriteRenderer* r = renderer.Get()) r->SetSortingOrder(order);
}

void BattleMapSortingObj::ResetObj() {
  // Ends the fade of the previous use first, so that it does not carry on into the next one.
  ResetFade();
  RenderEnable(false);
  GetTransform().SetLocalScale({1, 1, 1});
  isInCameraLayer = false;
  isEnterExploreArea = false;
  visibleLayer = kResetVisibleLayer;
  gridIndex = -1;
  col = row = -1;
  atlasValue = nullptr;
  // Without the layer BasicData() returns null, so the area tests answer false until the next Set.
  sufaceLayer = nullptr;
}

void BattleMapSortingObj::ResetFade() {
  if (fadeTween != nullptr) fadeTween->Kill();
  fadeTween = nullptr;
  // The returned handle is not kept, so the methods here leave in fadeTween only a fade that
  // DOFade started.
  SortSpriteFade(renderer, 1.0f, kResetFadeTime);
}

void BattleMapSortingObj::DOFade(float endValue, float time) {
  // The old fade is stopped first; otherwise two tweens would write the same alpha.
  if (fadeTween != nullptr) fadeTween->Kill();
  fadeTween = SortSpriteFade(renderer, endValue, time);
}

void BattleMapSortingObj::RenderEnable(bool enable) {
  if (SpriteRenderer* r = renderer.Get()) r->SetEnabled(enable);
}

bool BattleMapSortingObj::IsInViewArea(int32_t other) const {
  const ::MapBasicData* basic = BasicData();
  // An entry may have no occupy area, so this is checked before the area is read.
  if (atlasValue == nullptr || !atlasValue->occupyArea.has_value() || basic == nullptr)
    return false;
  // The stored cell anchors the area. The other index is turned into column and row by the same
  // map data that Set used, so both cells share one grid.
  return atlasValue->occupyArea->IsInViewArea(col, row, basic->Col(other), basic->Row(other));
}

bool BattleMapSortingObj::IsInViewArea(std::span<const int32_t> grids) const {
  // Stops at the first cell inside the area; an empty list gives false.
  for (const int32_t grid : grids)
    if (IsInViewArea(grid)) return true;
  return false;
}

bool BattleMapSortingObj::IsInOccupyArea(int32_t other) const {
  const ::MapBasicData* basic = BasicData();
  if (atlasValue == nullptr || !atlasValue->occupyArea.has_value() || basic == nullptr)
    return false;
  // Same guards and anchor as IsInViewArea, but tested against the occupied rectangle.
  return atlasValue->occupyArea->IsInOccupyArea(col, row, basic->Col(other), basic->Row(other));
}
