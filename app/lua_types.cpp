/*
 * Fills a script type registry with the client's types by calling each library's registration
 * function in a fixed order, once the filter for excluded members is installed. It also binds
 * three config hooks itself, because their signatures need home and stage types. One of those
 * hooks returns a list of actions, which the Marshal specialisation here can read from a plain
 * script table. When the Lua environment is replaced, a registered callback empties those hook
 * slots of script functions.
 */
#include "app/lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>
#include <string_view>

#include "account/account_lua_types.h"
#include "account/client_battle_lua_types.h"
#include "account/data_main_lua_types.h"
#include "account/local_data_lua_types.h"
#include "account/player_data_lua_types.h"
#include "anim/anim_lua_types.h"
#include "base/binding/type_registry.h"
#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/data/battle_data_lua_types.h"
#include "battle_flow/data/config_helper.h"
#include "battle_flow/game_module_battle_lua_types.h"
#include "battle_flow/halvo_common_lua_types.h"
#include "battle_flow/verify/verify_lua_types.h"
#include "battle_flow/battle_statistics_lua_types.h"
#include "battle_flow/screens/battle_screens_lua_types.h"
#include "battle_view/base_battle_object_lua_types.h"
#include "battle_view/display_wrappers_lua_types.h"
#include "battle_view/fly_words_lua_types.h"
#include "config/config_lua_types.h"
#include "config/config_tools.h"
#include "config/config_tools_script_form.h"
#include "frame/all_to_oneself_lua_types.h"
#include "frame/console_lua_types.h"
#include "frame/frame_lua_types.h"
#include "frame/game_module_lua_types.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_gen_config.h"
#include "game_utils/fun_enums_lua_types.h"
#include "game_utils/fun_ui_lua_types.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/hook_slot_lua.h"
#include "game_utils/position_lua_types.h"
#include "game_utils/scene_helpers_lua_types.h"
#include "game_utils/scroll_list_lua_types.h"
#include "home/scene_home_map.h"
#include "home/map_atmosphere_order_lua_types.h"
#include "home/player_home_map.h"
#include "home/player_home_data_lua_types.h"
#include "home/player_home_lua_types.h"
#include "home/player_home_map_lua_types.h"
#include "home/view/home_base_unit_obj.h"
#include "home/view/home_map_object_lua_types.h"
#include "home/view/home_props_lua_types.h"
#include "home/view/home_ui_lua_types.h"
#include "home/view/map_home_construction_range.h"
#include "home/view/map_home_object.h"
#include "home/scene_other_home_map_lua_types.h"
#include "home/worker_action_lua_types.h"
#include "home/worker_action_set.h"
#include "home/worker_actions.h"
#include "home/worker_move_status_lua_types.h"
#include "im/core/im_lua_types.h"
#include "map/frame/map_frame_lua_types.h"
#include "map/map_logic_lua_types.h"
#include "map_view/map_view_components.h"
#include "net/net_lua_types.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/described_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "platform/lua/engine_ui_raycast_lua_types.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/lua/platform_lua_types.h"
#include "platform/lua/scroller_lua_types.h"
#include "resources/resource_manager.h"
#include "resources/resources_lua_types.h"
#include "stage/data/player_personal_stage_data_lua_types.h"
#include "stage/fog/day_night_lua_types.h"
#include "stage/fog/fog_cloud_lua_types.h"
#include "stage/scene_stage_map_lua_types.h"
#include "stage/stage_battle_effect.h"
#include "stage/stage_battle_effect_lua_types.h"
#include "stage/stage_render_lua_types.h"
#include "resources/ui_asset_loader_adapter.h"
#include "ui/ui_lua_types.h"
#include "chat/mail/mail_lua_types.h"
#include "chat/mail/player_mails_lua_types.h"
#include "chat/ui/chat_ui_registration.h"

namespace {

using AppLuaActionList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<WorkerAction>>>;

// The actions a script's ParseRoleActions answers: a plain table of
// actions (or a native list), as scripts can make no native list.
struct AppLuaActions {
  // The implicit conversions work in both directions: Marshal::Read can return a bare list or an
  // empty brace, and code that wants the native list can take the wrapper as it is.
  AppLuaActions() = default;
  AppLuaActions(AppLuaActionList l) : list(std::move(l)) {}
  operator AppLuaActionList() const { return list; }
  AppLuaActionList list;
};

}  // namespace

