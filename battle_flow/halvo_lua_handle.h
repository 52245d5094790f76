#pragma once

// Battle-rule objects in the client's script state. The battle rules'
// described types (units, virtual units, zones, properties, skill levels,
// their lists) reach the client scripts as the described handles that
// HalvoCommon.<Type>.New() makes there: weak handles whose described
// fields scripts read and write (platform/lua/lua_object.h). Bindings
// here and the hooks of the battle flow pass them the same way, so what a
// script makes with New() is what a hook may return.
//
// HalvoLuaHandle<T> is such an object as a parameter or result of a bound
// function, held by someone else (the zone, a caller); HalvoLuaOwned is a
// new one that the script owns. The hook signatures that name the types themselves (a
// property set, a skill level, a virtual unit by pointer) get the same
// form through the marshallers below; include this header wherever a
// binding takes or returns one of those types.

#include <memory>
#include <string>
#include <utility>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/object.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_object.h"

template <class T>
struct HalvoLuaHandle {
  CommonLang::Ref<T> ref;

  T* get() const noexcept { return ref.get(); }
  bool operator==(const HalvoLuaHandle&) const = default;
  // The object `p` as a handle; none when no Ref holds it.
  static HalvoLuaHandle Of(T* p) {
    if (p == nullptr) return {};
    const CommonLang::Ref<CommonLang::Object> shared = p->weak_from_this().lock();
    return {std::dynamic_pointer_cast<T>(shared)};
  }
};

// A new object for the script to own, made from the only reference to
// it: a weak handle of it would be dead as soon as the call returns.
struct HalvoLuaOwned {
  CommonLang::Dyn value;

  template <class T>
  static HalvoLuaOwned Of(CommonLang::Ref<T> fresh) {
    return {CommonLang::Dyn(std::static_pointer_cast<CommonLang::Object>(std::move(fresh)))};
  }
};

template <>
struct Platform::Lua::Marshal<HalvoLuaOwned> {
  static void Push(lua_State* L, const HalvoLuaOwned& owned) {
    Platform::Lua::PushDyn(L, owned.value);
  }
};

template <class T>
struct HalvoLuaHandleMarshal {
  static void Push(lua_State* L, const CommonLang::Ref<T>& value) {
    Platform::Lua::PushObject(L, std::static_pointer_cast<CommonLang::Object>(value));
  }
  // Nil reads as none; anything but a live handle of a T is an error
  // naming the argument.
  static CommonLang::Ref<T> Read(lua_State* L, int idx, const Platform::Lua::ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    auto object = std::dynamic_pointer_cast<T>(Platform::Lua::ToObject(L, idx));
    if (object == nullptr)
      Platform::Lua::ThrowBadValue(
          ctx, Platform::Lua::ExpectedText(L, idx, CommonLang::TypeOf<T>().FullName()));
    return object;
  }
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    return std::dynamic_pointer_cast<T>(Platform::Lua::ToObject(L, idx)) != nullptr ? 2 : 0;
  }
};

template <class T>
struct Platform::Lua::Marshal<HalvoLuaHandle<T>> {
  static void Push(lua_State* L, const HalvoLuaHandle<T>& value) {
    HalvoLuaHandleMarshal<T>::Push(L, value.ref);
  }
  static HalvoLuaHandle<T> Read(lua_State* L, int idx, const ArgContext& ctx) {
    return {HalvoLuaHandleMarshal<T>::Read(L, idx, ctx)};
  }
  static int Match(lua_State* L, int idx) { return HalvoLuaHandleMarshal<T>::Match(L, idx); }
};

template <>
struct Platform::Lua::Marshal<CommonLang::Ref<HalvoCommon::HalvoActorProp>>
    : HalvoLuaHandleMarshal<HalvoCommon::HalvoActorProp> {};
// The elements of a skill-level list (the list itself is a list proxy).
template <>
struct Platform::Lua::Marshal<CommonLang::Ref<HalvoCommon::SkillLevel>>
    : HalvoLuaHandleMarshal<HalvoCommon::SkillLevel> {};

// A virtual unit by pointer: nil <-> null.
template <>
struct Platform::Lua::Marshal<HalvoCommon::HalvoUnitVirtual*> {
  using Unit = HalvoCommon::HalvoUnitVirtual;
  static void Push(lua_State* L, Unit* value) {
    HalvoLuaHandleMarshal<Unit>::Push(L, HalvoLuaHandle<Unit>::Of(value).ref);
  }
  static Unit* Read(lua_State* L, int idx, const ArgContext& ctx) {
    return HalvoLuaHandleMarshal<Unit>::Read(L, idx, ctx).get();
  }
  static int Match(lua_State* L, int idx) { return HalvoLuaHandleMarshal<Unit>::Match(L, idx); }
};
