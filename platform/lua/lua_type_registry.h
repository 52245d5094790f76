#pragma once

// LuaTypeRegistry: the native types scripts may reach, by full name, each
// with the function that registers it into a state, and the hook types a
// script function may stand in for, each with its adapter.
//
// Where scripts find a type: its class table stands in nested tables named
// after the dotted namespace of its full name, from the globals down
// ("CommonLang.Vector.Vector2" is CommonLang.Vector.Vector2; a nested type
// "Owner::Inner" is Owner.Inner), and a type without a namespace is a plain
// global ("Loom"). The class table's own name is its binder's name, which
// is the last part of the full name. Types the program does not name (the
// engine's, "engine: 3D vector") give their namespace when added; empty
// puts them among the globals. A registrar may also put its class table
// under a second path (Alias), for names scripts already use. Tables on
// the way are made when missing and written raw, so a nested type may
// stand inside its owner's class table.
//
// A type added again keeps its first registrar and is registered once.
// Members the registry's excluded-member filter names are left out of
// every class a registrar binds (LuaTypeTarget::Bind).
//
// Threading: build the registry before use; RegisterAll runs on the
// state's thread and holds its lock.

#include <any>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"

namespace Platform::Lua {

// True when a member (or the overload with these parameter types) of the
// type `typeFullName` is never to be exposed.
using ExcludedMemberFilter = std::function<bool(std::string_view typeFullName, std::string_view member,
                                                std::span<const std::string_view> parameterTypes)>;

// What a registrar gets: the state and where its type's class table goes.
class LuaTypeTarget {
 public:
  LuaTypeTarget(LuaState& state, std::string_view fullName, std::string_view scriptNamespace,
                const ExcludedMemberFilter& excluded, const std::vector<std::any>* extensions = nullptr)
      : mState(state),
        mFullName(fullName),
        mNamespace(scriptNamespace),
        mExcluded(excluded),
        mExtensions(extensions) {}

  LuaState& State() noexcept { return mState; }
  const std::string& FullName() const noexcept { return mFullName; }
  // Dotted path of the table the class table goes in; empty: the globals.
  const std::string& Namespace() const noexcept { return mNamespace; }

  // Registers `binder` with the registry's extensions of T added, less
  // the excluded members, into Table().
  template <class T>
  void Bind(const ClassBinder<T>& binder) {
    ClassBinder<T> extended = binder.Without({});
    if (mExtensions != nullptr)
      for (const std::any& e : *mExtensions)
        if (const auto* extend = std::any_cast<std::function<void(ClassBinder<T>&)>>(&e))
          (*extend)(extended);
    extended.Without(Filter()).Register(mState, Table());
    mLastName = binder.Name();
  }
  // Sets Table()[name] to the value `push` pushes (raw); for class tables
  // made without a binder.
  void Put(std::string_view name, const std::function<void(lua_State*)>& push);
  // Puts the class table set last (Bind or Put) also at the dotted `path`.
  void Alias(std::string_view path);

  // The namespace table, made when missing.
  LuaRef Table();
  // The dotted path of the class table set last; empty before one is.
  std::string ScriptPath() const;
  // The excluded-member filter for this type's members.
  detail::MemberFilter Filter() const;

 private:
  LuaState& mState;
  std::string mFullName;
  std::string mNamespace;
  const ExcludedMemberFilter& mExcluded;
  const std::vector<std::any>* mExtensions;
  std::string mLastName;
};

// Where RegisterAll put a type's class table.
struct LuaTypePlacement {
  std::string fullName;
  std::string scriptPath;  // dotted, from the globals; empty if none was set
};

class LuaTypeRegistry {
 public:
  using Registrar = std::function<void(LuaTypeTarget& target)>;
  // Turns a script function into the hook type's std::function (in an
  // std::any).
  using HookAdapter = std::function<std::any(const LuaRef& fn)>;

  // The namespace scripts find `fullName` in: the full name up to its last
  // '.' or "::" ("Game.App.Lua" for "Game.App.Lua.LuaScript", "ServerMain"
  // for "ServerMain::Http"), with "::" written as '.'; empty for none.
  static std::string ScriptNamespace(std::string_view fullName);

