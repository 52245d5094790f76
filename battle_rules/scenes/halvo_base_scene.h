#pragma once

// HalvoBaseScene: the abstract zone of every game battle, an editor scene
// with the scene's extension properties, its script state, its border,
// its two armies and their stations, its battle switches, its stage
// state, its scene buffs, the handlers the battle flow installs, the
// counting of living, dead and killed units, the battle-over result, the
// big-skill feature queue and the scene's random helpers. The formation
// battle and the map battle derive from it, place the formations' units
// and move the stage state.
//
// Threading: a scene belongs to the thread that steps it; the pools it
// takes its parts from are thread-safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/routine.h"
#include "base/math/vector2.h"
#include "battle_rules/scenes/battle_switch.h"
#include "battle_rules/scenes/stage_state.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_scene.h"

namespace CommonAI::Zone {
enum class ModeSelectTargetEnum : int32_t;
}

namespace HalvoCommon {

class BattleArmy;
class BattleStation;
class Formation;
class HalvoBattleOverEvent;
class HalvoSceneProp;
class HalvoSceneBuff;
class HalvoTargetSelectProp;
class HalvoUnit;
class HalvoUnitView;
class HalvoUnitVirtual;
class ILuaState;
class SceneBaseInfo;
class SceneBorder;

// Calls a scene handler that scripts may have left unset.
template <class Handler>
void CallHandler(const Handler& handler, int32_t value) {
  if (handler) handler(value);
}

class HalvoBaseScene : public CommonAI::Zone::ZoneEditor::EditorScene {
  CL_REFLECT(HalvoBaseScene)
 public:
  using Vector2 = CommonLang::Vector::Vector2;
  using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
  using PositionList = CommonLang::List<CommonLang::Ref<Vector2>>;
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

  // Re-targets a pooled scene: the engine scene's Set (space division 1),
  // the properties of `data`, and new armies and stations from the pools.
  // The switch, the lists and the flags keep what Disposing left.
  void Set(CommonAI::Zone::TemplateManager* templates,
           CommonAI::Zone::Instance::InstanceZoneListener* listener,
           const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& data, int32_t spaceDiv,
           int32_t randomSeed) override;

  // One more frame, then the engine scene's tick; the derived scenes run
  // their stage update after it.
  // Either frame, then the battle kind's stage machine.
  void Update(int32_t intervalMS) override;
  void UpdateReport(int32_t intervalMS) override;

  // --- Properties ---
  // The scene data's HalvoSceneProp; null when its block is of another type.
  const CommonLang::Ref<HalvoSceneProp>& Prop() const noexcept { return prop; }
  const CommonLang::Ref<HalvoSceneProp>& SceneProp() const noexcept { return prop; }
  SceneBorder* GetSceneBorder() const noexcept { return sceneBorder.get(); }
  BattleSwitch& Switch() noexcept { return battleSwitch; }
  const BattleSwitch& Switch() const noexcept { return battleSwitch; }
  // The scene data's id; 0 once disposed.
  int32_t TemplateID() const;
  // The home (force 0) and visiting (force 1) armies and stations, taken
  // from their pools with the scene; null once it is disposed.
  BattleArmy* HomeArmy() const noexcept { return homeArmy.get(); }
  BattleArmy* VisitArmy() const noexcept { return visitArmy.get(); }
  BattleStation* HomeStation() const noexcept { return homeStation.get(); }
  BattleStation* VisitStation() const noexcept { return visitStation.get(); }
  StageState State() const noexcept { return state; }
  virtual bool IsInGuard() const { return state == StageState::Guard; }
  // The scene data's time limit; 0 (none) once disposed.
  int32_t TotalTimeLimitSEC() const;
  // Zone time since the battle clock started.
  int64_t BattleTime() const noexcept { return PassTimeMS() - startTime; }
  bool IsDealTimeOut() const noexcept { return isDealTimeout; }
  void IsDealTimeOut(bool value) noexcept { isDealTimeout = value; }
  // The last battle-over event SendGameOverEvent built, or null.
  const CommonLang::Ref<HalvoBattleOverEvent>& Result() const noexcept { return result; }
  // The neutral units AddNeutralityUnit added; null before the first.
  const CommonLang::Ref<CommonLang::List<CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit>>>&
  AllNeutralityUnits() const noexcept {
    return allNeutralityUnits;
  }
  // The units waiting for their big-skill feature, and the one showing
  // (0 for none).
  const std::vector<uint32_t>& FeatureList() const noexcept { return featureList; }
  uint32_t CurrentFeatureUnitId() const noexcept { return currentFeatureUnitId; }

