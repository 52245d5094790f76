#pragma once

// Native values in and out of scripts, by static type: Marshal<T> pushes
// a T and reads one back.
//
// - bool <-> boolean; integers <-> integer: an integer parameter takes an
//   integral number only (3.0 fits, 3.5 does not) within the type's range;
//   floats <-> number; enums <-> integer of their underlying type.
// - std::string <-> string (nil refused); CommonLang::Str <-> string, null
//   <-> nil; std::optional<T> <-> T or nil.
// - Engine objects (Engine::Handle<T>, T*, shared_ptr<T> of an engine
//   type) are userdata holding a weak handle: the script never keeps the
//   object, a destroyed one reads as an empty handle (or null), and any
//   other use of it fails with "destroyed object". Other native classes
//   travel as userdata owning a shared_ptr (a value pushed by copy gets a
//   copy of its own). An object shows the members its type was bound
//   with (lua_class_binder.h) for the static type it was pushed as; an
//   engine object, those of its own C++ type when that type is bound in
//   the state (a component fetched by name shows its own members).
// - LuaRef <-> any value (nil <-> an empty reference).
// - shared_ptr<std::vector<E>>, CommonLang::Ref<CommonLang::List<E>> and
//   shared_ptr<std::map<std::string, V>> are proxies that keep the native
//   container alive and read and write through to it. A list: `#l` and
//   `l.Count` give its size, `l[i]` (1-based, 1..#l) an element and nil
//   past the end, `l[i] = v` replaces one and `l[#l + 1] = v` appends;
//   `l:Add(v)`, `l:Clear()`, `l:Contains(v)`, `l:Remove(v)` (the first
//   equal element; returns whether there was one); ipairs and pairs walk
//   it. A std::vector<E> by value is pushed as a proxy of a copy and read
//   from a proxy or from a table's sequence. A map: `m[k]` reads
//   (nil when absent), `m[k] = v` sets, `m[k] = nil` erases, `#m` is its
//   size and `pairs(m)` visits the keys in ascending byte order.
//
// A value that does not fit throws LuaError naming the function and the
// parameter ("bad argument #1 'count' to 'Probe.Scale' (number has no
// integer representation)"); inside a bound function that becomes the
// script's error. Reading never coerces between kinds (no number for a
// string).
//
// REQUIRES: InstallMarshal ran for the state (ClassBinder::Register does
// it) before script functions are read (std::function, Delegate). One
// thread per state.

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "base/lang/list.h"
#include "base/lang/str.h"
#include "platform/engine/engine_object.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_state.h"

