/*
 * Assembles the script surface of the config load in one registration call. It binds ConfigMain
 * itself, then passes the same registry to the registration functions of the neighbouring config
 * classes. Scripts and the native loader meet in ConfigMain's static hook slots: the bound
 * properties read and write those slots directly. Since the slots outlive a Lua environment, a
 * callback clears script functions from them on replacement.
 */
#include "config/config_lua_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "config/config_censor_lua_types.h"
#include "config/config_main.h"
#include "config/config_params_lua_types.h"
#include "config/config_tools_hook_lua_types.h"
#include "config/config_tools_lua_types.h"
#include "config/data_tools_lua_types.h"
#include "config/lang_text_lua_types.h"
#include "frame/lua_env_manager.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/res_main.h"
#include "resources/res_main_lua_types.h"

namespace {

using Platform::Lua::ClassBinder;

// A slot that scripts can fill needs a line here, or it would keep a function of the replaced
// environment. This includes idPartFunc, which is filled through setFuncIdPartFunc and not through
// a property. CensoreWordTools::OnCharMatch is cleared by the callback its own registration adds.
void CfgLuaForgetScriptHooks() {
  Platform::Lua::ForgetScriptHook(ConfigMain::HasLoadedConfig);
  Platform::Lua::ForgetScriptHook(ConfigMain::UseNativeConfigLoad);
  Platform::Lua::ForgetScriptHook(ConfigMain::StartLoadGameConfig);
  Platform::Lua::ForgetScriptHook(ConfigMain::idPartFunc);
  Platform::Lua::ForgetScriptHook(Resource::ResMain::LoadConfigToLuaHandler);
  ForgetConfigToolsScriptHooks();
}

ClassBinder<ConfigMain> CfgLuaConfigMainBinder() {
  using C = ConfigMain;
  ClassBinder<C> b("ConfigMain");
  // The hook getters return the std::function by value, so a caller's copy survives a later
  // assignment to the slot. The load-state properties get no setter, which keeps scripts from
  // changing flags that are plain writable statics in C++.
  b.StaticProperty(
       "HasLoadedConfig", [] { return C::HasLoadedConfig; },
       [](C::HandlerHasLoadedConfig hook) { C::HasLoadedConfig = std::move(hook); })
      .StaticProperty(
          "UseNativeConfigLoad", [] { return C::UseNativeConfigLoad; },
          [](C::HandlerUseNativeConfigLoad hook) { C::UseNativeConfigLoad = std::move(hook); })
      .StaticProperty(
          "StartLoadGameConfig", [] { return C::StartLoadGameConfig; },
          [](C::HandlerStartLoadConfig hook) { C::StartLoadGameConfig = std::move(hook); })
      .StaticProperty("IsConfigLoadSuccess", [] { return C::IsConfigLoadSuccess(); })
      .StaticProperty("ready", [] { return C::ready; })
      .StaticProperty("startLoad", [] { return C::startLoad; })
      .Static("setFuncIdPartFunc", &C::setFuncIdPartFunc, {"func"});
  return b;
}

}  // namespace

void RegisterConfigLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Runs on the first call only; the slots are static, so one callback serves however many
  // registries are filled.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&CfgLuaForgetScriptHooks);
  registry.AddBinder("ConfigMain", &CfgLuaConfigMainBinder);
  // The config load's script entry installs its hook on Resource.ResMain;
  // a registry that has the class already keeps it.
  RegisterResMainLuaTypes(registry);
  // HandlerHasLoadedConfig and HandlerUseNativeConfigLoad alias the same std::function type, so
  // these two calls differ only in the name they pass.
  registry.AddHook<ConfigMain::HandlerHasLoadedConfig>("ConfigMain::HandlerHasLoadedConfig");
  registry.AddHook<ConfigMain::HandlerUseNativeConfigLoad>("ConfigMain::HandlerUseNativeConfigLoad");
  registry.AddHook<ConfigMain::HandlerStartLoadConfig>("ConfigMain::HandlerStartLoadConfig");
  registry.AddHook<Resource::ResMain::HandlerLoadConfigToLua>("Game.Resource.ResMain::LoadConfigToLuaHandler");
  RegisterLangTextLuaTypes(registry);
  RegisterConfigToolsHookLuaTypes(registry);
  RegisterConfigToolsLuaTypes(registry);
  RegisterConfigParamLuaTypes(registry);
  RegisterConfigCensorLuaTypes(registry);
  RegisterDataToolsLuaTypes(registry);
}
