/*
 * Makes the stage data usable from Lua: PsdLuaBinder lays out its properties, hooks and methods,
 * and the register function at the end hands that builder, the DataMain property through which
 * scripts reach the instance, and the callback types to the registry. Scripts call requests and
 * put functions into the hook fields, and the stage data calls those functions later. They belong
 * to one Lua environment, so registration also arranges for them to be forgotten when the
 * environment is replaced. A new hook of a new push type therefore needs an entry in
 * PsdLuaEachHook, in PsdLuaBinder and in the AddHook list.
 */
#include "stage/data/player_personal_stage_data_lua_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "account/game_battle_report_data.h"
#include "account/reward_data.h"
#include "battle_rules/scenes/formation.h"
#include "frame/lua_env_manager.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/data/player_personal_stage_data.h"

namespace {

using Platform::Lua::ClassBinder;
using S = PlayerPersonalStageData;

// Calls `each(name, hook)` for every hook field scripts see.
template <class F>
void PsdLuaEachHook(S& data, F&& each) {
  // This list has to cover the same fields as the PsdLuaHook calls in PsdLuaBinder. A hook bound
  // there but absent here would still hold a function of the old Lua environment after a
  // replacement. The fields have different types, so `each` must be generic, and it gets the field
  // itself, not a copy, so that it can change it.
  each("OnVentureBattleRewards", data.OnVentureBattleRewards);
  each("OnVentureEpoch", data.OnVentureEpoch);
  each("OnVentureEvent", data.OnVentureEvent);
  each("OnVentureBattleResult", data.OnVentureBattleResult);
  each("OnVentureArmyEffectItems", data.OnVentureArmyEffectItems);
  each("OnVentureBuildingMonster", data.OnVentureBuildingMonster);
  each("OnVentureCronItemRewards", data.OnVentureCronItemRewards);
  each("OnVentureBossSummonCount", data.OnVentureBossSummonCount);
  each("OnVentureLampUpdate", data.OnVentureLampUpdate);
  each("OnBuildingRewardAuto", data.OnBuildingRewardAuto);
  each("OnStageSummonReset", data.OnStageSummonReset);
  each("OnReceivedClientBattleReport", data.OnReceivedClientBattleReport);
}

// A hook field as a property: reads the hook, a function installs, nil
// uninstalls.
template <class H>
void PsdLuaHook(ClassBinder<S>& b, const std::string& name, H S::*field) {
  // The field holds a single function: installing one replaces the one before, it does not add to
  // it. H is deduced from the member pointer, so for OnVentureEpoch it is
  // PushHook<VentureEpochS2C>, and reading the property gives a copy of that function.
  b.Property(
      name, [field](const S& data) { return data.*field; }, [field](S& data, H hook) { data.*field = std::move(hook); });
}

// A push handler reached with a view of the push.
template <class T>
void PsdLuaPush(ClassBinder<S>& b, const std::string& name, void (S::*handler)(const T&)) {
  b.Method(
      name,
      [handler](S& data, const std::shared_ptr<const T>& push) {
        // The handlers take a reference, so a nil message has to stop here; the call then does
        // nothing.
        if (push != nullptr) (data.*handler)(*push);
      },
      {"msg"});
}

ClassBinder<S> PsdLuaBinder() {
  ClassBinder<S> b("PlayerPersonalStageData");
  // A script's write to FuncId lasts until the next construction, which reads it from the config
  // again. SelectedTeamID is bound as the bare field: writing it does not raise "OnSelectTeam",
  // which only ChangeSelectedTeam does. The properties given just a getter, such as StageInfo and
  // PassAllStage, are read-only for scripts.
  b.StaticProperty(
       "FuncId", [] { return S::FuncId; }, [](int32_t id) { S::FuncId = id; })
      .Field("SelectedTeamID", &S::SelectedTeamID)
      .Property("StageInfo", [](const S& data) { return data.StageInfo(); })
      .Property("PassAllStage", &S::PassAllStage)
      .Property("HangUpRewardGetTime", &S::HangUpRewardGetTime)
      .Property("HangUpRewardEndTime", &S::HangUpRewardEndTime)
      .Property("QuickPatrolFreeCount", &S::QuickPatrolFreeCount)
      .Property("QuickPatrolCostCount", &S::QuickPatrolCostCount)
      .Property("QuickPatrolRefreshTime", &S::QuickPatrolRefreshTime)
      .Property(
          "AdventureChestInfo", [](const S& data) { return data.AdventureChestInfo(); },
          [](S& data, const std::shared_ptr<const gamepb::VentureAdventureBoxInfo>& info) {
            // Assigning nil does not remove the chest record but passes on a default one. Both
            // branches yield a temporary copy, so a script may assign the very view it read from
            // this property without the argument aliasing the record being replaced.
            data.SetAdventureChestInfo(info != nullptr ? *info : gamepb::VentureAdventureBoxInfo());
          });
  // The names are what scripts write and match the field names; the type of each hook comes from
  // its member pointer.
  PsdLuaHook(b, "OnVentureBattleRewards", &S::OnVentureBattleRewards);
  PsdLuaHook(b, "OnVentureEpoch", &S::OnVentureEpoch);
  PsdLuaHook(b, "OnVentureEvent", &S::OnVentureEvent);
  PsdLuaHook(b, "OnVentureBattleResult", &S::OnVentureBattleResult);
  PsdLuaHook(b, "OnVentureArmyEffectItems", &S::OnVentureArmyEffectItems);
  PsdLuaHook(b, "OnVentureBuildingMonster", &S::OnVentureBuildingMonster);
  PsdLuaHook(b, "OnVentureCronItemRewards", &S::OnVentureCronItemRewards);
  PsdLuaHook(b, "OnVentureBossSummonCount", &S::OnVentureBossSummonCount);
  PsdLuaHook(b, "OnVentureLampUpdate", &S::OnVentureLampUpdate);
  PsdLuaHook(b, "OnBuildingRewardAuto", &S::OnBuildingRewardAuto);
  PsdLuaHook(b, "OnStageSummonReset", &S::OnStageSummonReset);
  PsdLuaHook(b, "OnReceivedClientBattleReport", &S::OnReceivedClientBattleReport);

  // The names in braces label the parameters in their order. Of the callbacks here, only that of
  // ReqOpenAdventureChest receives an argument, the reward list; the others are plain Actions.
  b.Method("RequestVentureInfo", &S::RequestVentureInfo, {"callback"})
      .Method("RequestVentureReport", &S::RequestVentureReport)
      .Method("RequestStageInfo", &S::RequestStageInfo, {"callback"})
      .Method("RequestAreaInfo", &S::RequestAreaInfo)
      .Method("RequestMonsterInfo", &S::RequestMonsterInfo)
      .Method("RequestEventInfo", &S::RequestEventInfo)
      .Method("RequestBuildingInfo", &S::RequestBuildingInfo)
      .Method("RequestBonfireInfo", &S::RequestBonfireInfo)
      .Method("OnResponseVentureUser", &S::OnResponseVentureUser)
      .Method("ResetStageInfo", &S::ResetStageInfo)
      .Method("ClearAllCacheS2C", [](S& data) { data.ClearAllCacheS2C(); })
      .Method("RegistPlayerStageS2C", &S::RegistPlayerStageS2C)
      .Method("ReqVentureCronReward", &S::ReqVentureCronReward, {"callback"})
      .Method("ReqStageQuickPatrol", &S::ReqStageQuickPatrol, {"callback"})
      .Method("ReqOpenAdventureChest", &S::ReqOpenAdventureChest, {"callback"})
      .Method("ReqUpAdventureChest", &S::ReqUpAdventureChest, {"callback"})
      .Method("ReqSpeedUpAdventureChest", &S::ReqSpeedUpAdventureChest, {"itemID", "num", "callback"})
      .Method("ReqStageFateChoice", &S::ReqStageFateChoice, {"stageAreaId", "choiceIndex", "callback"});

  // The message type is deduced from the handler's signature, so a handler is bound by name and
  // address alone. A script calling one of these enters the same method as a push from the
  // connection does.
  PsdLuaPush(b, "OnVentureBattleRewardsS2C", &S::OnVentureBattleRewardsS2C);
  PsdLuaPush(b, "OnVentureCronItemRewardsS2C", &S::OnVentureCronItemRewardsS2C);
  PsdLuaPush(b, "OnVentureEpochS2C", &S::OnVentureEpochS2C);
  PsdLuaPush(b, "OnVentureBuildingMonsterS2C", &S::OnVentureBuildingMonsterS2C);
  PsdLuaPush(b, "OnVentureBuildingAutoReward", &S::OnVentureBuildingAutoReward);
  PsdLuaPush(b, "OnVentureEventS2C", &S::OnVentureEventS2C);
  PsdLuaPush(b, "OnVentureBattleResultS2C", &S::OnVentureBattleResultS2C);
  PsdLuaPush(b, "OnQuickPatrolChangeS2C", &S::OnQuickPatrolChangeS2C);
  PsdLuaPush(b, "OnAdventureChestUpdateS2C", &S::OnAdventureChestUpdateS2C);
  PsdLuaPush(b, "OnStageBossSummonContS2C", &S::OnStageBossSummonContS2C);
  PsdLuaPush(b, "OnVentureLampUpdateS2C", &S::OnVentureLampUpdateS2C);
  PsdLuaPush(b, "OnStageSummonResetS2C", &S::OnStageSummonResetS2C);
  PsdLuaPush(b, "OnVentureArmyEffectItemsS2C", &S::OnVentureArmyEffectItemsS2C);
  PsdLuaPush(b, "OnHangupTimeUpdateS2C", &S::OnHangupTimeUpdateS2C);
  // This handler takes the shared pointer itself, so it needs no PsdLuaPush wrapper, and a nil
  // report is not filtered out on the way.
  b.Method("OnReceiveBattleReport", &S::OnReceiveBattleReport, {"report"});

  b.Method("ChangeSelectedTeam", &S::ChangeSelectedTeam, {"teamID"})
      .Method(
          "ChangeArmyGroup",
          [](S& data, const std::shared_ptr<const gamepb::VentureArmyGroup>& group) {
            // A nil group is ignored, since ChangeArmyGroup needs a record to refer to.
            if (group != nullptr) data.ChangeArmyGroup(*group);
          },
          {"armyGroup"})
      .Method("GetArmyFormation", &S::GetArmyFormation, {"teamId"})
      .Method("GetVentureUserArmy", &S::GetVentureUserArmy, {"unitId"});

  // CreateLocalVentureUser is static and returns the user it makes; SetLocalVentureUser is the
  // call that gives it to an instance.
  b.Static("CreateLocalVentureUser", &S::CreateLocalVentureUser)
      .Method("SetLocalVentureUser", &S::SetLocalVentureUser, {"ventureUser"})
      .Method("SetLocalPassedArea", &S::SetLocalPassedArea, {"areaIdList"})
      .Method("SetLocalVentureArea", &S::SetLocalVentureArea,
              {"areaId", "ventureStageLv", "isUnlockAll", "unlockFogList"})
      .Method("AppendLocalExploreVentureArmy", &S::AppendLocalExploreVentureArmy, {"armyId", "mapLocation"})
      .Method(
          "AppendLocalVentureArmyGroup",
          [](S& data, int64_t armyId, const std::vector<std::shared_ptr<const gamepb::UnitInfo>>& units) {
            // Scripts hold units as shared pointers while the method takes plain records, so they
            // are copied into a list that lives for this call.
            std::vector<gamepb::UnitInfo> copies;
            copies.reserve(units.size());
            // Nil entries are skipped and the order is kept, so later units move up: {a, nil, b}
            // becomes {a, b}, with b at index 1 instead of 2.
            for (const auto& unit : units)
              if (unit != nullptr) copies.push_back(*unit);
            // The call is made even when no unit is left; the group then gets an empty list.
            data.AppendLocalVentureArmyGroup(armyId, copies);
          },
          {"armyId", "units"});
  return b;
}

}  // namespace