namespace Platform::Lua {

// Where a value is read, for messages.
struct ArgContext {
  static constexpr int kSelf = 0;
  static constexpr int kResult = -1;
  static constexpr int kValue = -2;  // an element, a property value
  std::string_view function;         // "Probe.Scale"
  int position = kValue;             // 1-based argument, or one of the above
  std::string_view name;             // the parameter's name; may be empty
};

// Throws LuaError describing why the value at `idx` does not fit `ctx`.
[[noreturn]] void ThrowBadValue(const ArgContext& ctx, const std::string& why);
// "integer expected, got string"; names native objects by their type.
std::string ExpectedText(lua_State* L, int idx, std::string_view what);

// Makes the tables the marshaller keeps in `state`; again is a no-op.
void InstallMarshal(LuaState& state);
// The main thread of L's state (L itself for the main thread).
lua_State* MainThreadOf(lua_State* L);
// Moves the value on top of `own` (a state's main thread) to L when L is
// `own` or one of its coroutines; else pops it and returns false.
bool MoveOnto(lua_State* own, lua_State* L);
// The core of L (the main thread or a coroutine of a state) for keeping
// references; throws LuaError when InstallMarshal has not run for it.
std::shared_ptr<LuaCore> CoreFor(lua_State* L);
// A reference to the value at `idx` of L (the main thread or a coroutine);
// throws as CoreFor.
LuaRef KeepValue(lua_State* L, int idx);

// A unique address per native type: the key of its tables in a state.
template <class T>
struct TypeTag {
  static inline const char id = 0;
};
template <class T>
const void* TagOf() noexcept {
  return &TypeTag<std::remove_cv_t<T>>::id;
}

template <class T>
concept EngineType = std::derived_from<std::remove_cv_t<T>, Engine::EngineObject>;

namespace detail {

// The userdata of a native object.
struct ObjectBox {
  const void* tag = nullptr;                      // the type it was pushed as
  std::shared_ptr<void> strong;                   // a plain object: owned
  Engine::Handle<Engine::EngineObject> handle;    // an engine object: weak
  void* raw = nullptr;                            // strong's object as `tag`
};

// A cast from the pushed type to one of its bases (lua_class_binder.h).
struct Upcast {
  const void* baseTag = nullptr;
  std::function<void*(void*)> cast;
};

// Engine objects are pushed as the most derived type bound in L that
// they are an instance of exactly (their C++ type), else as the static
// type: NoteEngineType records a bound engine type, DynamicEngineTag
// finds the tag of `type` in L, `fallback` when it is not bound there.
void NoteEngineType(lua_State* L, const std::type_info& type, const void* tag);
const void* DynamicEngineTag(lua_State* L, const std::type_info& type, const void* fallback);

// Pushes the metatable of objects of `tag`, making a bare one (no members)
// when the type is not bound in L.
void PushObjectMeta(lua_State* L, const void* tag);
void PushObjectBox(lua_State* L, ObjectBox box);
// The box at `idx`; null when the value is none.
ObjectBox* ToObjectBox(lua_State* L, int idx);
// The object of `box` as the type of `tag` (a base of its own), or null.
void* UpcastBox(lua_State* L, int idx, const ObjectBox& box, const void* tag);
// True when a class binder registered `tag` in L (not a bare metatable).
bool IsBoundTag(lua_State* L, const void* tag);

// Described objects (CommonLang::Object with a type description) whose
// static type has no class binder in the state travel as the described
// handles of lua_object.h, in both directions, so an object a script made
// with New() and one a bound function handed out are one kind.
template <class U>
concept DescribedType = std::derived_from<U, CommonLang::Object> && !EngineType<U>;

// The described object at `idx` as a U; null when the value is no
// described handle of a U. `dead` is set for a handle whose object is gone.
template <class U>
CommonLang::Ref<U> DescribedAt(lua_State* L, int idx, bool* dead = nullptr) {
  if (!IsNativeHandle(L, idx)) return nullptr;
  CommonLang::Ref<CommonLang::Object> object = ToObject(L, idx);
  if (object == nullptr && dead != nullptr) *dead = true;
  return std::dynamic_pointer_cast<U>(std::move(object));
}
// The name `tag` is bound under in L, or "native object".
std::string TypeName(lua_State* L, const void* tag);
// Pushes a new metatable for objects of `tag` named `name`, replacing any
// earlier one; `upcasts` (may be null) must outlive the state.
void NewObjectMeta(lua_State* L, const void* tag, const std::string& name, const std::vector<Upcast>* upcasts);

// The userdata of a container proxy.
struct ContainerBox {
  std::shared_ptr<void> keep;
  void* raw = nullptr;
};
// Pushes a proxy of `tag`; `build` fills its metatable the first time.
void PushContainerBox(lua_State* L, const void* tag, ContainerBox box, void (*build)(lua_State*));
// The proxy of `tag` at `idx`, or null.
ContainerBox* ToContainerBox(lua_State* L, int idx, const void* tag);

template <class T>
T* ReadObject(lua_State* L, int idx, const ArgContext& ctx, bool allowNil) {
  using U = std::remove_cv_t<T>;
  if (lua_isnoneornil(L, idx)) {
    if (allowNil) return nullptr;
    ThrowBadValue(ctx, ExpectedText(L, idx, TypeName(L, TagOf<U>())));
  }
  ObjectBox* box = ToObjectBox(L, idx);
  if constexpr (DescribedType<U>) {
    if (box == nullptr) {
      bool dead = false;
      if (U* p = DescribedAt<U>(L, idx, &dead).get()) return p;
      if (dead) ThrowBadValue(ctx, "destroyed object");
    }
  }
  if (box == nullptr) ThrowBadValue(ctx, ExpectedText(L, idx, TypeName(L, TagOf<U>())));
  if constexpr (EngineType<U>) {
    Engine::EngineObject* object = box->handle.Get();
    if (object == nullptr) {
      if (box->handle.InstanceId() != 0) ThrowBadValue(ctx, "destroyed object");
      ThrowBadValue(ctx, ExpectedText(L, idx, TypeName(L, TagOf<U>())));
    }
    if (U* p = dynamic_cast<U*>(object)) return p;
  } else {
    void* p = box->tag == TagOf<U>() ? box->raw : UpcastBox(L, idx, *box, TagOf<U>());
    if (p != nullptr) return static_cast<U*>(p);
  }
  ThrowBadValue(ctx, ExpectedText(L, idx, TypeName(L, TagOf<U>())));
}

// 2 when the value at `idx` is an object of T (or derived), else 0.
template <class T>
int MatchObject(lua_State* L, int idx) {
  using U = std::remove_cv_t<T>;
  ObjectBox* box = ToObjectBox(L, idx);
  if constexpr (DescribedType<U>) {
    if (box == nullptr) return DescribedAt<U>(L, idx) != nullptr ? 2 : 0;
  }
  if (box == nullptr) return 0;
  if constexpr (EngineType<U>) {
    return dynamic_cast<U*>(box->handle.Get()) != nullptr ? 2 : 0;
  } else {
    return box->tag == TagOf<U>() || UpcastBox(L, idx, *box, TagOf<U>()) != nullptr ? 2 : 0;
  }
}

template <class T>
void PushShared(lua_State* L, const std::shared_ptr<T>& p) {
  using U = std::remove_cv_t<T>;
  if (p == nullptr) {
    lua_pushnil(L);
  } else if constexpr (EngineType<U>) {
    if (p->IsDestroyed()) {
      lua_pushnil(L);
      return;
    }
    const std::type_info& type = typeid(*p);
    const void* tag = type == typeid(U) ? TagOf<U>() : DynamicEngineTag(L, type, TagOf<U>());
    PushObjectBox(L, ObjectBox{tag, {}, Engine::Handle<Engine::EngineObject>(p), nullptr});
  } else {
    if constexpr (DescribedType<U>) {
      if (!IsBoundTag(L, TagOf<U>())) {
        const bool onlyHolder = p.use_count() == 1;  // before the cast makes a second
        PushSharedObject(L, std::const_pointer_cast<U>(p), onlyHolder);
        return;
      }
    }
    auto owned = std::const_pointer_cast<U>(p);
    void* raw = owned.get();
    PushObjectBox(L, ObjectBox{TagOf<U>(), std::move(owned), {}, raw});
  }
}

}  // namespace detail

// A native class: userdata (see above). Read gives a reference to the
// object the script holds.
template <class T>
struct Marshal {
  static_assert(std::is_class_v<T>, "this type has no script form");
  static void Push(lua_State* L, const T& value) {
    static_assert(!EngineType<T>, "push engine objects by handle");
    detail::PushShared(L, std::make_shared<T>(value));
  }
  static T& Read(lua_State* L, int idx, const ArgContext& ctx) {
    return *detail::ReadObject<T>(L, idx, ctx, false);
  }
  static int Match(lua_State* L, int idx) { return detail::MatchObject<T>(L, idx); }
};

template <>
struct Marshal<bool> {
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
  static bool Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_type(L, idx) != LUA_TBOOLEAN) ThrowBadValue(ctx, ExpectedText(L, idx, "boolean"));
    return lua_toboolean(L, idx) != 0;
  }
  static int Match(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN ? 2 : 0; }
};

