/*
 * Binds battle records, their values and battle reports for scripts. Native code holds values and
 * reports by base pointers, so the wrappers CbLuaValues and CbLuaReport carry them across the
 * border, and their Marshal specialisations find the concrete kind on the way out. The binders
 * wrap results, unwrap arguments and adapt callbacks so that scripts see the concrete kind there
 * too. RegisterClientBattleLuaTypes hands the binders to the registry and adds to DataMain's
 * binding the two properties through which scripts reach the battle centre and the reports.
 */
#include "account/client_battle_lua_types.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/client_battle_center.h"
#include "account/client_battle_info.h"
#include "account/client_battle_values.h"
#include "account/data_main.h"
#include "account/game_battle_report.h"
#include "account/game_battle_report_data.h"
#include "base/lang/exceptions.h"
#include "net/lua_pb_view.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/battlereportpb/battle_report.pb.h"

namespace {

using Platform::Lua::ClassBinder;
using InfoPtr = std::shared_ptr<ClientBattleInfo>;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;

// A record's values, pushed as their own kind.
struct CbLuaValues {
  // Equality compares the pointers: two wrappers are equal when they share one object, not when
  // two objects hold the same contents.
  std::shared_ptr<IClientBattleValues> values;
  bool operator==(const CbLuaValues&) const = default;
};

// A report, pushed as a stage report when it is one.
struct CbLuaReport {
  // Held by the base type; the concrete kind is looked up again at each push, so nothing about it
  // has to be remembered here.
  BattleReportPtr report;
  bool operator==(const CbLuaReport&) const = default;
};

// The message of type M a view stands for; an error naming the argument
// for anything else.
template <class M>
const M& CbLuaMessage(const MessagePtr& message, const char* what) {
  // A null message casts to null, so nil and a foreign message end in the same error, which joins
  // `what` with the protobuf type's full name. The reference returned points into `message` and is
  // good only while the caller's pointer holds it.
  const auto* typed = dynamic_cast<const M*>(message.get());
  if (typed == nullptr)
    throw CommonLang::ArgumentException(std::string(what) + " is not a " +
                                        M::descriptor()->full_name());
  return *typed;
}

}  // namespace

// Push is chosen by the static type of its argument, so the base pointer has to be cast to its
// real kind first. A new kind of values needs a branch in Push, in Read and in Match; with the
// first alone it could go out but not come back.
template <>
struct Platform::Lua::Marshal<CbLuaValues> {
  static void Push(lua_State* L, const CbLuaValues& value) {
    if (auto arena = std::dynamic_pointer_cast<JJCClientBattleValue>(value.values))
      return Platform::Lua::Push(L, arena);
    if (auto stage = std::dynamic_pointer_cast<PlayerStageClientBattleValue>(value.values))
      return Platform::Lua::Push(L, stage);
    if (auto vice = std::dynamic_pointer_cast<VicePlayClientBattleValue>(value.values))
      return Platform::Lua::Push(L, vice);
    // Reached by null values, for which all three casts fail, and by values of a kind not listed
    // above.
    Platform::Lua::Push(L, value.values);
  }
  static CbLuaValues Read(lua_State* L, int idx, const ArgContext& ctx) {
    // Nil reads as a wrapper without values, which lets a script clear
    // ClientBattleInfo.battleValues by assigning nil.
    if (lua_isnoneornil(L, idx)) return {};
    // Only a score above 1 settles the kind; a weaker match is not enough to choose it. The last
    // read has no test and so also takes what neither of the first two claimed. Scores of 0 and 2,
    // for example, select the stage values, while 0 and 0 go on to the VicePlay read, which then
    // decides about a foreign value.
    if (Marshal<std::shared_ptr<JJCClientBattleValue>>::Match(L, idx) > 1)
      return {Platform::Lua::Read<std::shared_ptr<JJCClientBattleValue>>(L, idx, ctx)};
    if (Marshal<std::shared_ptr<PlayerStageClientBattleValue>>::Match(L, idx) > 1)
      return {Platform::Lua::Read<std::shared_ptr<PlayerStageClientBattleValue>>(L, idx, ctx)};
    return {Platform::Lua::Read<std::shared_ptr<VicePlayClientBattleValue>>(L, idx, ctx)};
  }
  static int Match(lua_State* L, int idx) {
    // The wrapper matches as well as its best kind does: scores of 0, 2 and 0 give 2. Overloads
    // that take a wrapper are thus weighed like overloads that take the kind itself.
    return std::max({Marshal<std::shared_ptr<JJCClientBattleValue>>::Match(L, idx),
                     Marshal<std::shared_ptr<PlayerStageClientBattleValue>>::Match(L, idx),
                     Marshal<std::shared_ptr<VicePlayClientBattleValue>>::Match(L, idx)});
  }
};

