#pragma once

// ClassBinder<T>: the one declaration of what scripts may reach of a
// native type, registered into a state as a class table.
//
//   ClassBinder<Probe>("Probe")
//       .Constructor<int32_t>({"count"})             // Probe.New(3)
//       .Method("Add", &Probe::Add, {"amount"})      // p:Add(2)
//       .Method("Add", &Probe::AddTwo)               // overload: p:Add(2, 3)
//       .Extension("Doubled", &DoubledProbe)         // Probe DoubledProbe(const Probe&)
//       .Property("Level", &Probe::GetLevel, &Probe::SetLevel)
//       .Field("Count", &Probe::count)
//       .Static("Make", &MakeProbe).StaticField("Made", &gMade).Constant("Max", 9)
//       .StaticProperty("Live", &LiveCount)          // Probe.Live
//       .Enum<Kind>("Kind", {{"Small", Kind::Small}, {"Large", Kind::Large}})
//       .Event("Changed", &Probe::changed)          // p.Changed:Add(f), p.Changed:Remove(f)
//       .Register(state);
//
// Methods and statics of one name are overloads, chosen when called: by
// the number of arguments, then by how well their kinds fit (an integer
// for an integer parameter beats an integer for a float one; the first
// declared wins a tie). Extensions are free functions whose first
// parameter is the object; they are methods of T like any other. Base<B>
// gives T's objects the members B was bound with so far (T's own win on a
// clash) and lets them pass where a B is expected. Reading or writing a
// member T does not have raises an error naming it, as does a write to a
// read-only property. A native exception inside any bound function
// becomes a script error ("Kind: message"), which the script may catch
// with pcall and which otherwise reaches the native caller as LuaError.
//
// Register copies the declaration into the state, so a binder may be
// changed or dropped afterwards. Objects pushed before their type is
// registered in a state keep a member-less form there.
//
// Without(excluded) gives a copy lacking what `excluded` names: it is
// asked once per overload of each method and static, with the parameter
// types that Signature gave that overload (none when it gave none), and
// once per property, field, static field and constant, with none. So a
// name asked with no parameter types stands for every overload, and one
// overload can be left out by its declared parameter types alone.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"

namespace Platform::Lua {

namespace detail {

struct PropertyDef {
  std::optional<Overload> get;
  std::optional<Overload> set;
};

struct ClassDef {
  std::string name;
  const void* tag = nullptr;
  const std::type_info* engineType = nullptr;  // an engine type: its C++ type
  std::map<std::string, OverloadSet> methods;
  std::map<std::string, PropertyDef> properties;
  std::map<std::string, OverloadSet> statics;
  std::map<std::string, PropertyDef> staticFields;
  // Constants and enums: pushes their value.
  std::map<std::string, std::function<void(lua_State*)>> constants;
  std::vector<Upcast> upcasts;
  std::set<std::string> inherited;  // member names that came from a base
  // Declared parameter types of own overloads, by "m:"/"s:" + name, one
  // slot per overload (empty when none was declared).
  std::map<std::string, std::vector<std::vector<std::string>>> signatures;
  std::string lastOverload;  // the key of the overload added last
};

// True when a member (or one overload of it) is to be left out.
using MemberFilter =
    std::function<bool(std::string_view member, std::span<const std::string_view> parameterTypes)>;

// Removes from `def` what `excluded` names (ClassBinder::Without).
void FilterClass(ClassDef& def, const MemberFilter& excluded);

// Builds the metatable and class table of `def` in L and sets the class
// table as field `def->name` of the table at `tableIdx` (a raw set).
void RegisterClass(lua_State* L, std::shared_ptr<const ClassDef> def, int tableIdx);

}  // namespace detail

template <class T>
class ClassBinder {
 public:
  using Params = std::vector<std::string>;

  explicit ClassBinder(std::string name) : mDef(std::make_shared<detail::ClassDef>()) {
    mDef->name = std::move(name);
    mDef->tag = TagOf<T>();
    if constexpr (EngineType<T>) mDef->engineType = &typeid(T);
  }

  const std::string& Name() const noexcept { return mDef->name; }

  // A copy without the members and overloads `excluded` names.
  ClassBinder Without(const detail::MemberFilter& excluded) const {
    ClassBinder copy(*this);
    copy.mDef = std::make_shared<detail::ClassDef>(*mDef);
    if (excluded) detail::FilterClass(*copy.mDef, excluded);
    return copy;
  }

  // The parameter types, in the runtime's notation, of the method or
  // static overload declared last; a black-list entry names it by them.
  ClassBinder& Signature(std::vector<std::string> parameterTypes) {
    if (mDef->lastOverload.empty()) throw LuaError("Signature of " + mDef->name + ": no overload declared yet");
    mDef->signatures[mDef->lastOverload].back() = std::move(parameterTypes);
    return *this;
  }

