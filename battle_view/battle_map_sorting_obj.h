#pragma once

// BattleMapSortingObj: one sorting sprite of the battle map (a tree, a
// rock) drawn in depth order: its cell's occupy area places it and gives
// it a depth, so that objects further down the map draw in front. It is
// drawn only while the camera layer is at most its entry's layer, fades
// its alpha with a tween and keeps an explored flag.
//
// It lives on a copy of "Prefabs/Map/CellNode" named "MapSortingObj"
// (sorting layer "Default"); the surface layer pools it.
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
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class AssetLoader;
class AtlasValue;
class BattleMapSufaceLayer;
class MapBasicData;

class BattleMapSortingObj final : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Sprite = Platform::Assets::Sprite;

  static constexpr std::string_view kTemplatePath = "Prefabs/Map/CellNode";
  static constexpr std::string_view kObjectName = "MapSortingObj";
  static constexpr const char* kSortingLayer = "Default";
  static constexpr int32_t kResetVisibleLayer = 999;
  static constexpr float kResetFadeTime = 0.01f;

  // Registers the component as "BattleMapSortingObj".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Spawns the template under `parent` through `assetLoader`, names it
  // "MapSortingObj" and adds the component; empty when it cannot spawn.
  static Platform::Engine::Handle<BattleMapSortingObj> Create(AssetLoader& assetLoader,
                                                              Platform::Engine::Transform* parent);

  // Shows the entry on cell `mapGrid`: sprite, show layer, scale (x
  // negated for turn 1) and place (anchored by the turned occupy area for
  // turn 1, the plain one for turn 0, at the area's depth; other turns, or
  // no area, at the origin). Scale and place need the layer's scene data.
  void Set(BattleMapSufaceLayer* sufaceLayer, int32_t mapGrid,
           const std::shared_ptr<AtlasValue>& atlasValue, int32_t spriteTurn, int32_t cameraLayer);
  // The renderer is on only with a sprite; then the camera layer applies.
  void SetSprite(const std::shared_ptr<Sprite>& sprite, int32_t visibleLayer, int32_t cameraLayer);
  // isInCameraLayer = visibleLayer >= cameraLayer; the renderer follows it.
  void OnCameraLayerChanged(int32_t cameraLayer);
  void SetSortingOrder(int32_t order);
  // Clears the object for the pool.
  void ResetObj();
  // Stops a running fade and brings the alpha back to 1 over
  // kResetFadeTime.
  void ResetFade();
  // Stops a running fade and fades the alpha to `endValue` over `time`.
  void DOFade(float endValue, float time);
  void RenderEnable(bool enable);
  void EnterExploreArea() noexcept { isEnterExploreArea = true; }
  void OutExploreArea() noexcept { isEnterExploreArea = false; }
  // Whether the cell (any cell of the list) lies in the entry's view
  // rectangle, or the cell in its occupied rectangle, placed at the
  // object's cell; false without an occupy area or scene data.
  bool IsInViewArea(int32_t gridIndex) const;
  bool IsInViewArea(std::span<const int32_t> grids) const;
  bool IsInOccupyArea(int32_t gridIndex) const;

  int32_t GridIndex() const noexcept { return gridIndex; }
  // The basic data of the layer's scene; null without one.
  const ::MapBasicData* BasicData() const;
  bool IsEnterExploreArea() const noexcept { return isEnterExploreArea; }

  bool isEnterExploreArea = false;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> renderer;
  BattleMapSufaceLayer* sufaceLayer = nullptr;
  std::shared_ptr<AtlasValue> atlasValue;
  int32_t visibleLayer = kResetVisibleLayer;
  bool isInCameraLayer = false;
  int32_t gridIndex = -1;
  int32_t col = -1;
  int32_t row = -1;
  bool IsDestroy = false;
  Platform::Engine::TweenHandle fadeTween;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