namespace detail {
// The integer at `idx` when it is integral; throws otherwise.
lua_Integer ReadInteger(lua_State* L, int idx, const ArgContext& ctx);
// 2 for an integer, 1 for an integral float, 0 otherwise; `value` set
// when not 0.
int MatchInteger(lua_State* L, int idx, lua_Integer& value);
}  // namespace detail

template <std::integral T>
  requires(!std::same_as<T, bool>)
struct Marshal<T> {
  static void Push(lua_State* L, T value) {
    // Above the signed range, unsigned values wrap as Lua's own do.
    lua_pushinteger(L, static_cast<lua_Integer>(value));
  }
  static T Read(lua_State* L, int idx, const ArgContext& ctx) {
    const lua_Integer v = detail::ReadInteger(L, idx, ctx);
    if (!std::in_range<T>(v)) ThrowBadValue(ctx, "integer out of range");
    return static_cast<T>(v);
  }
  static int Match(lua_State* L, int idx) {
    lua_Integer v = 0;
    const int score = detail::MatchInteger(L, idx, v);
    return score != 0 && std::in_range<T>(v) ? score : 0;
  }
};

template <std::floating_point T>
struct Marshal<T> {
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  static T Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_type(L, idx) != LUA_TNUMBER) ThrowBadValue(ctx, ExpectedText(L, idx, "number"));
    return static_cast<T>(lua_tonumber(L, idx));
  }
  static int Match(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) return 0;
    return lua_isinteger(L, idx) ? 1 : 2;
  }
};

