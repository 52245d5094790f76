// The scene's armies and stations: taking and returning them, the station
// setters its script lays the scene out with, the position getters and
// the relief of formations.

#include <cstdint>
#include <functional>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/scene_border.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

using CommonLang::Ref;

namespace {

// The side an enter index addresses: visiting below 0, home above, the
// named side at 0.
uint8_t SideOf(uint8_t force, int32_t enterIndex) {
  // Zero has no sign to name a side, so the caller's force decides. For example, force 1 with
  // index 0 stays 1, while force 1 with index 4 becomes 0: any non-zero index overrides the force.
  if (enterIndex == 0) return force;
  return enterIndex < 0 ? 1 : 0;
}

// The slot an enter index addresses within its side.
int32_t SlotOf(int32_t enterIndex) {
  // -INT32_MIN does not exist; such an index addresses no slot.
  if (enterIndex == INT32_MIN) throw CommonLang::IndexOutOfRangeException();
  // The sign only picks the side, so -3 and 3 both give slot 3, one on the visiting station and
  // one on the home station.
  return enterIndex < 0 ? -enterIndex : enterIndex;
}

}  // namespace

// Fills the four members that ArmyOf and StationOf read, so it has to run before any station
// setter, position getter or relief call. Number 0 is the home side and 1 the visiting side here,
// matching the lookups below.
void HalvoBaseScene::TakeArmiesAndStations() {
  homeArmy = BattleArmy::Get(0);
  visitArmy = BattleArmy::Get(1);
  homeStation = BattleStation::Get(this, 0);
  visitStation = BattleStation::Get(this, 1);
}

// Hands each object back first and clears the members after, since Put needs the old value. Once
// they are null, ArmyOf and StationOf throw instead of giving out an object the scene has already
// returned.
void HalvoBaseScene::PutArmiesAndStations() {
  BattleArmy::Put(homeArmy);
  BattleArmy::Put(visitArmy);
  BattleStation::Put(homeStation);
  BattleStation::Put(visitStation);
  homeArmy = nullptr;
  visitArmy = nullptr;
  homeStation = nullptr;
  visitStation = nullptr;
}

// Force 0 means home and any other value means visiting, so a force of 2 also gets the visiting
// army. The reference is valid only until PutArmiesAndStations runs, so don't hold on to it.
BattleArmy& HalvoBaseScene::ArmyOf(uint8_t force) const {
  BattleArmy* army = force == 0 ? homeArmy.get() : visitArmy.get();
  if (army == nullptr) throw CommonLang::InvalidOperationException("The scene has been disposed.");
  return *army;
}

// Same side rule and same throw as ArmyOf. The station methods below rely on this test and do none
// of their own.
BattleStation& HalvoBaseScene::StationOf(uint8_t force) const {
  BattleStation* station = force == 0 ? homeStation.get() : visitStation.get();
  if (station == nullptr)
    throw CommonLang::InvalidOperationException("The scene has been disposed.");
  return *station;
}

// The counts are set even when there is no border. In that case the four border numbers are
// dropped, not stored, so the call has to be repeated once a border exists for them to take
// effect.
void HalvoBaseScene::SetStationCountAndSceneBorder(int32_t homeMaxStationCount,
                                                   int32_t visitMaxStationCount,
                                                   int32_t borderLeftCol, int32_t borderRightCol,
                                                   int32_t borderTopRow, int32_t borderBottomRow) {
  SetHomeMaxStationCount(homeMaxStationCount);
  SetVisitMaxStationCount(visitMaxStationCount);
  // A scene whose border is not set up yet has none to lay out.
  if (sceneBorder != nullptr)
    sceneBorder->SetColRow(borderLeftCol, borderRightCol, borderTopRow, borderBottomRow);
}

// Adds a position for the same formationIndex on both sides. Use AddHomeStationPos or
// AddVisitStationPos when the sides differ in their number of formations.
void HalvoBaseScene::SetStationPos(int32_t formationIndex, int32_t homeCol, int32_t homeRow,
                                   int32_t visitCol, int32_t visitRow) {
  StationOf(0).AddStationPos(formationIndex, homeCol, homeRow);
  StationOf(1).AddStationPos(formationIndex, visitCol, visitRow);
}

