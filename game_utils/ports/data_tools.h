#pragma once

// DataTools: the player-data hooks that the script layer installs and the
// frame reads (the player's info, level, power and item counts). Callers
// that test a hook first use the Has... queries; the others read it
// directly, and reading a hook that is not installed throws
// CommonLang::InvalidOperationException naming it, for the caller's guard
// to log.
//
// The other slots are plain hook slots: an unset one gives its caller the
// result's default (0, false, none) or does nothing.
//
// Threading: the hooks may be read from any thread; installing one while
// another thread reads is safe (the reader sees the old or the new hook).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game_utils/ports/hook_slot.h"

namespace gamepb {
class EnterQXGameRep;
class UserInfo;
class UserMainInfo;
}

class DataTools {
 public:
  using PlayerInfoHandler = std::function<std::shared_ptr<const gamepb::UserInfo>()>;
  using PlayerValueHandler = std::function<int32_t()>;
  using ItemCountHandler = std::function<int32_t(int32_t itemConfigId)>;
  // Whether the function `funcId` is open for the player.
  using IsFunctionOpenHandler = std::function<bool(int32_t funcId)>;

  // The script layer's names of the four hooks above.
  using DelegateGetItemCount = ItemCountHandler;
  using DelegateGetPlayerPower = PlayerValueHandler;
  using DelegatePlayerLv = PlayerValueHandler;
  using DelegatePlayerInfo = PlayerInfoHandler;

  using DelegatePlayerExp = std::function<int64_t()>;
  using DelegatePlayerCurrentLvExp = std::function<int64_t()>;
  using DelegateEnoughPlayerLv = std::function<bool(int32_t lv)>;
  using DelegatePlayerVipLv = std::function<int32_t(int64_t point)>;
  using DelegatePlayerUnionPosition = std::function<int32_t()>;
  using DelegateUpdateDataTime = std::function<void(int64_t currentMS)>;
  using UserMainInfoCallback = std::function<void(std::shared_ptr<const gamepb::UserMainInfo> info)>;
  using DelegateGetGameUserMainInfo =
      std::function<std::shared_ptr<const gamepb::UserMainInfo>(int64_t playerId, UserMainInfoCallback callback)>;
  using DelegateGetCurrencyHaveNumByItemCid = std::function<int32_t(int32_t itemCid)>;
  using DelegateGetCurrencyHaveNumByItemEffectValue = std::function<int32_t(int32_t itemEffectValue)>;
  using DelegateGetCurrencyHaveNumByMoneyIDTypeValue = std::function<int32_t(int32_t moneyIDTypeValue)>;
  using DelegateAppendBattleInfo =
      std::function<void(int64_t teamId, int64_t targetId, int32_t funcId, int64_t verifyId, int64_t clientKey)>;
  using DelegateCreateStageBattleKey = std::function<int64_t()>;
  using DelegateGetBattleClinetKey = std::function<int64_t(int32_t teamId, int32_t funcId, int32_t battlePlay)>;
  using DelegateFinishBattleInBackgound = std::function<void(int64_t clientKey, std::string md5)>;
  using DelegateFinishBattleInForeground = std::function<void(int64_t clientKey)>;
  // The enter-game reply handed to the script layer; its slot is the
  // player data holder's.
  using SetEnterGameRepToLuaHandler = std::function<void(std::shared_ptr<const gamepb::EnterQXGameRep> rep)>;

  static inline GameUtils::HookSlot<DelegatePlayerExp> PlayerExp;
  static inline GameUtils::HookSlot<DelegatePlayerCurrentLvExp> PlayerCurrentLvExp;
  static inline GameUtils::HookSlot<DelegateEnoughPlayerLv> IsEnoughPlayerLv;
  static inline GameUtils::HookSlot<DelegatePlayerVipLv> PlayerVipLv;
  static inline GameUtils::HookSlot<DelegatePlayerUnionPosition> UnionSelfPosition;
  // Called by the map's logic tick on every 20th tick with the server time.
  static inline GameUtils::HookSlot<DelegateUpdateDataTime> HandlerUpdateData;
  static inline GameUtils::HookSlot<DelegateGetGameUserMainInfo> GetGameUserMainInfo;
  static inline GameUtils::HookSlot<DelegateGetCurrencyHaveNumByItemCid> GetCurrencyHaveNumByItemCid;
  static inline GameUtils::HookSlot<DelegateGetCurrencyHaveNumByItemEffectValue> GetCurrencyHaveNumItemEffectValue;
  static inline GameUtils::HookSlot<DelegateGetCurrencyHaveNumByMoneyIDTypeValue>
      GetCurrencyHaveNumByMoneyIDTypeValue;
  static inline GameUtils::HookSlot<DelegateAppendBattleInfo> AppendStageBattleInfo;
  static inline GameUtils::HookSlot<DelegateCreateStageBattleKey> CreateStageBattleKey;
  static inline GameUtils::HookSlot<DelegateGetBattleClinetKey> GetBattleClientKey;
  static inline GameUtils::HookSlot<DelegateFinishBattleInBackgound> FinishBattleInBackgound;
  static inline GameUtils::HookSlot<DelegateFinishBattleInForeground> FinishBattleInForeground;

  // The player's info. Throws also when the hook answers none.
  static std::shared_ptr<const gamepb::UserInfo> PlayerInfo();
  static int32_t PlayerLv();
  static int32_t PlayerPower();
  // How many of the item `itemConfigId` the player holds.
  static int32_t GetItemCount(int32_t itemConfigId);

  static bool HasPlayerInfo();
  // The installed player-info hook; empty while none is.
  static PlayerInfoHandler GetPlayerInfoHandler();

  // The installed open-state hook; empty while none is (the function
  // unlock then counts every function as closed).
  static IsFunctionOpenHandler IsFunctionOpen();
  static void RegistIsFunctionOpenHandler(IsFunctionOpenHandler handler);
  static void ClearIsFunctionOpenHandler() { RegistIsFunctionOpenHandler(nullptr); }

  // Each installs its hook; an empty one uninstalls it.
  static void SetPlayerInfo(PlayerInfoHandler hook);
  static void SetPlayerLv(PlayerValueHandler hook);
  static void SetPlayerPower(PlayerValueHandler hook);
  static void SetGetItemCount(ItemCountHandler hook);
};
