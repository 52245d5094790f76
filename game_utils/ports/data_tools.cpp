/*
 * Backs the DataTools functions with function-local static hook slots, each built on first use.
 * The player queries fetch their hook through DataToolsHookOrThrow and call it at once, while
 * GetPlayerInfoHandler and IsFunctionOpen hand out the hook itself, which may be empty.
 */
#include "game_utils/ports/data_tools.h"

#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/ports/hook_slot.h"

namespace {

GameUtils::HookSlot<DataTools::PlayerInfoHandler>& ThePlayerInfoHook() {
  static GameUtils::HookSlot<DataTools::PlayerInfoHandler> slot;
  return slot;
}

GameUtils::HookSlot<DataTools::PlayerValueHandler>& ThePlayerLvHook() {
  static GameUtils::HookSlot<DataTools::PlayerValueHandler> slot;
  return slot;
}

GameUtils::HookSlot<DataTools::PlayerValueHandler>& ThePlayerPowerHook() {
  static GameUtils::HookSlot<DataTools::PlayerValueHandler> slot;
  return slot;
}

GameUtils::HookSlot<DataTools::ItemCountHandler>& TheItemCountHook() {
  static GameUtils::HookSlot<DataTools::ItemCountHandler> slot;
  return slot;
}

GameUtils::HookSlot<DataTools::IsFunctionOpenHandler>& TheFunctionOpenHook() {
  static GameUtils::HookSlot<DataTools::IsFunctionOpenHandler> slot;
  return slot;
}

// Tests and returns one copy of the hook, so the caller invokes exactly what was tested even if
// another thread empties the slot meanwhile. `name` only completes the message: "PlayerLv" gives
// "DataTools.PlayerLv is not installed".
template <class Delegate>
Delegate DataToolsHookOrThrow(const GameUtils::HookSlot<Delegate>& slot, const char* name) {
  Delegate hook = slot.Get();
  if (!hook)
    throw CommonLang::InvalidOperationException(std::string("DataTools.") + name +
                                                " is not installed");
  return hook;
}

}  // namespace

std::shared_ptr<const gamepb::UserInfo> DataTools::PlayerInfo() {
  std::shared_ptr<const gamepb::UserInfo> info =
      DataToolsHookOrThrow(ThePlayerInfoHook(), "PlayerInfo")();
  // A hook that is installed but answers null gets its own message, and callers can use the
  // returned pointer without a null test.
  if (info == nullptr)
    throw CommonLang::InvalidOperationException("DataTools.PlayerInfo answered none");
  return info;
}

int32_t DataTools::PlayerLv() { return DataToolsHookOrThrow(ThePlayerLvHook(), "PlayerLv")(); }

int32_t DataTools::PlayerPower() {
  return DataToolsHookOrThrow(ThePlayerPowerHook(), "PlayerPower")();
}

int32_t DataTools::GetItemCount(int32_t itemConfigId) {
  return DataToolsHookOrThrow(TheItemCountHook(), "GetItemCount")(itemConfigId);
}

// Looks at the slot without calling the hook, so PlayerInfo can still throw after a true here.
bool DataTools::HasPlayerInfo() { return static_cast<bool>(ThePlayerInfoHook()); }

DataTools::PlayerInfoHandler DataTools::GetPlayerInfoHandler() { return ThePlayerInfoHook().Get(); }

void DataTools::SetPlayerInfo(PlayerInfoHandler hook) { ThePlayerInfoHook() = std::move(hook); }
void DataTools::SetPlayerLv(PlayerValueHandler hook) { ThePlayerLvHook() = std::move(hook); }
void DataTools::SetPlayerPower(PlayerValueHandler hook) {
  ThePlayerPowerHook() = std::move(hook);
}
void DataTools::SetGetItemCount(ItemCountHandler hook) { TheItemCountHook() = std::move(hook); }

// Returns the hook, not an answer for a function id: test it before calling, because calling an
// empty std::function throws std::bad_function_call.
DataTools::IsFunctionOpenHandler DataTools::IsFunctionOpen() {
  return TheFunctionOpenHook().Get();
}

// ClearIsFunctionOpenHandler comes through here with nullptr, which leaves the slot empty.
void DataTools::RegistIsFunctionOpenHandler(IsFunctionOpenHandler handler) {
  TheFunctionOpenHook() = std::move(handler);
}