template <class T>
  requires std::is_enum_v<T>
struct Marshal<T> {
  using Under = std::underlying_type_t<T>;
  static void Push(lua_State* L, T value) { Marshal<Under>::Push(L, static_cast<Under>(value)); }
  static T Read(lua_State* L, int idx, const ArgContext& ctx) {
    return static_cast<T>(Marshal<Under>::Read(L, idx, ctx));
  }
  static int Match(lua_State* L, int idx) { return Marshal<Under>::Match(L, idx); }
};

template <>
struct Marshal<std::string> {
  static void Push(lua_State* L, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
  }
  static std::string Read(lua_State* L, int idx, const ArgContext& ctx);
  static int Match(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING ? 2 : 0; }
};

template <>
struct Marshal<CommonLang::Str> {
  static void Push(lua_State* L, const CommonLang::Str& value);
  static CommonLang::Str Read(lua_State* L, int idx, const ArgContext& ctx);
  static int Match(lua_State* L, int idx);
};

template <class T>
struct Marshal<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value) {
      Marshal<T>::Push(L, *value);
    } else {
      lua_pushnil(L);
    }
  }
  static std::optional<T> Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return std::nullopt;
    return std::optional<T>(Marshal<T>::Read(L, idx, ctx));
  }
  static int Match(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? 1 : Marshal<T>::Match(L, idx); }
};

// Any script value, kept in its state: nil reads as an empty reference
// and an empty reference pushes nil. Pushing a reference into another
// state, or into one that was closed or replaced, throws LuaError; the
// coroutines of its state count as that state. As a parameter it takes
// every kind, so any overload naming the kind wins.
template <>
struct Marshal<LuaRef> {
  static void Push(lua_State* L, const LuaRef& value);
  static LuaRef Read(lua_State* L, int idx, const ArgContext& ctx);
  static int Match(lua_State*, int) { return 1; }
};

