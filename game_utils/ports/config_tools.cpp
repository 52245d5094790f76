/*
 * Gives each ConfigTools query its own hook slot, held as a function-local static and so built on
 * first use, even when that happens during another file's static initialization. The getters fetch
 * the hook, test it and call it; the setters replace the slot's content.
 */
#include "game_utils/ports/config_tools.h"

#include <memory>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/ports/hook_slot_internal.h"

namespace {

GameUtils::HookSlot<std::string(int32_t)>& TheLanguageHook() {
  static GameUtils::HookSlot<std::string(int32_t)> slot;
  return slot;
}

GameUtils::HookSlot<int32_t()>& TheVipLvHook() {
  static GameUtils::HookSlot<int32_t()> slot;
  return slot;
}

GameUtils::HookSlot<int32_t(int32_t)>& TheErrorCodeLanguageHook() {
  static GameUtils::HookSlot<int32_t(int32_t)> slot;
  return slot;
}

}  // namespace

std::string ConfigTools::GetLanguageValue(int32_t id) {
  // Get is called once and its result both tested and called: a second Get could answer
  // differently after a Set on another thread.
  const auto hook = TheLanguageHook().Get();
  return hook != nullptr ? (*hook)(id) : std::string();
}

void ConfigTools::SetGetLanguageValue(DelegateGetLanguageValue hook) {
  TheLanguageHook().Set(std::move(hook));
}

int32_t ConfigTools::GetVipLv() {
  const auto hook = TheVipLvHook().Get();
  if (hook == nullptr)
    throw CommonLang::InvalidOperationException("ConfigTools.GetVipLv is not installed");
  return (*hook)();
}

void ConfigTools::SetGetVipLv(DelegateGetVipLv hook) { TheVipLvHook().Set(std::move(hook)); }

int32_t ConfigTools::GetErrorCodeLanguage(int32_t errorCode) {
  const auto hook = TheErrorCodeLanguageHook().Get();
  return hook != nullptr ? (*hook)(errorCode) : 0;
}

void ConfigTools::SetGetErrorCodeLanguage(DelegateGetErrorCodeLanguage hook) {
  TheErrorCodeLanguageHook().Set(std::move(hook));
}
