/*
 * Exposes the battle effect records to scripts by handing the registry one binder function per
 * class and the signatures of the two hooks. A hook set by a script goes through ClassHook into
 * the class's static slot, where the C++ Create reads it. When the script state is replaced,
 * ForgetScriptHooks empties the slots that hold script functions.
 */
#include "stage/stage_battle_effect_lua_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "battle_rules/scenes/halvo_unit_view.h"
#include "frame/lua_env_manager.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/stage_battle_effect.h"

namespace {

using Platform::Lua::ClassBinder;

// Script functions of a state that is going away are forgotten; native
// hooks stay.
template <class Sig>
void ForgetScript(GameUtils::HookSlot<std::function<Sig>>& slot) {
  // A null ScriptOf means the slot holds no script function, so it is left as it is.
  if (Platform::Lua::Delegate<Sig>::ScriptOf(slot.Get()) != nullptr) slot = nullptr;
}

// Each hook that scripts can set needs its own line here; one left out would keep its function
// from the old state after a replacement.
void ForgetScriptHooks() {
  ForgetScript(BattleBuffEffect::SetBattleBuffEffect);
  ForgetScript(BattleRecoveryEffect::SetBattleRecoveryEffect);
}

// Both accessors capture the slot's address, not its content, so a read gives the hook set at that
// moment. The slot has to outlive the binder, which the static class members passed here do.
template <class T, class Delegate>
void ClassHook(ClassBinder<T>& b, const std::string& name, GameUtils::HookSlot<Delegate>* slot) {
  b.StaticProperty(
      name, [slot] { return slot->Get(); }, [slot](Delegate hook) { *slot = std::move(hook); });
}

// Both derived binders pass this one to Base, so a field added here belongs to the shared part of
// all three classes.
ClassBinder<StageBattleEffect> StageBattleEffectBinder() {
  using M = StageBattleEffect;
  ClassBinder<M> b("StageBattleEffect");
  b.Field("id", &M::id)
      .Field("remainTime", &M::remainTime)
      .Field("limitTime", &M::limitTime)
      .Field("bindTeamId", &M::bindTeamId)
      .Field("startTime", &M::startTime)
      .Field("endTime", &M::endTime)
      .Method("AddUseTime", &M::AddUseTime);
  return b;
}

ClassBinder<BattleBuffEffect> BattleBuffEffectBinder() {
  using M = BattleBuffEffect;
  ClassBinder<M> b("BattleBuffEffect");
  // New runs Create, which throws while SetBattleBuffEffect is unset, so a script has to assign
  // that hook before making its first record.
  b.Base(StageBattleEffectBinder())
      .Static("New", &M::Create, {"id", "battleBuffCfgId", "buffValue"})
      .Field("battleBuffCfgId", &M::battleBuffCfgId)
      .Field("buffCfgIcon", &M::buffCfgIcon)
      .Field("buffCfgName", &M::buffCfgName)
      .Field("buffValue", &M::buffValue)
      .Property("ConfigID", [](const M& m) { return m.ConfigID(); })
      .Property("Icon", [](const M& m) { return m.Icon(); })
      .Property("LangName", [](const M& m) { return m.LangName(); });
  ClassHook(b, "SetBattleBuffEffect", &M::SetBattleBuffEffect);
  return b;
}

ClassBinder<BattleRecoveryEffect> BattleRecoveryEffectBinder() {
  using M = BattleRecoveryEffect;
  ClassBinder<M> b("BattleRecoveryEffect");
  b.Base(StageBattleEffectBinder())
      .Static("New", &M::Create, {"id", "assistCfgId", "index"})
      .Field("assistCfgId", &M::assistCfgId)
      .Field("heroSkinCfgId", &M::heroSkinCfgId)
      .Field("formationIndex", &M::formationIndex)
      .Field("assistHeroId", &M::assistHeroId)
      .Field("LangHeroName", &M::LangHeroName)
      .Property("ConfigID", [](const M& m) { return m.ConfigID(); })
      .Property("LangName", [](const M& m) { return m.LangName(); })
      .Property("Icon", [](const M& m) { return m.Icon(); })
      .Method("ToUnitView", &M::ToUnitView);
  ClassHook(b, "SetBattleRecoveryEffect", &M::SetBattleRecoveryEffect);
  return b;
}

}  // namespace

void RegisterStageBattleEffectLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The function-local static adds the clear callback once, even if this function runs again for
  // another registry.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ForgetScriptHooks);
  registry.AddBinder("Game.GameMap.StageBattleEffect", &StageBattleEffectBinder);
  registry.AddBinder("Game.GameMap.BattleBuffEffect", &BattleBuffEffectBinder);
  registry.AddBinder("Game.GameMap.BattleRecoveryEffect", &BattleRecoveryEffectBinder);
  registry.AddHook<BattleBuffEffect::HandlerSetBattleBuffEffect>(
      "Game.GameMap.BattleBuffEffect::HandlerSetBattleBuffEffect");
  registry.AddHook<BattleRecoveryEffect::HandlerSetBattleRecoveryEffect>(
      "Game.GameMap.BattleRecoveryEffect::HandlerSetBattleRecoveryEffect");
}
