#include "config/config_censor_lua_types.h"

#include "config/config_censor_word_tools.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

Platform::Lua::ClassBinder<ConfigCensorWordTools> CfgCensorLuaBinder() {
  using C = ConfigCensorWordTools;
  Platform::Lua::ClassBinder<C> b("ConfigCensorWordTools");
  b.Static("FormatCensorWord", &C::FormatCensorWord, {"text", "callback"})
      .Static("CheckCensorWord", &C::CheckCensorWord, {"content"})
      .StaticField("AllCensorWords", &C::AllCensorWords)
      .StaticField("AllCensorWordChars", &C::AllCensorWordChars);
  return b;
}

}  // namespace

void RegisterConfigCensorLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("ConfigCensorWordTools", &CfgCensorLuaBinder);
}
