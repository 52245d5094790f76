/*
 * Turns battle-report protobuf messages into the client's report objects. SetByBattleReportpb
 * pairs the home halves of BattleData and BattleData2 into the left team and the away halves into
 * the right one, and CombatTeam then builds that side's formations and copies its statistics.
 * Formations come out of GbrFormation in a fixed order: units first, then buffs, then the pet. The
 * stage report runs the same path through its override and adds the stage id, while
 * CreateByClientData skips the messages and fills in ids and results alone.
 */
#include "account/game_battle_report_data.h"

#include <string>

#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "protocol/battlereportpb/battle_report.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

using CommonLang::New;
using HalvoCommon::Formation;
using HalvoCommon::HalvoUnitView;

// A template because the battlereportpb and gamepb records are unrelated generated classes that
// share only accessor names; a field renamed in one of them stops that instantiation from
// compiling.
template <class TUnit>
StatisticsUnit GbrStatisticsUnit(const TUnit& unit) {
  StatisticsUnit out;
  out.index = unit.index();
  out.remainHp = unit.hp();
  out.damage = unit.damage();
  out.damaged = unit.damaged();
  out.cure = unit.cure();
  return out;
}

template <class TStatistics>
StatisticsResult GbrStatistics(const TStatistics& statistics) {
  StatisticsResult out;
  out.resetHpTime = statistics.resethptime();
  out.resetCountTime = statistics.resetcounttime();
  out.allUnits.reserve(static_cast<size_t>(statistics.units_size()));
  for (const auto& unit : statistics.units()) out.allUnits.push_back(GbrStatisticsUnit(unit));
  return out;
}

// Built by hand instead of through UnitViewFromInfo, so the army's strength plays no part here.
// Skills and equipment effects are added to a property set made just for this view.
CommonLang::Ref<HalvoUnitView> GbrTriggerView(const battlereportpb::BattleUnitInfo& unit) {
  auto view = New<HalvoUnitView>();
  view->Index = unit.index();
  view->TemplateID = unit.herocfgid();
  view->Prop = New<HalvoCommon::HalvoActorProp>();
  FormationCreateHelper::AddSkills(view->Prop, unit.skills());
  FormationCreateHelper::AddEffects(view->Prop, unit.equips());
  view->EnterFormateIndex = 0;
  return view;
}

// Applies each buff to each view in UnitList, so 2 buffs on 3 units make 6 calls. Only views
// already in the list are reached, so units must be added before this runs.
template <class TBuffs>
void GbrBuffUnits(const Formation& formation, const TBuffs& buffs) {
  const auto port = BattlePropPort::Get();
  for (const auto& buff : buffs)
    for (const auto& view : *formation.UnitList) port->AddUnitViewProp(view->Prop, buff.passiveattr(), buff.value());
}

CommonLang::Ref<Formation> GbrFormation(const battlereportpb::ArmyFormation& army,
                                        const battlereportpb::BattlePlayerData& side) {
  const int32_t strong = army.strong() == 0 ? FormationCreateHelper::kFullStrong : army.strong();
  auto formation = New<Formation>();
  formation->RoleView = New<HalvoCommon::HalvoRoleView>();
  for (const battlereportpb::BattleUnitInfo& unit : army.units()) {
    // Both conditions must hold: a unit at the trigger index with config id 0 falls through and is
    // added as an ordinary unit.
    if (unit.index() == FormationCreateHelper::kTriggerIndex && unit.herocfgid() > 0) {
      formation->addTrigger(GbrTriggerView(unit));
      continue;
    }
    auto view = FormationCreateHelper::UnitViewFromInfo(unit, strong, false);
    // UnitViewFromInfo brings the skills only, so the equipment effects have to be added
    // separately here.
    FormationCreateHelper::AddEffects(view->Prop, unit.equips());
    formation->addUnit(view);
  }
  // Runs after the loop because the buffs need the full unit list, and before addPet, so the pet
  // is not yet part of the formation when they are applied.
  GbrBuffUnits(*formation, army.formationbuffs());
  GbrBuffUnits(*formation, side.armybuffs());
  // A protobuf getter for an unset message returns a default instance, so without has_pet an army
  // with no pet would be given one built from empty data.
  if (army.has_pet()) formation->addPet(FormationCreateHelper::UnitViewFromInfo(army.pet(), strong, true));
  return formation;
}

const char* GbrBool(bool value) { return value ? "True" : "False"; }

}  // namespace

StatisticsUnit StatisticsUnit::CreateByBattleReportPb(const battlereportpb::UnitInfo2& unit) {
  return GbrStatisticsUnit(unit);
}
StatisticsUnit StatisticsUnit::CreateByGamePb(const gamepb::UnitInfo2& unit) { return GbrStatisticsUnit(unit); }

