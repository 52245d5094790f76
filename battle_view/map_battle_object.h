#pragma once

// MapBattleObject: the battle view of a battle fought on a tiled battle
// map (scene type 2). It loads the map the battle scene names, hands it to
// the map scene component on its "Scene" node, centres the battle camera
// on the map, places and scales effects, fly words and link lines in map
// coordinates with a depth taken from the map's cells (GetZ), and shows
// drop rewards flying out of units. Its step, shake and feature show are
// the host's map variants: a feature pauses every unit but the featuring
// one.
//
// Depth of a value z: RealyOffsetZ × ScaleOffsetZ + z ÷ −100000 (smaller
// draws nearer).
//
// A missing or unreadable map asset is logged as an error and the load
// ends without a map: the view is ready and draws the battle without
// tiles (GetZ 0), so the battle still runs to its end.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle_view/base_battle_object.h"

class BattleMapSceneObject;
class MapBasicData;
class MapValueRes;

namespace HalvoCommon {
class HalvoSceneProp;
class MapBattleScene;
}  // namespace HalvoCommon

class MapBattleObject : public BaseBattleObject {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Depth per unit of a launch record's RealyOffsetZ.
  static inline float ScaleOffsetZ = 0.1f;
  // View units per unit of horizontal and vertical offsets, link widths
  // and fly-word offsets.
  static inline float ScaleOffsetXY = 0.05f;
  // Effect and link-effect scale factor.
  static inline float ScaleObject = 0.08f;
  // Not used: the map reader builds its own path.
  static inline std::string FilePath = "GameMap/{0}";
  static constexpr const char* RenderUnitPath = "Prefabs/Battle/MapRenderUnit";
  static void ResetForTests();

  MapBattleObject();
  ~MapBattleObject() override;

  int32_t SceneType = 2;

  // ---- properties ----
  HalvoCommon::MapBattleScene* BattleScene() const noexcept { return mapBattleScene; }
  // The battle scene's properties; null without a scene.
  HalvoCommon::HalvoSceneProp* SceneProp() const;
  // The loaded map's basic data; null before the map loads.
  MapBasicData* BasicData() const;

  // ---- kinds ----
  void OnInitParam() override;
  void OnAwake() override;
  void OnStart() override {}
  void OnDispose() override {}
  Platform::Engine::Routine Load(std::function<void()> loadReadyAction) override;
  // Waits for the zone play, then for the map reader; valueRes is the
  // answer (null when the asset is missing).
  Platform::Engine::Routine LoadMapData();
  void EnterMap() override;
  void OuterMap() override;
  void SetVisible(bool visible) override;
  void Show() override;
  BaseRenderUnit* CreateRenderUnit(Platform::Engine::Transform* parent) override;
  void AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) override;
  std::shared_ptr<SpellDE> AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) override;
  void RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) override;
  // Z(i, i) of the cell i under the point; 0 before the map loads.
  float GetZ(float posX, float posY) const override;
  void UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) override;
  void StartShake(int32_t time, float power) override;
  void StartFeature(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID) override;
  void StartUnitFeature(BaseRenderUnit* unit, int32_t timeMS, int32_t featureSkillId) override;
  void FinishUnitFeature() override;

  // ---- drop rewards ----
  // The first render unit of that formation index drops; none: nothing.
  void ShowDropReward(int32_t rIndex, int32_t itemCid, int32_t quality, int32_t radius, float dis) override;
  void ShowDropRewardByUnit(BaseRenderUnit* unit, int32_t itemCid, int32_t quality, int32_t radius,
                            float dis) override;
  // Draws the x then the y offset from the engine's shared random source
  // (−radius up to radius − 1, times dis), takes a reward object and
  // hands its script the drop.
  void OnDropReward(BaseRenderUnit* unit, int32_t itemCid, int32_t quality, int32_t radius, float dis);

  // ---- placement ----
  PlacementRules Placement() const override;
  // The map's centre; false before the scene has its map.
  bool SceneCentre(float& x, float& y) const override;
  BaseRenderSpell* AsOwnRenderSpell(RenderBase* renderBase) const override;

  // ---- fields ----
  Platform::Engine::Handle<BattleMapSceneObject> sceneObject;
  std::shared_ptr<MapValueRes> valueRes;
  HalvoCommon::MapBattleScene* mapBattleScene = nullptr;

 private:
  // True once the battle play has its zone play: takes the map scene and
  // the map file name.
  bool TakeZoneScene();

  std::string mMapFileName;
};