// A native object by pointer: nil <-> null. Only engine objects can be
// pushed by pointer (a plain pointer says nothing of who owns it).
template <class T>
struct Marshal<T*> {
  using U = std::remove_cv_t<T>;
  static void Push(lua_State* L, T* value) {
    static_assert(EngineType<U>, "push plain objects by shared_ptr or by value");
    Engine::Handle<U> h = Engine::HandleOf(const_cast<U*>(value));
    detail::PushShared(L, h ? std::shared_ptr<U>(h.Get()->shared_from_this(), h.Get()) : nullptr);
  }
  static T* Read(lua_State* L, int idx, const ArgContext& ctx) {
    return detail::ReadObject<U>(L, idx, ctx, true);
  }
  static int Match(lua_State* L, int idx) { return lua_isnil(L, idx) ? 1 : detail::MatchObject<U>(L, idx); }
};

template <class T>
struct Marshal<std::shared_ptr<T>> {
  using U = std::remove_cv_t<T>;
  static void Push(lua_State* L, const std::shared_ptr<T>& value) { detail::PushShared(L, value); }
  static std::shared_ptr<T> Read(lua_State* L, int idx, const ArgContext& ctx) {
    U* p = detail::ReadObject<U>(L, idx, ctx, true);
    if (p == nullptr) return nullptr;
    if constexpr (EngineType<U>) {
      return std::shared_ptr<T>(p->shared_from_this(), p);
    } else if constexpr (detail::DescribedType<U>) {
      if (detail::ToObjectBox(L, idx) == nullptr) return detail::DescribedAt<U>(L, idx);
      return std::shared_ptr<T>(detail::ToObjectBox(L, idx)->strong, p);
    } else {
      return std::shared_ptr<T>(detail::ToObjectBox(L, idx)->strong, p);
    }
  }
  static int Match(lua_State* L, int idx) { return lua_isnil(L, idx) ? 1 : detail::MatchObject<U>(L, idx); }
};

// An engine object by weak handle; a destroyed object reads as an empty
// handle, as nil does.
template <class T>
struct Marshal<Engine::Handle<T>> {
  static void Push(lua_State* L, const Engine::Handle<T>& value) {
    T* p = value.Get();
    detail::PushShared(L, p != nullptr ? std::shared_ptr<T>(p->shared_from_this(), p) : nullptr);
  }
  static Engine::Handle<T> Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return {};
    detail::ObjectBox* box = detail::ToObjectBox(L, idx);
    if (box != nullptr && box->handle.Get() == nullptr && box->handle.InstanceId() != 0) return {};
    return Engine::HandleOf(detail::ReadObject<T>(L, idx, ctx, false));
  }
  static int Match(lua_State* L, int idx) { return lua_isnil(L, idx) ? 1 : detail::MatchObject<T>(L, idx); }
};

// --- Container proxies ---

namespace detail {

template <class C>
struct ListAccess;

template <class E>
struct ListAccess<std::vector<E>> {
  using Element = E;
  static size_t Size(const std::vector<E>& c) { return c.size(); }
  static E Get(const std::vector<E>& c, size_t i) { return c[i]; }
  static void Set(std::vector<E>& c, size_t i, E v) { c[i] = std::move(v); }
  static void Add(std::vector<E>& c, E v) { c.push_back(std::move(v)); }
  static void Clear(std::vector<E>& c) { c.clear(); }
  static bool Contains(const std::vector<E>& c, const E& v) {
    for (const auto& item : c)
      if (item == v) return true;
    return false;
  }
  static bool Remove(std::vector<E>& c, const E& v) {
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (*it == v) {
        c.erase(it);
        return true;
      }
    }
    return false;
  }
};

template <class E>
struct ListAccess<CommonLang::List<E>> {
  using Element = E;
  static size_t Size(const CommonLang::List<E>& c) { return static_cast<size_t>(c.Count()); }
  static E Get(const CommonLang::List<E>& c, size_t i) { return c[static_cast<int32_t>(i)]; }
  static void Set(CommonLang::List<E>& c, size_t i, E v) { c.Set(static_cast<int32_t>(i), std::move(v)); }
  static void Add(CommonLang::List<E>& c, E v) { c.Add(std::move(v)); }
  static void Clear(CommonLang::List<E>& c) { c.Clear(); }
  static bool Contains(const CommonLang::List<E>& c, const E& v) { return c.Contains(v); }
  static bool Remove(CommonLang::List<E>& c, const E& v) { return c.Remove(v); }
};