  template <class B>
  ClassBinder& Base(const ClassBinder<B>& base) {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "not a base");
    const detail::ClassDef& b = *base.mDef;
    Inherit(mDef->methods, b.methods);
    Inherit(mDef->properties, b.properties);
    mDef->upcasts.push_back({b.tag, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    for (const detail::Upcast& u : b.upcasts) {
      auto next = u.cast;
      mDef->upcasts.push_back({u.baseTag, [next](void* p) -> void* { return next(static_cast<B*>(static_cast<T*>(p))); }});
    }
    return *this;
  }

  // T.New(...): a new object the script owns.
  template <class... A>
  ClassBinder& Constructor(Params params = {}) {
    static_assert(!EngineType<T>, "engine objects are made by the engine");
    return Static("New", [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); }, std::move(params));
  }

  // A member function of T (or a base), or a callable taking the object
  // first.
  template <class F>
  ClassBinder& Method(const std::string& name, F f, Params params = {}) {
    Own(mDef->methods, name);
    mDef->methods[name].push_back(
        detail::MakeOverload(AsMember(f), Qualified(name), std::move(params), true));
    NoteOverload("m:" + name, mDef->methods[name].size());
    return *this;
  }
  // A free function whose first parameter is the object.
  template <class F>
  ClassBinder& Extension(const std::string& name, F f, Params params = {}) {
    static_assert(!std::is_member_function_pointer_v<F>, "an extension is a free function");
    return Method(name, std::move(f), std::move(params));
  }

  template <class G>
  ClassBinder& Property(const std::string& name, G getter) {
    Own(mDef->properties, name);
    mDef->properties[name] = {detail::MakeOverload(AsMember(getter), Qualified(name), {}, true), std::nullopt};
    return *this;
  }
  template <class G, class S>
  ClassBinder& Property(const std::string& name, G getter, S setter) {
    Own(mDef->properties, name);
    mDef->properties[name] = {detail::MakeOverload(AsMember(getter), Qualified(name), {}, true),
                              detail::MakeOverload(AsMember(setter), Qualified(name), {}, true)};
    return *this;
  }
  // A data member; read-only when const.
  template <class V, class C>
  ClassBinder& Field(const std::string& name, V C::*field) {
    static_assert(std::is_base_of_v<C, T>);
    V T::*member = field;
    auto getter = [member](const T& self) -> const V& { return self.*member; };
    if constexpr (std::is_const_v<V>) {
      return Property(name, getter);
    } else {
      return Property(name, getter, [member](T& self, V value) { self.*member = std::move(value); });
    }
  }

  template <class F>
  ClassBinder& Static(const std::string& name, F f, Params params = {}) {
    mDef->statics[name].push_back(detail::MakeOverload(std::move(f), Qualified(name), std::move(params), false));
    NoteOverload("s:" + name, mDef->statics[name].size());
    return *this;
  }
  // A static variable, read and written through the class table;
  // read-only when const.
  template <class V>
  ClassBinder& StaticField(const std::string& name, V* variable) {
    detail::PropertyDef def;
    def.get = detail::MakeOverload([variable]() -> const V& { return *variable; }, Qualified(name));
    if constexpr (!std::is_const_v<V>)
      def.set = detail::MakeOverload([variable](V value) { *variable = std::move(value); }, Qualified(name));
    mDef->staticFields[name] = std::move(def);
    return *this;
  }
  // A class-wide value read (and written, with a setter) through the
  // class table by callables taking no object.
  template <class G>
  ClassBinder& StaticProperty(const std::string& name, G getter) {
    detail::PropertyDef def;
    def.get = detail::MakeOverload(std::move(getter), Qualified(name));
    mDef->staticFields[name] = std::move(def);
    return *this;
  }
  template <class G, class S>
  ClassBinder& StaticProperty(const std::string& name, G getter, S setter) {
    detail::PropertyDef def;
    def.get = detail::MakeOverload(std::move(getter), Qualified(name));
    def.set = detail::MakeOverload(std::move(setter), Qualified(name));
    mDef->staticFields[name] = std::move(def);
    return *this;
  }
  template <class V>
  ClassBinder& Constant(const std::string& name, V value) {
    mDef->constants[name] = [value](lua_State* L) { Push(L, value); };
    return *this;
  }
  // T.<name>: a table of the enum's names to their values.
  template <class E>
  ClassBinder& Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
    std::vector<std::pair<std::string, E>> entries(values.begin(), values.end());
    mDef->constants[name] = [entries](lua_State* L) {
      lua_createtable(L, 0, static_cast<int>(entries.size()));
      for (const auto& [key, value] : entries) {
        Push(L, value);
        lua_setfield(L, -2, key.c_str());
      }
    };
    return *this;
  }

  // obj.<name>:Add(f) adds the script function f as a handler and
  // obj.<name>:Remove(f) removes the last handler added for f (returning
  // whether there was one).
  template <class C, class... A>
  ClassBinder& Event(const std::string& name, NativeEvent<A...> C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    detail::Overload get;
    get.arity = 1;
    get.score = [](lua_State*) { return 2; };
    get.call = &PushEventAccess<A...>;
    get.fn = std::make_shared<const EventMember<A...>>(EventMember<A...>{member});
    get.function = Qualified(name);
    get.method = true;
    Own(mDef->properties, name);
    mDef->properties[name] = {std::move(get), std::nullopt};
    return *this;
  }

