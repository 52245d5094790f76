#pragma once

// The script form of ConfigTools hooks that carry described objects
// (formations, unit views, stage scenes). Scripts hold those through the
// generic object binding (HalvoCommon.HalvoUnitView.New(), the formations
// Fun makes), not as bound native classes, so such a hook's arguments and
// result cross as CfgDescribed<T>: pushed as the object's native handle,
// read back from one (nil is null). The slot keeps its native type; the
// script function is held inside it behind a call of its script form.
//
//   ConfigToolsScriptFormProperty<CfgDescribed<View>(int64_t)>(b, "GetHeroUnitView", S::GetHeroUnitView);

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <lua.hpp>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/object.h"
#include "game_utils/ports/hook_slot.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_object.h"

// A described object as a script hook passes it; converts both ways with
// the native reference.
template <class T>
struct CfgDescribed {
  // Pushing moves it out: an object nobody else holds then belongs to the
  // script's handle, one native code holds is reached weakly.
  mutable CommonLang::Ref<T> value;

  CfgDescribed() = default;
  // Implicit both ways, so a hook of the native type can call the script
  // form and back.
  CfgDescribed(CommonLang::Ref<T> object) : value(std::move(object)) {}
  operator CommonLang::Ref<T>() const { return value; }
};

template <class T>
struct Platform::Lua::Marshal<CfgDescribed<T>> {
  static void Push(lua_State* L, const CfgDescribed<T>& v) {
    CommonLang::Ref<CommonLang::Object> object = std::move(v.value);
    PushDyn(L, CommonLang::Dyn(std::move(object)));
  }
  static CfgDescribed<T> Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return {};
    const std::string& name = CommonLang::TypeOf<T>().FullName();
    if (!IsNativeHandle(L, idx)) ThrowBadValue(ctx, ExpectedText(L, idx, name));
    CommonLang::Ref<CommonLang::Object> object = ToObject(L, idx);
    if (object == nullptr) ThrowBadValue(ctx, "destroyed object");
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (typed == nullptr) ThrowBadValue(ctx, name + " expected, got " + object->GetTypeMeta().FullName());
    return CfgDescribed<T>(std::move(typed));
  }
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    return IsNativeHandle(L, idx) ? 2 : 0;
  }
};

// Binds `slot` (native type std::function<R(A...)>) as the static
// property `name` whose functions have the script form `Script`: reading
// gives the installed script function (a native hook as a function of the
// script form; nil while unset), assigning a function installs it, nil
// uninstalls.
template <class Script, class T, class R, class... A>
Platform::Lua::ClassBinder<T>& ConfigToolsScriptFormProperty(Platform::Lua::ClassBinder<T>& binder,
                                                             const std::string& name,
                                                             GameUtils::HookSlot<std::function<R(A...)>>& slot) {
  using Native = std::function<R(A...)>;
  using ScriptFn = std::function<Script>;
  return binder.StaticProperty(
      name,
      [&slot]() -> ScriptFn {
        Native hook = slot.Get();
        if (!hook) return {};
        if (const ScriptFn* script = hook.template target<ScriptFn>()) return *script;
        return ScriptFn(std::move(hook));
      },
      [&slot](ScriptFn hook) { slot = hook ? Native(std::move(hook)) : Native(); });
}

// Uninstalls `slot` when it holds a script function of the script form
// `Script`; a native hook stays.
template <class Script, class R, class... A>
void ConfigToolsForgetScriptForm(GameUtils::HookSlot<std::function<R(A...)>>& slot) {
  const std::function<R(A...)> hook = slot.Get();
  const auto* script = hook.template target<std::function<Script>>();
  if (script != nullptr && Platform::Lua::Delegate<Script>::ScriptOf(*script) != nullptr) slot = nullptr;
}
