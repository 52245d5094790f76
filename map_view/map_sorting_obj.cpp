/*
 * Shows one atlas entry at a grid cell of a surface layer and answers whether other cells fall in
 * its footprint areas. Create copies a template kept in baseSortingObj. Set stores the layer, cell
 * and entry, then SetSprite and OnCameraLayerChanged settle the picture and its visibility; the
 * transform and effect follow if the layer's map has a grid model. The area tests read what Set
 * stored, so they answer false after ResetObj until the next Set.
 */
#include "map_view/map_sorting_obj.h"

#include <optional>
#include <string>

#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/map_suface_cells.h"
#include "map_view/map_sorting_layer.h"
#include "map_view/sort_item_obj.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::SpriteRenderer;

void MapSortingObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapSortingObj, Platform::Engine::Behaviour>("MapSortingObj", "Game.Map.MapSortingObj");
}

Platform::Engine::Handle<MapSortingObj> MapSortingObj::Create(Platform::Engine::Transform& parent) {
  if (!baseSortingObj) {
    const MapResource::GameObject made =
        MapResource::LoadSceneObject(kTemplatePath, Platform::Engine::HandleOf(&parent));
    Platform::Engine::SceneObject* model = made.Get();
    if (model == nullptr) return {};
    model->SetName(std::string(kObjectName));
    if (SpriteRenderer* r = model->GetComponent<SpriteRenderer>().Get()) {
      r->SetSortingLayerName(std::string(kSortingLayer));
      // The material is taken only while the template is built; with no map frame or renderer at
      // that moment the template keeps the one it was loaded with.
      MapMain* frame = MapMain::Instance();
      IMapRenderer* mapRenderer = frame != nullptr ? frame->BaseMapRenderer() : nullptr;
      if (mapRenderer != nullptr)
        if (std::shared_ptr<Platform::Engine::Material> material = mapRenderer->mapBaseRendererMat())
          r->SetSharedMaterial(std::move(material));
    }
    model->AddComponent<MapSortingObj>();
    // Stored last, so a failed load leaves the handle empty and the next call tries again.
    baseSortingObj = made;
  }
  const Platform::Engine::Handle<Platform::Engine::SceneObject> copy =
      parent.GetSceneObject().GetRuntime().Instantiate(*baseSortingObj, &parent);
  return copy->GetComponent<MapSortingObj>();
}

// The handle is filled only here; the other methods test it and skip the drawing part while it is
// empty.
void MapSortingObj::Awake() { renderer = GetSceneObject().GetComponent<SpriteRenderer>(); }

void MapSortingObj::OnDestroy() { IsDestroy = true; }

SpriteRenderer* MapSortingObj::Renderer() const { return renderer.Get(); }

MapAtlasEffectComp* MapSortingObj::AtlasEffect() const { return atlasEffectComp.Get(); }

::MapBasicData* MapSortingObj::BasicData() const {
  ISortingMapObject* mapObject = sufaceLayer != nullptr ? sufaceLayer->SortingMapObject() : nullptr;
  return mapObject != nullptr ? mapObject->MapBasicData() : nullptr;
}

void MapSortingObj::Set(ISortingSufaceLayer* layer, int32_t mapGrid,
                        const std::shared_ptr<AtlasValue>& atlas, int32_t spriteTurn,
                        int32_t cameraLayer) {
  sufaceLayer = layer;
  gridIndex = mapGrid;
  atlasValue = atlas;
  ISortingMapObject* mapObject = layer != nullptr ? layer->SortingMapObject() : nullptr;
  ::MapBasicData* basic = mapObject != nullptr ? mapObject->MapBasicData() : nullptr;
  // Without a grid model the column and row cannot be worked out and are marked by -1.
  col = basic != nullptr ? basic->Col(mapGrid) : -1;
  row = basic != nullptr ? basic->Row(mapGrid) : -1;
  // No entry clears the sprite but keeps the old visibleLayer, position and scale.
  if (atlas == nullptr) {
    SetSprite(nullptr, visibleLayer, cameraLayer);
    return;
  }
  SetSprite(MapResource::Instance().GetSprite(atlas->atlasName, atlas->name), atlas->layer, cameraLayer);
  if (basic == nullptr) return;

  // mapObject cannot be null from here on, because basic was obtained through it.
  const Vector3 pos = MapSortingObjPos(*basic, col, row, *atlas, spriteTurn);
  Platform::Engine::Transform& transform = GetTransform();
  transform.SetLocalPosition(pos);
  transform.SetLocalScale(MapCellSpriteScale(mapObject->ScaleSortingObj(), *atlas, spriteTurn));
  if (atlas->effectName.has_value() && !atlas->effectName->empty()) {
    if (!atlasEffectComp) atlasEffectComp = GetSceneObject().AddComponent<MapAtlasEffectComp>();
    // Binding needs the renderer, which supplies the sorting layer and order given to the effect.
    if (SpriteRenderer* r = renderer.Get())
      atlasEffectComp->BindEffect(*atlas, pos, spriteTurn, r->GetSortingLayerName(), r->GetSortingOrder());
  }
}

