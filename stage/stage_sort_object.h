#pragma once

// StageSortObject: one depth-sorted sprite of the stage map's sort-sprite
// layer. It stands at the anchor of its entry's footprint (the flipped
// footprint, mirrored, for turn -1), shows only at zoom layers below the
// entry's show layer, carries the entry's effect and fades its alpha.
//
// Objects are copies of one template, an instance of "Prefabs/Map/CellNode"
// named "MapSortingObj", drawn in "MapSorting" at order 320 with the map's
// base material, made under the first parent asked for. Its renderer
// starts switched off.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class ComponentRegistry;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class AtlasValue;
class MapAtlasEffectComp;
class MapBasicData;

class StageSortObject final : public Platform::Engine::Behaviour {
 public:
  using Vector2Int = Platform::Engine::Vector2Int;

  static constexpr const char* kObjectName = "MapSortingObj";
  static constexpr int32_t kSortingOrder = 320;
  static constexpr float kResetFadeTime = 0.05f;
  static constexpr int32_t kTurnFlipped = -1;
  static constexpr int32_t kTurnNone = 0;

  // Registers the component as "StageSortObject"
  // ("Game.GameMap.StageSortObject").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // A new object under `parent`, copied from the template; empty when the
  // template cannot be loaded.
  static Platform::Engine::Handle<StageSortObject> Create(Platform::Engine::Transform* parent);
  // Forgets the template.
  static void ResetForTests();

  void SetMaterial(std::shared_ptr<Platform::Engine::Material> material);
  // Shows `atlas` on the cell `mapPoint` (col, row). Nothing past the
  // sprite when the atlas lacks it.
  void Set(std::shared_ptr<MapBasicData> basicData, Vector2Int mapPoint, const AtlasValue& atlas,
           int32_t spTurn, int32_t cameraZoomLayer, float baseScale);
  // Shows the sprite and its effect iff `cameraZoomLayer` < showLayer.
  void CameraZoomChanged(int32_t cameraZoomLayer);
  void Enable();
  void ResetObj();
  // Replaces a running fade with one of the alpha to `endValue` over
  // `time` seconds.
  void DoFade(float endValue, float time);
  void ResetFade() { DoFade(1, kResetFadeTime); }
  void StopFade();

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> SpRenderer;
  std::shared_ptr<MapBasicData> BasicData;
  int32_t showLayer = 0;
  Platform::Engine::Handle<MapAtlasEffectComp> atlasEffectComp;
  Platform::Engine::TweenHandle fadeTween;

 protected:
  void Awake() override { OnCreate(); }
  void OnCreate();

 private:
  Platform::Engine::SpriteRenderer* Renderer();
  void Show(bool shown);
};
