/*
 * Draws one atlas sprite on a map cell and keeps its visibility, opacity and effect together.
 * Create copies a shared template object; Set looks up the sprite, works out scale and position,
 * then calls CameraZoomChanged, which compares the stored showLayer with the camera's zoom layer.
 * Fades run through the one tween held in fadeTween, so a new fade first stops the old one.
 * ResetObj blanks and hides the object, after which Set can place it again.
 */
#include "map_view/map_sort_object.h"

#include <utility>

#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_view/cell_node.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/sort_sprite_fade.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

Handle<SceneObject>& MapSortObjectTemplate() {
  static Handle<SceneObject> baseObject;
  return baseObject;
}

}  // namespace

// A model without a SpriteRenderer is still returned, with only its name and layer set.
Handle<SceneObject> MakeSortSpriteModel(Transform* parent, const std::shared_ptr<Platform::Engine::Material>& material) {
  const Handle<SceneObject> model = MapResource::LoadSceneObject(CellNode::kTemplatePath, HandleOf(parent));
  if (!model) return {};
  model->SetName(MapSortObject::kObjectName);
  if (parent != nullptr) model->SetLayer(parent->GetSceneObject().GetLayer());
  if (SpriteRenderer* renderer = model->GetComponent<SpriteRenderer>().Get()) {
    renderer->SetSortingLayerName(CellNode::kSortingLayer);
    renderer->SetSortingOrder(MapSortObject::kSortingOrder);
    if (material != nullptr) renderer->SetSharedMaterial(material);
  }
  return model;
}

void MapSortObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapSortObject, Platform::Engine::Behaviour>("MapSortObject",
                                                                "Game.Map.MapSortObject");
}

// Builds the template only while its handle is empty, so a failed load is tried again at the next
// call.
Handle<MapSortObject> MapSortObject::Create(Transform* parent,
                                            std::shared_ptr<Platform::Engine::Material>) {
  Handle<SceneObject>& baseObject = MapSortObjectTemplate();
  if (!baseObject) {
    const Handle<SceneObject> model = MakeSortSpriteModel(parent);
    if (!model) return {};
    // The component goes on the template, so each copy arrives with its own for GetComponent below
    // to find.
    model->AddComponent<MapSortObject>();
    baseObject = model;
  }
  const Handle<SceneObject> copy = baseObject->GetRuntime().Instantiate(*baseObject, parent);
  return copy->GetComponent<MapSortObject>();
}

void MapSortObject::TEST_Reset() {
  MapSortObjectTemplate() = {};
}

void MapSortObject::Awake() {
  SpRenderer = GetSceneObject().GetComponent<SpriteRenderer>();
}

// Looks the renderer up again when the handle is empty, so the methods here also work before Awake
// has run.
SpriteRenderer* MapSortObject::Renderer() {
  if (!SpRenderer) SpRenderer = GetSceneObject().GetComponent<SpriteRenderer>();
  return SpRenderer.Get();
}