StatisticsResult StatisticsResult::CreateByBattleReportPb(const battlereportpb::BattlePlayerData2& statistics) {
  return GbrStatistics(statistics);
}
StatisticsResult StatisticsResult::CreateByGamePb(const gamepb::BattlePlayerData2& statistics) {
  return GbrStatistics(statistics);
}

// --- CombatTeam ---

std::shared_ptr<CombatTeam> CombatTeam::CreateByBattleReportPb(const battlereportpb::BattlePlayerData& data,
                                                               const battlereportpb::BattlePlayerData2& statistics) {
  auto team = std::make_shared<CombatTeam>();
  team->battleResult = data.result();
  team->userType = data.sketch().role();
  team->userId = data.sketch().id();
  team->armyId = data.sketch().armyid();
  team->allFormation.reserve(static_cast<size_t>(data.armyformations_size()));
  // Keeps the message's order, so GetFormation(1) is the second army formation. The whole side is
  // passed along because its army buffs apply to each of its formations.
  for (const battlereportpb::ArmyFormation& army : data.armyformations())
    team->allFormation.push_back(GbrFormation(army, data));
  team->SetStatisticsResultByBattleReportPb(statistics);
  return team;
}

// Leaves the formations and statistics empty, so GetFormation(0) on such a team returns null.
std::shared_ptr<CombatTeam> CombatTeam::CreateByClientInfo(int32_t userType, int64_t userId, int32_t battleResult) {
  auto team = std::make_shared<CombatTeam>();
  team->userType = userType;
  team->userId = userId;
  team->battleResult = battleResult;
  return team;
}

void CombatTeam::SetStatisticsResultByBattleReportPb(const battlereportpb::BattlePlayerData2& statistics) {
  statisticsResult = StatisticsResult::CreateByBattleReportPb(statistics);
}

CombatTeam::FormationRef CombatTeam::GetFormation(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= allFormation.size()) return nullptr;
  return allFormation[static_cast<size_t>(index)];
}

// Matches the Index stored in the view, not its place in the list: with units indexed 1, 3 and 5,
// asking for 3 gives the second one.
CombatTeam::ViewRef CombatTeam::GetUnitViewByIndex(int32_t formateIndex, int32_t index) const {
  const FormationRef formation = GetFormation(formateIndex);
  if (formation == nullptr || formation->UnitList == nullptr) return nullptr;
  for (const ViewRef& view : *formation->UnitList)
    if (view != nullptr && view->Index == index) return view;
  return nullptr;
}

// --- BattleReport ---

BattleReport::BattleReport() : leftTeam(std::make_shared<CombatTeam>()), rightTeam(std::make_shared<CombatTeam>()) {}

// Each side's own result is compared with Win, so a false here does not mean the other side won:
// with both results None, both methods return false.
bool BattleReport::HomeResult() const { return leftTeam->battleResult == battlereportpb::ResultType_Win; }
bool BattleReport::TargetResult() const { return rightTeam->battleResult == battlereportpb::ResultType_Win; }

void BattleReport::SetByBattleReportpb(int32_t funcId, const battlereportpb::BattleData& data,
                                       const battlereportpb::BattleData2& statistics) {
  // Both teams are replaced by new objects rather than refilled, so a TeamPtr taken earlier keeps
  // the old data.
  leftTeam = CombatTeam::CreateByBattleReportPb(data.home(), statistics.home());
  rightTeam = CombatTeam::CreateByBattleReportPb(data.away(), statistics.away());
  sceneTemplateId = data.scenetemplateid();
  startTimeMS = data.starttimestamp();
  // The parameter hides the member of the same name, hence the explicit this.
  this->funcId = funcId;
  battleId = data.id();
  verifyUid = data.verifyuid();
}

std::string BattleReport::ToString() const {
  return "BattleID = " + std::to_string(battleId) + " , HomeUnitID = " + std::to_string(HomeUnitID()) +
         " , TargetUnitID = " + std::to_string(TargetUnitID()) + " , StartTime = " + std::to_string(startTimeMS) +
         " , HomeResult = " + GbrBool(HomeResult()) + " , ";
}

bool BattleReport::EqualsReport(const BattleReport& other) const {
  // Equal ids settle it alone. Otherwise ids 5 and 6 still count as one battle if both have
  // players 10 and 20 and start time 1000.
  if (battleId == other.battleId) return true;
  return HomeUnitID() == other.HomeUnitID() && TargetUnitID() == other.TargetUnitID() &&
         startTimeMS == other.startTimeMS;
}

std::shared_ptr<BattleReport> BattleReport::CreateByBattleReportPb(int32_t funcId,
                                                                   const battlereportpb::BattleData& data,
                                                                   const battlereportpb::BattleData2& statistics) {
  auto report = std::make_shared<BattleReport>();
  report->SetByBattleReportpb(funcId, data, statistics);
  return report;
}