  // Registers the class table as global `Name()` of `state`. Scripts run
  // in environments (LuaState::NewEnvironment) do not see these globals:
  // register into the environment or a table it holds instead.
  void Register(LuaState& state) const {
    InstallMarshal(state);
    lua_State* L = state.Raw();
    lua_pushglobaltable(L);
    RegisterAt(L);
  }
  // Registers the class table as field `Name()` of `table`, a table of
  // `state`. Throws LuaError when `table` is no table of an open `state`.
  void Register(LuaState& state, const LuaRef& table) const {
    InstallMarshal(state);
    lua_State* L = table.Push();
    if (L != state.Raw() || lua_type(L, -1) != LUA_TTABLE) {
      lua_pop(L, 1);
      throw LuaError("registering native class " + mDef->name + ": not a table of this state");
    }
    RegisterAt(L);
  }

 private:
  template <class B>
  friend class ClassBinder;

  template <class... A>
  struct EventMember {
    NativeEvent<A...> T::*member;
  };

  void RegisterAt(lua_State* L) const {
    try {
      detail::RegisterClass(L, std::make_shared<const detail::ClassDef>(*mDef), -1);
    } catch (const std::exception&) {  // Lua's own errors reset the stack
      lua_pop(L, 1);
      throw;
    }
    lua_pop(L, 1);
  }

  std::string Qualified(const std::string& member) const { return mDef->name + "." + member; }

  // One signature slot per overload of `key` (inherited ones included).
  void NoteOverload(std::string key, size_t overloads) {
    mDef->signatures[key].resize(overloads);
    mDef->lastOverload = std::move(key);
  }

  // A member function as a callable taking the object first.
  template <class F>
  static auto AsMember(F f) {
    if constexpr (std::is_member_function_pointer_v<F>) {
      return WrapMember(f, typename detail::FnTraits<F>::Params{});
    } else {
      return f;
    }
  }
  template <class PM, class... A>
  static auto WrapMember(PM pm, detail::TypeList<A...>) {
    using R = typename detail::FnTraits<PM>::Result;
    return [pm](T& self, A... args) -> R { return (self.*pm)(std::forward<A>(args)...); };
  }

  // An own member replaces what a base gave under its name.
  template <class Map>
  void Own(Map& members, const std::string& name) {
    if (mDef->inherited.erase(name) != 0) members.erase(name);
  }
  template <class Map>
  void Inherit(Map& members, const Map& base) {
    for (const auto& [name, member] : base) {
      if (members.contains(name)) continue;
      members.emplace(name, member);
      mDef->inherited.insert(name);
    }
  }

  template <class... A>
  static int PushEventAccess(lua_State* L, const detail::Overload& o) {
    MarshalOf<T>::Read(L, 1, o.Context(1));  // alive
    lua_createtable(L, 0, 2);
    lua_pushvalue(L, 1);
    lua_pushlightuserdata(L, const_cast<detail::Overload*>(&o));
    lua_pushcclosure(L, &EventChange<true, A...>, 2);
    lua_setfield(L, -2, "Add");
    lua_pushvalue(L, 1);
    lua_pushlightuserdata(L, const_cast<detail::Overload*>(&o));
    lua_pushcclosure(L, &EventChange<false, A...>, 2);
    lua_setfield(L, -2, "Remove");
    return 1;
  }
  // Upvalues: the object, the event's overload. Argument: the function
  // (last, so both ev:Add(f) and ev.Add(f) work).
  template <bool kAdd, class... A>
  static int EventChange(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      const auto& o = *static_cast<const detail::Overload*>(lua_touserdata(L, lua_upvalueindex(2)));
      const int fn = lua_gettop(L);
      if (fn == 0 || lua_type(L, fn) != LUA_TFUNCTION)
        ThrowBadValue(ArgContext{o.function, 1, "handler"}, ExpectedText(L, fn, "function"));
      lua_pushvalue(L, lua_upvalueindex(1));
      T& self = MarshalOf<T>::Read(L, -1, o.Context(1));
      lua_pop(L, 1);
      auto& event = self.*(static_cast<const EventMember<A...>*>(o.fn.get())->member);
      using D = Delegate<void(A...)>;
      if constexpr (kAdd) {
        event.Add(D::FromStack(L, fn, "'" + o.function + "' handler"));
        return 0;
      } else {
        const bool removed = event.RemoveLast([L, fn](const typename NativeEvent<A...>::Handler& h) {
          const detail::ScriptFunction* script = D::ScriptOf(h);
          return script != nullptr && script->Is(L, fn);
        });
        lua_pushboolean(L, removed ? 1 : 0);
        return 1;
      }
    });
  }

  std::shared_ptr<detail::ClassDef> mDef;
};

}  // namespace Platform::Lua
