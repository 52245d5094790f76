#pragma once

// GameBattleReport: fetches battle reports from the battle-report server
// (battlereportpb over HTTP, 3 attempts, each request carrying the
// player's Authenticate record) and keeps them per battle function id, so
// screens can look them up, remove them and ask again without a request.
// The process's one instance is DataMain::gameBattleReport.
//
// Store: each function's list is ordered by start time, newest first; a
// report equal to a stored one (EqualsReport of the stored report) is not
// added and the stored one is returned; nothing ages reports out. Every
// lookup answers none, and removals do nothing, for a function id without
// a list.
//
// The report server's URL is that of the server the game token belongs
// to (GameAccount::ServerSID): it is dropped when ServerSID changes and by
// ClearReportUrl (going back to login), so a token never reaches another
// server's report host. Its scheme follows GameSetting::UseHttps. The
// token is never written to a log.
//
// Threading: main thread only; replies arrive in the HTTP channel's
// routines on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/game_battle_report_data.h"
#include "base/containers/hash_map.h"
#include "platform/engine/routine.h"

namespace battlereportpb {
class Authenticate;
}

class GameBattleReport {
 public:
  using ReportList = std::vector<BattleReportPtr>;
  using StageReportPtr = std::shared_ptr<PlayerStageReport>;
  using ReportCallback = std::function<void(const BattleReportPtr& report)>;
  // Gets the stage report, or null.
  using StageReportCallback = std::function<void(const StageReportPtr& report)>;
  using Condition = std::function<bool(const BattleReportPtr& report)>;

  static constexpr int kAttempts = 3;
  static constexpr const char* kNameSpace = "battlereportpb";
  // Reports whose condition was false before ForEachAllSync waits a frame.
  static constexpr int kSyncReportsPerFrame = 101;

  GameBattleReport();
  ~GameBattleReport();
  GameBattleReport(const GameBattleReport&) = delete;
  GameBattleReport& operator=(const GameBattleReport&) = delete;

  // Function id -> its reports; lists are made on first store and stay.
  CommonLang::HashMap<int32_t, std::shared_ptr<ReportList>> allBattleReport;
  std::unique_ptr<battlereportpb::Authenticate> authenticate;
  // Empty while none is known.
  std::string battleReportServerUrl;

  // --- requests ---
  // The stored report, else a BattleReportReq; `callback` runs with the
  // stored reply on success and not at all on an error or a failed post.
  void RequestBattleReportByBattleId(int32_t funcEnum, int64_t battleId, ReportCallback callback);
  // The stored stage report, else a VentureBattleResultReq; `callback`
  // gets the stage report, or null on a server error or a stored report of
  // another kind; not called when the post fails.
  void RequestStageBattleReportByStageId(int64_t homeUnitId, int32_t stageId, StageReportCallback callback);
  void RequestStageBattleReportByUnitId(int64_t homeUnitId, int64_t targetUnitId, StageReportCallback callback);
  void RequestStageMapNotReceivedBattleReports() {}

  // --- store ---
  BattleReportPtr AppendBattleRepore(int32_t funcId, BattleReportPtr report);
  BattleReportPtr AppendBattleReport(int32_t funcId, const battlereportpb::BattleData& data,
                                     const battlereportpb::BattleData2& statistics);
  BattleReportPtr Get(int32_t funcId, int64_t battleId) const;
  // The first stage report of army `homeUnitId` (its low 32 bits) on that
  // stage / against that target.
  StageReportPtr GetStageReportByStageId(int32_t funcId, int64_t homeUnitId, int32_t stageCfgId) const;
  StageReportPtr GetStageReportByUnitId(int32_t funcId, int64_t homeUnitId, int64_t targetUnitId) const;
  // The newest report whose left (right) side is that player.
  BattleReportPtr GetHomeNearstBattle(int32_t funcId, int64_t unitId) const;
  BattleReportPtr GetTargetNearstBattle(int32_t funcId, int64_t targetId) const;
  void RemoveBattleReport(int32_t funcId, int64_t battleId);
  void RemoveUnitAllBattleReport(int32_t funcId, int64_t unitId);
  void RemoveTargetAllBattleReport(int32_t funcId, int64_t targetId);
  // The reports with `unitId` on either side, in stored order.
  std::optional<ReportList> GetUnitAllReports(int32_t funcId, int64_t unitId) const;
  BattleReportPtr ForEach(int32_t funcId, const Condition& condition) const;
  // Over every list, in the order the lists were made.
  BattleReportPtr ForEachAll(const Condition& condition) const;
  // ForEachAll as a routine that waits a frame after every 101 reports
  // whose condition was false; the caller sees the match through its
  // condition (`outReport` is the routine's own copy).
  Platform::Engine::Routine ForEachAllSync(Condition condition, BattleReportPtr outReport);

  // A stage report for the stage function id, else a plain report.
  static BattleReportPtr ReportFactoryCreate(int32_t funcEnum, const battlereportpb::BattleData& data,
                                             const battlereportpb::BattleData2& statistics);

  // The credentials, refilled from the login state.
  const battlereportpb::Authenticate& GetPlayerAuthenticate();
  // "platformType : 1 accountID :2 playerID : 3" (never the token).
  static std::string PlayerAuthenticateToString(const battlereportpb::Authenticate& auth);
  // The report server of GameAccount::ServerSID; empty (nothing kept) when
  // its address is not known.
  std::string GetBattleReportUrl();
  // Forgets the URL; the next request looks it up again.
  void ClearReportUrl();

 private:
  const ReportList* Find(int32_t funcId) const;
  ReportList* Find(int32_t funcId);
  void PostStageRequest(int64_t homeUnitId, int32_t stageId, int64_t targetUnitId, StageReportCallback callback);

  int32_t mUrlServerSid = 0;  // whose URL battleReportServerUrl is
  // Replies check it, so one arriving after the instance is gone does
  // nothing.
  std::shared_ptr<bool> mAlive;
};
