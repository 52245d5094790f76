/*
 * Exposes the DataTools hook slots to scripts and empties those that hold script functions when
 * asked to forget them. One walk over the slots drives the counting, the forgetting and the
 * property binding, so a slot added there takes part in all three. The player info and the
 * main-info lookup stay outside the walk and are handled by name in each place. The delegate types
 * are registered in a separate list, which the walk does not feed.
 */
#include "config/data_tools_lua_types.h"

#include <cstdint>
#include <functional>
#include <string>

#include "frame/lua_env_manager.h"
#include "game_utils/hook_slot_lua.h"
#include "game_utils/ports/data_tools.h"
#include "net/lua_pb_marshal.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using D = DataTools;

// Empties the slot only when its current hook wraps a script function; a native hook stays
// installed.
template <class R, class... A>
void DtLuaForget(GameUtils::HookSlot<std::function<R(A...)>>& slot) {
  if (Platform::Lua::Delegate<R(A...)>::ScriptOf(slot.Get()) != nullptr) slot = nullptr;
}

// Calls `each(name, slot)` for every slot scripts see.
template <class F>
void DtLuaEachSlot(F&& each) {
  // The text is the property name scripts use, so a changed spelling breaks the scripts that rely
  // on it.
  each("PlayerExp", D::PlayerExp);
  each("PlayerCurrentLvExp", D::PlayerCurrentLvExp);
  each("IsEnoughPlayerLv", D::IsEnoughPlayerLv);
  each("PlayerVipLv", D::PlayerVipLv);
  each("UnionSelfPosition", D::UnionSelfPosition);
  each("HandlerUpdateData", D::HandlerUpdateData);
  each("GetCurrencyHaveNumByItemCid", D::GetCurrencyHaveNumByItemCid);
  each("GetCurrencyHaveNumItemEffectValue", D::GetCurrencyHaveNumItemEffectValue);
  each("GetCurrencyHaveNumByMoneyIDTypeValue", D::GetCurrencyHaveNumByMoneyIDTypeValue);
  each("AppendStageBattleInfo", D::AppendStageBattleInfo);
  each("CreateStageBattleKey", D::CreateStageBattleKey);
  each("GetBattleClientKey", D::GetBattleClientKey);
  each("FinishBattleInBackgound", D::FinishBattleInBackgound);
  each("FinishBattleInForeground", D::FinishBattleInForeground);
}

}  // namespace

size_t DataToolsScriptSlotCount() {
  size_t count = 0;
  DtLuaEachSlot([&count](const char*, auto&) { ++count; });
  // The walk counts 14, so the result is 16. The added number must follow when a slot is bound
  // outside the walk.
  return count + 2;  // the main-info lookup and the player info
}

void ForgetDataToolsScriptHooks() {
  DtLuaEachSlot([](const char*, auto& slot) { DtLuaForget(slot); });
  DtLuaForget(D::GetGameUserMainInfo);
  // The player info is reached through a getter and a setter instead of a slot, so the same script
  // check is written out here and null uninstalls it.
  if (Platform::Lua::Delegate<std::shared_ptr<const gamepb::UserInfo>()>::ScriptOf(D::GetPlayerInfoHandler()) != nullptr)
    D::SetPlayerInfo(nullptr);
}

void RegisterDataToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static local runs its initialiser once, so registering again, for another registry for
  // example, does not add the clear callback a second time.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ForgetDataToolsScriptHooks);
  // This lambda captures nothing, so it does not depend on the locals of this function whenever
  // the registry runs it.
  registry.AddExtension<DataTools>([](Platform::Lua::ClassBinder<DataTools>& b) {
    DtLuaEachSlot([&b](const char* name, auto& slot) { GameUtils::HookSlotProperty(b, name, slot); });
    // The player info and the main-info lookup carry the player's server
    // messages, which cross as message views.
    GameUtils::HookSlotProperty(b, "GetGameUserMainInfo", D::GetGameUserMainInfo);
    b.Static("SetPlayerInfo", &D::SetPlayerInfo, {"hook"}).Static("PlayerInfo", &D::PlayerInfo);
  });
  const char* prefix = "Game.DataCenter.DataTools::";
  // The delegate type cannot be deduced from the name, so the calls below spell out operator()
  // with it. The first one registers "Game.DataCenter.DataTools::DelegatePlayerExp".
  const auto hook = [&]<class F>(const char* name) { registry.AddHook<F>(std::string(prefix) + name); };
  hook.operator()<D::DelegatePlayerExp>("DelegatePlayerExp");
  hook.operator()<D::DelegatePlayerCurrentLvExp>("DelegatePlayerCurrentLvExp");
  hook.operator()<D::DelegateEnoughPlayerLv>("DelegateEnoughPlayerLv");
  hook.operator()<D::DelegatePlayerVipLv>("DelegatePlayerVipLv");
  hook.operator()<D::DelegatePlayerUnionPosition>("DelegatePlayerUnionPosition");
  hook.operator()<D::DelegateUpdateDataTime>("DelegateUpdateDataTime");
  hook.operator()<D::DelegateGetCurrencyHaveNumByItemCid>("DelegateGetCurrencyHaveNumByItemCid");
  hook.operator()<D::DelegateGetCurrencyHaveNumByItemEffectValue>("DelegateGetCurrencyHaveNumByItemEffectValue");
  hook.operator()<D::DelegateGetCurrencyHaveNumByMoneyIDTypeValue>("DelegateGetCurrencyHaveNumByMoneyIDTypeValue");
  hook.operator()<D::DelegateAppendBattleInfo>("DelegateAppendBattleInfo");
  hook.operator()<D::DelegateCreateStageBattleKey>("DelegateCreateStageBattleKey");
  hook.operator()<D::DelegateGetBattleClinetKey>("DelegateGetBattleClinetKey");
  hook.operator()<D::DelegateFinishBattleInBackgound>("DelegateFinishBattleInBackgound");
  hook.operator()<D::DelegateFinishBattleInForeground>("DelegateFinishBattleInForeground");
  hook.operator()<D::DelegatePlayerInfo>("DelegatePlayerInfo");
  hook.operator()<D::DelegateGetGameUserMainInfo>("DelegateGetGameUserMainInfo");
}
