/*
 * Binds the player, embattle, formation and venture classes for Lua. RegisterPlayerDataLuaTypes
 * hands the registry one function per type, and the binders pair script names with native methods,
 * through a lambda where arguments need a null check or a conversion. Protobuf messages cross in
 * two ways: PdLuaMessage yields the script's own message, so native changes to it are visible
 * there, while PdLuaMessages copies a whole list. The names and parameter lists given to the
 * binders are what scripts use, so changing one changes the script interface.
 */
#include "account/player_data_lua_types.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/account_pb_marshal.h"
#include "account/data_main.h"
#include "account/formation_create_helper.h"
#include "account/player_data.h"
#include "account/player_embattle_data.h"
#include "account/venture_user_helper.h"
#include "base/lang/exceptions.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "frame/lua_env_manager.h"
#include "net/lua_pb_view.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/arena_artifact.pb.h"
#include "protocol/gamepb/common_types.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

using Platform::Lua::ClassBinder;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;

// The message of type M a view stands for, shared with the script, so
// what the native side changes the script sees.
template <class M>
M& PdLuaMessage(const MessagePtr& message, const char* what) {
  // The cast of a null pointer is null as well, so a nil argument ends in the same exception as a
  // message of another type.
  auto* typed = dynamic_cast<M*>(message.get());
  if (typed == nullptr)
    throw CommonLang::ArgumentException(std::string(what) + " is not a " +
                                        M::descriptor()->full_name());
  return *typed;
}

// Copies of the messages of a table of views (or of a repeated field's
// list); none for nil.
template <class M>
struct PdLuaMessages {
  // Tells nil from an empty list, since items is empty for both. CreateUnitViewToBattle depends on
  // the difference for equips and buffs.
  bool given = false;
  std::vector<M> items;
};

}  // namespace

// A specialisation of Marshal cannot be written inside the unnamed namespace, so that namespace is
// closed above and reopened below. It has to stand before the binders that use PdLuaMessages as a
// parameter type.
template <class M>
struct Platform::Lua::Marshal<PdLuaMessages<M>> {
  static PdLuaMessages<M> Read(lua_State* L, int idx, const ArgContext& ctx) {
    // An absent argument reads like nil: given stays false and items stays empty.
    if (lua_isnoneornil(L, idx)) return {};
    if (lua_type(L, idx) != LUA_TTABLE && lua_type(L, idx) != LUA_TUSERDATA)
      ThrowBadValue(ctx, ExpectedText(L, idx, "list of " + M::descriptor()->full_name()));
    // A relative index would shift with each push: if the list is at -1, then after lua_geti -1 is
    // the element and no longer the list.
    idx = lua_absindex(L, idx);
    // luaL_len and lua_geti respect metamethods, so a userdata list that offers length and
    // indexing is read by the same loop as a plain table.
    const lua_Integer count = luaL_len(L, idx);
    std::vector<M> items;
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_geti(L, idx, i);
      try {
        // The message is copied into the vector, so later changes by the script do not reach it.
        // The cast relies on CheckMessage having been asked for M's full name.
        items.push_back(static_cast<const M&>(
            LuaPbView::CheckMessage(L, -1, M::descriptor()->full_name(), ctx)));
      } catch (...) {
        // The element is popped on the failing path too, so the stack is as high as before when
        // the exception leaves.
        lua_pop(L, 1);
        throw;
      }
      lua_pop(L, 1);
    }
    return {true, std::move(items)};
  }
  // Looks only at the kind of value, not at the elements; a table holding other messages still
  // matches here and is left for Read to check.
  static int Match(lua_State* L, int idx) {
    return lua_isnil(L, idx) || lua_type(L, idx) == LUA_TTABLE || lua_type(L, idx) == LUA_TUSERDATA
               ? 1
               : 0;
  }
};