  // Set by the derived scene's stage update once the battle has ended;
  // the battle play polls and clears it.
  bool IsBattleOver = false;

  // The script state given to OnInitScene; without one, a state taken from
  // HalvoLuaFactory::Get and kept.
  const std::shared_ptr<ILuaState>& LuaState();
  // Stores the script state; the derived scenes extend both to build
  // their border and scene information. The stepwise twin yields once.
  virtual void OnInitScene(std::shared_ptr<ILuaState> luaState);
  virtual CommonLang::CoRoutine OnInitSceneAsync(std::shared_ptr<ILuaState> luaState);

  // --- Formations in ---
  // Report runs: both first formations, the switch, the relief
  // formations, the formation event, then every unit placed at once.
  virtual void InitFirstFormations(CommonLang::Ref<Formation> home,
                                   CommonLang::Ref<Formation> visit, bool isHomeAuto,
                                   bool canContinue);
  // Shown battles: the same, but the pass handlers hear -1 (visiting,
  // then home) and the units are placed one per step (a nested routine)
  // before the formation event goes out. The scene must outlive the
  // routines it hands out.
  CommonLang::CoRoutine SetFirstFormations(CommonLang::Ref<Formation> home,
                                           CommonLang::Ref<Formation> visit, bool isHomeAuto,
                                           bool canContinue);
  // The next stage: a new visiting formation against the surviving home
  // units.
  virtual void SetNextBattleFormation(CommonLang::Ref<Formation> visit, bool isHomeAuto,
                                      bool canContinue);
  // The home side, then the visiting side: the enter handler, then every
  // unit, pet and trigger view placed. On a later stage a home unit view
  // is placed only while its slot's unit is still in the zone.
  virtual void StartBattle(bool first);
  // The same, one step per view (a skipped home unit takes a step too).
  virtual CommonLang::CoRoutine AddBattleFormateUnits(bool first);
  // Queues the wave's formation event unless events are suppressed.
  void SendFormation();
  // The relief formations the derived scene queues behind the first ones.
  virtual void AppendReliefFormations() = 0;

  // --- Placing the formations (the derived scenes) ---
  virtual void AddFormateUnit(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) = 0;
  virtual void AddFormatePet(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) = 0;
  virtual void AddFormateTrigger(const CommonLang::Ref<HalvoUnitView>& view, uint8_t force) = 0;
  // The scene point of a grid cell; a new vector owned by the caller.
  virtual CommonLang::Ref<Vector2> ToPosition(int32_t col, int32_t row) = 0;

