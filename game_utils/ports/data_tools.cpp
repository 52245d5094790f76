#include "game_utils/ports/data_tools.h"

#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/ports/hook_slot_internal.h"

namespace {

GameUtils::HookSlot<std::shared_ptr<const gamepb::UserInfo>()>& ThePlayerInfoHook() {
  static GameUtils::HookSlot<std::shared_ptr<const gamepb::UserInfo>()> slot;
  return slot;
}

GameUtils::HookSlot<int32_t()>& ThePlayerLvHook() {
  static GameUtils::HookSlot<int32_t()> slot;
  return slot;
}

GameUtils::HookSlot<int32_t()>& ThePlayerPowerHook() {
  static GameUtils::HookSlot<int32_t()> slot;
  return slot;
}

GameUtils::HookSlot<int32_t(int32_t)>& TheItemCountHook() {
  static GameUtils::HookSlot<int32_t(int32_t)> slot;
  return slot;
}

GameUtils::HookSlot<bool(int32_t)>& TheFunctionOpenHook() {
  static GameUtils::HookSlot<bool(int32_t)> slot;
  return slot;
}

template <class Signature>
std::shared_ptr<const std::function<Signature>> DataToolsHookOrThrow(
    const GameUtils::HookSlot<Signature>& slot, const char* name) {
  auto hook = slot.Get();
  if (hook == nullptr)
    throw CommonLang::InvalidOperationException(std::string("DataTools.") + name +
                                                " is not installed");
  return hook;
}

}  // namespace

std::shared_ptr<const gamepb::UserInfo> DataTools::PlayerInfo() {
  std::shared_ptr<const gamepb::UserInfo> info =
      (*DataToolsHookOrThrow(ThePlayerInfoHook(), "PlayerInfo"))();
  if (info == nullptr)
    throw CommonLang::InvalidOperationException("DataTools.PlayerInfo answered none");
  return info;
}

int32_t DataTools::PlayerLv() { return (*DataToolsHookOrThrow(ThePlayerLvHook(), "PlayerLv"))(); }

int32_t DataTools::PlayerPower() {
  return (*DataToolsHookOrThrow(ThePlayerPowerHook(), "PlayerPower"))();
}

int32_t DataTools::GetItemCount(int32_t itemConfigId) {
  return (*DataToolsHookOrThrow(TheItemCountHook(), "GetItemCount"))(itemConfigId);
}

bool DataTools::HasPlayerInfo() { return ThePlayerInfoHook().Get() != nullptr; }

void DataTools::SetPlayerInfo(PlayerInfoHandler hook) { ThePlayerInfoHook().Set(std::move(hook)); }
void DataTools::SetPlayerLv(PlayerValueHandler hook) { ThePlayerLvHook().Set(std::move(hook)); }
void DataTools::SetPlayerPower(PlayerValueHandler hook) {
  ThePlayerPowerHook().Set(std::move(hook));
}
void DataTools::SetGetItemCount(ItemCountHandler hook) { TheItemCountHook().Set(std::move(hook)); }

DataTools::IsFunctionOpenHandler DataTools::IsFunctionOpen() {
  const auto hook = TheFunctionOpenHook().Get();
  return hook != nullptr ? *hook : IsFunctionOpenHandler{};
}

void DataTools::RegistIsFunctionOpenHandler(IsFunctionOpenHandler handler) {
  TheFunctionOpenHook().Set(std::move(handler));
}