// Needs one cast only, for the stage report; other reports and null go out through the base
// pointer. Reading takes the base pointer as well and leaves the kind to be found again at the
// next push.
template <>
struct Platform::Lua::Marshal<CbLuaReport> {
  static void Push(lua_State* L, const CbLuaReport& value) {
    if (auto stage = std::dynamic_pointer_cast<PlayerStageReport>(value.report))
      return Platform::Lua::Push(L, stage);
    Platform::Lua::Push(L, value.report);
  }
  static CbLuaReport Read(lua_State* L, int idx, const ArgContext& ctx) {
    return {Platform::Lua::Read<BattleReportPtr>(L, idx, ctx)};
  }
  static int Match(lua_State* L, int idx) { return Marshal<BattleReportPtr>::Match(L, idx); }
};

namespace {

// Keeps "no list" apart from "an empty list": nullopt stays nullopt, and an empty list gives an
// empty vector. The order is kept, and the wrappers share the reports with the native list.
std::optional<std::vector<CbLuaReport>> CbLuaReports(
    const std::optional<GameBattleReport::ReportList>& list) {
  if (!list) return std::nullopt;
  std::vector<CbLuaReport> out;
  for (const auto& report : *list) out.push_back({report});
  return out;
}

// A script's condition over reports, seeing each as its own kind.
using CbLuaCondition = std::function<bool(const CbLuaReport& report)>;
// An unset condition has to stay unset. Wrapped in the lambda it would look set to native code and
// throw std::bad_function_call when called. The lambda owns the script's condition, so the adapter
// can outlive this call.
GameBattleReport::Condition CbLuaConditionOf(CbLuaCondition condition) {
  if (!condition) return nullptr;
  return [condition = std::move(condition)](const BattleReportPtr& report) {
    return condition({report});
  };
}

ClassBinder<GameRewardItem> CbLuaRewardItemBinder() {
  ClassBinder<GameRewardItem> b("GameRewardItem");
  b.Constructor<>().Field("ID", &GameRewardItem::ID).Field("Num", &GameRewardItem::Num);
  return b;
}

// The field `name` and the method `Name` are two members for scripts, since Lua names are
// case-sensitive.
ClassBinder<BattlePlayerInfo> CbLuaPlayerInfoBinder() {
  using P = BattlePlayerInfo;
  ClassBinder<P> b("BattlePlayerInfo");
  b.Constructor<>()
      .Field("name", &P::name)
      .Field("unionName", &P::unionName)
      .Field("unionSName", &P::unionSName)
      .Field("headFrame", &P::headFrame)
      .Field("headIcon", &P::headIcon)
      .Field("startPoint", &P::startPoint)
      .Field("endPoint", &P::endPoint)
      .Field("addPoint", &P::addPoint)
      .Method("Name", &P::Name);
  return b;
}

// IsFinished is bound as a read-only property and the isFinished field is left out, so a script
// can finish a record through Finished() but cannot reopen it.
ClassBinder<ClientBattleInfo> CbLuaInfoBinder() {
  using I = ClientBattleInfo;
  ClassBinder<I> b("ClientBattleInfo");
  // battleValues passes through CbLuaValues both ways, so a script reads the concrete kind and the
  // record stores the base pointer. Equals is bound twice: three arguments compare function, unit
  // and target, one argument compares the verification id. The casts are needed because the name
  // alone does not tell the compiler which overload is meant.
  b.Constructor<>()
      .Field("funcId", &I::funcId)
      .Field("unitId", &I::unitId)
      .Field("targetId", &I::targetId)
      .Field("serverVerifyId", &I::serverVerifyId)
      .Field("serverBattleId", &I::serverBattleId)
      .Field("clientKey", &I::clientKey)
      .Property(
          "battleValues", [](const I& i) { return CbLuaValues{i.battleValues}; },
          [](I& i, CbLuaValues values) { i.battleValues = std::move(values.values); })
      .Field("ResultType", &I::ResultType)
      .Field("isLocalBattle", &I::isLocalBattle)
      .Field("buildingID", &I::buildingID)
      .Property("IsFinished", &I::IsFinished)
      .Property("ValueType", &I::ValueType)
      .Property("ReceiveResult", &I::ReceiveResult)
      .Method("EqualsValueType", &I::EqualsValueType, {"kind"})
      .Method("Equals", static_cast<bool (I::*)(int32_t, int64_t, int64_t) const>(&I::Equals),
              {"funcId", "unitId", "targetId"})
      .Method("Equals", static_cast<bool (I::*)(int64_t) const>(&I::Equals), {"verifyId"})
      .Method("EqualsBattle", &I::EqualsBattle, {"battleId"})
      .Method("EqualsClientKey", &I::EqualsClientKey, {"key"})
      .Method("Finished", &I::Finished);
  return b;
}

// Binds the arena values. The two sides arrive as shared pointers while the native methods take
// raw ones, hence the lambdas around StartClientBattle and SetBeginValue; the other methods are
// bound directly.
ClassBinder<JJCClientBattleValue> CbLuaArenaBinder() {
  using V = JJCClientBattleValue;
  using Side = std::shared_ptr<BattlePlayerInfo>;
  ClassBinder<V> b("JJCClientBattleValue");
  b.Constructor<>()
      .Constant("Type", std::string(V::Type))
      .Field("beginPoint", &V::beginPoint)
      .Field("beginRank", &V::beginRank)
      .Field("rewardItems", &V::rewardItems)
      .Field("overAddExp", &V::overAddExp)
      .Field("addPoint", &V::addPoint)
      .Field("endPoint", &V::endPoint)
      .Field("endRank", &V::endRank)
      .Field("isReplay", &V::isReplay)
      .Field("receivedResult", &V::receivedResult)
      .Field("leftInfo", &V::leftInfo)
      .Field("rightInfo", &V::rightInfo)
      .Static("StartClientBattle",
              [](int32_t funcId, bool addExp, int32_t point, int32_t rank, const Side& left,
                 const Side& right, bool isReplay) {
                // The shared pointers own the sides for the length of this call only. An empty
                // side is passed on as a null pointer.
                return V::StartClientBattle(funcId, addExp, point, rank, left.get(), right.get(),
                                            isReplay);
              },
              {"FuncID", "addExp", "point", "rank", "left", "right", "isReplay"})
      .Property("ValuesType", &V::ValuesType)
      .Property("ReceiveResult", &V::ReceiveResult)
      .Method("SetBeginValue",
              [](V& v, const Side& left, const Side& right, bool isReplay) {
                v.SetBeginValue(left.get(), right.get(), isReplay);
              },
              {"left", "right", "isReplay"})
      .Method("SetEndValue", &V::SetEndValue,
              {"rank", "addPoint", "leftPoint", "rightPoint", "rightAddPoint"})
      .Method("AppendResult", &V::AppendResult)
      .Method("AppendRewardItem", &V::AppendRewardItem, {"id", "num"});
  return b;
}

// Type is read through a getter here, where the other two kinds bind a constant; all three give
// scripts a std::string made from V::Type. UpPlayerExp and FinalExp are properties without
// setters, so scripts can read them but not assign them.
ClassBinder<PlayerStageClientBattleValue> CbLuaStageBinder() {
  using V = PlayerStageClientBattleValue;
  ClassBinder<V> b("PlayerStageClientBattleValue");
  b.Constructor<>()
      .StaticProperty("Type", [] { return std::string(V::Type); })
      .Field("teamId", &V::teamId)
      .Field("beginPlayerLv", &V::beginPlayerLv)
      .Field("beginPlayerExp", &V::beginPlayerExp)
      .Field("upgradePlayerExp", &V::upgradePlayerExp)
      .Field("rewardItems", &V::rewardItems)
      .Field("receivedResult", &V::receivedResult)
      .Field("destiny", &V::destiny)
      .Field("overAddExp", &V::overAddExp)
      .Static("StartBattle", &V::StartBattle,
              {"funcId", "teamUnitId", "targetUnitId", "addExp", "isLocalBattle"})
      .Static("StartBuildingBattle", &V::StartBuildingBattle,
              {"funcId", "teamUnitId", "targetUnitId", "buildingUnitId", "addExp", "isLocalBattle"})
      .Property("ValuesType", &V::ValuesType)
      .Property("ReceiveResult", &V::ReceiveResult)
      .Property("UpPlayerExp", &V::UpPlayerExp)
      .Property("FinalExp", &V::FinalExp)
      .Method("SetBeginValue", &V::SetBeginValue)
      .Method("SetDestiny", &V::SetDestiny, {"b"})
      .Method("AppendResult", &V::AppendResult)
      .Method("AppendRewardItem", &V::AppendRewardItem, {"id", "num"});
  return b;
}

// StartClientBattle and SetBeginValue are bound directly, without the lambdas the arena values
// need. The argument names repeat the native order, which differs between the two: the replay flag
// comes after the stage id in the first and before it in the second.
ClassBinder<VicePlayClientBattleValue> CbLuaViceBinder() {
  using V = VicePlayClientBattleValue;
  ClassBinder<V> b("VicePlayClientBattleValue");
  b.Constructor<>()
      .Constant("Type", std::string(V::Type))
      .Field("rewardItems", &V::rewardItems)
      .Field("overAddExp", &V::overAddExp)
      .Field("isReplay", &V::isReplay)
      .Field("receivedResult", &V::receivedResult)
      .Field("areaID", &V::areaID)
      .Field("stageID", &V::stageID)
      .Field("starIndex", &V::starIndex)
      .Field("IsWin", &V::IsWin)
      .Field("members", &V::members)
      .Field("TotalWaveCount", &V::TotalWaveCount)
      .Field("FinishWaveCount", &V::FinishWaveCount)
      .Field("leftInfo", &V::leftInfo)
      .Field("rightInfo", &V::rightInfo)
      .Static("StartClientBattle", &V::StartClientBattle,
              {"FuncID", "addExp", "stageID", "isReplay", "battleMembers"})
      .Property("ValuesType", &V::ValuesType)
      .Property("ReceiveResult", &V::ReceiveResult)
      .Method("SetBeginValue", &V::SetBeginValue, {"isReplay", "stageID", "battleMembers"})
      .Method("SetResult", &V::SetResult, {"isWin"})
      .Method("SetEndValue", &V::SetEndValue, {"stageCid", "starIndexs"})
      .Method("SetAreaID", &V::SetAreaID, {"areaID"})
      .Method("SetEndlessWave", &V::SetEndlessWave, {"total", "finish"})
      .Method("AppendResult", &V::AppendResult)
      .Method("AppendRewardItem", &V::AppendRewardItem, {"id", "num"});
  return b;
}

// No constructor is bound; scripts use the instance given by DataMain.ClientBattles.
// GetRunningBattleByClientKey exists in two forms, with a kind to search one list and without it
// to search them all. UpdateBattleServerBattleId keeps its full argument list although the native
// method ignores funcId and callback, so scripts still have to count them when they place the
// others.
ClassBinder<ClientBattleCenter> CbLuaCenterBinder() {
  using C = ClientBattleCenter;
  ClassBinder<C> b("ClientBattleCenter");
  b.Method("AppendRunningBattle", &C::AppendRunningBattle, {"clientKey", "info"})
      .Method("AppendFinishedBattle", &C::AppendFinishedBattle, {"serverBattleId", "info"})
      .Method("UpdateBattleVerifyId", &C::UpdateBattleVerifyId, {"kind", "clientKey", "verifyId"})
      .Method("UpdateBattleServerBattleId", &C::UpdateBattleServerBattleId,
              {"kind", "funcId", "verifyId", "serverBattleId", "resultType", "callback"})
      .Method("GetClientBattleInfoByUnitIdAndTargetId", &C::GetClientBattleInfoByUnitIdAndTargetId,
              {"kind", "unitId", "targetId"})
      .Method("GetRunningBattleByClientKey",
              static_cast<C::Info (C::*)(const std::string&, int64_t) const>(
                  &C::GetRunningBattleByClientKey),
              {"kind", "clientKey"})
      .Method("GetRunningBattleByClientKey",
              static_cast<C::Info (C::*)(int64_t) const>(&C::GetRunningBattleByClientKey),
              {"clientKey"})
      .Method("GetRuningBattleByVerifyId", &C::GetRuningBattleByVerifyId, {"verifyId"})
      .Method("GetRunningBattle", &C::GetRunningBattle,
              {"kind", "funcId", "homeUnitId", "targetUnitId"})
      .Method("GetRuningBattleByBuildingID", &C::GetRuningBattleByBuildingID,
              {"kind", "funcId", "homeUnitId", "buildingId"})
      .Method("GetRunningBattleByServerBattleId", &C::GetRunningBattleByServerBattleId,
              {"kind", "serverBattleId"})
      .Method("GetRunningBattleValue",
              [](const C& c, const std::string& kind, int32_t funcId, int64_t homeUnitId,
                 int64_t targetUnitId) {
                // A script cannot name a template argument, so the interface type is used: the
                // cast inside then succeeds for values of any kind, and CbLuaValues pushes them as
                // their own. Without a matching unfinished record the wrapper is empty.
                return CbLuaValues{c.GetRunningBattleValue<IClientBattleValues>(
                    kind, funcId, homeUnitId, targetUnitId)};
              },
              {"kind", "funcId", "homeUnitId", "targetUnitId"})
      .Method("GetRunningBattleValueByServerBattleId",
              [](const C& c, const std::string& kind, int64_t serverBattleId) {
                // As above, but found by the server's battle id. If the first record with that id
                // is finished, the wrapper is empty even when the record has values.
                return CbLuaValues{c.GetRunningBattleValueByServerBattleId<IClientBattleValues>(
                    kind, serverBattleId)};
              },
              {"kind", "serverBattleId"})
      .Method("ForEach", &C::ForEach, {"check"});
  return b;
}

// Scripts cannot construct a team directly here; the bound way to make one is CreateByClientInfo.
// Formation is a property read without arguments, while GetFormation takes an index.
ClassBinder<CombatTeam> CbLuaTeamBinder() {
  using T = CombatTeam;
  ClassBinder<T> b("CombatTeam");
  b.Field("userType", &T::userType)
      .Field("userId", &T::userId)
      .Field("armyId", &T::armyId)
      .Field("allFormation", &T::allFormation)
      .Field("pet", &T::pet)
      .Field("battleResult", &T::battleResult)
      .Static("CreateByClientInfo", &T::CreateByClientInfo, {"userType", "userId", "battleResult"})
      .Property("Formation", &T::Formation)
      .Method("GetFormation", &T::GetFormation, {"index"})
      .Method("GetUnitViewByIndex", &T::GetUnitViewByIndex, {"formateIndex", "index"});
  return b;
}

// Binds the members shared by all reports. CbLuaStageReportBinder calls this function again to
// build its base, so a member added here reaches stage reports as well.
ClassBinder<BattleReport> CbLuaReportBinder() {
  using R = BattleReport;
  ClassBinder<R> b("BattleReport");
  b.Field("battleId", &R::battleId)
      .Field("funcId", &R::funcId)
      .Field("sceneTemplateId", &R::sceneTemplateId)
      .Field("startTimeMS", &R::startTimeMS)
      .Field("leftTeam", &R::leftTeam)
      .Field("rightTeam", &R::rightTeam)
      .Field("verifyUid", &R::verifyUid)
      .Field("IsRead", &R::IsRead)
      .Property("HomeUnitID", &R::HomeUnitID)
      .Property("TargetUnitID", &R::TargetUnitID)
      .Property("HomeResult", &R::HomeResult)
      .Property("TargetResult", &R::TargetResult)
      .Method("ToString", &R::ToString)
      .Method("EqualsReport",
              [](const R& r, const BattleReportPtr& other) {
                // The native comparison takes a reference, so the null test must come first; a
                // missing report compares as unequal.
                return other != nullptr && r.EqualsReport(*other);
              },
              {"other"});
  return b;
}

// Extends the report binding with the stage's own members. EqualsReport is bound in two forms, one
// against another report and one against home unit, target unit and stage id, and the argument
// lists tell them apart.
ClassBinder<PlayerStageReport> CbLuaStageReportBinder() {
  using R = PlayerStageReport;
  ClassBinder<R> b("PlayerStageReport");
  // Takes a freshly built binder of the base class, so this binding does not depend on
  // BattleReport having been registered first.
  b.Base(CbLuaReportBinder())
      .Field("stageId", &R::stageId)
      .Property("TeamID", &R::TeamID)
      .Method("EqualsReport",
              [](const R& r, const BattleReportPtr& other) {
                // Compares through the stage report's own EqualsReport; null is sorted out first,
                // as in the base binding.
                return other != nullptr && r.EqualsReport(*other);
              },
              {"other"})
      .Method("EqualsReport",
              static_cast<bool (R::*)(int64_t, int64_t, int32_t) const>(&R::EqualsReport),
              {"homeUnitID", "targetUnitID", "stageID"})
      .Method("EqualsReportByStageID", &R::EqualsReportByStageID, {"teamID", "stageID"})
      .Method("EqualsReportByUnitID", &R::EqualsReportByUnitID, {"teamID", "targetUnitID"})
      .Static(
          "CreateByClientData", &R::CreateByClientData,
          {"battleId", "sceneTemplateId", "startTime", "resultType", "homeUnitId", "stageUnitId"});
  return b;
}

// Binds the report store. Methods that deal in BattleReportPtr are wrapped so that scripts get
// CbLuaReport and with it the concrete kind. The stage lookups by stage or unit id are bound
// directly, and the stage requests pass on their callback as it is.
ClassBinder<GameBattleReport> CbLuaGameBattleReportBinder() {
  using G = GameBattleReport;
  using ReportCallback = std::function<void(const CbLuaReport& report)>;
  using StageCallback = G::StageReportCallback;
  ClassBinder<G> b("GameBattleReport");
  b.Field("battleReportServerUrl", &G::battleReportServerUrl)
      .Method("RequestBattleReportByBattleId",
              [](G& g, int32_t funcEnum, int64_t battleId, ReportCallback callback) {
                // The lambda owns the script's callback, which therefore lasts as long as the
                // native side keeps the lambda. It is never empty itself, so an unset callback has
                // to be caught inside it.
                g.RequestBattleReportByBattleId(
                    funcEnum, battleId,
                    [callback = std::move(callback)](const BattleReportPtr& report) {
                      if (callback) callback({report});
                    });
              },
              {"funcEnum", "battleId", "callback"})
      .Method("RequestStageBattleReportByStageId",
              [](G& g, int64_t homeUnitId, int32_t stageId, StageCallback callback) {
                g.RequestStageBattleReportByStageId(homeUnitId, stageId, std::move(callback));
              },
              {"homeUnitId", "stageId", "callback"})
      .Method("RequestStageBattleReportByUnitId",
              [](G& g, int64_t homeUnitId, int64_t targetUnitId, StageCallback callback) {
                g.RequestStageBattleReportByUnitId(homeUnitId, targetUnitId, std::move(callback));
              },
              {"homeUnitId", "targetUnitId", "callback"})
      .Method("RequestStageMapNotReceivedBattleReports",
              &G::RequestStageMapNotReceivedBattleReports)
      .Method("AppendBattleRepore",
              [](G& g, int32_t funcId, const CbLuaReport& report) {
                // What goes back to the script is the report the native call returns, wrapped
                // anew, and not simply the argument.
                return CbLuaReport{g.AppendBattleRepore(funcId, report.report)};
              },
              {"funcId", "report"})
      .Method("AppendBattleReport",
              [](G& g, int32_t funcId, const MessagePtr& data, const MessagePtr& statistics) {
                // Both messages are checked while the arguments are evaluated, before the native
                // body runs, so nothing is appended if either has the wrong type. If both are
                // wrong, C++ leaves open which of the two is reported.
                return CbLuaReport{g.AppendBattleReport(
                    funcId, CbLuaMessage<battlereportpb::BattleData>(data, "data"),
                    CbLuaMessage<battlereportpb::BattleData2>(statistics, "statistics"))};
              },
              {"funcId", "data", "statistics"})
      .Method("Get",
              [](const G& g, int32_t funcId, int64_t battleId) {
                return CbLuaReport{g.Get(funcId, battleId)};
              },
              {"funcId", "battleId"})
      .Method("GetStageReportByStageId", &G::GetStageReportByStageId,
              {"funcId", "homeUnitId", "stageCfgId"})
      .Method("GetStageReportByUnitId", &G::GetStageReportByUnitId,
              {"funcId", "homeUnitId", "targetUnitId"})
      .Method("GetHomeNearstBattle",
              [](const G& g, int32_t funcId, int64_t unitId) {
                return CbLuaReport{g.GetHomeNearstBattle(funcId, unitId)};
              },
              {"funcId", "unitId"})
      .Method("GetTargetNearstBattle",
              [](const G& g, int32_t funcId, int64_t targetId) {
                return CbLuaReport{g.GetTargetNearstBattle(funcId, targetId)};
              },
              {"funcId", "targetId"})
      .Method("RemoveBattleReport", &G::RemoveBattleReport, {"funcId", "battleId"})
      .Method("RemoveUnitAllBattleReport", &G::RemoveUnitAllBattleReport, {"funcId", "unitId"})
      .Method("RemoveTargetAllBattleReport", &G::RemoveTargetAllBattleReport,
              {"funcId", "targetId"})
      .Method("GetUnitAllReports",
              [](const G& g, int32_t funcId, int64_t unitId) {
                // The optional survives the conversion, so a script can tell a missing list from
                // an empty one.
                return CbLuaReports(g.GetUnitAllReports(funcId, unitId));
              },
              {"funcId", "unitId"})
      .Method("ForEach",
              [](const G& g, int32_t funcId, CbLuaCondition condition) {
                // The condition is converted on the way in, so the script's function receives
                // reports as their own kind, and the report found is wrapped on the way out.
                return CbLuaReport{g.ForEach(funcId, CbLuaConditionOf(std::move(condition)))};
              },
              {"funcId", "condition"})
      .Method("ForEachAll",
              [](const G& g, CbLuaCondition condition) {
                return CbLuaReport{g.ForEachAll(CbLuaConditionOf(std::move(condition)))};
              },
              {"condition"})
      .Static("ReportFactoryCreate",
              [](int32_t funcEnum, const MessagePtr& data, const MessagePtr& statistics) {
                // Bound as a static, so a script can call it without a GameBattleReport. The
                // messages are checked by type as in AppendBattleReport.
                return CbLuaReport{G::ReportFactoryCreate(
                    funcEnum, CbLuaMessage<battlereportpb::BattleData>(data, "data"),
                    CbLuaMessage<battlereportpb::BattleData2>(statistics, "statistics"))};
              },
              {"funcEnum", "data", "statistics"})
      .Method("GetPlayerAuthenticate",
              [](G& g) -> MessagePtr {
                // Builds a new message on the heap from the result, so the script owns its copy
                // and changes to it do not reach the native side. The return type is spelled out
                // because the lambda would otherwise return a pointer to Authenticate and not the
                // base MessagePtr.
                return std::make_shared<battlereportpb::Authenticate>(g.GetPlayerAuthenticate());
              })
      .Static("PlayerAuthenticateToString",
              [](const MessagePtr& auth) {
                // Takes the message as a script holds it, for example the result of
                // GetPlayerAuthenticate, and throws if it is nil or of another type.
                return G::PlayerAuthenticateToString(
                    CbLuaMessage<battlereportpb::Authenticate>(auth, "auth"));
              },
              {"auth"})
      .Method("GetBattleReportUrl", &G::GetBattleReportUrl);
  return b;
}

}  // namespace