// The 0-based slot of the number at `idx` when it names an element of a
// container of `size` (up to `size` itself when `append`), else -1.
int64_t ProxySlot(lua_State* L, int idx, size_t size, bool append);
// Raises "'<what>' has no member '<key>'" for the key at `idx`.
[[noreturn]] void ThrowNoMember(lua_State* L, std::string_view what, int idx);

// What the list and map proxies share: the proxy of `C` keeps the
// container alive and reads as it.
template <class C, class Proxy>
struct ContainerProxy {
  static void Push(lua_State* L, const std::shared_ptr<C>& container) {
    if (container == nullptr) {
      lua_pushnil(L);
      return;
    }
    PushContainerBox(L, TagOf<C>(), ContainerBox{container, container.get()}, Build);
  }
  static std::shared_ptr<C> Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    ContainerBox* box = ToContainerBox(L, idx, TagOf<C>());
    if (box == nullptr) ThrowBadValue(ctx, ExpectedText(L, idx, Proxy::kName));
    return std::static_pointer_cast<C>(box->keep);
  }
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    return ToContainerBox(L, idx, TagOf<C>()) != nullptr ? 2 : 0;
  }

 protected:
  // The container of a metamethod's proxy: Lua calls those only for it.
  static C& Self(lua_State* L) { return *static_cast<C*>(static_cast<ContainerBox*>(lua_touserdata(L, 1))->raw); }
  // pairs(proxy): the proxy's Next from the start.
  static int Pairs(lua_State* L) {
    lua_pushcfunction(L, Proxy::Next);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
  }
  static void Build(lua_State* L) {
    const luaL_Reg functions[] = {{"__index", Proxy::Index}, {"__newindex", Proxy::NewIndex},
                                  {"__len", Proxy::Len},     {"__pairs", Pairs},
                                  {nullptr, nullptr}};
    luaL_setfuncs(L, functions, 0);
    lua_pushstring(L, Proxy::kName);
    lua_setfield(L, -2, "__name");
  }
  // The container of the proxy at `idx`, or null when it is none.
  static C* Find(lua_State* L, int idx) {
    ContainerBox* box = ToContainerBox(L, idx, TagOf<C>());
    return box != nullptr ? static_cast<C*>(box->raw) : nullptr;
  }
};

template <class C>
struct ListProxy : ContainerProxy<C, ListProxy<C>> {
  using A = ListAccess<C>;
  using E = typename A::Element;
  static constexpr const char* kName = "native list";

 private:
  friend struct ContainerProxy<C, ListProxy<C>>;
  using ContainerProxy<C, ListProxy<C>>::Self;
  using ContainerProxy<C, ListProxy<C>>::Find;

  // The list a method was called on.
  static C& Target(lua_State* L, const char* method) {
    if (C* c = Find(L, 1)) return *c;
    throw LuaError(std::string("list method '") + method + "' needs its list: call it as list:" + method + "(...)");
  }
  static E Element(lua_State* L, int idx, const char* function) {
    return Marshal<E>::Read(L, idx, ArgContext{function, 1, {}});
  }

