#pragma once

// SortItemObj: the engine component of one sprite item that the sorting
// layer (SortingLayer) places from the map's view data: a sprite renderer
// in sorting layer "MapSorting" on a cell, with its atlas entry, occupy
// area, depth value, view blocks and fog state. As an ISortItem its id is
// always 0 and it ignores view-area notices.
//
// The data pointers it is given by SetGrid belong to the map and must
// outlive the placement (reset forgets them).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "map_data/atlas_value.h"
#include "map_view/i_sort_item.h"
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
}  // namespace Platform::Engine

class IClientEffectComp;
class MapBasicData;
class MapViewData;

// Fades the sprite's alpha from where it stands to `endValue` over `time`
// seconds; the tween ends with the renderer. Null for an absent renderer.
Platform::Engine::TweenHandle SortSpriteFade(const Platform::Engine::Handle<Platform::Engine::SpriteRenderer>& renderer,
                                             float endValue, float time);

class SortItemObj : public Platform::Engine::Behaviour, public ISortItem {
 public:
  using Vector3 = Platform::Engine::Vector3;
  // Whether any of the cells is explored.
  using CheckExploredHandler = std::function<bool(const std::vector<int32_t>& areaGrids)>;

  static constexpr int32_t kRestOrder = 5;     // MapObject LAYER_SORT
  static constexpr int32_t kFogOrder = 320;    // MapObject LAYER_FOG
  static constexpr int32_t kShownLayer = 9;    // engine layer of shown map objects
  static constexpr int32_t kHiddenLayer = 10;  // engine layer of those hidden by zoom

  // Registers the component as "SortItemObj".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  void SetSprite(const std::shared_ptr<Platform::Assets::Sprite>& sprite);
  // Takes the cell, the entry (its mirrored occupy area for turn 1) and
  // the map's data, and works out the depth value and view blocks: with
  // an occupy area from its occupied rectangle placed at the cell, else
  // from the cell alone. Without the view data's 25 x 25 partition both
  // blocks are -1.
  void SetGrid(const MapViewData* viewData, const MapBasicData* basicData, CheckExploredHandler handler,
               int32_t gridCol, int32_t gridRow, int32_t gridIndex,
               const std::shared_ptr<AtlasValue>& atlasValue, int32_t turn);
  // Moves the object (local position), and its effect to pos + effectOff.
  void SetPosition(const Vector3& pos);
  // True iff the cell (any cell of the list) lies in the occupied
  // rectangle of the occupy area placed at the item's cell; false without
  // an occupy area. IsInViewArea asks the same of the view rectangle.
  bool IsInBlockArea(int32_t gridIndex) const;
  bool IsInBlockArea(std::span<const int32_t> grids) const;
  // Stops a running fade where it stands and fades the sprite's alpha to
  // `endValue` over `time` seconds.
  void OnFade(float endValue, float time);
  // Engine layer kHiddenLayer when ShowLayer() < `layer`, else kShownLayer;
  // the effect's objects follow a change.
  void ChangeCameraLayer(int32_t layer);
  void EnableRender(bool enable);
  // Clears the item for reuse: no cell, turn 0, opaque white, off the fog
  // (order kRestOrder), no entry, handler, data, sprite or effect,
  // renderer off.
  void reset();
  void SetAreaToList(std::vector<int32_t>& /*list*/) {}

  bool IsDestroy = false;
  int32_t ZOrder() const noexcept { return zOrder; }
  int32_t Turn() const noexcept { return turn; }
  const std::optional<OccupyArea>& Occupy() const noexcept { return occupyArea; }
  const std::shared_ptr<AtlasValue>& Atlas() const noexcept { return atlasValue; }
  Platform::Engine::SpriteRenderer* Renderer() const;

  // ---- ISortItem ----
  int32_t ShowLayer() const override { return layer; }
  int64_t SortItemID() const override { return 0; }
  Platform::Engine::Transform* Transform() const override;
  int32_t GridCol() const override { return gridCol; }
  int32_t GridRow() const override { return gridRow; }
  int32_t GridIndex() const override { return gridIndex; }
  int32_t LTBlockIndex() const override { return ltBlockIndex; }
  void LTBlockIndex(int32_t blockIndex) override { ltBlockIndex = blockIndex; }
  int32_t RBBlockIndex() const override { return rbBlockIndex; }
  void RBBlockIndex(int32_t blockIndex) override { rbBlockIndex = blockIndex; }
  float X() const override { return pos.x; }
  float Y() const override { return pos.y; }
  float Z() const override { return pos.z; }
  int32_t SetSortingOrder(int32_t order) override;
  bool OnFog() const override { return onFog; }
  // Order kFogOrder on the fog, else kRestOrder.
  void OnFog(bool value) override;
  bool IsInExploreArea() override { return true; }
  bool fogCheck() const override { return true; }
  bool IsInViewArea(int32_t index) override;
  bool UpFog() const override { return false; }
  bool IsEnterViewArea() const override { return true; }
  void OuterViewArea() override {}
  void EnterViewArea() override {}
  void OnExplore(bool /*explore*/) override {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> spriteRenderer;
  Vector3 pos{0, 0, 0};
  int32_t gridCol = -1, gridRow = -1, gridIndex = -1;
  std::optional<OccupyArea> occupyArea;
  std::shared_ptr<AtlasValue> atlasValue;
  int32_t zOrder = 0;
  int32_t turn = 0;
  int32_t layer = 0;
  CheckExploredHandler onCheckExplore;  // kept for the owner; the item never calls it
  int32_t ltBlockIndex = -1, rbBlockIndex = -1;
  const MapBasicData* BasicData = nullptr;
  const MapViewData* ViewData = nullptr;
  bool onFog = false;
  Platform::Engine::TweenHandle fadeTweener;
  Platform::Engine::Handle<IClientEffectComp> effectComp;  // nothing sets it yet
  Vector3 effectOff{0, 0, 0};
};