// BasicData and showLayer are replaced before the sprite lookup, so they change even when it
// fails; the transform, on/off state and effect then stay as they were.
void MapSortObject::Set(std::shared_ptr<MapBasicData> basicData, Vector2Int mapPoint,
                        const AtlasValue& atlas, int32_t spTurn, int32_t cameraZoomLayer,
                        float baseScale) {
  BasicData = std::move(basicData);
  showLayer = atlas.layer;
  SpriteRenderer* renderer = Renderer();
  const std::shared_ptr<Platform::Assets::Sprite> sprite =
      MapResource::Instance().GetSprite(atlas.atlasName, atlas.name);
  if (renderer != nullptr) renderer->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  if (sprite == nullptr) return;

  // An entry scale of 5000 with a baseScale of 1.2 gives 0.6; turn 1 makes that (-0.6, 0.6, 0.6),
  // which flips the sprite left to right.
  const float s = static_cast<float>(atlas.scale) * baseScale / 10000.0f;
  const Vector3 scale{spTurn == 1 ? -s : s, s, s};
  Vector3 position;
  const std::optional<OccupyArea>* area = spTurn == 0   ? &atlas.occupyArea
                                          : spTurn == 1 ? &atlas.turnOccupyArea
                                                        : nullptr;
  // An entry without the footprint for its turn stays at the origin, as a
  // vertically mirrored sprite does.
  if (area != nullptr && area->has_value() && BasicData != nullptr) {
    const OccupyArea& footprint = **area;
    // The anchor is an offset from mapPoint: point (10, 20) with anchor (1, -1) places the sprite
    // at column 11, row 19.
    const int32_t col = mapPoint.x + footprint.anchorPoint.x;
    const int32_t row = mapPoint.y + footprint.anchorPoint.y;
    position.x = BasicData->PosX(col, row, true);
    position.y = BasicData->PosY(col, row, true);
    // The depth comes from mapPoint itself, not the anchor cell. An order value of 2500 gives z =
    // -0.025, so a larger value means a smaller z.
    position.z =
        static_cast<float>(footprint.GetAtlasOrderZV(*BasicData, mapPoint.x, mapPoint.y)) / -100000.0f;
  }
  Transform& trans = GetTransform();
  trans.SetLocalPosition(position);
  trans.SetLocalScale(scale);
  CameraZoomChanged(cameraZoomLayer);

  if (atlas.effectName && !atlas.effectName->empty()) {
    // Added for the first entry that names an effect, then reused by later ones.
    if (!atlasEffectComp) atlasEffectComp = GetSceneObject().AddComponent<MapAtlasEffectComp>();
    atlasEffectComp->BindEffect(atlas, position, spTurn,
                                renderer != nullptr ? renderer->GetSortingLayerName()
                                                    : CellNode::kSortingLayer,
                                renderer != nullptr ? renderer->GetSortingOrder() : kSortingOrder);
  }
}

// With showLayer 2 the object shows at zoom layers up to 2 and hides from 3 on.
void MapSortObject::CameraZoomChanged(int32_t cameraZoomLayer) {
  const bool shown = showLayer >= cameraZoomLayer;
  if (SpriteRenderer* renderer = Renderer()) renderer->SetEnabled(shown);
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->EnableRender(shown);
}

// showLayer is left alone, so the next CameraZoomChanged may hide the object again.
void MapSortObject::Enable() {
  if (SpriteRenderer* renderer = Renderer()) renderer->SetEnabled(true);
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->EnableRender(true);
}

void MapSortObject::SetMaterial(std::shared_ptr<Platform::Engine::Material> material) {
  if (SpriteRenderer* renderer = Renderer()) renderer->SetMaterial(std::move(material));
}

void MapSortObject::DoFade(float endValue, float time) {
  // Comes before the renderer check, so an earlier fade ends even if no new one can start.
  StopFade();
  SpriteRenderer* renderer = Renderer();
  if (renderer == nullptr) return;
  // The callback holds a handle, not this, so a tween that completes after the object is gone
  // finds null and does nothing.
  const Handle<MapSortObject> self = HandleOf(this);
  fadeTween = SortSpriteFade(HandleOf(renderer), endValue, time);
  fadeTween->OnComplete([self] {
    if (MapSortObject* obj = self.Get()) obj->FinishFade();
  });
}

void MapSortObject::StopFade() {
  if (fadeTween != nullptr && fadeTween->IsPlaying()) fadeTween->Kill();
  fadeTween = nullptr;
}

void MapSortObject::FinishFade() {
  fadeTween = nullptr;
}

void MapSortObject::ResetFade() {
  DoFade(1, kResetFadeTime);
}

// The sprite is already off when the fade back to full opacity starts. The effect component is
// reset but stays attached for the next Set.
void MapSortObject::ResetObj() {
  showLayer = 0;
  if (SpriteRenderer* renderer = Renderer()) {
    renderer->SetSprite({});
    renderer->SetEnabled(false);
  }
  BasicData = nullptr;
  ResetFade();
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->ResetComp();
}
