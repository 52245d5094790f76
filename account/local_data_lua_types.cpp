/*
 * Makes LocalDataManager usable from Lua. A class binder maps script names to its members, and two
 * wrapper types with their own Marshal specialisations carry the values that need special
 * conversion: formations come in as native handles or nil, and JSON records go out as nested
 * tables. Registration hands the binder function to the registry and, on its first run, also gives
 * LuaEnvManager a hook that drops a script-owned camera callback.
 */
#include "account/local_data_lua_types.h"

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "account/local_data_manager.h"
#include "battle_rules/scenes/formation.h"
#include "frame/lua_env_manager.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// A formation argument: a battle-rules native object, or nil.
struct LdlFormation {
  // Null when the script passed nil or left the argument out.
  CommonLang::Ref<HalvoCommon::Formation> formation;
};

// A parsed record on its way to a script.
struct LdlJson {
  nlohmann::ordered_json value;
};

// Each call leaves exactly one value on the stack, whatever its type; the table cases rely on this
// when they store a child into the table at index -2.
void LdlPushJson(lua_State* L, const nlohmann::ordered_json& value) {
  // Slots are reserved again at each level, because an outer table stays on the stack while its
  // members are pushed. luaL_checkstack raises a Lua error if the stack cannot grow.
  luaL_checkstack(L, 3, "battle record");
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::boolean:
      lua_pushboolean(L, value.get<bool>() ? 1 : 0);
      break;
    case nlohmann::ordered_json::value_t::number_integer:
      lua_pushinteger(L, value.get<int64_t>());
      break;
    case nlohmann::ordered_json::value_t::number_unsigned:
      // The JSON library parses non-negative integers as unsigned, so a funcID of 5 read back from
      // text takes this branch. With a 64-bit lua_Integer, values above 2^63 - 1 wrap to negative
      // ones.
      lua_pushinteger(L, static_cast<lua_Integer>(value.get<uint64_t>()));
      break;
    case nlohmann::ordered_json::value_t::number_float:
      lua_pushnumber(L, value.get<double>());
      break;
    case nlohmann::ordered_json::value_t::string:
      // Lua makes its own copy of the text, so the JSON value may be destroyed after the push.
      lua_pushstring(L, value.get_ref<const std::string&>().c_str());
      break;
    case nlohmann::ordered_json::value_t::array: {
      lua_createtable(L, static_cast<int>(value.size()), 0);
      lua_Integer n = 0;
      for (const auto& element : value) {
        LdlPushJson(L, element);
        // The counter is raised before use because Lua sequences start at 1: [7, 8] becomes t[1] =
        // 7 and t[2] = 8. The call also pops the element, leaving the table on top for the next
        // one.
        lua_rawseti(L, -2, ++n);
      }
      break;
    }
    case nlohmann::ordered_json::value_t::object:
      lua_createtable(L, 0, static_cast<int>(value.size()));
      for (const auto& [name, member] : value.items()) {
        LdlPushJson(L, member);
        // A null member is pushed as nil, so its key is absent from the table; a record saved
        // without a scene has no "scene" entry.
        lua_setfield(L, -2, name.c_str());
      }
      break;
    default:
      // JSON null ends up here, which is how a battle record that was never saved reaches the
      // script as nil.
      lua_pushnil(L);
  }
}

}  // namespace

// This stands outside the unnamed namespace because a specialisation has to be declared in a
// namespace that encloses its template. It must also come before LdlBinder, whose bound lambdas
// use it.
template <>
struct Platform::Lua::Marshal<LdlFormation> {
  static LdlFormation Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return {};
    if (!IsNativeHandle(L, idx)) ThrowBadValue(ctx, ExpectedText(L, idx, "HalvoCommon.Formation"));
    // A handle may wrap an object of another class. The cast then gives null, and the argument is
    // refused with the same message as a value that is no handle at all.
    auto formation = std::dynamic_pointer_cast<HalvoCommon::Formation>(ToObject(L, idx));
    if (formation == nullptr) ThrowBadValue(ctx, ExpectedText(L, idx, "HalvoCommon.Formation"));
    return {std::move(formation)};
  }
  // A handle scores 2 without a look at its class, so a handle to some other object still matches
  // here and is turned down only in Read.
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    return IsNativeHandle(L, idx) ? 2 : 0;
  }
};