  static int Index(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      C& c = Self(L);
      if (lua_type(L, 2) == LUA_TNUMBER) {
        const int64_t slot = ProxySlot(L, 2, A::Size(c), false);
        if (slot < 0) {
          lua_pushnil(L);
        } else {
          Marshal<E>::Push(L, A::Get(c, static_cast<size_t>(slot)));
        }
        return 1;
      }
      const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
      const std::string_view name(key);
      if (name == "Count") {
        lua_pushinteger(L, static_cast<lua_Integer>(A::Size(c)));
      } else if (name == "Add") {
        lua_pushcfunction(L, Add);
      } else if (name == "Clear") {
        lua_pushcfunction(L, Clear);
      } else if (name == "Contains") {
        lua_pushcfunction(L, Contains);
      } else if (name == "Remove") {
        lua_pushcfunction(L, Remove);
      } else {
        ThrowNoMember(L, kName, 2);
      }
      return 1;
    });
  }
  static int NewIndex(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      C& c = Self(L);
      const size_t size = A::Size(c);
      const int64_t slot = lua_type(L, 2) == LUA_TNUMBER ? ProxySlot(L, 2, size, true) : -1;
      if (slot < 0) {
        if (lua_type(L, 2) != LUA_TNUMBER) ThrowNoMember(L, kName, 2);
        throw LuaError("list index out of range (1 to " + std::to_string(size + 1) + ")");
      }
      E value = Element(L, 3, "a list element");
      if (static_cast<size_t>(slot) == size) {
        A::Add(c, std::move(value));
      } else {
        A::Set(c, static_cast<size_t>(slot), std::move(value));
      }
      return 0;
    });
  }
  static int Len(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(A::Size(Self(L))));
    return 1;
  }
  static int Add(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      C& c = Target(L, "Add");
      A::Add(c, Element(L, 2, "list:Add"));
      return 0;
    });
  }
  static int Clear(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      A::Clear(Target(L, "Clear"));
      return 0;
    });
  }
  static int Contains(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      C& c = Target(L, "Contains");
      lua_pushboolean(L, A::Contains(c, Element(L, 2, "list:Contains")) ? 1 : 0);
      return 1;
    });
  }
  static int Remove(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      C& c = Target(L, "Remove");
      lua_pushboolean(L, A::Remove(c, Element(L, 2, "list:Remove")) ? 1 : 0);
      return 1;
    });
  }
  // next(list, i): element i + 1, while there is one.
  static int Next(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      C& c = Target(L, "pairs");
      const lua_Integer i = lua_isnil(L, 2) ? 0 : lua_tointeger(L, 2);
      if (i < 0 || static_cast<uint64_t>(i) >= A::Size(c)) {
        lua_pushnil(L);
        return 1;
      }
      lua_pushinteger(L, i + 1);
      Marshal<E>::Push(L, A::Get(c, static_cast<size_t>(i)));
      return 2;
    });
  }
};

template <class M>
struct MapProxy : ContainerProxy<M, MapProxy<M>> {
  using V = typename M::mapped_type;
  static constexpr const char* kName = "native map";

 private:
  friend struct ContainerProxy<M, MapProxy<M>>;
  using ContainerProxy<M, MapProxy<M>>::Self;
  using ContainerProxy<M, MapProxy<M>>::Find;

  static std::string Key(lua_State* L, int idx) {
    size_t size = 0;
    const char* text = lua_tolstring(L, idx, &size);
    return std::string(text, size);
  }
  static int Index(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      M& m = Self(L);
      if (lua_type(L, 2) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
      }
      const auto it = m.find(Key(L, 2));
      if (it == m.end()) {
        lua_pushnil(L);
      } else {
        Marshal<V>::Push(L, it->second);
      }
      return 1;
    });
  }
  static int NewIndex(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      M& m = Self(L);
      if (lua_type(L, 2) != LUA_TSTRING) throw LuaError(ExpectedText(L, 2, "string key"));
      std::string key = Key(L, 2);
      if (lua_isnil(L, 3)) {
        m.erase(key);
        return 0;
      }
      const std::string what = "map entry '" + key + "'";
      m.insert_or_assign(std::move(key), Marshal<V>::Read(L, 3, ArgContext{what, ArgContext::kValue, {}}));
      return 0;
    });
  }
  static int Len(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(Self(L).size()));
    return 1;
  }
  // next(map, key): the entry after `key` in key order.
  static int Next(lua_State* L) {
    return NativeGuard(L, [L]() -> int {
      M* found = Find(L, 1);
      if (found == nullptr) throw LuaError(ExpectedText(L, 1, kName));
      M& m = *found;
      const auto it = lua_isnil(L, 2) ? m.begin() : m.upper_bound(Key(L, 2));
      if (it == m.end()) {
        lua_pushnil(L);
        return 1;
      }
      lua_pushlstring(L, it->first.data(), it->first.size());
      Marshal<V>::Push(L, it->second);
      return 2;
    });
  }
};

}  // namespace detail