// This specialisation has to stand before the hook code below, since that code names AppLuaActions
// in its signatures and a specialisation must be declared before its first use.
template <>
struct Platform::Lua::Marshal<AppLuaActions> {
  using Actions = std::vector<CommonLang::Ref<WorkerAction>>;
  // Values go out as the native list, so actions that came in as a table do not go back to a
  // script as a table.
  static void Push(lua_State* L, const AppLuaActions& value) { MarshalOf<AppLuaActionList>::Push(L, value.list); }
  static AppLuaActions Read(lua_State* L, int idx, const ArgContext& ctx) {
    // A missing or nil value gives a null list, while an empty table reaches the loop below and
    // gives a list with no elements. Code that receives the result has to allow for both.
    if (lua_isnoneornil(L, idx)) return {};
    // The native list is tried first and left to its own marshaller. Whatever does not match it is
    // read as a sequence of actions, with the same context passed on.
    if (MarshalOf<AppLuaActionList>::Match(L, idx) > 0) return MarshalOf<AppLuaActionList>::Read(L, idx, ctx);
    auto list = std::make_shared<CommonLang::List<CommonLang::Ref<WorkerAction>>>();
    // The vector is a temporary that lives until the loop ends, so its references can be moved out
    // one by one. The order of the table is kept.
    for (CommonLang::Ref<WorkerAction>& action : MarshalOf<Actions>::Read(L, idx, ctx)) list->Add(std::move(action));
    return list;
  }
  // Scores how well a value fits: 1 for nil, 2 for a table or native list, 0 for the rest. The
  // elements of a table are not examined, so a table of numbers also scores 2 and is first looked
  // into by Read.
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    // The conditional binds more loosely than the || before it, so both tests together choose
    // between 2 and 0.
    return lua_istable(L, idx) || MarshalOf<AppLuaActionList>::Match(L, idx) > 0 ? 2 : 0;
  }
};

namespace {

// The config hooks that carry the home's and the stage map's objects are
// declared below those layers and bound here, where their types are whole.
template <class R, class... A>
void AppLuaForgetHook(GameUtils::HookSlot<std::function<R(A...)>>& slot) {
  // The slot is emptied only if ScriptOf finds a script function behind its content; a handler for
  // which it returns null stays in place.
  if (Platform::Lua::Delegate<R(A...)>::ScriptOf(slot.Get()) != nullptr) slot = nullptr;
}

// Covers the same three slots that RegisterLaterConfigToolsHookLuaTypes opens to scripts. A slot
// added there needs a line here too, or it could keep a function of the replaced environment.
// ParseRoleActions has a helper of its own because scripts see it under a different signature, one
// that returns AppLuaActions.
void AppLuaForgetLaterConfigHooks() {
  ConfigToolsForgetScriptForm<AppLuaActions(int32_t, CommonLang::Ref<WorkerActionSet>)>(ConfigTools::ParseRoleActions);
  AppLuaForgetHook(ConfigTools::SetHomelandHandlerPlayerHomeMap);
  AppLuaForgetHook(ConfigTools::SetTeamBattleCombs);
}

void RegisterLaterConfigToolsHookLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so the clearing callback is added a single time
  // even if registration runs for several registries. The token itself is not read again, hence
  // maybe_unused.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&AppLuaForgetLaterConfigHooks);
  registry.AddExtension<ConfigToolsHooks>([](Platform::Lua::ClassBinder<ConfigToolsHooks>& b) {
    // The signature given here is the script's view of the hook, so a table returned by a script
    // passes through the Marshal above. Keep it the same as the one in
    // AppLuaForgetLaterConfigHooks.
    ConfigToolsScriptFormProperty<AppLuaActions(int32_t, CommonLang::Ref<WorkerActionSet>)>(b, "ParseRoleActions",
                                                                                           ConfigTools::ParseRoleActions);
    GameUtils::HookSlotProperty(b, "SetHomelandHandlerPlayerHomeMap", ConfigTools::SetHomelandHandlerPlayerHomeMap);
    GameUtils::HookSlotProperty(b, "SetTeamBattleCombs", ConfigTools::SetTeamBattleCombs);
  });
  // Hook types are registered under full names, and ReadLuaReach looks up the listed callbacks by
  // full name. A name that differs by one letter from its list entry would be reported as pending.
  registry.AddHook<ConfigTools::DelegateParseRoleAction>("Game.DataCenter.ConfigTools::DelegateParseRoleAction");
  registry.AddHook<ConfigTools::DelegateSetHomelandHandlerPlayerHomeMap>(
      "Game.DataCenter.ConfigTools::DelegateSetHomelandHandlerPlayerHomeMap");
  registry.AddHook<ConfigTools::DeletageSetTeamBattleCombs>("Game.DataCenter.ConfigTools::DeletageSetTeamBattleCombs");
}

}  // namespace

