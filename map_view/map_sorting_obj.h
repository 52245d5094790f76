#pragma once

// MapSortingObj: the sprite object with which the surface layer shows one
// sort sprite of the map's scenery (a tree, a rock). It places the sprite
// on its cell by the atlas entry's occupy area, scales and mirrors it,
// draws it only at the zoom layers its entry allows, fades it, carries
// the entry's effect (MapAtlasEffectComp, drawn and ordered with the
// sprite) and keeps an explored flag.
//
// Objects are copies of one template (the "Prefabs/Map/CellNode" object,
// renamed "MapSortingObj", in sorting layer "MapSorting" with the map
// renderer's base material), made under the first parent Create is given
// and kept while that lives. The surface layer pools the objects.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Assets {
class Sprite;
}
namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class AtlasValue;
class ISortingSufaceLayer;
class MapAtlasEffectComp;
class MapBasicData;

class MapSortingObj : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Sprite = Platform::Assets::Sprite;

  static constexpr std::string_view kTemplatePath = "Prefabs/Map/CellNode";
  static constexpr std::string_view kObjectName = "MapSortingObj";
  static constexpr std::string_view kSortingLayer = "MapSorting";
  // Orders while shown or explored, and once out of the explored state.
  static constexpr int32_t kExploredOrder = 320;
  static constexpr int32_t kRestOrder = 5;
  static constexpr int32_t kResetVisibleLayer = 999;
  static constexpr float kResetFadeTime = 0.01f;

  // Registers the component as "MapSortingObj".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // A new object under `parent`, copied from the template (made under
  // `parent` on first use, or when the one made before is gone); empty
  // when the template cannot be loaded.
  static Platform::Engine::Handle<MapSortingObj> Create(Platform::Engine::Transform& parent);
  // Forgets the template (it stays in the scene).
  static void TEST_ForgetTemplate() { baseSortingObj = {}; }

  // Shows the entry on cell `mapGrid`: its sprite and show layer for the
  // zoom layer `cameraLayer`, scale, position by its occupy area (the
  // mirrored one for turn 1; turn 2, or an entry without the area, stays
  // at the origin) and its effect. Position and scale need the layer's
  // map object with its basic data; without it only the sprite changes.
  void Set(ISortingSufaceLayer* sufaceLayer, int32_t mapGrid,
           const std::shared_ptr<AtlasValue>& atlasValue, int32_t spriteTurn, int32_t cameraLayer);
  // The renderer is on only for a sprite; then the zoom layer applies.
  void SetSprite(const std::shared_ptr<Sprite>& sprite, int32_t visibleLayer, int32_t cameraLayer);
  // Draws the object (and its effect) iff its show layer >= cameraLayer.
  void OnCameraLayerChanged(int32_t cameraLayer);
  void SetSortingOrder(int32_t order);
  // Whether the cell (any cell of the list) lies in the entry's view
  // rectangle, or the cell in its occupied rectangle, placed at the
  // object's cell; false without an entry footprint.
  bool IsInViewArea(int32_t gridIndex) const;
  bool IsInViewArea(std::span<const int32_t> grids) const;
  bool IsInOccupyArea(int32_t gridIndex) const;
  // The explored state on (order kExploredOrder) or off (kRestOrder).
  void EnterExploreArea();
  void OutExploreArea();
  // Stops a running fade where it stands and fades the sprite's opacity
  // to `endValue` over `time` seconds.
  void DOFade(float endValue, float time);
  // Stops a running fade and brings the sprite back to full opacity over
  // kResetFadeTime.
  void ResetFade();
  // Clears the object for the pool.
  void ResetObj();

  int32_t GridIndex() const noexcept { return gridIndex; }
  // The basic data of the surface layer's map object; null without one.
  ::MapBasicData* BasicData() const;
  bool IsEnterExploreArea() const noexcept { return isEnterExploreArea; }
  bool IsDestroy = false;

  // ---- inspection ----
  int32_t VisibleLayer() const noexcept { return visibleLayer; }
  bool IsInCameraLayer() const noexcept { return isInCameraLayer; }
  const std::shared_ptr<AtlasValue>& Atlas() const noexcept { return atlasValue; }
  Platform::Engine::SpriteRenderer* Renderer() const;
  // The effect component, added when an entry first names an effect.
  MapAtlasEffectComp* AtlasEffect() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline Platform::Engine::Handle<Platform::Engine::SceneObject> baseSortingObj;

  bool isEnterExploreArea = false;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> renderer;
  ISortingSufaceLayer* sufaceLayer = nullptr;
  std::shared_ptr<AtlasValue> atlasValue;
  int32_t visibleLayer = kResetVisibleLayer;
  bool isInCameraLayer = false;
  int32_t gridIndex = -1, col = -1, row = -1;
  Platform::Engine::Handle<MapAtlasEffectComp> atlasEffectComp;
  Platform::Engine::TweenHandle fadeTween;
};