void HalvoBaseScene::SetPetStationPos(int32_t homeCol, int32_t homeRow, int32_t visitCol,
                                      int32_t visitRow) {
  StationOf(0).SetPetStationPos(homeCol, homeRow);
  StationOf(1).SetPetStationPos(visitCol, visitRow);
}

void HalvoBaseScene::AppendTriggerStationPos(uint8_t force, int32_t col, int32_t row) {
  StationOf(force).AppendTriggerStationPos(col, row);
}

void HalvoBaseScene::AppendHomePetStationPos(int32_t posCount, int32_t index, int32_t homeCol,
                                             int32_t homeRow) {
  StationOf(0).AppendPetStationPos(posCount, index, homeCol, homeRow);
}

void HalvoBaseScene::AppendVisitPetStationPos(int32_t posCount, int32_t index, int32_t visitCol,
                                              int32_t visitRow) {
  StationOf(1).AppendPetStationPos(posCount, index, visitCol, visitRow);
}

void HalvoBaseScene::SetHomeMaxStationCount(int32_t count) {
  StationOf(0).SetMaxStationCount(count);
}

void HalvoBaseScene::SetVisitMaxStationCount(int32_t count) {
  StationOf(1).SetMaxStationCount(count);
}

void HalvoBaseScene::AddHomeStationPos(int32_t formationIndex, int32_t col, int32_t row) {
  StationOf(0).AddStationPos(formationIndex, col, row);
}

void HalvoBaseScene::AddVisitStationPos(int32_t formationIndex, int32_t col, int32_t row) {
  StationOf(1).AddStationPos(formationIndex, col, row);
}

uint8_t HalvoBaseScene::GetEnterFormateIndexForce(uint8_t force, int32_t enterIndex) {
  return SideOf(force, enterIndex);
}

// Reads the index twice, its sign for the station and its size for the slot: force 0 with index -2
// asks the visiting station for slot 2. INT32_MIN throws from SlotOf.
Ref<HalvoBaseScene::Vector2> HalvoBaseScene::GetEnterFormatePosition(uint8_t force,
                                                                     int32_t enterIndex) {
  return StationOf(SideOf(force, enterIndex)).GetStationPos(SlotOf(enterIndex));
}

// Unlike GetEnterFormatePosition, the index goes to the station unchanged and its sign does not
// switch sides; force alone picks the station.
Ref<HalvoBaseScene::Vector2> HalvoBaseScene::GetFormationPositionByForce(uint8_t force,
                                                                         int32_t formationIndex) {
  return StationOf(force).GetStationPos(formationIndex);
}

// Fills pos for a unit about to enter. outForce is written only on the path for units that are not
// pets, so callers must give it a value beforehand.
void HalvoBaseScene::GetFormatePosition(CommonAI::Zone::UnitInfo::UnitType unitType,
                                        int32_t enterIndex, Vector2& pos, uint8_t unitForce,
                                        uint8_t& outForce) {
  // Pets stay on their own side: the station comes from unitForce and enterIndex is passed on with
  // its sign, so the signed index rule does not apply to them.
  if (unitType == CommonAI::Zone::UnitInfo::UnitType::TYPE_PET) {
    StationOf(unitForce).GetPetStationPos(enterIndex, pos);
    return;
  }
  StationOf(SideOf(unitForce, enterIndex)).GetStationPos(SlotOf(enterIndex), pos, outForce);
}

// Compares x only; a difference in y never holds a unit back. With the station at x 300, a unit
// whose Front is 0 has arrived at 300 or more, and one with any other Front at 300 or less.
// Reaching the point exactly counts in both cases.
bool HalvoBaseScene::HasReachedStation(HalvoUnit& unit) {
  Vector2 point;
  // Seeded because the pet path leaves it unwritten; the value is not used after the call.
  uint8_t outForce = unit.Force();
  GetFormatePosition(unit.Info()->UType, unit.enterIndex, point, unit.Force(), outForce);
  // Units enter from their own side and walk toward the field.
  return unit.Front == 0.0f ? unit.X() >= point.x : unit.X() <= point.x;
}

