/*
 * Supplies unit properties by calling hooks kept in static slots, with a blank property object as
 * the fallback when a hook is unset or yields null. Scripts reach the same slots through the Lua
 * binder, so an assignment there changes what the next native call uses. Registration also hands
 * LuaEnvManager a function that passes each hook to ForgetScriptHook. StrToInt stands apart from
 * the hooks and keeps no state.
 */
#include "battle_flow/data/config_helper.h"

#include <cstdint>
#include <utility>

#include "base/binding/convert.h"
#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "frame/lua_env_manager.h"
#include "battle_flow/halvo_lua_handle.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

using CommonLang::Ref;
using HalvoCommon::HalvoActorProp;

namespace {

// The hook by value: a script may replace it while it runs.
Ref<HalvoActorProp> PropOrDefault(const HalvoActorProp::DelegateGetActorProp hook,
                                  int32_t templateID, int32_t quality, int32_t level,
                                  int32_t starLevel, int32_t strongRate) {
  Ref<HalvoActorProp> prop =
      hook ? hook(templateID, quality, level, starLevel, strongRate) : nullptr;
  // One test covers both an unset hook and a hook that returned null. Each fallback is a new
  // object, so a caller may add to it without changing another unit's properties.
  return prop != nullptr ? prop : CommonLang::New<HalvoActorProp>();
}

}  // namespace

Ref<HalvoActorProp> ConfigHelper::HeroProp(int32_t templateID, int32_t quality, int32_t level,
                                           int32_t starLevel, int32_t strongRate) {
  return PropOrDefault(GetHeroProp, templateID, quality, level, starLevel, strongRate);
}

Ref<HalvoActorProp> ConfigHelper::PetProp(int32_t templateID, int32_t quality, int32_t level,
                                          int32_t starLevel, int32_t strongRate) {
  return PropOrDefault(GetPetProp, templateID, quality, level, starLevel, strongRate);
}

void ConfigHelper::AddProp(const Ref<HalvoActorProp>& actorProp, int32_t passAttr, int32_t value) {
  // The local copy keeps the callable alive if the script assigns AddUnitViewProp during the call.
  if (auto add = AddUnitViewProp) add(actorProp, passAttr, value);
}

int32_t ConfigHelper::StrToInt(const CommonLang::Str& value) {
  // Only an absent text gets the 0; an empty one goes on to the parser and throws there.
  if (value.IsNull()) return 0;
  return CommonLang::DynCast<int32_t>(
      CommonLang::PrimitiveFromText(value.view(), CommonLang::TypeOf<int32_t>()));
}

void ConfigHelper::ResetForTests() {
  GetHeroProp = nullptr;
  GetPetProp = nullptr;
  AddUnitViewProp = nullptr;
}

namespace {

// Both lambdas capture the slot's address, not its value, so a read gives whatever was assigned
// last. The slot must outlive the binder, which the static members do.
template <class V>
void ConfigHook(Platform::Lua::ClassBinder<ConfigHelper>& b, const std::string& name, V* hook) {
  b.StaticProperty(
      name, [hook]() { return *hook; }, [hook](V value) { *hook = std::move(value); });
}

Platform::Lua::ClassBinder<ConfigHelper> ConfigHelperLuaBinder() {
  Platform::Lua::ClassBinder<ConfigHelper> b("ConfigHelper");
  ConfigHook(b, "GetHeroProp", &ConfigHelper::GetHeroProp);
  ConfigHook(b, "GetPetProp", &ConfigHelper::GetPetProp);
  ConfigHook(b, "AddUnitViewProp", &ConfigHelper::AddUnitViewProp);
  b.Static("StrToInt", &ConfigHelper::StrToInt, {"value"});
  return b;
}

void ConfigHelperLuaForgetScriptHooks() {
  Platform::Lua::ForgetScriptHook(ConfigHelper::GetHeroProp);
  Platform::Lua::ForgetScriptHook(ConfigHelper::GetPetProp);
  Platform::Lua::ForgetScriptHook(ConfigHelper::AddUnitViewProp);
}

}  // namespace

void RegisterConfigHelperLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so filling a second registry does not add the
  // clear function again.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&ConfigHelperLuaForgetScriptHooks);
  registry.AddBinder("Game.Battle.ConfigHelper", "", &ConfigHelperLuaBinder);
  registry.AddHook<ConfigHelper::AddBattleUnitViewProp>("Game.Battle.ConfigHelper::AddBattleUnitViewProp");
}
