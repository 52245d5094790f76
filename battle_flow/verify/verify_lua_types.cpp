/*
 * Describes to the script registry how Lua reaches the verification classes. Each builder function
 * makes a binder that pairs script names with C++ members, and the registration function hands the
 * builders to the registry under the same class names. What a builder leaves out is not offered to
 * scripts through its binder.
 */
#include "battle_flow/verify/verify_lua_types.h"

#include <utility>

#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/verify/battle_report_result.h"
#include "battle_flow/verify/battle_report_task.h"
#include "battle_flow/verify/battle_result_mgr.h"
#include "battle_flow/verify/client_report_battle_result.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

Platform::Lua::ClassBinder<BattleReportTask> BattleReportTaskLuaBinder() {
  using M = BattleReportTask;
  Platform::Lua::ClassBinder<M> b("BattleReportTask");
  // No constructor is bound: a script gets a task from Get and gives it back through Put. The
  // braces name the arguments by position, so a changed C++ signature needs the same change here.
  // visits and scenes have a getter alone; scripts add to them through the Append methods.
  b.Static("Get", &M::Get, {"funcId", "verifyUid", "battleFinish"})
      .Static("Put", &M::Put, {"task"})
      .Method("SetTask", &M::SetTask, {"funcId", "verifyUid", "battleFinish"})
      .Method("AppendHomeFormation", &M::AppendHomeFormation, {"formation"})
      .Method("AppendVisitFormation", &M::AppendVisitFormation, {"formation"})
      .Method("AppendStageScene", &M::AppendStageScene, {"scene"})
      .Method("Reset", &M::Reset)
      .Field("funcId", &M::funcId)
      .Field("verifyUid", &M::verifyUid)
      .Field("home", &M::home)
      .Property("visits", [](const M& m) { return m.visits; })
      .Property("scenes", [](const M& m) { return m.scenes; })
      .Field("battleFinish", &M::battleFinish);
  return b;
}

Platform::Lua::ClassBinder<BattleReportResult> BattleReportResultLuaBinder() {
  using M = BattleReportResult;
  Platform::Lua::ClassBinder<M> b("BattleReportResult");
  // No constructor here either. Get and SetBattle take the same three arguments in the same order.
  b.Static("Get", &M::Get, {"battleId", "battleResult", "reportBattleFinish"})
      .Static("Put", &M::Put, {"result"})
      .Method("SetBattle", &M::SetBattle, {"battleId", "battleResult", "reportBattleFinish"})
      .Method("Invoke", &M::Invoke)
      .Method("Reset", &M::Reset)
      .Field("battleId", &M::battleId)
      .Field("battleResult", &M::battleResult)
      .Field("reportBattleFinish", &M::reportBattleFinish);
  return b;
}

Platform::Lua::ClassBinder<ClientReportBattleResult> ClientReportBattleResultLuaBinder() {
  using M = ClientReportBattleResult;
  Platform::Lua::ClassBinder<M> b("ClientReportBattleResult");
  // The remaining-HP maps are bound only through the clone methods, so a script that edits one
  // changes its own copy and not the data behind the server record. After Dispose both statistic
  // fields read as null.
  b.Constructor<>()
      .Field("reportMd5", &M::reportMd5)
      .Field("isWin", &M::isWin)
      .Field("homeStatistic", &M::homeStatistic)
      .Field("visitStatistic", &M::visitStatistic)
      .Field("homeKillCount", &M::homeKillCount)
      .Field("visitKillCount", &M::visitKillCount)
      .Field("defeatedFormationIndex", &M::defeatedFormationIndex)
      .Field("passMS", &M::passMS)
      .Method("CloneHomeRemainHp", &M::CloneHomeRemainHp)
      .Method("CloneVisitRemainHp", &M::CloneVisitRemainHp)
      .Method("Dispose", &M::Dispose);
  return b;
}

Platform::Lua::ClassBinder<SimpleResult> SimpleResultLuaBinder() {
  Platform::Lua::ClassBinder<SimpleResult> b("SimpleResult");
  // Scripts construct this one themselves; FuncID is the one member bound.
  b.Constructor<>().Field("FuncID", &SimpleResult::FuncID);
  return b;
}

Platform::Lua::ClassBinder<BattleResultMgr> BattleResultMgrLuaBinder() {
  using M = BattleResultMgr;
  Platform::Lua::ClassBinder<M> b("BattleResultMgr");
  b.Constructor<>()
      .Method("AddResult", &M::AddResult, {"result"})
      .Method("GetResultsByFuncID", &M::GetResultsByFuncID, {"funcID"});
  return b;
}

}  // namespace

void RegisterBattleVerifyLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The name repeats the string inside the builder, and the two have to stay equal. The builder
  // itself is passed, not a finished binder, so a new class needs both a builder above and a line
  // here.
  registry.AddBinder("BattleReportTask", &BattleReportTaskLuaBinder);
  registry.AddBinder("BattleReportResult", &BattleReportResultLuaBinder);
  registry.AddBinder("ClientReportBattleResult", &ClientReportBattleResultLuaBinder);
  registry.AddBinder("SimpleResult", &SimpleResultLuaBinder);
  registry.AddBinder("BattleResultMgr", &BattleResultMgrLuaBinder);
}
