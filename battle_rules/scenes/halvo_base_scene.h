#pragma once

// HalvoBaseScene: the abstract zone of every game battle, an editor scene
// with the scene's extension properties, its script state, its border,
// its battle switches, its scene buffs, the handlers the battle flow
// installs and the scene's random helpers. The formation battle and the
// map battle derive from it and place the formations' units.
//
// Threading: a scene belongs to the thread that steps it; the pools it
// takes its parts from are thread-safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/math/vector2.h"
#include "battle_rules/scenes/battle_switch.h"
#include "battle_rules/scenes/stage_state.h"
#include "zone/editor/editor_scene.h"

namespace HalvoCommon {

class HalvoSceneProp;
class HalvoSceneBuff;
class HalvoUnitView;
class ILuaState;
class SceneBorder;

class HalvoBaseScene : public CommonAI::Zone::ZoneEditor::EditorScene {
  CL_REFLECT(HalvoBaseScene)
 public:
  using Vector2 = CommonLang::Vector::Vector2;
  // Every handler argument is an s32 (a count or a formation index).
  using OnArmykillUnitHandler = std::function<void(int32_t count)>;
  using OnArmyDeadUnitHandler = std::function<void(int32_t count)>;
  using OnPassArmyFormationHandler = std::function<void(int32_t formationIndex)>;
  using OnArmyAliveCountChangeHandler = std::function<void(int32_t count)>;
  using OnEnterArmyFormationHandler = std::function<void(int32_t formationIndex)>;

  // A space division of 1, whatever `spaceDiv` says.
  HalvoBaseScene(CommonAI::Zone::TemplateManager* templates,
                 CommonAI::Zone::Instance::InstanceZoneListener* listener,
                 const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t spaceDiv,
                 int32_t randomSeed);
  ~HalvoBaseScene() override;

  // --- Properties ---
  // The scene data's HalvoSceneProp; null when its block is of another type.
  const CommonLang::Ref<HalvoSceneProp>& Prop() const noexcept { return prop; }
  const CommonLang::Ref<HalvoSceneProp>& SceneProp() const noexcept { return prop; }
  SceneBorder* GetSceneBorder() const noexcept { return sceneBorder.get(); }
  BattleSwitch& Switch() noexcept { return battleSwitch; }
  const BattleSwitch& Switch() const noexcept { return battleSwitch; }
  // The scene data's id; 0 once disposed.
  int32_t TemplateID() const;
  StageState State() const noexcept { return state; }
  bool IsInGuard() const noexcept { return state == StageState::Guard; }

  // The script state given to OnInitScene; without one, a state taken from
  // HalvoLuaFactory::Get and kept.
  const std::shared_ptr<ILuaState>& LuaState();
  // Stores the script state; the derived scenes extend it.
  virtual void OnInitScene(std::shared_ptr<ILuaState> luaState);

  // --- Placing the formations (the derived scenes) ---
  virtual void AddFormateUnit(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) = 0;
  virtual void AddFormatePet(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) = 0;
  virtual void AddFormateTrigger(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) = 0;
  // The scene point of a grid cell; a new vector owned by the caller.
  virtual CommonLang::Ref<Vector2> ToPosition(int32_t col, int32_t row) = 0;

  // --- Scene buffs ---
  // Nothing when a buff of that template is present; otherwise one from
  // the pool with the effect value, appended.
  void AppendSceneBuff(int32_t templateId, int32_t effectValue);
  // The first buff of that template, or null.
  HalvoSceneBuff* GetSceneBuff(int32_t templateId) const;
  // Removes the first buff of that template (it does not go back to the
  // pool).
  void RemoveSceneBuff(int32_t templateId);
  // Every buff's OnUnitAlive / OnUnitDead, from the last buff to the first.
  void SceneBuffOnAddAliveUnit(CommonAI::Zone::Instance::InstanceUnit& unit);
  void SceneBuffOnDeadUnit(CommonAI::Zone::Instance::InstanceUnit& unit);
  const std::vector<CommonLang::Ref<HalvoSceneBuff>>& AllSceneBuffs() const noexcept {
    return allSceneBuffs;
  }

  // --- Random helpers (the zone's source) ---
  // percent (parts per ten thousand) >= Next(0, 10000).
  bool RandomRange(int32_t percent);
  // 0 without a draw when max < min; otherwise Next(min, max).
  int32_t RandomNextInt(int32_t min, int32_t max);
  // 0 without a draw for 0; Next(0, max) above, Next(max, 0) below.
  int32_t RandomNex(int32_t max);

  // --- Handlers the battle flow sets; unset ones are skipped ---
  OnArmykillUnitHandler OnHomeArmyKillUnit;
  OnArmykillUnitHandler OnVisitArmyKillUnit;
  OnArmyDeadUnitHandler OnHomeArmyDeadUnit;
  OnArmyDeadUnitHandler OnVisitArmyDeadUnit;
  OnPassArmyFormationHandler OnPassHomeArmyFormation;
  OnPassArmyFormationHandler OnPassVisitArmyFormation;
  OnArmyAliveCountChangeHandler OnHomeArmyAliveCountChange;
  OnArmyAliveCountChangeHandler OnVisitArmyAliveCountChange;
  OnEnterArmyFormationHandler OnEnterHomeArmyFormation;
  OnEnterArmyFormationHandler OnEnterVisitArmyFormation;

 protected:
  // The engine scene's disposal, then the pooled parts go back and the
  // handlers, the script state and the properties are let go.
  void Disposing() override;

  CommonLang::Ref<SceneBorder> sceneBorder;  // set by the derived scene
  CommonLang::Ref<HalvoSceneProp> prop;
  std::shared_ptr<ILuaState> luaState;
  BattleSwitch battleSwitch;
  StageState state = StageState::None;
  bool IsBattleOver = false;
  bool isCheckBounds = false;
  bool isDealTimeout = false;
  int64_t startTime = 0;
  std::vector<CommonLang::Ref<HalvoSceneBuff>> allSceneBuffs;

 private:
  // Returns every scene buff to its pool and empties the list.
  void PutSceneBuffs();
  void ClearHandlers();
};

}  // namespace HalvoCommon
