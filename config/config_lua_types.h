#pragma once

// The script surface of the config load: ConfigMain's hook slots
// (HasLoadedConfig, UseNativeConfigLoad, StartLoadGameConfig, settable and
// readable), its load state (ready, startLoad, IsConfigLoadSuccess, read
// only), setFuncIdPartFunc, and Resource.ResMain's load-to-script hook
// (RegistLoadConfigToLuaHandler) with the settable LanguageSuffix, and
// ConfigTools' hook catalogue (config_tools_hook_lua_types.h).
//
// When the Lua environment manager is replaced, the slots forget the
// script functions they hold; native hooks stay.

namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: the registry binds ConfigToolsHooks (RegisterGameUtilsLuaTypes).
void RegisterConfigLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