// Unlike GbrFormation, this neither turns a strength of 0 into full strength nor adds equipment
// effects or buffs.
CombatTeam::ViewRef BattleReport::BattleUnitInfoToUnitViewByBattleReportPb(const battlereportpb::BattleUnitInfo& unit,
                                                                           int32_t strong) {
  return FormationCreateHelper::UnitViewFromInfo(unit, strong, false);
}

CombatTeam::ViewRef BattleReport::BattleUnitInfoToUnitViewByGamePb(const gamepb::BattleUnitInfo& unit,
                                                                   int32_t strong) {
  return FormationCreateHelper::UnitViewFromInfo(unit, strong, false);
}

// --- PlayerStageReport ---

void PlayerStageReport::SetByBattleReportpb(int32_t /*funcId*/, const battlereportpb::BattleData& data,
                                            const battlereportpb::BattleData2& statistics) {
  // The caller's function id is ignored: passing 9 still stores kStageReportFuncId. The qualified
  // call runs the base version; an unqualified one would call this override again without end.
  BattleReport::SetByBattleReportpb(kStageReportFuncId, data, statistics);
  stageId = data.stageuid();
}

std::string PlayerStageReport::ToString() const {
  return BattleReport::ToString() + "TeamID = " + std::to_string(TeamID()) + " , StageID = " + std::to_string(stageId) +
         " , ";
}

bool PlayerStageReport::EqualsReport(const BattleReport& other) const {
  // The pointer form of dynamic_cast yields null for a plain report instead of throwing. The
  // comparison is therefore one-sided: a plain report may equal a stage report by battle id, while
  // the stage report asked about the plain one answers false. It matters which of the two is
  // asked.
  const auto* stage = dynamic_cast<const PlayerStageReport*>(&other);
  if (stage == nullptr) return false;
  if (battleId == stage->battleId) return true;
  return HomeUnitID() == stage->HomeUnitID() && TargetUnitID() == stage->TargetUnitID() &&
         stageId == stage->stageId && startTimeMS == stage->startTimeMS;
}

// Start time is not compared, so repeated battles of the same player against the same target on
// one stage all match.
bool PlayerStageReport::EqualsReport(int64_t homeUnitID, int64_t targetUnitID, int32_t stageID) const {
  return HomeUnitID() == homeUnitID && TargetUnitID() == targetUnitID && stageId == stageID;
}

// Identifies the left side by its army id, not by the player id that HomeUnitID returns.
bool PlayerStageReport::EqualsReportByStageID(int32_t teamID, int32_t stageID) const {
  return TeamID() == teamID && stageId == stageID;
}

bool PlayerStageReport::EqualsReportByUnitID(int32_t teamID, int64_t targetUnitID) const {
  return TeamID() == teamID && TargetUnitID() == targetUnitID;
}

std::shared_ptr<PlayerStageReport> PlayerStageReport::CreateByBattleReportPb(
    const battlereportpb::BattleData& data, const battlereportpb::BattleData2& statistics) {
  auto report = std::make_shared<PlayerStageReport>();
  report->SetByBattleReportpb(kStageReportFuncId, data, statistics);
  return report;
}

// The two result enums number their values differently, so resultType is translated, not copied:
// the module's win is 1, which a report would read as Lose. A 1 gives the left team Win and the
// right Lose, a 2 the reverse, and any other value gives both Lose.
std::shared_ptr<PlayerStageReport> PlayerStageReport::CreateByClientData(int64_t battleId, int32_t sceneTemplateId,
                                                                         int64_t startTime, int32_t resultType,
                                                                         int64_t homeUnitId, int64_t stageUnitId) {
  constexpr int32_t kTypeWin = 1;  // the battle module's result types
  constexpr int32_t kTypeLose = 2;
  auto report = std::make_shared<PlayerStageReport>();
  report->battleId = battleId;
  report->startTimeMS = startTime;
  // Set directly, since SetByBattleReportpb, which otherwise forces this id, is not run on this
  // path.
  report->funcId = kStageReportFuncId;
  report->sceneTemplateId = sceneTemplateId;
  // CreateByClientInfo leaves the army id at 0, so TeamID() of such a report is 0 and the lookups
  // by team match it only for team 0.
  report->leftTeam = CombatTeam::CreateByClientInfo(battlereportpb::RoleUser, homeUnitId,
                                                    resultType == kTypeWin ? battlereportpb::ResultType_Win
                                                                           : battlereportpb::ResultType_Lose);
  report->rightTeam = CombatTeam::CreateByClientInfo(battlereportpb::RoleMonster, stageUnitId,
                                                     resultType == kTypeLose ? battlereportpb::ResultType_Win
                                                                             : battlereportpb::ResultType_Lose);
  return report;
}
