#pragma once

// MapBattleScene: the zone of a battle on a tiled battle map. The scene
// script places every unit; the scene loads the map through its own
// map-data source, keeps its units inside the map border (MapSceneBord),
// moves the stage state (Formate, Wait, PlayIPE, Guard, GameOver) and
// answers the engine's and the scripts' geometry and route questions in
// map units. Every configured length enters the zone multiplied by the
// scene's own ScaleConfig, so battles on other threads never share it.
//
// Made by HalvoZoneFactory::CreateEditorScene for a scene whose properties
// name a battle map; the battle flow then calls OnInitScene.
// Threading: stepped by one thread; the pools are locked.

#include <cstdint>
#include <memory>

#include "battle_rules/scenes/halvo_base_scene.h"

namespace HalvoMapBattle {
class BattleMapData;
class FindRouteResult;
}  // namespace HalvoMapBattle

namespace HalvoCommon {

class IMapFactory;
class MapBattleSceneBaseInfo;
class MapSceneBord;

class MapBattleScene : public HalvoBaseScene {
  CL_REFLECT(MapBattleScene)
 public:
  static constexpr float DefaultScaleConfig = 0.03f;

  MapBattleScene(CommonAI::Zone::TemplateManager* templates,
                 CommonAI::Zone::Instance::InstanceZoneListener* listener,
                 const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t randomSeed);
  ~MapBattleScene() override;

  static CommonLang::Ref<MapBattleScene> Get(
      CommonAI::Zone::TemplateManager* templates,
      CommonAI::Zone::Instance::InstanceZoneListener* listener,
      const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t randomSeed);
  // Disposes the scene and pools it; null is ignored.
  static void Put(const CommonLang::Ref<MapBattleScene>& scene);

  void Set(CommonAI::Zone::TemplateManager* templates,
           CommonAI::Zone::Instance::InstanceZoneListener* listener,
           const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t spaceDiv,
           int32_t randomSeed) override;

  // This scene's configuration-to-zone length factor.
  float ScaleConfig() const noexcept { return scaleConfig; }
  void ScaleConfig(float value) noexcept { scaleConfig = value; }
  // The factor of the zone's map battle scene, else the default.
  static float ScaleOf(const CommonAI::Zone::Instance::InstanceZone& zone);

  IMapFactory* MapFactory() const noexcept { return mapFactory.get(); }
  MapBattleSceneBaseInfo* BaseInfo() const noexcept { return baseInfo.get(); }
  const CommonLang::Ref<HalvoMapBattle::BattleMapData>& MapData() const;
  MapSceneBord* MapBorder() const noexcept { return mapSceneBord.get(); }
  bool OpenFeatureDisplay() override { return true; }
  int64_t BattleMS() const noexcept { return PassTimeMS() - startTime; }
  int32_t WaitTimeMS() const noexcept { return waitTimeMS; }
  int32_t PassMS() const noexcept { return passMS; }
  void PassMS(int32_t value) noexcept { passMS = value; }

