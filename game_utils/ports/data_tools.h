#pragma once

// DataTools: the player-data hooks that the script layer installs and the
// frame reads (the player's info, level, power and item counts). Callers
// that test a hook first use the Has... queries; the others read it
// directly, and reading a hook that is not installed throws
// CommonLang::InvalidOperationException naming it, for the caller's guard
// to log.
//
// Threading: the hooks may be read from any thread; installing one while
// another thread reads is safe (the reader sees the old or the new hook).

#include <cstdint>
#include <functional>
#include <memory>

namespace gamepb {
class UserInfo;
}

class DataTools {
 public:
  using PlayerInfoHandler = std::function<std::shared_ptr<const gamepb::UserInfo>()>;
  using PlayerValueHandler = std::function<int32_t()>;
  using ItemCountHandler = std::function<int32_t(int32_t itemConfigId)>;
  // Whether the function `funcId` is open for the player.
  using IsFunctionOpenHandler = std::function<bool(int32_t funcId)>;

  // The player's info. Throws also when the hook answers none.
  static std::shared_ptr<const gamepb::UserInfo> PlayerInfo();
  static int32_t PlayerLv();
  static int32_t PlayerPower();
  // How many of the item `itemConfigId` the player holds.
  static int32_t GetItemCount(int32_t itemConfigId);

  static bool HasPlayerInfo();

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
