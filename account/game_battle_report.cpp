/*
 * Fetches battle reports over HTTP and keeps them per function id, so a report already held is
 * answered from memory. A request first searches the store; on a miss it posts with the current
 * account's credentials to the address of the current server, and the reply is converted, stored
 * and handed to the callback. Each list is kept newest first, which the searches rely on when they
 * return the first match. Credentials and address follow GameAccount, so ServerSID and the game
 * token must be set before a request is made.
 */
#include "account/game_battle_report.h"

#include <string>
#include <utility>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/server_data.h"
#include "game_utils/fun.h"
#include "net/server_main_http.h"
#include "protocol/battlereportpb/battle_report.pb.h"

// The pointer is const and made at program start, so the instance is never exchanged, though its
// reports change.
const std::shared_ptr<GameBattleReport> DataMain::gameBattleReport = std::make_shared<GameBattleReport>();

namespace {

// Falls back to the number for codes the enum does not name.
std::string GbrErrorName(battlereportpb::ErrorCode err) {
  const std::string name = battlereportpb::ErrorCode_Name(err);
  return name.empty() ? std::to_string(static_cast<int>(err)) : name;
}

// The report URL; empty, with an error line naming `operation`, while the
// token's server has no known address (nothing can be posted then).
std::string GbrUrlOrLog(GameBattleReport& reports, const char* operation) {
  std::string url = reports.GetBattleReportUrl();
  if (url.empty())
    Fun::LogErr(std::string(operation) + "  no battle-report address for server " +
                std::to_string(GameAccount::ServerSID));
  return url;
}

}  // namespace

// mAlive carries no information in its value. Reply handlers hold a weak pointer to it, which
// expires when this object is destroyed.
GameBattleReport::GameBattleReport() : mAlive(std::make_shared<bool>(true)) {}
GameBattleReport::~GameBattleReport() = default;

// --- requests ---

void GameBattleReport::RequestBattleReportByBattleId(int32_t funcEnum, int64_t battleId, ReportCallback callback) {
  // A stored report is answered at once, so the callback may run before this method returns;
  // callers must be ready for that.
  if (BattleReportPtr stored = Get(funcEnum, battleId)) {
    if (callback) callback(stored);
    return;
  }
  const std::string url = GbrUrlOrLog(*this, "RequestBattleReportByBattleId");
  if (url.empty()) return;
  battlereportpb::BattleReportReq req;
  *req.mutable_auth() = GetPlayerAuthenticate();
  req.set_gsid(GameAccount::ServerID);
  req.set_functiontype(funcEnum);
  req.set_battleuid(battleId);
  Fun::OutputLog(1, "HttpSend RequestBattleReportByBattleId  funcEnum = " + std::to_string(funcEnum) +
                        " battleId = " + std::to_string(battleId));
  std::weak_ptr<bool> alive = mAlive;
  ServerMain::Http::HttpPostRequestAsync<battlereportpb::BattleReportRep>(
      url, kNameSpace, req,
      [this, alive, funcEnum, battleId, callback = std::move(callback)](const battlereportpb::BattleReportRep& rep) {
        // Must come before any use of `this`, which dangles once the object is gone. In that case
        // the callback is dropped as well.
        if (alive.expired()) return;
        if (rep.err() != battlereportpb::NoError) {
          Fun::LogErr("BattleReportRep  err = " + GbrErrorName(rep.err()) + " funcEnum = " + std::to_string(funcEnum) +
                      " battleId = " + std::to_string(battleId));
          return;
        }
        // The callback gets what the store returns: if an equal report is already listed, that
        // older object is passed on and the new one discarded.
        BattleReportPtr stored = AppendBattleRepore(funcEnum, ReportFactoryCreate(funcEnum, rep.report(), rep.report2()));
        if (callback) callback(stored);
      },
      [] {}, kAttempts);
}

void GameBattleReport::RequestStageBattleReportByStageId(int64_t homeUnitId, int32_t stageId,
                                                         StageReportCallback callback) {
  // Stage reports share one list under kStageReportFuncId; only the search key differs between
  // this and the unit variant.
  if (StageReportPtr stored = GetStageReportByStageId(kStageReportFuncId, homeUnitId, stageId)) {
    if (callback) callback(stored);
    return;
  }
  PostStageRequest(homeUnitId, stageId, 0, std::move(callback));
}