  // --- Set-up ---
  // The base step, the map border, the script and the map, then the
  // script's SceneExpandInfo_. Throws when the map cannot be loaded or the
  // script lacks its CheckBattleFinish_ function.
  void OnInitScene(std::shared_ptr<ILuaState> luaState) override;
  CommonLang::CoRoutine OnInitSceneAsync(std::shared_ptr<ILuaState> luaState) override;
  void StartBattle(bool first) override;
  CommonLang::CoRoutine AddBattleFormateUnits(bool first) override;
  // The script's join functions place every unit.
  void AddFormateUnit(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override;
  void AddFormatePet(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override;
  void AddFormateTrigger(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override;
  void AppendReliefFormations() override {}

  // --- Geometry (map units) ---
  // The logic cell's position (a new vector), null outside the map.
  CommonLang::Ref<Vector2> ToPosition(int32_t col, int32_t row) override;
  float PosX(int32_t col, int32_t row) const;
  float PosY(int32_t col, int32_t row) const;
  float ViewCoordinateValue(float value) override { return scaleConfig * value; }
  float ToConfigValue(float value) override { return value / scaleConfig; }
  float GetSizeByConfig(float value) override { return scaleConfig * value; }
  void GetSpellLauncherDirectionPos(CommonLang::TVector2& pos, float direction, float range) override;
  float ChangeReboundFlyDirection(const CommonLang::TVector2&, float direction) override {
    return direction;
  }
  float CollidesSceneBorder(const CommonLang::TVector2& pos, float distance, float direction, float& dx,
                            float& dy) override;
  // The map border's answer: true when pos lies beyond a side.
  bool IsInSceneBorder(const CommonLang::TVector2& pos) override;
  void CheckBorder(HalvoUnit& unit) override;
  CommonLang::Ref<Vector2> GetRandomScenePosInBorder() override;
  CommonLang::Ref<Vector2> GetRandomScenePosInBorderSide() override;
  // The battle map never blocks.
  bool RaycastMap(const CommonAI::Zone::Instance::InstanceZoneObject*, float, float, float, float) override {
    return false;
  }
  bool TryTouchMap(const CommonAI::Zone::Instance::InstanceZoneObject&, float, float) override { return false; }
  CommonAI::Zone::Helper::AstarManhattan::TryMoveToMapBorderResult TryMoveToMapBorder(
      const CommonAI::Zone::Instance::InstanceZoneObject& o, float& x, float& y, float dx, float dy) override;
  bool MoveToBlockMap(float ux, float uy, float tx, float ty, float& ox, float& oy);
  CommonLang::Ref<HalvoMapBattle::FindRouteResult> FindRouteSync(HalvoUnit* mapUnit,
                                                                  CommonLang::Ref<Vector2> startPoint,
                                                                  CommonLang::Ref<Vector2> finalPoint);
  // Appends the map cells on the line between the cells of two positions.
  // Throws ArgumentOutOfRangeException for a line longer than the map's
  // columns and rows together.
  void GetCellsOnLine(float sx, float sy, float ex, float ey, CommonLang::List<int32_t>& cells) const;

  // --- Target positions ---
  CommonLang::Ref<Vector2> GetScenePosBySelectProp(CommonAI::Zone::Instance::InstanceUnit& unit,
                                                   const HalvoTargetSelectProp& selectProp) override;
  CommonLang::Ref<PositionList> GetMoreScenePos(CommonAI::Zone::Instance::InstanceUnit& unit,
                                                const HalvoTargetSelectProp& selectProp, int32_t count,
                                                CommonAI::Zone::ModeSelectTargetEnum selectTargetEnum) override;

  // --- Zone hooks and stages ---
  bool IsAttackable(CommonAI::Zone::Instance::InstanceUnit& src, CommonAI::Zone::Instance::InstanceUnit* target,
                    CommonAI::Zone::SkillTemplate::CastTarget expectTarget,
                    CommonAI::Zone::Helper::AttackReason reason, CommonAI::Zone::ITemplateData* weapon) override;
  // Once per battle.
  void TimeOut() override;
  void ChangeToFormateState();
  void ChangeToWaitState() override;
  void ChangeToPlayIPEState() override;
  void ChangeToGuardState() override;
  void ChangeToGameOver() override;
  bool IsFormateReady(HalvoUnit& unit) override;

 protected:
  void Disposing() override;

 private:
  void Bind(const CommonAI::Zone::ZoneEditor::SceneData& data);
  void InstallBorder();
  void AfterBaseInfo();
  void StageUpdate(int32_t intervalMS) override;
  void CheckFinishFunction();

  float scaleConfig = DefaultScaleConfig;
  std::shared_ptr<IMapFactory> mapFactory;
  std::shared_ptr<MapBattleSceneBaseInfo> baseInfo;
  CommonLang::Ref<MapSceneBord> mapSceneBord;
  bool isAllFormateReady = false;
  int32_t waitTimeMS = 0;
  int32_t passMS = 0;
  bool actionsSubscribed = false;
};

}  // namespace HalvoCommon
