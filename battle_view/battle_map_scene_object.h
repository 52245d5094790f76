#pragma once

// BattleMapSceneObject: the engine component on a map view's "Scene" node
// that holds the battle map for the view. It keeps the map's basic and
// view data, works out the view position of the centre cell and of the
// four corner cells, makes the battle's touch camera once (the first
// SetMapData) and answers its outline questions, and has the surface
// layer on the same object build every tile (ShowMap).
//
// Corners run (0, 0), (last column, 0), (last column, last row),
// (0, last row); the centre and the corners never take the staggered
// shift of odd columns. The touch camera is stepped every frame.
//
// Removal sets IsDestroy and destroys the component's own loader, which
// releases what it loaded (the border effects).
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle_view/map_finger_touch.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"
#include "platform/engine/routine.h"
#include "resources/asset_loader.h"

class BattleMapSufaceLayer;
class MapBasicData;
class MapBattleObject;
class MapViewData;

namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
}  // namespace Platform::Engine

// The scales of the map's drawings: surface tiles, raised items, sorting
// objects and the base unit scale.
struct BattleMapSceneConfigParam {
  float scaleSuface = 0;
  float scaleUpItem = 0;
  float scaleSortingObj = 0;
  float scaleBaseUnit = 0;

  // Copied by every new scene object; scripts and tests may change it.
  static BattleMapSceneConfigParam defaultParam;
  static void ResetForTests();

  // (s, s, 1) of the value.
  Platform::Engine::Vector3 ScaleSuface() const noexcept { return {scaleSuface, scaleSuface, 1}; }
  Platform::Engine::Vector3 ScaleUpItem() const noexcept { return {scaleUpItem, scaleUpItem, 1}; }
  Platform::Engine::Vector3 ScaleSortingObj() const noexcept { return {scaleSortingObj, scaleSortingObj, 1}; }
  float ScaleBaseUnit() const noexcept { return scaleBaseUnit; }
};

class BattleMapSceneObject : public Platform::Engine::Behaviour, public IUseFingerMap {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The template of the border (air wall) effect.
  static inline std::string Path_BorderEffect = "Prefabs/Effect/VicePlay_AirWall_Effect/VicePlay_AirWall_Effect";

  BattleMapSceneObject();
  ~BattleMapSceneObject() override;

  // Stores the three, works out the centre and the corners, makes the
  // touch camera when there is none yet and hands this object to the
  // surface layer.
  void SetMapData(MapBattleObject* battleObject, std::shared_ptr<MapBasicData> basicData,
                  std::shared_ptr<MapViewData> viewData);
  // Has the surface layer build every tile, then sets Success.
  Platform::Engine::Routine ShowMap();
  // Shows or hides every tile, when there is a surface layer.
  void EnterMap();
  void OuterMap();

  // ---- the touch camera's outline ----
  const std::array<Platform::Engine::Vector2, 4>& VixPos() const override { return vixPos; }
  // Whether the segment (ux, uy) → (tx, ty) crosses the map's edge; the
  // first edge crossed, in corner order 0→1, 1→2, 2→3, 3→0, gives the
  // point. (ox, oy) is (0, 0) when none is crossed.
  bool LineMapGridIntersect(float ux, float uy, float tx, float ty, float& ox, float& oy) const override;

  // ---- border effects ----
  // A border effect under this object, on its render layer, its renderers
  // sorted at `order`; empty when the template does not load.
  Platform::Engine::Handle<Platform::Engine::SceneObject> LoadBorderEffect(int32_t order);
  // One border effect at each mid-point of the map battle scene's border.
  void CreateBorderEffects();

  // ---- properties ----
  const std::shared_ptr<MapBasicData>& BasicData() const noexcept { return basicData; }
  const std::shared_ptr<MapViewData>& ViewData() const noexcept { return viewData; }
  MapBattleObject* BattleObject() const noexcept { return battleObject; }
  MapFingerTouch* FingerTouch() const noexcept { return fingerTouch.get(); }

  BattleMapSceneConfigParam configParam;
  std::shared_ptr<MapBasicData> basicData;
  std::shared_ptr<MapViewData> viewData;
  MapBattleObject* battleObject = nullptr;
  Platform::Engine::Handle<BattleMapSufaceLayer> sufaceLayer;
  bool IsDestroy = false;
  std::unique_ptr<MapFingerTouch> fingerTouch;
  float CenterX = 0;
  float CenterY = 0;
  bool Success = false;
  std::array<Platform::Engine::Vector2, 4> vixPos{};
  AssetLoader assetLoader;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