void GameBattleReport::RequestStageBattleReportByUnitId(int64_t homeUnitId, int64_t targetUnitId,
                                                        StageReportCallback callback) {
  if (StageReportPtr stored = GetStageReportByUnitId(kStageReportFuncId, homeUnitId, targetUnitId)) {
    if (callback) callback(stored);
    return;
  }
  PostStageRequest(homeUnitId, 0, targetUnitId, std::move(callback));
}

// Exactly one of `stageId` and `targetUnitId` is asked for; the other is 0.
void GameBattleReport::PostStageRequest(int64_t homeUnitId, int32_t stageId, int64_t targetUnitId,
                                        StageReportCallback callback) {
  // The target id alone selects the kind, so a caller asking by stage must pass 0 for it.
  const bool byStage = targetUnitId == 0;
  const std::string url = GbrUrlOrLog(*this, "VentureBattleResultReq");
  if (url.empty()) return;
  battlereportpb::VentureBattleResultReq req;
  *req.mutable_auth() = GetPlayerAuthenticate();
  // Narrowed to 32 bits in the same way as `team` in the stage lookups, so a report fetched for an
  // id is found again under that id.
  req.set_armyid(static_cast<int32_t>(homeUnitId));
  req.set_stageid(stageId);
  req.set_monsteruid(targetUnitId);
  Fun::OutputLog(1, "HttpSend VentureBattleResultReq : armyId = " + std::to_string(req.armyid()) +
                        (byStage ? " stageId = " + std::to_string(stageId)
                                 : " monsterId = " + std::to_string(targetUnitId)) +
                        " auth = " + PlayerAuthenticateToString(req.auth()));
  std::weak_ptr<bool> alive = mAlive;
  ServerMain::Http::HttpPostRequestAsync<battlereportpb::VentureBattleResultRep>(
      url, kNameSpace, req,
      [this, alive, homeUnitId, stageId, targetUnitId, byStage,
       callback = std::move(callback)](const battlereportpb::VentureBattleResultRep& rep) {
        if (alive.expired()) return;
        if (rep.err() != battlereportpb::NoError) {
          Fun::LogErr("RequestStageMapBattleReport err " + GbrErrorName(rep.err()) +
                      " homeUnitId = " + std::to_string(homeUnitId) +
                      (byStage ? " stageId = " + std::to_string(stageId)
                               : " targetUnitId = " + std::to_string(targetUnitId)));
          // A refused stage request answers with null, so the caller can stop waiting.
          if (callback) callback(nullptr);
          return;
        }
        BattleReportPtr stored =
            AppendBattleRepore(kStageReportFuncId, ReportFactoryCreate(kStageReportFuncId, rep.report(), rep.report2()));
        // The store returns the base type; the checked cast gives null both for a missing report
        // and for one of another type.
        if (callback) callback(std::dynamic_pointer_cast<PlayerStageReport>(stored));
      },
      [] {}, kAttempts);
}

// --- store ---

const GameBattleReport::ReportList* GameBattleReport::Find(int32_t funcId) const {
  // Null when nothing was ever stored for this function id, which is different from a list that
  // has become empty.
  const auto* list = allBattleReport.Find(funcId);
  return list != nullptr ? list->get() : nullptr;
}

GameBattleReport::ReportList* GameBattleReport::Find(int32_t funcId) {
  auto* list = allBattleReport.Find(funcId);
  return list != nullptr ? list->get() : nullptr;
}

// Adds a report unless an equal one exists, and returns the one that is in the list. Other methods
// depend on the order kept here: startTimeMS descending. Inserting 200 into 300, 200, 100 steps
// past 300 and the equal 200 and lands before 100, so of equal times the earlier arrival stays in
// front.
BattleReportPtr GameBattleReport::AppendBattleRepore(int32_t funcId, BattleReportPtr report) {
  if (report == nullptr) return nullptr;
  ReportList* list = Find(funcId);
  if (list == nullptr) {
    auto made = std::make_shared<ReportList>();
    // The raw pointer stays valid after the move, because the map's shared pointer then owns the
    // same list.
    list = made.get();
    allBattleReport.TryAdd(funcId, std::move(made));
  }
  for (const BattleReportPtr& stored : *list)
    if (stored->EqualsReport(*report)) return stored;
  auto at = list->begin();
  while (at != list->end() && (*at)->startTimeMS >= report->startTimeMS) ++at;
  list->insert(at, report);
  return report;
}

