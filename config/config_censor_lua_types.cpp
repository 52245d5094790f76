/*
 * Makes the censored-word filter reachable from Lua. Registration hands the registry two binder
 * functions by address, so each class is described only when its function is called, and adds the
 * delegate type behind OnCharMatch. It also gives LuaEnvManager a callback for environment
 * replacement, because OnCharMatch is a static slot that outlives the environment whose function
 * it may hold.
 */
#include "config/config_censor_lua_types.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "config/censore_word_tools.h"
#include "config/config_censor_word_tools.h"
#include "frame/lua_env_manager.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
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

Platform::Lua::ClassBinder<CensoreWordTools> CfgCensorTrieLuaBinder() {
  using W = CensoreWordTools;
  Platform::Lua::ClassBinder<W> b("CensoreWordTools");
  b.Static("FormatCensorWord", &W::FormatCensorWord, {"text", "callback"})
      .Static("CharMatch",
              [](const std::string& text, int32_t startIndex, int32_t findIndex) {
                // The indices pass through unchanged and count 16-bit units, not bytes of the
                // script's string: in UTF-8 "é*" the star is unit 1 but byte 2.
                return W::CharMatch(CommonLang::Str(text).ToUtf16(), startIndex, findIndex);
              },
              {"chars", "startIndex", "findIndex"})
      .StaticProperty(
          "OnCharMatch", [] { return W::OnCharMatch; },
          [](W::DelegateCharMatch hook) { W::OnCharMatch = std::move(hook); });
  return b;
}

void CfgCensorLuaForgetScriptHooks() { Platform::Lua::ForgetScriptHook(CensoreWordTools::OnCharMatch); }

}  // namespace

void RegisterConfigCensorLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A static local is initialized once per process, so filling a second registry adds no second
  // clear callback.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&CfgCensorLuaForgetScriptHooks);
  registry.AddBinder("ConfigCensorWordTools", &CfgCensorLuaBinder);
  registry.AddBinder("CensoreWordTools", &CfgCensorTrieLuaBinder);
  registry.AddHook<CensoreWordTools::DelegateCharMatch>("CensoreWordTools::DelegateCharMatch");
}
