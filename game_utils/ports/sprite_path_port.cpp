/*
 * Turns a sprite key into a path through a single replaceable hook kept in a locked slot.
 */
#include "game_utils/ports/sprite_path_port.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/ports/hook_slot.h"

namespace {

GameUtils::HookSlot<SpritePathPort::HandlerGetSpritePath>& TheSpritePathHook() {
  static GameUtils::HookSlot<SpritePathPort::HandlerGetSpritePath> slot;
  return slot;
}

}  // namespace

std::string SpritePathPort::GetSpritePath(const std::string& key) {
  // Works on a copy, so the test and the call use the same hook even if another thread uninstalls
  // it between them.
  const SpritePathPort::HandlerGetSpritePath hook = TheSpritePathHook().Get();
  if (!hook) throw CommonLang::InvalidOperationException("ResMain.HandlerGetSpritePath is not installed");
  return hook(key);
}

void SpritePathPort::SetHandlerGetSpritePath(HandlerGetSpritePath hook) {
  TheSpritePathHook() = std::move(hook);
}
