/*
 * Shows one map sprite on a cell and answers which cells it covers. SetGrid stores the cell and
 * map data and derives the depth and view blocks, which the area tests and getters then use.
 * Moving the object is a separate step through SetPosition. The sorting order follows the fog
 * state, and reset strips the item so that it can be placed again.
 */
#include "map_view/sort_item_obj.h"

#include <string>
#include <utility>

#include "anim/effects/client_effect_comp.h"
#include "game_utils/transform_helper.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

constexpr const char* kSortItemSortingLayer = "MapSorting";

}  // namespace

Platform::Engine::TweenHandle SortSpriteFade(const Platform::Engine::Handle<Platform::Engine::SpriteRenderer>& renderer,
                                             float endValue, float time) {
  if (!renderer) return nullptr;
  // Both callbacks hold the handle and look the renderer up at each step, so a renderer destroyed
  // during the fade is skipped and not dereferenced.
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::To(
      [renderer] {
        const Platform::Engine::SpriteRenderer* r = renderer.Get();
        return r != nullptr ? r->GetColor().a : 1.0f;
      },
      [renderer](float alpha) {
        if (Platform::Engine::SpriteRenderer* r = renderer.Get()) {
          // Reads the colour afresh at each step and replaces alpha alone, so a tint set during
          // the fade is kept.
          Platform::Engine::Color color = r->GetColor();
          color.a = alpha;
          r->SetColor(color);
        }
      },
      endValue, time);
  tween->SetTarget(renderer);
  return tween;
}

void SortItemObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<SortItemObj, Platform::Engine::Behaviour>("SortItemObj", "Game.Map.SortItemObj");
}