  // --- Scene positions and stages (the derived scenes) ---
  // `count` positions a skill aims at, or null.
  virtual CommonLang::Ref<PositionList> GetMoreScenePos(
      CommonAI::Zone::Instance::InstanceUnit& unit, const HalvoTargetSelectProp& selectProp,
      int32_t count, CommonAI::Zone::ModeSelectTargetEnum selectTargetEnum) = 0;
  // Keeps a started unit inside the border.
  virtual void CheckBorder(HalvoUnit& unit) = 0;
  // Game units only, active and visible, with the source's hate system
  // agreeing; then by the cast target, a charmed source turning on its
  // own side.
  bool IsAttackable(CommonAI::Zone::Instance::InstanceUnit& src,
                    CommonAI::Zone::Instance::InstanceUnit* target,
                    CommonAI::Zone::SkillTemplate::CastTarget expectTarget,
                    CommonAI::Zone::Helper::AttackReason reason,
                    CommonAI::Zone::ITemplateData* weapon) override;
  // Whether fighting units are held inside the border (CheckBorder).
  bool IsCheckBounds() const noexcept { return isCheckBounds; }
  virtual CommonLang::Ref<Vector2> GetRandomScenePosInBorderSide() = 0;
  virtual CommonLang::Ref<Vector2> GetRandomScenePosInBorder() = 0;
  virtual CommonLang::Ref<Vector2> GetScenePosBySelectProp(
      CommonAI::Zone::Instance::InstanceUnit& unit, const HalvoTargetSelectProp& selectProp) = 0;
  // A random point in the border, or on its side, for the unit-move
  // target types; none for the others.
  virtual CommonLang::Ref<Vector2> GetUnitMoveSkillTargetPoint(const HalvoTargetSelectProp& selectProp);
  // Whether big-skill features show (and freeze the battle).
  virtual bool OpenFeatureDisplay() = 0;
  virtual bool IsFormateReady(HalvoUnit& unit) = 0;
  virtual void ChangeToWaitState() = 0;
  virtual void ChangeToPlayIPEState() = 0;
  virtual void ChangeToGuardState() = 0;
  virtual void ChangeToGameOver() = 0;

  // --- Units ---
  // A unit of that template on the neutral side (force 2), level 1, at
  // the point; nothing for an unknown template.
  void AddNeutralityUnit(int32_t unitTemplateId, float posX, float posY);
  // A game unit joining the zone: counted alive, or dead on arrival.
  // Neutral units, pets, triggers and summons that are no real units are
  // not counted.
  void AddAliveUnit(HalvoUnit& unit);
  // A game unit's death: dead and kill counts for every death; the alive
  // count only once per unit id, and not for pets, triggers and summons
  // that are no real units.
  void AddDeadUnit(HalvoUnit& unit);
  // The first game unit of that force standing in that formation slot,
  // in registry order; null when none.
  HalvoUnit* GetUnitByEnterIndex(uint8_t force, int32_t formateIndex);
  // The virtual unit of that unit, or null.
  HalvoUnitVirtual* GetUnitVirtual(uint8_t force, int32_t formateIndex);
  // Every unit, then every spell.
  void PauseAll(bool pause);
  // Every spell removed from the zone, last to first.
  void ClearAllSpell();
  // A home unit's big-skill feature starts (true) or ends (false). One
  // feature shows at a time; the others wait in order, and while one
  // shows everything else is paused. Only while OpenFeatureDisplay holds.
  virtual void FreshFeature(uint32_t unitID, bool isFeature);
  // Every game unit the synced info marks as summoned is killed (no
  // killer, a hit message sent).
  void KillAllSummonUnit();
  // Every paused unit is resumed.
  void FreshFeatureOver();
  // The unit's own next-stage test (DetectIntoNext).
  bool IsIntoNext(HalvoUnit& unit);

  // --- Time and end ---
  // Marks the time-out handled; the derived scenes end the battle.
  virtual void TimeOut();
  // Builds the result from the first formations and queues it unless
  // events are suppressed.
  virtual void SendGameOverEvent();

