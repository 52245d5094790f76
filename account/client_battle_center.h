#pragma once

// ClientBattleCenter: the client battle records of the run, grouped by the
// kind of their values, each kind's list in order of appending (oldest
// first) and capped at 100 (the oldest goes). Kinds are visited in the
// order they first appeared. The "running" lookups by unit ids skip
// finished records; the others do not. Every lookup of a kind without a
// list answers none.
//
// One instance lives for the whole process in DataMain::ClientBattles.
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "account/client_battle_info.h"
#include "account/keyed_list.h"

class ClientBattleCenter {
 public:
  static constexpr size_t kMaxPerKind = 100;
  using Info = std::shared_ptr<ClientBattleInfo>;
  using Records = std::deque<Info>;
  using Check = std::function<bool(const ClientBattleInfo&)>;
  // Whether `info` is the record looked for (scripts' ForEach).
  using DelegateCheckBattleInfo = std::function<bool(const Info& info)>;

  // Adds `info` under its kind with clientKey = `clientKey`, unless the
  // kind already holds a record with that key (or `info` has no values).
  void AppendRunningBattle(int64_t clientKey, const Info& info);
  // The same with serverBattleId in place of the client key.
  void AppendFinishedBattle(int64_t serverBattleId, const Info& info);

  // The first record of `kind` with `clientKey` takes `verifyId`.
  void UpdateBattleVerifyId(const std::string& kind, int64_t clientKey, int64_t verifyId);
  // The first record of `kind` with `verifyId` takes `serverBattleId`; the
  // server's result Win (2) makes it TypeWin, Lose (1) TypeLose, any other
  // value leaves the result. `funcId` and `callback` are not used.
  void UpdateBattleServerBattleId(const std::string& kind, int32_t funcId, int64_t verifyId, int64_t serverBattleId,
                                  int32_t resultType, const std::function<void()>& callback);

  Info GetClientBattleInfoByUnitIdAndTargetId(const std::string& kind, int64_t unitId, int64_t targetId) const;
  Info GetRunningBattleByClientKey(const std::string& kind, int64_t clientKey) const;
  // Over every kind.
  Info GetRunningBattleByClientKey(int64_t clientKey) const;
  Info GetRuningBattleByVerifyId(int64_t verifyId) const;
  // The first unfinished record of `kind` with these ids.
  Info GetRunningBattle(const std::string& kind, int32_t funcId, int64_t homeUnitId, int64_t targetUnitId) const;
  Info GetRuningBattleByBuildingID(const std::string& kind, int32_t funcId, int64_t homeUnitId,
                                   int64_t buildingId) const;
  // The first record of `kind` with that battle id; none when it is
  // finished (later records are not looked at).
  Info GetRunningBattleByServerBattleId(const std::string& kind, int64_t serverBattleId) const;

  // The found record's values as T; null without record or values, or
  // when they are of another kind.
  template <class T>
  std::shared_ptr<T> GetRunningBattleValue(const std::string& kind, int32_t funcId, int64_t homeUnitId,
                                           int64_t targetUnitId) const {
    return ValuesOf<T>(GetRunningBattle(kind, funcId, homeUnitId, targetUnitId));
  }
  template <class T>
  std::shared_ptr<T> GetRunningBattleValueByServerBattleId(const std::string& kind, int64_t serverBattleId) const {
    return ValuesOf<T>(GetRunningBattleByServerBattleId(kind, serverBattleId));
  }

  // Over every kind and record, the first for which `check` holds; none
  // while `check` is unset.
  Info ForEach(const DelegateCheckBattleInfo& check) const;

  const KeyedList<std::string, Records>& allClientBattles() const noexcept { return mAll; }

 private:
  template <class T>
  static std::shared_ptr<T> ValuesOf(const Info& info) {
    return info != nullptr ? std::dynamic_pointer_cast<T>(info->battleValues) : nullptr;
  }
  // Appends `info` under its kind with `field` = `key`, unless a record
  // of the kind already has that `field`.
  void Append(const Info& info, int64_t key, int64_t ClientBattleInfo::*field);
  Info First(const std::string& kind, const Check& check) const;
  Info FirstOfAll(const Check& check) const;

  KeyedList<std::string, Records> mAll;
};