template <>
struct Platform::Lua::Marshal<LdlJson> {
  static void Push(lua_State* L, const LdlJson& json) { LdlPushJson(L, json.value); }
};

namespace {

using Platform::Lua::ClassBinder;
using L = LocalDataManager;

// The quoted names are what scripts use: a C++ member can be renamed freely, but changing a string
// breaks the scripts that call it.
Platform::Lua::ClassBinder<LocalDataManager> LdlBinder() {
  ClassBinder<L> b("LocalDataManager");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return L::Instance; })
      .Property(
          "OnCameraFollowChanged", [](const L& m) { return m.OnCameraFollowChanged; },
          [](L& m, L::CameraFollowChanged f) { m.OnCameraFollowChanged = std::move(f); })
      .Field("CacheFollowTeamID", &L::CacheFollowTeamID)
      .Field("HeadSettingKey", &L::HeadSettingKey)
      .Property("FollowTeamID", &L::FollowTeamID)
      .Method("GetTeamForce", &L::GetTeamForce, {"TeamID"})
      .Method("ChangeTeamForce", &L::ChangeTeamForce, {"teamID", "force"})
      .Method("GetBattleSpeed", &L::GetBattleSpeed, {"funcID"})
      .Method("ChangeBattleSpeed", &L::ChangeBattleSpeed, {"funcID", "speed"})
      .Method("GetCameraFollowTeam", &L::GetCameraFollowTeam, {"teamID"})
      .Method("ChangeCameraFollowTeam", &L::ChangeCameraFollowTeam, {"teamID"})
      .Method("SetFollowTeamID", &L::SetFollowTeamID)
      .Method("ResetFollow", &L::ResetFollow)
      .Method("SavePlayerStageCurrentAreaId", &L::SavePlayerStageCurrentAreaId, {"areaId"})
      .Method("GetPlayerStageCurrentAreaId", &L::GetPlayerStageCurrentAreaId)
      .Method("SavePlayerStageClearPassAreaId", &L::SavePlayerStageClearPassAreaId, {"areaId"})
      .Method("GetPlayerStageClearPassAreaId", &L::GetPlayerStageClearPassAreaId)
      .Method("SetSkipEmbattle", &L::SetSkipEmbattle, {"skip"})
      .Method("GetSkipEmbattle", &L::GetSkipEmbattle)
      .Method("SaveAutoSelectStageEvent", &L::SaveAutoSelectStageEvent, {"autoSelect"})
      .Method("GetAutoSelectStageEvent", &L::GetAutoSelectStageEvent)
      .Method("SaveActivityToggle", &L::SaveActivityToggle, {"mainType", "subType", "value"})
      .Method("GetActivityToggle", &L::GetActivityToggle, {"mainType", "subType"})
      .Method("SaveJournalRed", &L::SaveJournalRed, {"subType", "saveTime"})
      .Method("CheckJournalRed", &L::CheckJournalRed, {"subType"})
      .Method("SaveHeadSettingInfo", &L::SaveHeadSettingInfo, {"cid"})
      .Method("CheckHeadSettingRead", &L::CheckHeadSettingRead, {"cid"})
      .Method(
          "SaveBattleRecord",
          [](L& m, int32_t funcID, int64_t clientKey, const LdlFormation& left, const LdlFormation& right,
             const CommonLang::Str& scene) { m.SaveBattleRecord(funcID, clientKey, left.formation, right.formation, scene); },
          {"funcID", "clientKey", "left", "right", "scene"})
      .Method(
          "GetBattleRecord", [](const L& m, int64_t clientKey) { return LdlJson{m.GetBattleRecord(clientKey)}; },
          {"clientKey"})
      .Method("SaveLanguageSet", &L::SaveLanguageSet, {"language"})
      .Method("GetLanguageSet", &L::GetLanguageSet);
  return b;
}

}  // namespace

void ForgetLocalDataScriptHooks() {
  if (L::Instance == nullptr) return;
  // A callback set by native code has no script function behind it and stays in place.
  if (Platform::Lua::Delegate<void(int64_t, bool)>::ScriptOf(L::Instance->OnCameraFollowChanged) != nullptr)
    L::Instance->OnCameraFollowChanged = nullptr;
}

void RegisterLocalDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Being a local static, the hook is added once, however often registration runs. The token is
  // not read again, hence maybe_unused.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ForgetLocalDataScriptHooks);
  registry.AddBinder("LocalDataManager", &LdlBinder);
}
