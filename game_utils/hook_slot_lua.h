#pragma once

// HookSlotProperty: binds a HookSlot as a static property of a class
// table. Scripts read it (the installed function, nil while unset) and
// assign it (a function installs, nil uninstalls):
//
//   ConfigTools.GetVipLv = function() return 3 end
//   local lv = ConfigTools.GetVipLv()

#include <string>
#include <utility>

#include "game_utils/ports/hook_slot.h"
#include "platform/lua/lua_class_binder.h"

namespace GameUtils {

template <class T, class Delegate>
Platform::Lua::ClassBinder<T>& HookSlotProperty(Platform::Lua::ClassBinder<T>& binder, const std::string& name,
                                                HookSlot<Delegate>& slot) {
  return binder.StaticProperty(
      name, [&slot] { return slot.Get(); }, [&slot](Delegate hook) { slot = std::move(hook); });
}

}  // namespace GameUtils
