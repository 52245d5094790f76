/*
 * Shows one map sprite with an optional atlas effect and fade, on an object cloned from a shared
 * model. Set chooses the sprite, places and scales it and leaves visibility to CameraZoomChanged;
 * ResetObj empties the object again. Show switches the sprite and its effect together.
 */
#include "stage/stage_sort_object.h"

#include <optional>
#include <utility>

#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_view/cell_node.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/sort_sprite_fade.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector3;

namespace {

// Holds the one model that all clones are made from. Create tests the handle each time, so a model
// that has gone is built anew.
Handle<SceneObject>& BaseObject() {
  static Handle<SceneObject> baseObject;
  return baseObject;
}

std::shared_ptr<Platform::Engine::Material> BaseRendererMat() {
  MapMain* main = MapMain::Instance();
  IMapRenderer* renderer = main != nullptr ? main->BaseMapRenderer() : nullptr;
  return renderer != nullptr ? renderer->mapBaseRendererMat() : nullptr;
}

}  // namespace

void StageSortObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<StageSortObject, Platform::Engine::Behaviour>("StageSortObject",
                                                                  "Game.GameMap.StageSortObject");
}

Handle<StageSortObject> StageSortObject::Create(Platform::Engine::Transform* parent) {
  Handle<SceneObject>& baseObject = BaseObject();
  if (!baseObject) {
    const Handle<SceneObject> made = MakeSortSpriteModel(parent, BaseRendererMat());
    if (!made) return {};
    // Added to the model itself, so that each clone already carries the component Create returns.
    made->AddComponent<StageSortObject>();
    baseObject = made;
  }
  return baseObject->GetRuntime().Instantiate(*baseObject, parent)->GetComponent<StageSortObject>();
}

void StageSortObject::ResetForTests() { BaseObject() = {}; }

void StageSortObject::OnCreate() {
  SpRenderer = GetSceneObject().GetComponent<SpriteRenderer>();
  if (SpriteRenderer* sprite = SpRenderer.Get()) sprite->SetEnabled(false);
}

// Looks the renderer up on demand, so the other methods work even before OnCreate has run. A
// lookup made this way also disables the sprite, as OnCreate does.
SpriteRenderer* StageSortObject::Renderer() {
  if (!SpRenderer) OnCreate();
  return SpRenderer.Get();
}

void StageSortObject::SetMaterial(std::shared_ptr<Platform::Engine::Material> material) {
  if (SpriteRenderer* sprite = Renderer()) sprite->SetSharedMaterial(std::move(material));
}

void StageSortObject::Set(std::shared_ptr<MapBasicData> basicData, Vector2Int mapPoint, const AtlasValue& atlas,
                          int32_t spTurn, int32_t cameraZoomLayer, float baseScale) {
  BasicData = std::move(basicData);
  showLayer = atlas.layer;
  const auto sprite = MapResource::Instance().GetSprite(atlas.atlasName, atlas.name);
  SpriteRenderer* renderer = Renderer();
  if (renderer != nullptr) renderer->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  // With no sprite found, the renderer has been given an empty name and the placement below is
  // skipped.
  if (sprite == nullptr) return;

  // Ten-thousandths again: an atlas scale of 5000 with a base scale of 2 gives 1.
  const float s = static_cast<float>(atlas.scale) * baseScale / 10000.0f;
  // Stays null for a turn value other than the two tested, and pos then keeps its default.
  const std::optional<OccupyArea>* area = nullptr;
  if (spTurn == kTurnFlipped) area = &atlas.turnOccupyArea;
  if (spTurn == kTurnNone) area = &atlas.occupyArea;
  Vector3 pos;
  if (area != nullptr && area->has_value() && BasicData != nullptr) {
    // The anchor is an offset in cells: map point (10, 4) with anchor (1, -2) is placed at cell
    // (11, 2).
    const int32_t col = mapPoint.x + (*area)->anchorPoint.x;
    const int32_t row = mapPoint.y + (*area)->anchorPoint.y;
    BasicData->ToPos(col, row, pos, true);
    // A higher order gives a lower z; 250000 becomes -2.5. The order is computed from the map
    // point without the anchor offset.
    pos.z = static_cast<float>((*area)->GetAtlasOrderZV(*BasicData, mapPoint.x, mapPoint.y)) / -100000.0f;
  }
  GetTransform().SetLocalPosition(pos);
  // A negative x scale mirrors the flipped sprite.
  GetTransform().SetLocalScale(Vector3{spTurn == kTurnFlipped ? -s : s, s, s});
  CameraZoomChanged(cameraZoomLayer);

  if (!atlas.effectName || atlas.effectName->empty()) return;
  // Added at the first effect and reused by later calls.
  if (!atlasEffectComp) atlasEffectComp = GetSceneObject().AddComponent<MapAtlasEffectComp>();
  atlasEffectComp->BindEffect(atlas, pos, spTurn,
                              renderer != nullptr ? renderer->GetSortingLayerName() : CellNode::kSortingLayer,
                              renderer != nullptr ? renderer->GetSortingOrder() : kSortingOrder);
}

void StageSortObject::Show(bool shown) {
  if (SpriteRenderer* sprite = Renderer()) sprite->SetEnabled(shown);
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->EnableRender(shown);
}

// The comparison is strict: with showLayer 3 the sprite shows at zoom layers up to 2 and hides
// from 3 on. After ResetObj the threshold is 0, so layer 0 and above hide it.
void StageSortObject::CameraZoomChanged(int32_t cameraZoomLayer) { Show(cameraZoomLayer < showLayer); }

void StageSortObject::Enable() { Show(true); }

void StageSortObject::ResetObj() {
  showLayer = 0;
  if (SpriteRenderer* sprite = Renderer()) {
    sprite->SetSprite({});
    sprite->SetEnabled(false);
  }
  BasicData = nullptr;
  ResetFade();
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->ResetComp();
}

void StageSortObject::DoFade(float endValue, float time) {
  // Ends a running fade first, so that two tweens don't drive the same sprite.
  StopFade();
  SpriteRenderer* sprite = Renderer();
  if (sprite == nullptr) return;
  fadeTween = SortSpriteFade(HandleOf(sprite), endValue, time);
  if (fadeTween == nullptr) return;
  // The callback holds a handle instead of this, because the tween may finish after the object is
  // gone.
  const Handle<StageSortObject> self = HandleOf(this);
  fadeTween->OnComplete([self] {
    if (StageSortObject* obj = self.Get()) obj->fadeTween = nullptr;
  });
}

void StageSortObject::StopFade() {
  if (fadeTween != nullptr && fadeTween->IsPlaying()) fadeTween->Kill();
  fadeTween = nullptr;
}