// Registers everything into the one registry passed in. Keep the sequence when adding a library:
// put its call after those whose types it builds on.
void RegisterClientLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Installed before the first registration, so that the filter is in place when members start to
  // arrive. The parameter types are passed along as well, which lets the black list tell overloads
  // of one member apart.
  registry.SetExcludedMembers([](std::string_view type, std::string_view member,
                                 std::span<const std::string_view> parameterTypes) {
    return LuaGenConfig::IsBlackListed(type, member, parameterTypes);
  });
  // A reference to the process-wide registry, not a snapshot. Of the calls below, only
  // RegisterBattleClientLuaTypes is given it.
  const CommonLang::TypeRegistry& types = CommonLang::TypeRegistry::Global();
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  Platform::Lua::RegisterEngineCameraLuaTypes(registry);
  Platform::Lua::RegisterEngineRenderLuaTypes(registry);
  Platform::Lua::RegisterEngineTweenLuaTypes(registry);
  Platform::Lua::RegisterEngineUiRaycastLuaTypes(registry);
  Platform::Lua::RegisterScrollerLuaTypes(registry);
  // The built-in resources are passed as a function, so this line does not fetch them, and the
  // platform library need not name ResourceManager.
  Platform::Lua::RegisterPlatformLuaTypes(registry, [] { return ResourceManager::GetBuiltinResources(); });
  Platform::Lua::RegisterZoneLuaTypes(registry);
  Platform::Lua::RegisterBattleLuaTypes(registry);
  Platform::Lua::RegisterBattleClientLuaTypes(registry, types);
  RegisterGameUtilsLuaTypes(registry);
  RegisterFunUiLuaTypes(registry);
  RegisterFunEnumsLuaTypes(registry);
  RegisterPositionLuaTypes(registry);
  RegisterSceneHelperLuaTypes(registry);
  RegisterScrollListLuaTypes(registry);
  RegisterFrameLuaTypes(registry);
  RegisterAllToOneselfLuaTypes(registry);
  RegisterGameModuleLuaTypes(registry);
  RegisterConsoleLuaTypes(registry);
  RegisterNetLuaTypes(registry);
  RegisterResourcesLuaTypes(registry);
  RegisterUIAssetLoaderLuaTypes(registry);
  RegisterConfigLuaTypes(registry);
  RegisterAccountLuaTypes(registry);
  RegisterDataMainLuaTypes(registry);
  RegisterLocalDataLuaTypes(registry);
  RegisterClientBattleLuaTypes(registry);
  RegisterPlayerDataLuaTypes(registry);
  RegisterAnimLuaTypes(registry);
  RegisterUiLuaTypes(registry);
  RegisterMapLogicLuaTypes(registry);
  RegisterMapFrameLuaTypes(registry);
  RegisterMapViewLuaTypes(registry);
  RegisterHomeWorkerActionLuaTypes(registry);
  RegisterWorkerMoveStatusLuaTypes(registry);
  RegisterPlayerHomeDataLuaTypes(registry);
  RegisterSceneOtherHomeMapLuaTypes(registry);
  RegisterSceneHomeMapLuaTypes(registry);
  RegisterPlayerHomeMapLuaTypes(registry);
  RegisterMapAtmosphereOrderLuaTypes(registry);
  RegisterPlayerHomeLuaTypes(registry);
  RegisterMapHomeConstructionRangeLuaTypes(registry);
  RegisterHomeMapObjectLuaTypes(registry);
  RegisterHomeUILuaTypes(registry);
  RegisterHomePropsLuaTypes(registry);
  RegisterHomeUnitViewLuaTypes(registry);
  RegisterMapHomeObjectLuaTypes(registry);
  RegisterBattleStatisticsLuaTypes(registry);
  RegisterBattleFlowLuaTypes(registry);
  RegisterHalvoCommonLuaTypes(registry);
  RegisterDisplayWrappersLuaTypes(registry);
  RegisterBattleViewHostLuaTypes(registry);
  RegisterFlyWordsLuaTypes(registry);
  RegisterBattleScreensLuaTypes(registry);
  RegisterGameModuleBattleLuaTypes(registry);
  RegisterConfigHelperLuaTypes(registry);
  RegisterBattleDataLuaTypes(registry);
  RegisterBattleVerifyLuaTypes(registry);
  RegisterStageBattleEffectLuaTypes(registry);
  // Runs after RegisterConfigLuaTypes and the home registrations, since it extends the config
  // hooks with signatures that use home types such as WorkerActionSet.
  RegisterLaterConfigToolsHookLuaTypes(registry);
  RegisterSceneStageMapLuaTypes(registry);
  RegisterPlayerPersonalStageDataLuaTypes(registry);
  RegisterStageRenderLuaTypes(registry);
  RegisterStageFogLuaTypes(registry);
  RegisterDayNightLuaTypes(registry);
  RegisterImLuaTypes(registry);
  RegisterChatMailRecordLuaTypes(registry);
  RegisterChatMailModelLuaTypes(registry);
  RegisterChatUiLuaTypes(registry);
}
