#pragma once

// The script side of ConfigTools' hook catalogue (config/schema/hooks.json;
// the definitions are generated). Every hook whose types all have a script
// form is a static property of Game.DataCenter.ConfigTools that scripts
// read (the installed function, nil while unset) and assign (a function
// installs, nil uninstalls), and its delegate is a hook type
// "Game.DataCenter.ConfigTools::<delegate>". The three hooks the lower
// layers declare are bound there; the rest are added here. Hooks that
// carry unit views, formations or stage scenes take script functions in
// their script form (config_tools_script_form.h); the hook type's own
// adapter keeps the native signature. The hooks whose types belong to the
// home and the stage map are bound by the client's registration.

#include <span>

namespace Platform::Lua {
class LuaTypeRegistry;
}

// One hook of the catalogue, in schema order.
struct ConfigToolsHookInfo {
  const char* name;      // the slot
  const char* delegate;  // its callback type
  bool lua;              // bound for scripts
};

// Every hook of the catalogue, in schema order.
std::span<const ConfigToolsHookInfo> ConfigToolsHookCatalogue();

// Adds the slots of ConfigToolsHookSlots and their hook types. REQUIRES:
// the registry binds ConfigToolsHooks (RegisterGameUtilsLuaTypes).
void RegisterConfigToolsHookLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

// Uninstalls every bound slot (the lower layers' three included) that
// holds a script function; native hooks stay. Main thread only.
void ForgetConfigToolsScriptHooks();
