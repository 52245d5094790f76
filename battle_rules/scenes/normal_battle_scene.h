#pragma once

// NormalBattleScene: the zone of a formation battle. Units walk in from
// their sides to their stations (Formate), stand still (Wait), play their
// opening actions (PlayIPE), fight until the scene script says the battle
// is finished (Guard), then march on to the next wave (GotoNext, IntoNext)
// or end (GameOver). Every configured length enters the zone multiplied
// by the scene's own ScaleConfig, so battles on other threads never share
// it.
//
// Made by HalvoZoneFactory::CreateEditorScene (or Get for a pooled one);
// the battle flow then calls OnInitScene with a script state.
// Threading: stepped by one thread; the pools are locked.

#include <cstdint>
#include <memory>

#include "battle_rules/scenes/halvo_base_scene.h"

namespace HalvoCommon {

class NormalBattleSceneBaseInfo;

class NormalBattleScene : public HalvoBaseScene {
  CL_REFLECT(NormalBattleScene)
 public:
  // The scale of a zone that is no formation scene.
  static constexpr float DefaultScaleConfig = 0.03f;

  NormalBattleScene(CommonAI::Zone::TemplateManager* templates,
                    CommonAI::Zone::Instance::InstanceZoneListener* listener,
                    const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data,
                    int32_t randomSeed);
  ~NormalBattleScene() override;

  // A pooled scene set to these arguments, or a new one.
  static CommonLang::Ref<NormalBattleScene> Get(
      CommonAI::Zone::TemplateManager* templates,
      CommonAI::Zone::Instance::InstanceZoneListener* listener,
      const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t randomSeed);
  // Disposes the scene and pools it; null is ignored.
  static void Put(const CommonLang::Ref<NormalBattleScene>& scene);

  void Set(CommonAI::Zone::TemplateManager* templates,
           CommonAI::Zone::Instance::InstanceZoneListener* listener,
           const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t spaceDiv,
           int32_t randomSeed) override;

  // This scene's configuration-to-zone length factor.
  float ScaleConfig() const noexcept { return scaleConfig; }
  // The factor of the zone's formation scene, else the default.
  static float ScaleOf(const CommonAI::Zone::Instance::InstanceZone& zone);
  NormalBattleSceneBaseInfo* BaseInfo() const noexcept { return baseInfo.get(); }
  int32_t WaitTime() const noexcept { return waitTime; }
  int32_t PassMS() const noexcept { return passMS; }

  float AspectRatio() const override;
  float ViewCoordinateValue(float value) override { return value * scaleConfig; }
  float ToConfigValue(float value) override { return value / scaleConfig; }
  float GetSizeByConfig(float value) override { return value * scaleConfig; }


  float CollidesSceneBorder(const CommonLang::TVector2& pos, float distance, float direction,
                            float& dx, float& dy) override;
  bool IsInSceneBorder(const CommonLang::TVector2& pos) override;
  float ChangeReboundFlyDirection(const CommonLang::TVector2&, float direction) override {
    return direction;
  }
  void GetSpellLauncherDirectionPos(CommonLang::TVector2& pos, float direction,
                                    float range) override;

  // The base step, then the border and the scene information, then the
  // script's SceneExpandInfo_. Throws when the script lacks its
  // CheckBattleFinish_ function.
  void OnInitScene(std::shared_ptr<ILuaState> luaState) override;
  CommonLang::CoRoutine OnInitSceneAsync(std::shared_ptr<ILuaState> luaState) override;

  void InitFirstFormations(CommonLang::Ref<Formation> home, CommonLang::Ref<Formation> visit,
                           bool isHomeAuto, bool canContinue) override;
  void StartBattle(bool first) override;
  CommonLang::CoRoutine AddBattleFormateUnits(bool first) override;
  void AddFormateUnit(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override;
  void AddFormatePet(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override;
  void AddFormateTrigger(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override;
  void AppendReliefFormations() override;
  // Script services: queue a relief formation behind the current one.
  void AppendHomeReliefFormation(const CommonLang::Ref<Formation>& formation);
  void AppendVisitReliefFormation(const CommonLang::Ref<Formation>& formation);
  void ChangeToFormate();

  CommonLang::Ref<Vector2> ToPosition(int32_t col, int32_t row) override;
  void CheckBorder(HalvoUnit& unit) override;
  void CheckSceneBounds();
  CommonLang::Ref<PositionList> GetMoreScenePos(
      CommonAI::Zone::Instance::InstanceUnit& unit, const HalvoTargetSelectProp& selectProp,
      int32_t count, CommonAI::Zone::ModeSelectTargetEnum selectTargetEnum) override;
  // None on a border without side points.
  CommonLang::Ref<Vector2> GetRandomScenePosInBorderSide() override;
  CommonLang::Ref<Vector2> GetRandomScenePosInBorder() override;
  CommonLang::Ref<Vector2> GetScenePosBySelectProp(CommonAI::Zone::Instance::InstanceUnit& unit,
                                                   const HalvoTargetSelectProp& selectProp) override;
  bool OpenFeatureDisplay() override { return true; }

  bool IsFormateReady(HalvoUnit& unit) override;
  void ChangeToWaitState() override;
  void ChangeToPlayIPEState() override;
  void ChangeToGuardState() override;
  void ChangeToGameOver() override;
  void ChangeToGotoNext();
  // Once per scene.
  void TimeOut() override;

 protected:
  void Disposing() override;

 private:
  void Bind(const CommonAI::Zone::ZoneEditor::SceneData& data);
  void StageUpdate(int32_t intervalMS) override;
  void AfterFormationsEntered();
  void RemoveAllSpells();
  const BattleStation& SideStation(uint8_t force, bool own) const;
  void CheckFinishFunction();

  float scaleConfig = DefaultScaleConfig;
  std::shared_ptr<NormalBattleSceneBaseInfo> baseInfo;
  int32_t waitTime = 0;
  int32_t passMS = 0;
  bool actionsSubscribed = false;
};

}  // namespace HalvoCommon
