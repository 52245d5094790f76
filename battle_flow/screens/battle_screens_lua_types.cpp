/*
 * Describes the two battle screens to Lua, so that form scripts can open them and call their
 * operations. Each binder function builds a class description with its base, methods and argument
 * names, and the register function files it under the full type name.
 */
#include "battle_flow/screens/battle_screens_lua_types.h"

#include "battle_flow/battle_control.h"
#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/screens/ui_battle_main.h"
#include "battle_flow/screens/ui_battle_result.h"
#include "frame/ports/ui_base.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<UI_BattleMain> BattleMainBinder() {
  ClassBinder<UI_BattleMain> b("UI_BattleMain");
  // The names in braces follow the C++ parameter order, so a changed signature needs its list
  // changed too. timeScal and speedSelectIndex are bound with a getter alone.
  b.Base(UIBaseClassBinder())
      .Static("ShowPanel", &UI_BattleMain::ShowPanel,
              {"battleControl", "showTitle", "showSkip", "showBack", "isReplay", "isLocalBattle"})
      .Method("ShowView", &UI_BattleMain::ShowView, {"battleControl", "showTitle", "showSkip", "showBack", "isReplay"})
      .Method("SetLocalBattle", &UI_BattleMain::SetLocalBattle, {"isLocalBattle"})
      .Method("InitListener", &UI_BattleMain::InitListener)
      .Method("ShowLampSkill", &UI_BattleMain::ShowLampSkill)
      .Method("DoSkipBattle", &UI_BattleMain::DoSkipBattle)
      .Property("timeScal", [](const UI_BattleMain& m) { return m.timeScal; })
      .Property("speedSelectIndex", [](const UI_BattleMain& m) { return m.speedSelectIndex; });
  return b;
}

ClassBinder<UI_BattleResult> BattleResultBinder() {
  ClassBinder<UI_BattleResult> b("UI_BattleResult");
  // Unlike the main display, which builds on UIBase, this screen is bound on the plain engine
  // behaviour.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("ShowPanel", &UI_BattleResult::ShowPanel, {"battleControl", "isSkip", "isLocalBattle"})
      .Method("ShowView", &UI_BattleResult::ShowView, {"battleControl", "isSkip", "isLocalBattle"})
      .Method("OnQuitBattle", &UI_BattleResult::OnQuitBattle, {"isSkipBattle"});
  return b;
}

}  // namespace

void RegisterBattleScreensLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The binder functions are passed by address, not called here.
  registry.AddBinder("Game.Battle.UI_BattleMain", &BattleMainBinder);
  registry.AddBinder("Game.Battle.UI_BattleResult", &BattleResultBinder);
}