void SortItemObj::Awake() {
  // The renderer must already be on the object when this component wakes. Without one, the drawing
  // calls of this class do nothing.
  spriteRenderer = GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  if (Platform::Engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSortingLayerName(kSortItemSortingLayer);
}

void SortItemObj::OnDestroy() {
  // The flag outlives the engine's teardown call: SortingLayer::GetSortItem reads it to discard a
  // cached item that can no longer be used.
  IsDestroy = true;
  effectComp = {};
}

Platform::Engine::SpriteRenderer* SortItemObj::Renderer() const { return spriteRenderer.Get(); }

Platform::Engine::Transform* SortItemObj::Transform() const { return &GetTransform(); }

void SortItemObj::SetSprite(const std::shared_ptr<Platform::Assets::Sprite>& sprite) {
  // A null sprite clears the picture, because the empty name is passed on.
  if (Platform::Engine::SpriteRenderer* r = spriteRenderer.Get())
    r->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
}

void SortItemObj::SetGrid(const MapViewData* viewData, const MapBasicData* basicData,
                          CheckExploredHandler handler, int32_t col, int32_t row, int32_t index,
                          const std::shared_ptr<AtlasValue>& atlas, int32_t spriteTurn) {
  ViewData = viewData;
  BasicData = basicData;
  onCheckExplore = std::move(handler);
  atlasValue = atlas;
  gridCol = col;
  gridRow = row;
  gridIndex = index;
  turn = spriteTurn;
  // X, Y and Z report this cell position. SetPosition does not update it, so they can differ from
  // where the object stands.
  pos = basicData != nullptr ? basicData->PosByVector3(index, true) : Vector3{0, 0, 0};
  occupyArea = atlas == nullptr ? std::nullopt : turn == 1 ? atlas->turnOccupyArea : atlas->occupyArea;
  layer = atlas != nullptr ? atlas->layer : 0;

  // Both corners start at the item's own cell, which is what remains when there is no occupy area.
  // Otherwise the lowest column and row give the first corner and the highest ones the second, so
  // an area over several blocks gets two different block indices.
  int32_t firstCell = index, anchorCell = index;
  if (occupyArea.has_value()) {
    zOrder = basicData != nullptr ? occupyArea->GetAtlasOrderZV(*basicData, col, row) : 0;
    if (viewData != nullptr) {
      firstCell = viewData->ToIndex(occupyArea->MinOccupyCol(col), occupyArea->MinOccupyRow(row));
      anchorCell = viewData->ToIndex(occupyArea->MaxOccupyCol(col), occupyArea->MaxOccuptRow(row));
    }
  } else {
    zOrder = basicData != nullptr ? basicData->ZV1_1(index) : 0;
  }
  // The partition hangs on the view data by pointer and may be absent, so it is tested apart from
  // viewData itself.
  const ::MapViewBlock2525* blocks = viewData != nullptr ? viewData->MapViewBlock2525.get() : nullptr;
  ltBlockIndex = blocks != nullptr ? blocks->MapBlock2525.MapPointToBlock(firstCell) : -1;
  rbBlockIndex = blocks != nullptr ? blocks->MapBlock2525.MapPointToBlock(anchorCell) : -1;
}

void SortItemObj::SetPosition(const Vector3& position) {
  GetTransform().SetLocalPosition(position);
  if (IClientEffectComp* effect = effectComp.Get())
    effect->GetTransform().SetLocalPosition(
        {position.x + effectOff.x, position.y + effectOff.y, position.z + effectOff.z});
}

int32_t SortItemObj::SetSortingOrder(int32_t order) {
  if (Platform::Engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSortingOrder(order);
  // The effect is given the sprite's layer and order, so the two sort together against other map
  // objects.
  if (IClientEffectComp* effect = effectComp.Get()) effect->SetSortingOrder(kSortItemSortingLayer, order);
  return order;
}

void SortItemObj::OnFog(bool value) {
  onFog = value;
  // Writes the order even when the fog state has not changed. A caller that wants a different
  // order must set it after this call.
  SetSortingOrder(value ? kFogOrder : kRestOrder);
}

bool SortItemObj::IsInViewArea(int32_t index) {
  if (!occupyArea.has_value() || BasicData == nullptr) return false;
  return occupyArea->IsInViewArea(gridCol, gridRow, BasicData->Col(index), BasicData->Row(index));
}

bool SortItemObj::IsInBlockArea(int32_t index) const {
  if (!occupyArea.has_value() || BasicData == nullptr) return false;
  return occupyArea->IsInOccupyArea(gridCol, gridRow, BasicData->Col(index), BasicData->Row(index));
}

bool SortItemObj::IsInBlockArea(std::span<const int32_t> grids) const {
  for (const int32_t grid : grids)
    if (IsInBlockArea(grid)) return true;
  return false;
}

void SortItemObj::OnFade(float endValue, float time) {
  // Two running tweens would both write alpha, so the old one is stopped first.
  if (fadeTweener != nullptr) fadeTweener->Kill();
  fadeTweener = SortSpriteFade(spriteRenderer, endValue, time);
}

void SortItemObj::ChangeCameraLayer(int32_t cameraLayer) {
  // An item of layer 2 is hidden at camera layer 3 (2 < 3) and shown at 2 or below.
  const int32_t engineLayer = ShowLayer() < cameraLayer ? kHiddenLayer : kShownLayer;
  Platform::Engine::SceneObject& object = GetSceneObject();
  // When the object is already on the wanted layer, the effect is not visited either.
  if (object.GetLayer() == engineLayer) return;
  object.SetLayer(engineLayer);
  if (IClientEffectComp* effect = effectComp.Get()) TransformHelper::SetLayer(effect->GetTransform(), engineLayer);
}

// reset switches the renderer off and SetGrid does not switch it on, so a reused item needs this
// call with true.
void SortItemObj::EnableRender(bool enable) {
  if (Platform::Engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(enable);
}

void SortItemObj::reset() {
  // The position, depth, layer and block indices are not cleared here; they hold old values until
  // the next SetGrid.
  gridCol = gridRow = gridIndex = -1;
  turn = 0;
  if (Platform::Engine::SpriteRenderer* r = spriteRenderer.Get()) {
    r->SetColor({1, 1, 1, 1});
    r->SetSprite(std::string());
    r->SetEnabled(false);
  }
  // Runs before effectComp is dropped, so the effect also gets the resting order.
  OnFog(false);
  atlasValue = nullptr;
  onCheckExplore = nullptr;
  BasicData = nullptr;
  ViewData = nullptr;
  occupyArea.reset();
  effectComp = {};
}