  // Adds the type; false (changing nothing) when it is there already.
  // Throws CommonLang::ArgumentException for an empty name or registrar.
  bool Add(std::string fullName, Registrar registrar);
  bool Add(std::string fullName, std::string scriptNamespace, Registrar registrar);
  // Adds the type whose class is the binder `make()` gives (made when
  // registering, so nothing is built for a type never registered).
  template <class Make>
  bool AddBinder(std::string fullName, Make make) {
    return Add(std::move(fullName), BinderRegistrar(std::move(make)));
  }
  template <class Make>
  bool AddBinder(std::string fullName, std::string scriptNamespace, Make make) {
    return Add(std::move(fullName), std::move(scriptNamespace), BinderRegistrar(std::move(make)));
  }
  // Extension operations: members that a library above a type's binder
  // adds to that type's class (a helper written as a method of the
  // engine's transform). `extend` is called with the binder of each of
  // Ts (a generic lambda serves a type and its subtypes alike) whenever a
  // registrar binds that C++ type, after the binder's own members and in
  // add order. An extension of a name the type declares adds an
  // overload; one of a name it inherits replaces the inherited overloads,
  // as any member the type declares.
  // Subtypes whose binders copy a base's members do
  // not see the base's extensions: name them in Ts too.
  template <class... Ts, class F>
  void AddExtension(F extend) {
    (mExtensions.emplace_back(std::function<void(ClassBinder<Ts>&)>(extend)), ...);
  }

  bool Has(std::string_view fullName) const;
  // Full names in add order.
  std::vector<std::string> Names() const;
  size_t Count() const noexcept { return mTypes.size(); }

  // Members never bound; consulted while registering.
  void SetExcludedMembers(ExcludedMemberFilter excluded) { mExcluded = std::move(excluded); }

  // Registers every type into `state`, in add order, and says where each
  // class table went. A registrar's error passes out.
  std::vector<LuaTypePlacement> RegisterAll(LuaState& state) const;

  // Hook types: `F` is the std::function the native side declares the
  // hook as. Adding a name again keeps the first.
  template <class F>
  bool AddHook(std::string fullName) {
    HookAdapter adapter = MakeHookAdapter(fullName, static_cast<F*>(nullptr));
    return AddHookAdapter(std::move(fullName), typeid(F), std::move(adapter));
  }
  bool HasHook(std::string_view fullName) const;
  std::vector<std::string> HookNames() const;
  // The native callback calling the script function `fn`, as the hook
  // type `fullName`. Throws CommonLang::ArgumentException for an unknown
  // hook or when `F` is not its type, LuaError when `fn` is no function.
  // REQUIRES: RegisterAll (or ClassBinder::Register) ran for fn's state.
  template <class F>
  F MakeHook(std::string_view fullName, const LuaRef& fn) const {
    return std::any_cast<F>(FindHook(fullName, typeid(F))(fn));
  }

 private:
  struct TypeEntry {
    std::string fullName;
    std::string scriptNamespace;
    Registrar registrar;
  };
  struct HookEntry {
    std::string fullName;
    std::type_index type;
    HookAdapter adapter;
  };

  template <class Make>
  static Registrar BinderRegistrar(Make make) {
    return [make = std::move(make)](LuaTypeTarget& target) { target.Bind(make()); };
  }
  template <class R, class... A>
  static HookAdapter MakeHookAdapter(const std::string& fullName, std::function<R(A...)>*) {
    return [name = "'" + fullName + "' hook"](const LuaRef& fn) {
      return std::any(Delegate<R(A...)>::FromLua(fn, name));
    };
  }
  bool AddHookAdapter(std::string fullName, std::type_index type, HookAdapter adapter);
  const HookAdapter& FindHook(std::string_view fullName, std::type_index type) const;

  std::vector<TypeEntry> mTypes;
  std::vector<HookEntry> mHooks;
  std::vector<std::any> mExtensions;  // std::function<void(ClassBinder<T>&)>
  ExcludedMemberFilter mExcluded;
};

}  // namespace Platform::Lua