BattleReportPtr GameBattleReport::AppendBattleReport(int32_t funcId, const battlereportpb::BattleData& data,
                                                     const battlereportpb::BattleData2& statistics) {
  return AppendBattleRepore(funcId, ReportFactoryCreate(funcId, data, statistics));
}

BattleReportPtr GameBattleReport::Get(int32_t funcId, int64_t battleId) const {
  return ForEach(funcId, [battleId](const BattleReportPtr& r) { return r->battleId == battleId; });
}

GameBattleReport::StageReportPtr GameBattleReport::GetStageReportByStageId(int32_t funcId, int64_t homeUnitId,
                                                                           int32_t stageCfgId) const {
  // Compares with the narrowed id, as that is what the request sent.
  const auto team = static_cast<int32_t>(homeUnitId);
  // The unchecked cast is sound because the condition accepts only objects that passed the
  // dynamic_cast; a null result stays null.
  return std::static_pointer_cast<PlayerStageReport>(ForEach(funcId, [team, stageCfgId](const BattleReportPtr& r) {
    const auto* stage = dynamic_cast<const PlayerStageReport*>(r.get());
    return stage != nullptr && stage->EqualsReportByStageID(team, stageCfgId);
  }));
}

GameBattleReport::StageReportPtr GameBattleReport::GetStageReportByUnitId(int32_t funcId, int64_t homeUnitId,
                                                                          int64_t targetUnitId) const {
  const auto team = static_cast<int32_t>(homeUnitId);
  return std::static_pointer_cast<PlayerStageReport>(ForEach(funcId, [team, targetUnitId](const BattleReportPtr& r) {
    const auto* stage = dynamic_cast<const PlayerStageReport*>(r.get());
    return stage != nullptr && stage->EqualsReportByUnitID(team, targetUnitId);
  }));
}

// Nearest means most recent: the list is newest first, so the first match has the latest start
// time.
BattleReportPtr GameBattleReport::GetHomeNearstBattle(int32_t funcId, int64_t unitId) const {
  return ForEach(funcId, [unitId](const BattleReportPtr& r) { return r->HomeUnitID() == unitId; });
}

BattleReportPtr GameBattleReport::GetTargetNearstBattle(int32_t funcId, int64_t targetId) const {
  return ForEach(funcId, [targetId](const BattleReportPtr& r) { return r->TargetUnitID() == targetId; });
}

void GameBattleReport::RemoveBattleReport(int32_t funcId, int64_t battleId) {
  ReportList* list = Find(funcId);
  if (list == nullptr) return;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if ((*it)->battleId == battleId) {
      // Returns right away, since the erase invalidates the iterator. Only the first match is
      // removed.
      list->erase(it);
      return;
    }
  }
}

// Removes all reports with this home unit; those where it is the target stay. The emptied list
// itself is kept.
void GameBattleReport::RemoveUnitAllBattleReport(int32_t funcId, int64_t unitId) {
  if (ReportList* list = Find(funcId))
    std::erase_if(*list, [unitId](const BattleReportPtr& r) { return r->HomeUnitID() == unitId; });
}

void GameBattleReport::RemoveTargetAllBattleReport(int32_t funcId, int64_t targetId) {
  if (ReportList* list = Find(funcId))
    std::erase_if(*list, [targetId](const BattleReportPtr& r) { return r->TargetUnitID() == targetId; });
}

// Unlike the removals, this matches the unit on either side. No value means the function id has no
// list; an empty list means it has one but no match. The result is a copy that shares the reports,
// newest first.
std::optional<GameBattleReport::ReportList> GameBattleReport::GetUnitAllReports(int32_t funcId, int64_t unitId) const {
  const ReportList* list = Find(funcId);
  if (list == nullptr) return std::nullopt;
  ReportList out;
  for (const BattleReportPtr& r : *list)
    if (r->HomeUnitID() == unitId || r->TargetUnitID() == unitId) out.push_back(r);
  return out;
}