void ForgetPlayerPersonalStageDataScriptHooks() {
  // Only the instance DataMain holds at this moment is reached; with none there is nothing to
  // forget.
  if (const auto& data = DataMain::PlayerPersonalStageData)
    PsdLuaEachHook(*data, [](const char*, auto& hook) { Platform::Lua::ForgetScriptHook(hook); });
}

void RegisterPlayerPersonalStageDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so registering the types again does not add the
  // clear function a second time. Only that initialisation matters, not the token's value.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&ForgetPlayerPersonalStageDataScriptHooks);
  // The registry gets the builder function, not a finished binder.
  registry.AddBinder("Game.DataCenter.PlayerPersonalStageData", &PsdLuaBinder);
  // The data centre cannot name the stage data; its holder is bound here.
  registry.AddExtension<DataMain>([](ClassBinder<DataMain>& b) {
    // The holder is read on every access, so scripts see the current instance after it has been
    // replaced. Without a setter they cannot replace it themselves.
    b.StaticProperty("PlayerPersonalStageData", [] { return DataMain::PlayerPersonalStageData; });
  });
  // These entries go by callback type, not by field.
  registry.AddHook<S::PushHook<gamepb::VentureBattleRewardsS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureBattleRewardsHandle");
  registry.AddHook<S::PushHook<gamepb::VentureEpochS2C>>("Game.DataCenter.PlayerPersonalStageData::VentureEpochHandle");
  registry.AddHook<S::PushHook<gamepb::VentureEventS2C>>("Game.DataCenter.PlayerPersonalStageData::VentureEventHandle");
  registry.AddHook<S::PushHook<gamepb::VentureBattleResultS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureBattleResultHandle");
  registry.AddHook<S::PushHook<gamepb::VentureArmyEffectItemsS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureArmyEffectItemsHandle");
  registry.AddHook<S::PushHook<gamepb::VentureBuildingMonsterS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureBuildingMonsterHandle");
  registry.AddHook<S::PushHook<gamepb::VentureCronItemRewardsS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureCronItemRewardsHandle");
  // The name follows the message, not the field: this is the type of OnVentureBossSummonCount.
  registry.AddHook<S::PushHook<gamepb::VentureSummonMonsterCountS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureSummonMonsterCountHandle");
  registry.AddHook<S::PushHook<gamepb::VentureLampUpdateS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureLampUpdateHandle");
  registry.AddHook<S::PushHook<gamepb::VentureBuildRewardAutoS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureBuildRewardAutoHandle");
  // The type of OnStageSummonReset, not to be confused with the monster count above.
  registry.AddHook<S::PushHook<gamepb::VentureSummonCountUpdateS2C>>(
      "Game.DataCenter.PlayerPersonalStageData::VentureSummonCountUpdateHandle");
  registry.AddHook<S::BattleReportHook>("Game.DataCenter.PlayerPersonalStageData::BattleReportHandle");
  // No field has this type; it is the callback parameter of ReqOpenAdventureChest.
  registry.AddHook<S::RewardCallback>("Game.DataCenter.PlayerPersonalStageData::RewardCallback");
}