Ref<HalvoBaseScene::Vector2> HalvoBaseScene::GetPetPosition(uint8_t force, int32_t index) {
  return StationOf(force).GetPetStationPos(index);
}

// The index counts trigger positions for force 0 but pet positions for any other force, so callers
// must pick it from the matching set.
Ref<HalvoBaseScene::Vector2> HalvoBaseScene::GetTriggerPosition(uint8_t force, int32_t index) {
  // The visiting side answers from its pet positions: kept for result parity.
  if (force == 0) return StationOf(0).GetTriggerStationPos(index);
  return StationOf(1).GetPetStationPos(index);
}

int32_t HalvoBaseScene::GetStationCount(uint8_t force) {
  return StationOf(force).maxStationCount;
}

// Gives the station's SlotCount, not the maxStationCount that GetStationCount returns; the two are
// separate figures, so don't swap one for the other.
int32_t HalvoBaseScene::GetSceneUnitForceFormateIndexCount(
    const CommonAI::Zone::Instance::InstanceUnit& unit) {
  return StationOf(unit.Force()).SlotCount();
}

// Both armies get the same elapsed time, home first, so anything the home side's update changes in
// the scene is already in place when the visiting side runs.
void HalvoBaseScene::UpdateReliefUnitEnterScene(int32_t passMS) {
  ArmyOf(0).UpdateReliefUnitEnterScene(*this, passMS);
  ArmyOf(1).UpdateReliefUnitEnterScene(*this, passMS);
}

namespace {

// Returns true, changing nothing, while relief is waiting. Otherwise it closes the current
// formation once: with Index 2 it stores 2 as defeated, calls onPass with 2, clears the formation
// and returns false. A second call finds no current formation and returns false without calling
// onPass.
bool CheckRelief(BattleArmy& army, const std::function<void(int32_t)>& onPass) {
  if (army.HasReliefFormation()) return true;
  if (army.currentFormation != nullptr) {
    army.defeatedFormationIndex = army.currentFormation->Index;
    // Runs after the index is stored but before the formation is cleared, so a handler can still
    // read both from the army.
    CallHandler(onPass, army.defeatedFormationIndex);
    army.currentFormation = nullptr;
  }
  return false;
}

// Announces the change in order: the defeated index goes to onPass before the next formation is
// taken, then the new one's Index goes to onEnter. If 0 is stored as defeated and formation 1
// comes next, the calls are onPass(0) and onEnter(1). With no relief it returns null and calls
// neither.
Ref<Formation> TakeRelief(BattleArmy& army, const std::function<void(int32_t)>& onPass,
                          const std::function<void(int32_t)>& onEnter) {
  if (!army.HasReliefFormation()) return nullptr;
  // Uses the index the army already holds; this function does not set it from the current
  // formation as CheckRelief does.
  CallHandler(onPass, army.defeatedFormationIndex);
  Ref<Formation> next = army.GetReliefFormation();
  CallHandler(onEnter, next->Index);
  return next;
}

}  // namespace

// Each side must be paired with its own handlers: army 1 with the Visit ones and army 0 with the
// Home ones, here and in the three methods below.
bool HalvoBaseScene::CheckVisitReliefFormation() {
  return CheckRelief(ArmyOf(1), OnPassVisitArmyFormation);
}

bool HalvoBaseScene::CheckHomeReliefFormation() {
  return CheckRelief(ArmyOf(0), OnPassHomeArmyFormation);
}

Ref<Formation> HalvoBaseScene::GetVisitReliefFormation() {
  return TakeRelief(ArmyOf(1), OnPassVisitArmyFormation, OnEnterVisitArmyFormation);
}

Ref<Formation> HalvoBaseScene::GetHomeReliefFormation() {
  return TakeRelief(ArmyOf(0), OnPassHomeArmyFormation, OnEnterHomeArmyFormation);
}

}  // namespace HalvoCommon
