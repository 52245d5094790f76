#pragma once

// MapSortObject: the sprite object of one sort sprite of the view data on
// its cell, for the surfaces that place sort sprites themselves. It is
// placed by the atlas entry's footprint (the mirrored footprint for a
// sprite mirrored horizontally) at the footprint's anchor cell, with the
// staggered shift switched off and z = -ZV / 100000 of the footprint;
// scaled by entry scale × base scale / 10000 (x negated when mirrored);
// drawn while the camera zoom layer is at most its show layer; fadable;
// and it carries the entry's effect.
//
// Objects are copies of one template, an instance of "Prefabs/Map/CellNode"
// named "MapSortingObj" drawn in "MapSorting" at order 320, made under the
// first parent asked for. Positions are local to the object's parent.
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

// The object a sort sprite is copied from: a cell node named
// "MapSortingObj" on `parent`'s layer, drawn in the map's sorting layer at
// order 320, with `material` when given. Empty when the cell-node template
// does not load.
Platform::Engine::Handle<Platform::Engine::SceneObject> MakeSortSpriteModel(
    Platform::Engine::Transform* parent, const std::shared_ptr<Platform::Engine::Material>& material = nullptr);

class MapSortObject final : public Platform::Engine::Behaviour {
 public:
  using Vector2Int = Platform::Engine::Vector2Int;

  static constexpr const char* kObjectName = "MapSortingObj";
  static constexpr int32_t kSortingOrder = 320;
  static constexpr float kResetFadeTime = 0.05f;

  // Registers the component as "MapSortObject" ("Game.Map.MapSortObject").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // A new sort object under `parent`, copied from the template (made under
  // `parent` on first use). `renderMat` is not applied: objects keep the
  // template's material. Empty when the template cannot be loaded.
  static Platform::Engine::Handle<MapSortObject> Create(
      Platform::Engine::Transform* parent, std::shared_ptr<Platform::Engine::Material> renderMat);
  // Test hook: forgets the template.
  static void TEST_Reset();

  // Shows `atlas` on the cell `mapPoint` (col, row) for sprite turn
  // `spTurn` (0 none, 1 mirrored horizontally, 2 mirrored vertically: left
  // at the origin). A sprite the atlas lacks is set as none and nothing
  // else changes.
  void Set(std::shared_ptr<MapBasicData> basicData, Vector2Int mapPoint, const AtlasValue& atlas,
           int32_t spTurn, int32_t cameraZoomLayer, float baseScale);
  // The sprite and the effect are shown iff showLayer >= `cameraZoomLayer`.
  void CameraZoomChanged(int32_t cameraZoomLayer);
  // Switches the sprite and its effect on, whatever the show layer.
  void Enable();
  void SetMaterial(std::shared_ptr<Platform::Engine::Material> material);
  // Stops the current fade and fades the sprite's opacity to `endValue`
  // over `time` seconds.
  void DoFade(float endValue, float time);
  // Stops a fade still playing, without finishing it, and forgets it.
  void StopFade();
  // Forgets the fade (it has completed).
  void FinishFade();
  // DoFade(1, 0.05).
  void ResetFade();
  // Clears the object for its pool: show layer 0, no sprite, sprite off,
  // no map, opacity fading back to 1, effects reset.
  void ResetObj();

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> SpRenderer;
  std::shared_ptr<MapBasicData> BasicData;
  int32_t showLayer = 0;
  Platform::Engine::Handle<MapAtlasEffectComp> atlasEffectComp;
  Platform::Engine::TweenHandle fadeTween;

 protected:
  void Awake() override;

 private:
  Platform::Engine::SpriteRenderer* Renderer();
};