  // --- Stations (laid out by the scene's script) and relief ---
  // Both slot counts, then the border's columns and rows.
  virtual void SetStationCountAndSceneBorder(int32_t homeMaxStationCount,
                                             int32_t visitMaxStationCount, int32_t borderLeftCol,
                                             int32_t borderRightCol, int32_t borderTopRow,
                                             int32_t borderBottomRow);
  virtual void SetStationPos(int32_t formationIndex, int32_t homeCol, int32_t homeRow,
                             int32_t visitCol, int32_t visitRow);
  virtual void SetPetStationPos(int32_t homeCol, int32_t homeRow, int32_t visitCol,
                                int32_t visitRow);
  // The home station's trigger list for force 0, the visiting one's else.
  virtual void AppendTriggerStationPos(uint8_t force, int32_t col, int32_t row);
  virtual void AppendHomePetStationPos(int32_t posCount, int32_t index, int32_t homeCol,
                                       int32_t homeRow);
  virtual void AppendVisitPetStationPos(int32_t posCount, int32_t index, int32_t visitCol,
                                        int32_t visitRow);
  virtual void SetHomeMaxStationCount(int32_t count);
  virtual void SetVisitMaxStationCount(int32_t count);
  virtual void AddHomeStationPos(int32_t formationIndex, int32_t col, int32_t row);
  virtual void AddVisitStationPos(int32_t formationIndex, int32_t col, int32_t row);
  // An enter index addresses a visiting slot when negative and a home slot
  // when positive; 0 is slot 0 of the side the caller names.
  // `force` for 0, 1 below, 0 above.
  virtual uint8_t GetEnterFormateIndexForce(uint8_t force, int32_t enterIndex);
  // A copy of the slot the enter index addresses.
  virtual CommonLang::Ref<Vector2> GetEnterFormatePosition(uint8_t force, int32_t enterIndex);
  virtual CommonLang::Ref<Vector2> GetFormationPositionByForce(uint8_t force,
                                                               int32_t formationIndex);
  // A pet: its pet slot `enterIndex` of unitForce's station, `outForce`
  // untouched. Others: the slot the enter index addresses (0: slot 0 of
  // unitForce's station), and `outForce` that station's force.
  virtual void GetFormatePosition(CommonAI::Zone::UnitInfo::UnitType unitType, int32_t enterIndex,
                                  Vector2& pos, uint8_t unitForce, uint8_t& outForce);
  virtual CommonLang::Ref<Vector2> GetPetPosition(uint8_t force, int32_t index);
  // Force 0: the home trigger position; any other force: the visiting
  // side's pet position (kept for result parity).
  virtual CommonLang::Ref<Vector2> GetTriggerPosition(uint8_t force, int32_t index);
  virtual int32_t GetStationCount(uint8_t force);
  virtual int32_t GetSceneUnitForceFormateIndexCount(
      const CommonAI::Zone::Instance::InstanceUnit& unit);
  // The home army's relief units, then the visiting army's.
  virtual void UpdateReliefUnitEnterScene(int32_t passMS);
  // True when a relief formation waits; otherwise the current formation
  // (if any) is passed: recorded as defeated, the pass handler told, and
  // the current formation cleared.
  virtual bool CheckVisitReliefFormation();
  virtual bool CheckHomeReliefFormation();
  // Null when none waits; otherwise the pass handler gets the defeated
  // index from before, the relief enters, and the enter handler gets its
  // index.
  virtual CommonLang::Ref<Formation> GetVisitReliefFormation();
  virtual CommonLang::Ref<Formation> GetHomeReliefFormation();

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
  // Only for a seed above 0: a new random source of that seed, advanced
  // by InitRandom's two draws.
  void SetRandom(int32_t seed);
  // Draws rSeed, then rStep.
  void InitRandom();
  // A random station position of the side `tarCamp` picks for `unit`.
  CommonLang::Ref<Vector2> GetScenePosByRandom(const CommonAI::Zone::Instance::InstanceUnit& unit,
                                               CastTarget tarCamp);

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

