#pragma once

// ClientBattleInfo: one battle the client runs and the server settles,
// found again by the client's key, the server's verification and battle
// ids or the units that fight. It becomes finished only through
// Finished(). Its kind is the kind of its values; a record without
// values has none and is not kept by the ClientBattleCenter.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "base/lang/str.h"

class IClientBattleValues;

// The battle module's result of a battle.
enum class BattleResultType : int32_t { TypeNone = 0, TypeWin = 1, TypeLose = 2, TypeDraw = 3 };

class ClientBattleInfo {
 public:
  int32_t funcId = 0;
  int64_t unitId = 0;    // the home unit (team)
  int64_t targetId = 0;  // the unit fought
  int64_t serverVerifyId = 0;
  int64_t serverBattleId = 0;
  int64_t clientKey = 0;
  std::shared_ptr<IClientBattleValues> battleValues;
  bool isFinished = false;
  BattleResultType ResultType = BattleResultType::TypeNone;
  bool isLocalBattle = false;
  int64_t buildingID = 0;  // the stage building fought over

  bool IsFinished() const noexcept { return isFinished; }
  void Finished() noexcept { isFinished = true; }
  // The values' kind; null without values.
  CommonLang::Str ValueType() const;
  // The values' result flag; false without values. Throws
  // CommonLang::NotImplementedException for BaseClientBattleValue values.
  bool ReceiveResult() const;
  bool EqualsValueType(const std::string& kind) const;
  bool Equals(int32_t func, int64_t unit, int64_t target) const {
    return funcId == func && unitId == unit && targetId == target;
  }
  bool Equals(int64_t verifyId) const { return serverVerifyId == verifyId; }
  bool EqualsBattle(int64_t battleId) const { return serverBattleId == battleId; }
  bool EqualsClientKey(int64_t key) const { return clientKey == key; }
};