template <class E>
struct Marshal<std::shared_ptr<std::vector<E>>> : detail::ListProxy<std::vector<E>> {};

// A vector by value: pushed as a proxy of a copy; read from a list proxy
// of its type (a copy) or from a table's sequence 1..#t. A vector of
// move-only elements (LuaRef) is read from a table only.
template <class E>
struct Marshal<std::vector<E>> {
  using Proxy = detail::ListProxy<std::vector<E>>;
  static void Push(lua_State* L, const std::vector<E>& value) {
    Proxy::Push(L, std::make_shared<std::vector<E>>(value));
  }
  static std::vector<E> Read(lua_State* L, int idx, const ArgContext& ctx) {
    if (lua_type(L, idx) == LUA_TTABLE) {
      idx = lua_absindex(L, idx);
      const auto n = static_cast<lua_Integer>(lua_rawlen(L, idx));
      std::vector<E> out;
      out.reserve(static_cast<size_t>(n));
      for (lua_Integer i = 1; i <= n; ++i) {
        if (!lua_checkstack(L, 2)) throw LuaError("script stack overflow");
        lua_rawgeti(L, idx, i);
        const std::string what = "element " + std::to_string(i) + " of " +
                                 (ctx.position >= 1 ? "argument #" + std::to_string(ctx.position) + " to '" +
                                                          std::string(ctx.function) + "'"
                                                    : std::string(ctx.function));
        try {
          out.push_back(Marshal<E>::Read(L, -1, ArgContext{what, ArgContext::kValue, {}}));
        } catch (const std::exception&) {  // Lua's own errors reset the stack
          lua_pop(L, 1);
          throw;
        }
        lua_pop(L, 1);
      }
      return out;
    }
    if constexpr (std::is_copy_constructible_v<E>) {
      if (!ToContainerBoxOf(L, idx)) ThrowBadValue(ctx, ExpectedText(L, idx, "table or native list"));
      return *Proxy::Read(L, idx, ctx);
    } else {  // no native list of these can be copied
      ThrowBadValue(ctx, ExpectedText(L, idx, "table"));
    }
  }
  static int Match(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TTABLE) return 1;
    return std::is_copy_constructible_v<E> && ToContainerBoxOf(L, idx) ? 2 : 0;
  }

 private:
  static bool ToContainerBoxOf(lua_State* L, int idx) {
    return detail::ToContainerBox(L, idx, TagOf<std::vector<E>>()) != nullptr;
  }
};
template <class E>
struct Marshal<std::shared_ptr<CommonLang::List<E>>> : detail::ListProxy<CommonLang::List<E>> {};
template <class V>
struct Marshal<std::shared_ptr<std::map<std::string, V>>> : detail::MapProxy<std::map<std::string, V>> {};

// The marshaller of a parameter or result type: references and top-level
// const name the value type.
template <class T>
using MarshalOf = Marshal<std::remove_cvref_t<T>>;

// Pushes `value` as its script form.
template <class T>
void Push(lua_State* L, const T& value) {
  MarshalOf<T>::Push(L, value);
}

// Reads the value at `idx` as a T; throws LuaError when it does not fit.
template <class T>
decltype(auto) Read(lua_State* L, int idx, const ArgContext& ctx = {"a value", ArgContext::kValue, {}}) {
  return MarshalOf<T>::Read(L, idx, ctx);
}

}  // namespace Platform::Lua