namespace {

// The helpers take protobuf repeated fields, not vectors, so each message is copied once more into
// a field the caller owns.
template <class M>
google::protobuf::RepeatedPtrField<M> PdLuaRepeated(const std::vector<M>& items) {
  google::protobuf::RepeatedPtrField<M> field;
  for (const M& item : items) *field.Add() = item;
  return field;
}

using ArmyGroupView = std::shared_ptr<const gamepb::VentureArmyGroup>;

// Stops a nil group with an exception before a reference is made from it. The lambdas below use it
// wherever a native method takes the group by reference.
const gamepb::VentureArmyGroup& PdLuaGroup(const ArmyGroupView& group) {
  if (group == nullptr) throw CommonLang::ArgumentNullException("armyGroup");
  return *group;
}

ClassBinder<PlayerData> PdLuaPlayerDataBinder() {
  using P = PlayerData;
  ClassBinder<P> b("PlayerData");
  // changeGroups is given a getter only, because a change has to start through ReqCreateArmyGroup,
  // which stores the group together with its callback.
  b.Field("catchLvUp", &P::catchLvUp)
      .Property("changeGroups", [](const P& p) { return p.changeGroups; })
      .StaticProperty("PlayerLevel", &P::PlayerLevel)
      .Method("GetTeamFormation", &P::GetTeamFormation, {"teamID"})
      .Method("SyncTeam", &P::SyncTeam, {"groups"})
      .Method("ChangeTeam",
              [](P& p, const ArmyGroupView& group) { p.ChangeTeam(PdLuaGroup(group)); },
              {"armyGroup"})
      .Method(
          "IsSameTeam",
          [](const P& p, const ArmyGroupView& group) { return p.IsSameTeam(PdLuaGroup(group)); },
          {"teamGroup"})
      .Static("CanClearExploreTeam",
              [](const ArmyGroupView& group) { return P::CanClearExploreTeam(PdLuaGroup(group)); },
              {"group"})
      .Method("ReqCreateArmyGroup", &P::ReqCreateArmyGroup, {"group", "callback"})
      .Method("SendChangeGroup", &P::SendChangeGroup)
      .Method("OnReponseDeployGroup", &P::OnReponseDeployGroup)
      .Method("RegistLocalRequestDeployHandler", &P::RegistLocalRequestDeployHandler, {"handler"})
      .Method("ClearLocalRequestDeployHandler", &P::ClearLocalRequestDeployHandler)
      .Static("ChangeTeamPetStatus", &P::ChangeTeamPetStatus, {"teamID", "petUid"})
      .Method("ChangeRaceNum", &P::ChangeRaceNum, {"teamID"})
      .Method("ChangeBattleComb", &P::ChangeBattleComb, {"teamID"});
  return b;
}

void PdLuaPushEmbattleTypes(lua_State* L) {
  using E = EmbattleType;
  // The names are listed by hand, so a new EmbattleType value reaches scripts only when it is
  // added here as well.
  const std::pair<const char*, E> members[] = {{"Normal", E::Normal},
                                               {"HeroEditTeam", E::HeroEditTeam},
                                               {"StageTeam", E::StageTeam},
                                               {"StageBattle", E::StageBattle},
                                               {"ArenaAttack", E::ArenaAttack},
                                               {"ArenaDefend", E::ArenaDefend},
                                               {"PlayingMethod_Rat", E::PlayingMethod_Rat},
                                               {"PlayingMethod_Pinball", E::PlayingMethod_Pinball},
                                               {"PlayingMethod_Endless", E::PlayingMethod_Endless}};
  // The table is sized for named entries only, one for each member of the array.
  lua_createtable(L, 0, static_cast<int>(std::size(members)));
  for (const auto& [name, value] : members) {
    Platform::Lua::Push(L, value);
    // The table is at -2 while the value lies on top, and lua_setfield pops the value. After the
    // loop the table alone is left on the stack as the result.
    lua_setfield(L, -2, name);
  }
}

ClassBinder<PlayerEmbattleData::EmbattleInfo> PdLuaEmbattleInfoBinder() {
  using I = PlayerEmbattleData::EmbattleInfo;
  ClassBinder<I> b("EmbattleInfo");
  // These are bound as plain member pointers, so nothing here checks the values a script assigns.
  b.Field("EmbattleType", &I::EmbattleType)
      .Field("TeamID", &I::TeamID)
      .Field("HeroIdDic", &I::HeroIdDic)
      .Field("EnemyUnitViewList", &I::EnemyUnitViewList)
      .Field("EnemyPower", &I::EnemyPower)
      .Field("BackImgRes", &I::BackImgRes)
      .Field("StageAreaValue", &I::StageAreaValue)
      .Field("PetUid", &I::PetUid);
  return b;
}

ClassBinder<PlayerEmbattleData> PdLuaEmbattleDataBinder() {
  using E = PlayerEmbattleData;
  ClassBinder<E> b("PlayerEmbattleData");
  b.Static("CreateEmbattleInfo", &E::CreateEmbattleInfo)
      .Static("CreateEmptyHeros",
              [](const std::shared_ptr<E::EmbattleInfo>& info) {
                // CreateEmptyHeros takes a reference, so nil has to be refused before the pointer
                // is followed.
                if (info == nullptr) throw CommonLang::ArgumentNullException("info");
                E::CreateEmptyHeros(*info);
              },
              {"info"})
      .Static("SaveBattleEmbattle",
              [](int32_t teamID, const CommonLang::Ref<TeamMemberMap>& heroIdDic,
                 std::function<void()> callback, int64_t petUid) {
                // The native method gets a bare pointer; the Ref argument keeps the map alive
                // while the call runs.
                E::SaveBattleEmbattle(teamID, heroIdDic.get(), std::move(callback), petUid);
              },
              {"teamID", "heroIdDic", "callback", "petUid"});
  return b;
}

ClassBinder<FormationCreateHelper> PdLuaFormationHelperBinder() {
  using F = FormationCreateHelper;
  using Skills = PdLuaMessages<gamepb::SkillInfo>;
  using Equips = PdLuaMessages<gamepb::EquipEffect>;
  using Buffs = PdLuaMessages<gamepb::BuffEffect>;
  ClassBinder<F> b("FormationCreateHelper");
  b.Static("CreateFormationToBattle",
           [](const MessagePtr& teamInfo, const CommonLang::Str& name, const CommonLang::Str& icon,
              const CommonLang::Str& iconFrame, int32_t power) {
             // The name given to PdLuaMessage is the script's parameter name, so the exception
             // says which argument was wrong.
             return F::CreateFormationToBattle(
                 PdLuaMessage<gamepb::ArenaBattlePlayerData>(teamInfo, "teamInfo"), name, icon,
                 iconFrame, power);
           },
           {"teamInfo", "name", "icon", "iconFrame", "power"})
      .Static("CreateUnitViewToBattle",
              [](int32_t cfgID, int32_t level, int32_t starLevel, int32_t quality, int32_t index,
                 const Skills& skills, const Equips& equips, const Buffs& buffs, int32_t strong) {
                // These fields are locals of the lambda, so the pointers passed below are good
                // only until CreateUnitViewToBattle returns.
                const auto skillField = PdLuaRepeated(skills.items);
                const auto equipField = PdLuaRepeated(equips.items);
                const auto buffField = PdLuaRepeated(buffs.items);
                // For equips and buffs, nil becomes a null pointer and an empty table a pointer to
                // an empty field. For skills both become an empty field.
                return F::CreateUnitViewToBattle(cfgID, level, starLevel, quality, index,
                                                 skillField, equips.given ? &equipField : nullptr,
                                                 buffs.given ? &buffField : nullptr, strong);
              },
              {"cfgID", "level", "starLevel", "quality", "index", "skills", "equips", "buffs",
               "strong"})
      .Static("CreatePetToFormation",
              [](const MessagePtr& teamInfo, const F::FormationRef& teamFormation) {
                F::CreatePetToFormation(
                    PdLuaMessage<gamepb::ArenaBattlePlayerData>(teamInfo, "teamInfo"),
                    teamFormation);
              },
              {"teamInfo", "teamFormation"})
      .Static(
          "CreatePetUnitViewToBattle",
          [](int32_t petCid, int32_t level, int32_t star, const Skills& skills, int32_t strong) {
            // The repeated field is a temporary that lives until the call has finished.
            return F::CreatePetUnitViewToBattle(petCid, level, star, PdLuaRepeated(skills.items),
                                                strong);
          },
          {"petCid", "level", "star", "skills", "strong"})
      .Static("CreateFormationByString",
              [](const std::string& content) { return F::CreateFormationByString(content); },
              {"content"});
  return b;
}

ClassBinder<VentureUserHelper> PdLuaVentureHelperBinder() {
  using V = VentureUserHelper;
  using User = gamepb::VentureUser;
  ClassBinder<V> b("VentureUserHelper");
  // The return type is spelled out so that the new user leaves as a general message pointer, the
  // form in which the methods below take it back.
  b.Static("CreateLocalVentureUser", []() -> MessagePtr { return V::CreateLocalVentureUser(); })
      .Static("AppendLocalVentureUserPassedArea",
              [](const MessagePtr& user, const std::vector<int32_t>& areaIdList) {
                // The user is changed in place. A script makes one with CreateLocalVentureUser and
                // passes the same message to the Append and Set calls to build it up.
                V::AppendLocalVentureUserPassedArea(PdLuaMessage<User>(user, "vUser"), areaIdList);
              },
              {"vUser", "areaIdList"})
      .Static("SetLocalVentureUserVentureArea",
              [](const MessagePtr& user, int32_t areaId, int32_t ventureStageLv, bool isUnlockAll,
                 const std::vector<int32_t>& unlockFogList) {
                V::SetLocalVentureUserVentureArea(PdLuaMessage<User>(user, "ventureUser"), areaId,
                                                  ventureStageLv, isUnlockAll, unlockFogList);
              },
              {"ventureUser", "areaId", "ventureStageLv", "isUnlockAll", "unlockFogList"})
      .Static("AppendLocalVentureUserArmy",
              [](const MessagePtr& user, int64_t armyId, int32_t mapLocation) {
                V::AppendLocalVentureUserArmy(PdLuaMessage<User>(user, "ventureUser"), armyId,
                                              mapLocation);
              },
              {"ventureUser", "armyId", "mapLocation"})
      .Static("AppendLocalVentureUserExploreArmy",
              [](const MessagePtr& user, int32_t mapLocation) {
                V::AppendLocalVentureUserExploreArmy(PdLuaMessage<User>(user, "ventureUser"),
                                                     mapLocation);
              },
              {"ventureUser", "mapLocation"})
      .Static(
          "AppendLocalVentureUserArmyGroup",
          [](const MessagePtr& user, int32_t armyId, const PdLuaMessages<gamepb::UnitInfo>& units) {
            // Whether units was given is not looked at: nil and an empty table both pass an empty
            // vector.
            V::AppendLocalVentureUserArmyGroup(PdLuaMessage<User>(user, "ventureUser"), armyId,
                                               units.items);
          },
          {"ventureUser", "armyId", "units"})
      .Static("CreateLocalVentureMonster",
              [](int64_t unitId, int32_t pos, int32_t cfgId, int32_t vType, int32_t mType,
                 int64_t endMS) -> MessagePtr {
                // The monster comes back as a separate message; unlike the Append calls, this one
                // takes no user to add it to.
                return V::CreateLocalVentureMonster(unitId, pos, cfgId, vType, mType, endMS);
              },
              {"unitId", "pos", "cfgId", "vType", "mType", "endMS"})
      // A script's list of units or effect items is a table of views.
      .Static("CreateUnitInfoList", [] { return std::vector<MessagePtr>(); })
      .Static("CreateVentureEffectItemList", [] { return std::vector<MessagePtr>(); })
      .Static("ToStr", [](const ArmyGroupView& group) { return V::ToStr(PdLuaGroup(group)); },
              {"group"});
  return b;
}

// The local deploy handler may wrap a function of the Lua environment, so it has to be let go when
// that environment is replaced.
void PdLuaForgetScriptHooks() {
  // The player data may have been dropped by then, and its handler went with it.
  if (const auto& data = DataMain::playerData)
    Platform::Lua::ForgetScriptHook(data->onLocalRequestDeploy);
}

}  // namespace

void RegisterPlayerDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static local makes the hook register once, even if the types are registered again for a
  // new environment. The token is kept but not read.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&PdLuaForgetScriptHooks);
  registry.AddBinder("PlayerData", &PdLuaPlayerDataBinder);
  // An enumeration has no class binder, so it is added as a function that pushes its table of
  // values.
  registry.Add("EmbattleType", [](Platform::Lua::LuaTypeTarget& target) {
    target.Put("EmbattleType", &PdLuaPushEmbattleTypes);
  });
  registry.AddBinder("PlayerEmbattleData", &PdLuaEmbattleDataBinder);
  // The registry key carries the outer class, while the binder itself is named just EmbattleInfo.
  registry.AddBinder("PlayerEmbattleData::EmbattleInfo", &PdLuaEmbattleInfoBinder);
  registry.AddBinder("FormationCreateHelper", &PdLuaFormationHelperBinder);
  registry.AddBinder("VentureUserHelper", &PdLuaVentureHelperBinder);
  // The data centre cannot name the team data; its holder is bound here.
  registry.AddExtension<DataMain>([](ClassBinder<DataMain>& b) {
    // The getter reads the static at each access, so after a reset scripts get the current player
    // data and not an earlier one.
    b.StaticProperty("playerData", [] { return DataMain::playerData; });
  });
  // Registers the handler type that RegistLocalRequestDeployHandler takes, the same kind of hook
  // that PdLuaForgetScriptHooks lets go.
  registry.AddHook<PlayerData::LocalRequestDeployHandler>("PlayerData::LocalRequestDeployHandler");
}