// Stops at the first match, so the condition may not see every report. An empty condition yields
// null instead of throwing.
BattleReportPtr GameBattleReport::ForEach(int32_t funcId, const Condition& condition) const {
  const ReportList* list = Find(funcId);
  if (list == nullptr || !condition) return nullptr;
  for (const BattleReportPtr& r : *list)
    if (condition(r)) return r;
  return nullptr;
}

// The order is newest first within a list only; lists are taken in the map's order, so the match
// need not be the newest of all.
BattleReportPtr GameBattleReport::ForEachAll(const Condition& condition) const {
  if (!condition) return nullptr;
  for (const auto& entry : allBattleReport)
    for (const BattleReportPtr& r : *entry.Value)
      if (condition(r)) return r;
  return nullptr;
}

Platform::Engine::Routine GameBattleReport::ForEachAllSync(Condition condition, BattleReportPtr outReport) {
  if (!condition) co_return;
  // The lists as they are now: a list made during a wait is not walked,
  // and reports removed meanwhile end their list's walk early.
  std::vector<std::shared_ptr<ReportList>> lists;
  // Copying the shared pointers keeps the lists alive across the waits, even if the map drops one.
  for (const auto& entry : allBattleReport) lists.push_back(entry.Value);
  int misses = 0;
  for (const auto& list : lists) {
    for (size_t i = 0; i < list->size(); ++i) {
      const BattleReportPtr report = (*list)[i];
      if (condition(report)) {
        outReport = report;
        co_return;
      }
      // The misses are counted across all lists, so many short lists are spread over frames just
      // as one long list is.
      if (++misses % kSyncReportsPerFrame == 0) co_await Platform::Engine::NextFrame{};
    }
  }
}

BattleReportPtr GameBattleReport::ReportFactoryCreate(int32_t funcEnum, const battlereportpb::BattleData& data,
                                                      const battlereportpb::BattleData2& statistics) {
  // Stage reports need their own class, since the stage lookups skip objects of any other type.
  if (funcEnum == kStageReportFuncId) return PlayerStageReport::CreateByBattleReportPb(data, statistics);
  return BattleReport::CreateByBattleReportPb(funcEnum, data, statistics);
}

// --- credentials and address ---

const battlereportpb::Authenticate& GameBattleReport::GetPlayerAuthenticate() {
  // One message is reused, but its fields are refreshed on each call, so a changed account or
  // token takes effect with the next request. The reference shows the latest state, which is why
  // the requests copy it.
  if (authenticate == nullptr) authenticate = std::make_unique<battlereportpb::Authenticate>();
  authenticate->set_platformtype(GameAccount::ChannelType());
  authenticate->set_accountid(GameAccount::AccountID);
  authenticate->set_playerid(DataMain::userID);
  authenticate->set_token(std::string(GameAccount::gameToken.view()));
  return *authenticate;
}

// Leaves out the token, as this text goes to the log.
std::string GameBattleReport::PlayerAuthenticateToString(const battlereportpb::Authenticate& auth) {
  return "platformType : " + std::to_string(auth.platformtype()) + " accountID :" + std::to_string(auth.accountid()) +
         " playerID : " + std::to_string(auth.playerid());
}

std::string GameBattleReport::GetBattleReportUrl() {
  // The cached URL counts only for the server it was looked up for. If it was stored for server 5
  // and ServerSID is now 8, it is cleared and looked up again for 8.
  if (!battleReportServerUrl.empty() && mUrlServerSid != GameAccount::ServerSID) ClearReportUrl();
  if (battleReportServerUrl.empty()) {
    const DataCenter::ClientServerAddressPtr address =
        DataCenter::ServerData::Instance().GetClientServerAddressByServerId(GameAccount::ServerSID);
    // Nothing is cached for an unknown server, so a later call finds the address once it is known.
    if (address == nullptr) return {};
    battleReportServerUrl = address->GetBattleReportUrl();
    mUrlServerSid = GameAccount::ServerSID;
  }
  return battleReportServerUrl;
}

// Also usable to force a fresh lookup for the same server.
void GameBattleReport::ClearReportUrl() {
  battleReportServerUrl.clear();
  mUrlServerSid = 0;
}