// The strings are the names the registry knows the types by, so they must stay as scripts use
// them. BattlePlayerInfo stands without the Game.DataCenter prefix that the others carry.
void RegisterClientBattleLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.DataCenter.ClientBattleInfo", &CbLuaInfoBinder);
  registry.AddBinder("Game.DataCenter.PlayerStageClientBattleValue", &CbLuaStageBinder);
  registry.AddBinder("Game.DataCenter.JJCClientBattleValue", &CbLuaArenaBinder);
  registry.AddBinder("Game.DataCenter.VicePlayClientBattleValue", &CbLuaViceBinder);
  registry.AddBinder("BattlePlayerInfo", &CbLuaPlayerInfoBinder);
  registry.AddBinder("Game.DataCenter.GameRewardItem", &CbLuaRewardItemBinder);
  registry.AddBinder("Game.DataCenter.ClientBattleCenter", &CbLuaCenterBinder);
  registry.AddBinder("Game.DataCenter.GameBattleReport", &CbLuaGameBattleReportBinder);
  registry.AddBinder("Game.DataCenter.BattleReport", &CbLuaReportBinder);
  registry.AddBinder("Game.DataCenter.PlayerStageReport", &CbLuaStageReportBinder);
  registry.AddBinder("Game.DataCenter.CombatTeam", &CbLuaTeamBinder);
  // The data centre cannot name these types; their holders are bound here.
  registry.AddExtension<DataMain>([](ClassBinder<DataMain>& b) {
    // These getters read the DataMain statics when they run, so a script sees the current objects
    // and not those of the time of registration. Neither property has a setter, which keeps
    // scripts from replacing the battle centre or the report store.
    b.StaticProperty("ClientBattles", [] {
       return DataMain::ClientBattles;
     }).StaticProperty("gameBattleReport", [] { return DataMain::gameBattleReport; });
  });
  // Registers by name the delegate type that ClientBattleCenter::ForEach takes as its check. The
  // type is an alias of a std::function, so changing its signature in the header also changes what
  // is registered here.
  registry.AddHook<ClientBattleCenter::DelegateCheckBattleInfo>(
      "Game.DataCenter.ClientBattleCenter::DelegateCheckBattleInfo");
}
