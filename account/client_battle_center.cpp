/*
 * Keeps battle records in one list per kind and finds them again by key or unit ids. A record
 * enters through Append, which stamps it with a client key or a server battle id.
 * UpdateBattleVerifyId then gives it the server's verification id, and UpdateBattleServerBattleId
 * later finds it by that id, so the two must run in that order. The lookups share First and
 * FirstOfAll and return the stored record itself, not a copy.
 */
#include "account/client_battle_center.h"

#include <vector>

#include "account/client_battle_values.h"

namespace {

// The server's results of a settled battle.
constexpr int32_t kCbcServerLose = 1;
constexpr int32_t kCbcServerWin = 2;

}  // namespace

// The member pointer says which key is both compared and written. The duplicate test comes before
// the write, so a refused record keeps its old key. Only records still held count: a key whose
// record was dropped by the cap can be added again. With 100 records held, a new one makes 101 and
// the front one goes.
void ClientBattleCenter::Append(const Info& info, int64_t key, int64_t ClientBattleInfo::*field) {
  if (info == nullptr || info->battleValues == nullptr) return;
  Records& list = mAll.GetOrAdd(info->battleValues->ValuesType());
  for (const Info& held : list)
    if ((*held).*field == key) return;
  (*info).*field = key;
  list.push_back(info);
  if (list.size() > kMaxPerKind) list.pop_front();
}

void ClientBattleCenter::AppendRunningBattle(int64_t clientKey, const Info& info) {
  Append(info, clientKey, &ClientBattleInfo::clientKey);
}

void ClientBattleCenter::AppendFinishedBattle(int64_t serverBattleId, const Info& info) {
  Append(info, serverBattleId, &ClientBattleInfo::serverBattleId);
}

// Records are dereferenced without a test because Append lets no null into a list.
ClientBattleCenter::Info ClientBattleCenter::First(const std::string& kind, const Check& check) const {
  const Records* list = mAll.Find(kind);
  if (list == nullptr) return nullptr;
  for (const Info& info : *list)
    if (check(*info)) return info;
  return nullptr;
}

void ClientBattleCenter::UpdateBattleVerifyId(const std::string& kind, int64_t clientKey, int64_t verifyId) {
  if (const Info info = GetRunningBattleByClientKey(kind, clientKey)) info->serverVerifyId = verifyId;
}

void ClientBattleCenter::UpdateBattleServerBattleId(const std::string& kind, int32_t /*funcId*/, int64_t verifyId,
                                                    int64_t serverBattleId, int32_t resultType,
                                                    const std::function<void()>& /*callback*/) {
  const Info info = First(kind, [&](const ClientBattleInfo& i) { return i.Equals(verifyId); });
  if (info == nullptr) return;
  info->serverBattleId = serverBattleId;
  // The two numberings are crossed: the server's 2 is a win while TypeWin is 1, and its 1 is a
  // defeat while TypeLose is 2, so a plain cast would swap the results. Setting the result does
  // not finish the record; that takes a call of Finished().
  if (resultType == kCbcServerWin) {
    info->ResultType = BattleResultType::TypeWin;
  } else if (resultType == kCbcServerLose) {
    info->ResultType = BattleResultType::TypeLose;
  }
}

ClientBattleCenter::Info ClientBattleCenter::GetClientBattleInfoByUnitIdAndTargetId(const std::string& kind,
                                                                                    int64_t unitId,
                                                                                    int64_t targetId) const {
  return First(kind, [&](const ClientBattleInfo& i) { return i.unitId == unitId && i.targetId == targetId; });
}

ClientBattleCenter::Info ClientBattleCenter::GetRunningBattleByClientKey(const std::string& kind,
                                                                        int64_t clientKey) const {
  return First(kind, [&](const ClientBattleInfo& i) { return i.EqualsClientKey(clientKey); });
}

ClientBattleCenter::Info ClientBattleCenter::GetRunningBattleByClientKey(int64_t clientKey) const {
  return FirstOfAll([&](const ClientBattleInfo& i) { return i.EqualsClientKey(clientKey); });
}

ClientBattleCenter::Info ClientBattleCenter::GetRuningBattleByVerifyId(int64_t verifyId) const {
  return FirstOfAll([&](const ClientBattleInfo& i) { return i.Equals(verifyId); });
}

ClientBattleCenter::Info ClientBattleCenter::GetRunningBattle(const std::string& kind, int32_t funcId,
                                                             int64_t homeUnitId, int64_t targetUnitId) const {
  return First(kind, [&](const ClientBattleInfo& i) {
    return !i.IsFinished() && i.Equals(funcId, homeUnitId, targetUnitId);
  });
}

ClientBattleCenter::Info ClientBattleCenter::GetRuningBattleByBuildingID(const std::string& kind, int32_t funcId,
                                                                        int64_t homeUnitId,
                                                                        int64_t buildingId) const {
  return First(kind, [&](const ClientBattleInfo& i) {
    return !i.IsFinished() && i.funcId == funcId && i.unitId == homeUnitId && i.buildingID == buildingId;
  });
}

ClientBattleCenter::Info ClientBattleCenter::GetRunningBattleByServerBattleId(const std::string& kind,
                                                                             int64_t serverBattleId) const {
  const Info info = First(kind, [&](const ClientBattleInfo& i) { return i.EqualsBattle(serverBattleId); });
  return info != nullptr && !info->IsFinished() ? info : nullptr;
}

// Walks the live lists, which is sound only because the checks passed in compare fields and change
// nothing. A check that may append belongs in ForEach.
ClientBattleCenter::Info ClientBattleCenter::FirstOfAll(const Check& check) const {
  for (const auto& [kind, list] : mAll)
    for (const Info& info : list)
      if (check(*info)) return info;
  return nullptr;
}

ClientBattleCenter::Info ClientBattleCenter::ForEach(const DelegateCheckBattleInfo& check) const {
  if (!check) return nullptr;
  // The check may be a script's, which may append records or replace the
  // check: walk a copy of both.
  const DelegateCheckBattleInfo hold = check;
  // The copied shared pointers keep a record alive even if the cap drops it during the walk.
  // Records appended by the check are not visited in this round.
  std::vector<Info> records;
  for (const auto& [kind, list] : mAll) records.insert(records.end(), list.begin(), list.end());
  for (const Info& info : records)
    if (hold(info)) return info;
  return nullptr;
}