void MapSortingObj::SetSprite(const std::shared_ptr<Sprite>& sprite, int32_t showLayer,
                              int32_t cameraLayer) {
  if (SpriteRenderer* r = renderer.Get()) {
    r->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
    r->SetEnabled(sprite != nullptr);
  }
  // Must be set before the call below, which compares it with cameraLayer.
  visibleLayer = showLayer;
  OnCameraLayerChanged(cameraLayer);
}

// With visibleLayer 3 the sprite and effect show for camera layers up to 3 and are hidden at 4;
// isInCameraLayer keeps the answer.
void MapSortingObj::OnCameraLayerChanged(int32_t cameraLayer) {
  isInCameraLayer = visibleLayer >= cameraLayer;
  if (SpriteRenderer* r = renderer.Get()) r->SetEnabled(isInCameraLayer);
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->EnableRender(isInCameraLayer);
}

// A bound effect is given the same order so it keeps sorting with the sprite; without a renderer
// neither changes.
void MapSortingObj::SetSortingOrder(int32_t order) {
  SpriteRenderer* r = renderer.Get();
  if (r == nullptr) return;
  r->SetSortingOrder(order);
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->SetSortingOrder(r->GetSortingLayerName(), order);
}

// Tests another cell against the footprint as placed at this object's col and row. Without an
// entry, a footprint or a grid model the answer is false.
bool MapSortingObj::IsInViewArea(int32_t other) const {
  ::MapBasicData* basic = BasicData();
  if (atlasValue == nullptr || !atlasValue->occupyArea.has_value() || basic == nullptr) return false;
  return atlasValue->occupyArea->IsInViewArea(col, row, basic->Col(other), basic->Row(other));
}

// Stops at the first grid inside; an empty span gives false.
bool MapSortingObj::IsInViewArea(std::span<const int32_t> grids) const {
  for (const int32_t grid : grids)
    if (IsInViewArea(grid)) return true;
  return false;
}

bool MapSortingObj::IsInOccupyArea(int32_t other) const {
  ::MapBasicData* basic = BasicData();
  if (atlasValue == nullptr || !atlasValue->occupyArea.has_value() || basic == nullptr) return false;
  return atlasValue->occupyArea->IsInOccupyArea(col, row, basic->Col(other), basic->Row(other));
}

// Flag and draw order switch together here and in OutExploreArea.
void MapSortingObj::EnterExploreArea() {
  isEnterExploreArea = true;
  SetSortingOrder(kExploredOrder);
}

void MapSortingObj::OutExploreArea() {
  isEnterExploreArea = false;
  SetSortingOrder(kRestOrder);
}

void MapSortingObj::DOFade(float endValue, float time) {
  // Killed first, or two fades would drive the same renderer's opacity at once.
  if (fadeTween != nullptr) fadeTween->Kill();
  fadeTween = SortSpriteFade(renderer, endValue, time);
}

void MapSortingObj::ResetFade() {
  if (fadeTween != nullptr) fadeTween->Kill();
  fadeTween = nullptr;
  // This tween is not stored, so fadeTween stays null while the opacity returns to 1.
  SortSpriteFade(renderer, 1.0f, kResetFadeTime);
}

void MapSortingObj::ResetObj() {
  ResetFade();
  if (SpriteRenderer* r = renderer.Get()) r->SetEnabled(false);
  // The zero scale stays until a Set with an entry and a grid model writes a new one.
  GetTransform().SetLocalScale({0, 0, 0});
  isInCameraLayer = false;
  isEnterExploreArea = false;
  visibleLayer = kResetVisibleLayer;
  gridIndex = col = row = -1;
  atlasValue = nullptr;
  sufaceLayer = nullptr;
  // The effect component is reset, not removed, so a later Set can bind to it again.
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->ResetComp();
}
