#include "game_utils/ports/sprite_path_port.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/ports/hook_slot_internal.h"

namespace {

GameUtils::HookSlot<std::string(const std::string&)>& TheSpritePathHook() {
  static GameUtils::HookSlot<std::string(const std::string&)> slot;
  return slot;
}

}  // namespace

std::string SpritePathPort::GetSpritePath(const std::string& key) {
  const auto hook = TheSpritePathHook().Get();
  if (hook == nullptr)
    throw CommonLang::InvalidOperationException("ResMain.HandlerGetSpritePath is not installed");
  return (*hook)(key);
}

void SpritePathPort::SetHandlerGetSpritePath(HandlerGetSpritePath hook) {
  TheSpritePathHook().Set(std::move(hook));
}
