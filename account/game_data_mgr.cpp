/*
 * Gives C++ code typed reads from the Lua data centre script. Awake publishes the component as the
 * shared instance, Start binds the script and fetches its getter, and TryGetValue calls that
 * getter with a data tag and a field name.
 */
#include "account/game_data_mgr.h"

#include <cstdint>

#include "account/lua_table_function.h"
#include "base/lang/str.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "platform/engine/component_registry.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"

namespace {

constexpr const char* kDataMgrScript = "Data/DataCenter";
constexpr const char* kDataMgrGetFunc = "TryGetValue";

}  // namespace

GameDataMgr::~GameDataMgr() {
  // Clears the pointer only if it is still this object's, so destroying an older component does
  // not unset a newer one that has taken over in Awake.
  if (instance == this) instance = nullptr;
}

void GameDataMgr::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<GameDataMgr, Platform::Engine::Behaviour>("GameDataMgr", "Game.DataCenter.GameDataMgr");
}

void GameDataMgr::Awake() { instance = this; }

void GameDataMgr::Start() {
  mLuaTable = LuaScript::BindingLua(GetSceneObject(), kDataMgrScript);
  // Needs the table bound on the line above, so the order matters.
  mGetFunc = AccountTableFunction(mLuaTable, kDataMgrGetFunc);
}

void GameDataMgr::OnDestroy() {
  if (instance == this) instance = nullptr;
}

template <class T>
void GameDataMgr::TryGetValue(const std::string& dataTag, const std::string& fieldName, T& value) {
  // Reset before the validity check, so a caller's earlier value never survives as a fallback:
  // with no getter, an int32_t comes back as 0.
  value = T{};
  if (!mGetFunc.IsValid()) return;
  value = Platform::Lua::Delegate<T(std::string, std::string)>::FromLua(mGetFunc, "'TryGetValue'")(dataTag,
                                                                                                 fieldName);
}

// The template body lives in this source file, so other files can link only against the types
// instantiated here; a new value type needs its own line.
template void GameDataMgr::TryGetValue<std::string>(const std::string&, const std::string&, std::string&);
template void GameDataMgr::TryGetValue<CommonLang::Str>(const std::string&, const std::string&, CommonLang::Str&);
template void GameDataMgr::TryGetValue<bool>(const std::string&, const std::string&, bool&);
template void GameDataMgr::TryGetValue<int32_t>(const std::string&, const std::string&, int32_t&);
template void GameDataMgr::TryGetValue<int64_t>(const std::string&, const std::string&, int64_t&);
template void GameDataMgr::TryGetValue<float>(const std::string&, const std::string&, float&);
template void GameDataMgr::TryGetValue<double>(const std::string&, const std::string&, double&);
template void GameDataMgr::TryGetValue<Platform::Lua::LuaRef>(const std::string&, const std::string&,
                                                              Platform::Lua::LuaRef&);

void GameDataMgr::Test() {
  CommonLang::Str accountId;  // nil reads as no text, not as an error
  TryGetValue("PlayerData", "FAccountID", accountId);
  Fun::OutputLog(1, "GameDataMgr Test AccountId = ", accountId);
}
