#pragma once

// HalvoScene: the grid scene, a battle scene on the formation grid with a
// scene script of its own (loaded only when the scene names a file) and a
// full stage cycle: units walk in from outside their stations (Formate),
// stand (Wait), fight (Guard) until the script, or 30 frames with one side
// empty, ends the stage, then march on (GotoNext, IntoNext) or end
// (GameOver). The zone factory never makes one.
//
// Made only by Create: the constructor takes the border and sets its
// centre; Create then builds the scene information, loads the script,
// ties the border to the grid and runs the script's expand-info function,
// which needs the finished scene.
// Threading: stepped by one thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle_rules/scenes/halvo_base_scene.h"

namespace HalvoCommon {

class HalvoSceneBaseInfo;

class HalvoScene : public HalvoBaseScene {
  CL_REFLECT(HalvoScene)
 public:
  // Made only by Create; every kind's constructor takes one.
  class CreateKey {
    CreateKey() = default;
    friend class HalvoScene;
  };

  static constexpr int32_t UnitRunToStationMS = 1980;
  // Read by nothing here.
  static constexpr float DX = 0.0f;
  static constexpr float DY = 0.0f;
  // A finished Guard phase without the script's check: one side has had
  // no living unit for this many frames in a row.
  static constexpr int32_t FinishFrames = 30;

  HalvoScene(CreateKey, CommonAI::Zone::TemplateManager* templates,
             CommonAI::Zone::Instance::InstanceZoneListener* listener,
             const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t spaceDiv,
             int32_t randomSeed);
  ~HalvoScene() override;

  // Builds a scene of kind T (its constructor takes the same arguments
  // after the key), then its information and script. The script runs in
  // `luaState`; without one the scene's state comes from HalvoLuaFactory.
  template <class T = HalvoScene>
  static CommonLang::Ref<T> Create(CommonAI::Zone::TemplateManager* templates,
                                   CommonAI::Zone::Instance::InstanceZoneListener* listener,
                                   const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data,
                                   int32_t spaceDiv, int32_t randomSeed,
                                   std::shared_ptr<ILuaState> luaState = nullptr) {
    CommonLang::Ref<T> scene =
        CommonLang::New<T>(CreateKey{}, templates, listener, data, spaceDiv, randomSeed);
    static_cast<HalvoScene&>(*scene).InitHalvoScene(std::move(luaState));
    return scene;
  }

  HalvoSceneBaseInfo* BaseInfo() const noexcept { return baseInfo.get(); }
  int32_t WaitTime() const noexcept { return waitTime; }
  int32_t PassMS() const noexcept { return passMS; }
  // Guard frames in a row with one side empty (without a script check).
  int32_t CheckFinishCount() const noexcept { return checkFinishCount; }

  // Read by nothing here.
  float PetlefX = 0;
  float PetRigX = 0;
  float OutLefX = 0;
  float OutRigX = 0;

  // --- Formations ---
  // The base step, then the pass handlers hear -1 (visiting, then home).
  void InitFirstFormations(CommonLang::Ref<Formation> home, CommonLang::Ref<Formation> visit,
                           bool isHomeAuto, bool canContinue) override;
  // The base step, then Formate and a stage event.
  void StartBattle(bool first) override;
  void ChangeToFormate();
  // The script's home relief function, then its visiting one.
  void AppendReliefFormations() override;
  // Script services: queue a relief formation behind the current one.
  void AppendHomeReliefFormation(const CommonLang::Ref<Formation>& formation);
  void AppendVisitReliefFormation(const CommonLang::Ref<Formation>& formation);
  // The script's join function places the unit; without one the unit
  // joins 12 outside its station (toward its own side) and walks in.
  // Throws NotSupportedException for an unknown template.
  void AddFormateUnit(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) override;
  // Pets and trigger units do not join this scene.
  void AddFormatePet(const CommonLang::Ref<HalvoUnitView>&, uint8_t) override {}
  void AddFormateTrigger(const CommonLang::Ref<HalvoUnitView>&, uint8_t) override {}

  // --- Geometry ---
  // The grid point (a new vector); -1 for a coordinate outside the grid.
  CommonLang::Ref<Vector2> ToPosition(int32_t col, int32_t row) override;
  float CollidesSceneBorder(const CommonLang::TVector2& pos, float distance, float direction,
                            float& dx, float& dy) override;
  float ChangeReboundFlyDirection(const CommonLang::TVector2&, float direction) override {
    return direction;
  }
  // A started unit beyond a side of the border is put back onto that
  // side, whichever way the border's rows run.
  void CheckBorder(HalvoUnit& unit) override;
  // Throws NotImplementedException.
  CommonLang::Ref<PositionList> GetMoreScenePos(
      CommonAI::Zone::Instance::InstanceUnit& unit, const HalvoTargetSelectProp& selectProp,
      int32_t count, CommonAI::Zone::ModeSelectTargetEnum selectTargetEnum) override;
  CommonLang::Ref<Vector2> GetRandomScenePosInBorderSide() override;
  CommonLang::Ref<Vector2> GetRandomScenePosInBorder() override;
  // By the select record's ScenePosType: the border centre, a side's
  // formation centre (its slot 7 moved 2.1875 toward the middle), each
  // optionally spread over a circle of radius Radio, or a copy of a slot.
  // None for the other target types and for a missing slot.
  CommonLang::Ref<Vector2> GetScenePosBySelectProp(CommonAI::Zone::Instance::InstanceUnit& unit,
                                                   const HalvoTargetSelectProp& selectProp) override;
  bool OpenFeatureDisplay() override { return true; }

  // Game units only, and no pets. A target whose dead body may still be
  // hit must be attackable, visible and not invincible, and the source's
  // hate system is not asked; any other must be active and visible and
  // the hate system must agree. Then as the base, without its Self
  // shortcut.
  bool IsAttackable(CommonAI::Zone::Instance::InstanceUnit& src,
                    CommonAI::Zone::Instance::InstanceUnit* target,
                    CommonAI::Zone::SkillTemplate::CastTarget expectTarget,
                    CommonAI::Zone::Helper::AttackReason reason,
                    CommonAI::Zone::ITemplateData* weapon) override;

  // --- Stages ---
  // At its station's x: the unit waits; otherwise it walks in again.
  bool IsFormateReady(HalvoUnit& unit) override;
  void ChangeToWaitState() override;
  // Throws NotImplementedException.
  void ChangeToPlayIPEState() override;
  void ChangeToGuardState() override;
  void ChangeToGotoNext();
  void ChangeToGameOver() override;
  // The base step, every summoned unit killed, then GameOver.
  void TimeOut() override;

 protected:
  void Disposing() override;

 private:
  // The second build step (see Create).
  void InitHalvoScene(std::shared_ptr<ILuaState> state);
  void StageUpdate(int32_t intervalMS) override;
  void GuardUpdate(int32_t intervalMS);
  // The script's check, or one side empty for FinishFrames frames.
  bool IsGuardFinished();
  // Every game unit's fight begins: started, then in its guard state.
  void StartFighting(const std::vector<CommonLang::Ref<HalvoUnit>>& units);
  BattleStation* SideStation(uint8_t force) const;

  std::unique_ptr<HalvoSceneBaseInfo> baseInfo;
  int32_t waitTime = 0;
  int32_t passMS = 0;
};

}  // namespace HalvoCommon