  // Whether `to` is the kind of target `expectTarget` names for `from`,
  // by their forces (a charmed unit takes its own side for enemies).
  static bool IsCastTargetOf(const HalvoUnit& from, const HalvoUnit& to,
                             CommonAI::Zone::SkillTemplate::CastTarget expectTarget);
  // The battle kind's stage machine, after every frame of either kind.
  virtual void StageUpdate(int32_t intervalMS) { (void)intervalMS; }
  // A stage event of the current state, unless events are closed.
  void SendStageEvent();
  // Every game unit of the zone, in the zone's order (a snapshot).
  std::vector<CommonLang::Ref<HalvoUnit>> GameUnits();
  // A copy of the view's unit template, for a scene script's join
  // function; throws NotSupportedException for an unknown template.
  CommonLang::Ref<CommonAI::Zone::UnitInfo> JoinTemplate(const HalvoUnitView& view) const;
  // The join error of a script without that join function.
  [[noreturn]] void FailJoin(const char* function) const;
  // A battle cannot end without the script's finish check; set-up fails
  // rather than every Guard frame.
  void RequireFinishFunction(const SceneBaseInfo& info) const;

  // --- Shared by the grid scenes ---
  // Whether the unit has reached the x of the station GetFormatePosition
  // gives it: x >= station x while it faces front 0, x <= otherwise.
  bool HasReachedStation(HalvoUnit& unit);
  // A finished stage goes on to the next one: the switch allows it and
  // home units are alive.
  bool CanGoOnToNext() const;
  // A copy of `centre` for a radius of 0; otherwise a random point in the
  // circle of `radius` around it (the zone's source).
  CommonLang::Ref<Vector2> CopyOrAround(const Vector2& centre, float radius);
  // A random point in the border: with the scene's border side effect,
  // x and y drawn in ten-thousandths between its edges; otherwise the
  // point of a random cell strictly inside its columns and rows. Needs
  // the border.
  CommonLang::Ref<Vector2> RandomPosInBorderCells();
  // A copy of a random side point of the border; none without any.
  CommonLang::Ref<Vector2> RandomBorderSidePoint();

  CommonLang::Ref<SceneBorder> sceneBorder;  // set by the derived scene
  CommonLang::Ref<HalvoSceneProp> prop;
  std::shared_ptr<ILuaState> luaState;
  BattleSwitch battleSwitch;
  // Used by the legacy scene's finish test.
  bool forceAllUnitDead = false;
  int32_t checkFinishCount = 0;
  int64_t startTime = 0;  // zone time at which the battle clock starts
  bool isDealTimeout = false;
  // Drawn when the random source is re-seeded; nothing reads them.
  int32_t rSeed = 0;
  int32_t rStep = 0;
  int32_t setSeed = 0;
  int32_t randomValue = 0;
  CommonLang::Ref<HalvoBattleOverEvent> result;
  StageState state = StageState::None;
  bool isCheckBounds = false;
  std::vector<CommonLang::Ref<HalvoSceneBuff>> allSceneBuffs;
  CommonLang::Ref<BattleArmy> homeArmy;
  CommonLang::Ref<BattleArmy> visitArmy;
  CommonLang::Ref<BattleStation> homeStation;
  CommonLang::Ref<BattleStation> visitStation;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit>>>
      allNeutralityUnits;
  std::vector<uint32_t> featureList;
  uint32_t currentFeatureUnitId = 0;

 private:
  // One death on the unit's side (home, or every other force): its dead
  // count and the other side's kill count, then the home handler first.
  void CountDeath(bool isHome);
  BattleArmy& ArmyOf(uint8_t force) const;
  BattleStation& StationOf(uint8_t force) const;
  // Takes the armies and stations from their pools.
  void TakeArmiesAndStations();
  // Returns them to their pools and lets them go.
  void PutArmiesAndStations();
  // Returns every scene buff to its pool and empties the list.
  void PutSceneBuffs();
  void ClearHandlers();
  // The first feature of the queue (if any) becomes current and starts.
  void StartFeatureOf(uint32_t unitID);
  // Pauses everything but the current feature unit and its spells, or
  // resumes everything when no feature shows.
  void PauseForFeature();
};

}  // namespace HalvoCommon
