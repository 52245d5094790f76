#pragma once

// The client's battle reports: a report of one battle (its two sides, each
// with its formations and per-unit statistics) as the battle-report server
// describes it, and the stage report of the personal stage map. Built from
// battlereportpb BattleData / BattleData2 pairs (the gamepb statistics
// records have the same fields), or by the client for a stage battle it
// ran itself.
//
// Side formations: one per army formation; a strength of 0 stands for
// 10000. A unit at index 100 with a config id above 0 is a trigger unit
// with a fresh, empty property set; every other unit is a fighting unit
// with the hero hook's set; formation buffs, then the side's army buffs,
// go to every fighting unit; the pet gets the pet hook's set.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/formation_create_helper.h"
#include "base/lang/object.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"

namespace battlereportpb {
class BattleData;
class BattleData2;
class BattlePlayerData;
class BattlePlayerData2;
class BattleUnitInfo;
class UnitInfo2;
}  // namespace battlereportpb
namespace gamepb {
class BattlePlayerData2;
class BattleUnitInfo;
class UnitInfo2;
}  // namespace gamepb

// The stage function id (FunctionEnum F_PersonStage, the value the script
// layer's "Function" "F_PersonStage" gives): its reports are stage reports.
inline constexpr int32_t kStageReportFuncId = 4;

struct ArmyBuffEffect {
  int32_t buffType = 0;
  int32_t passiveAttr = 0;
  int32_t value = 0;
};

struct StatisticsUnit {
  int32_t index = 0;
  int64_t remainHp = 0;
  int64_t damage = 0;
  int64_t damaged = 0;
  int64_t cure = 0;

  static StatisticsUnit CreateByBattleReportPb(const battlereportpb::UnitInfo2& unit);
  static StatisticsUnit CreateByGamePb(const gamepb::UnitInfo2& unit);
};

struct StatisticsResult {
  std::vector<StatisticsUnit> allUnits;
  int64_t resetHpTime = 0;
  int64_t resetCountTime = 0;

  static StatisticsResult CreateByBattleReportPb(const battlereportpb::BattlePlayerData2& statistics);
  static StatisticsResult CreateByGamePb(const gamepb::BattlePlayerData2& statistics);
};

// One side of a report.
class CombatTeam {
 public:
  using FormationRef = CommonLang::Ref<HalvoCommon::Formation>;
  using ViewRef = CommonLang::Ref<HalvoCommon::HalvoUnitView>;

  int32_t userType = 0;  // BattleRoleType: RoleUser 0, RoleMonster 1, RoleRobot 2
  int64_t userId = 0;
  int32_t armyId = 0;
  std::vector<FormationRef> allFormation;
  ViewRef pet;  // not set from report data
  int32_t battleResult = 0;  // BattleResultType: None 0, Lose 1, Win 2
  StatisticsResult statisticsResult;
  std::vector<ArmyBuffEffect> buffs;  // not set from report data

  static std::shared_ptr<CombatTeam> CreateByBattleReportPb(const battlereportpb::BattlePlayerData& data,
                                                            const battlereportpb::BattlePlayerData2& statistics);
  static std::shared_ptr<CombatTeam> CreateByClientInfo(int32_t userType, int64_t userId, int32_t battleResult);
  void SetStatisticsResultByBattleReportPb(const battlereportpb::BattlePlayerData2& statistics);

  // GetFormation(0).
  FormationRef Formation() const { return GetFormation(0); }
  // Null for an index out of range.
  FormationRef GetFormation(int32_t index) const;
  // The first fighting unit of formation `formateIndex` whose Index is
  // `index`; null for a formation out of range or no such unit.
  ViewRef GetUnitViewByIndex(int32_t formateIndex, int32_t index) const;
};

class BattleReport {
 public:
  using TeamPtr = std::shared_ptr<CombatTeam>;

  BattleReport();
  virtual ~BattleReport() = default;

  int64_t battleId = 0;
  int32_t funcId = 0;
  int32_t sceneTemplateId = 0;
  int64_t startTimeMS = 0;
  TeamPtr leftTeam;
  TeamPtr rightTeam;
  int64_t verifyUid = 0;
  bool IsRead = false;  // held for the script layer

  int64_t HomeUnitID() const { return leftTeam->userId; }
  int64_t TargetUnitID() const { return rightTeam->userId; }
  // That side won.
  bool HomeResult() const;
  bool TargetResult() const;

  // Fills both sides, the scene, the start time, `funcId`, the battle id
  // and the verification id.
  virtual void SetByBattleReportpb(int32_t funcId, const battlereportpb::BattleData& data,
                                   const battlereportpb::BattleData2& statistics);
  // "BattleID = 1 , HomeUnitID = 2 , TargetUnitID = 3 , StartTime = 4 ,
  // HomeResult = True , ".
  virtual std::string ToString() const;
  // The same battle id, or the same two players at the same start time.
  virtual bool EqualsReport(const BattleReport& other) const;

  static std::shared_ptr<BattleReport> CreateByBattleReportPb(int32_t funcId, const battlereportpb::BattleData& data,
                                                              const battlereportpb::BattleData2& statistics);
  // A hero view with `strong` as given (0 stays 0) and the skills only.
  static CombatTeam::ViewRef BattleUnitInfoToUnitViewByBattleReportPb(const battlereportpb::BattleUnitInfo& unit,
                                                                      int32_t strong);
  static CombatTeam::ViewRef BattleUnitInfoToUnitViewByGamePb(const gamepb::BattleUnitInfo& unit, int32_t strong);
};

// A report of the personal stage map; its function id is always the stage
// function's.
class PlayerStageReport : public BattleReport {
 public:
  int32_t stageId = 0;

  int32_t TeamID() const { return leftTeam->armyId; }

  void SetByBattleReportpb(int32_t funcId, const battlereportpb::BattleData& data,
                           const battlereportpb::BattleData2& statistics) override;
  // BattleReport's text, then "TeamID = 3 , StageID = 7 , ".
  std::string ToString() const override;
  // `other` is a stage report with the same battle id, or with the same
  // two players, stage and start time.
  bool EqualsReport(const BattleReport& other) const override;
  bool EqualsReport(int64_t homeUnitID, int64_t targetUnitID, int32_t stageID) const;
  bool EqualsReportByStageID(int32_t teamID, int32_t stageID) const;
  bool EqualsReportByUnitID(int32_t teamID, int64_t targetUnitID) const;

  static std::shared_ptr<PlayerStageReport> CreateByBattleReportPb(const battlereportpb::BattleData& data,
                                                                   const battlereportpb::BattleData2& statistics);
  // A stage battle the client ran: `resultType` is the battle module's
  // (TypeWin 1, TypeLose 2); the stage id stays 0.
  static std::shared_ptr<PlayerStageReport> CreateByClientData(int64_t battleId, int32_t sceneTemplateId,
                                                               int64_t startTime, int32_t resultType,
                                                               int64_t homeUnitId, int64_t stageUnitId);
};

using BattleReportPtr = std::shared_ptr<BattleReport>;
