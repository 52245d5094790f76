// The runtime library's types that scripts reach (the universal object, a
// list of ints, three callback types) and the binding layer's reference
// to a script table.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <lua.hpp>

#include "base/binding/type_meta.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/lua/platform_lua_types.h"

namespace Platform::Lua {

namespace {

using CommonLang::Object;

// True iff the two values are one and the same (no __eq); an empty
// reference counts as nil.
bool RuntimeSameValue(const LuaRef& a, const LuaRef& b) {
  // The first value pushed must come from a reference that is not empty, since it supplies the
  // state. If `a` is empty, `b` is pushed first and `a` second; the order does not matter to the
  // comparison.
  const LuaRef& some = a.IsEmpty() ? b : a;
  if (some.IsEmpty()) return true;
  const auto lock = some.Lock();
  lua_State* L = some.Push();
  // The height before the push: with 3 values there already, the top is now 4 and `base` is 3.
  // Resetting to it also clears a half-finished Push.
  const int base = lua_gettop(L) - 1;
  try {
    Push(L, &some == &a ? b : a);
  } catch (const std::exception&) {
    lua_settop(L, base);
    throw;
  }
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_settop(L, base);
  return same;
}

// A second reference to the value `ref` holds.
LuaRef RuntimeCopyRef(const LuaRef& ref) {
  // The value goes over the Lua stack: Push puts it there and Pop takes it into a new reference,
  // leaving the stack level.
  if (ref.IsEmpty()) return {};
  const auto lock = ref.Lock();
  lua_State* L = ref.Push();
  return LuaRef::Pop(CoreFor(L), L);
}

// Equals answers false for a null argument before it dereferences it. ReferenceEquals compares
// script values through RuntimeSameValue, so it takes nil and plain tables as well as objects.
ClassBinder<Object> RuntimeObjectBinder() {
  ClassBinder<Object> b("Object");
  b.Constructor<>()
      .Method("ToString", [](const Object& o) { return o.ToString().str(); })
      .Method("Equals", [](const Object& o, const std::shared_ptr<Object>& other) { return other != nullptr && o.Equals(*other); },
              {"obj"})
      .Method("GetHashCode", &Object::GetHashCode)
      .Method("GetType", [](const Object& o) { return o.GetTypeMeta().FullName(); })
      .Static("ReferenceEquals", &RuntimeSameValue, {"objA", "objB"});
  return b;
}

// An empty type that gives the List_int class a C++ type of its own to bind. Its New returns a
// CommonLang::List<int32_t>, not an instance of this struct.
struct RuntimeIntListFacade {};

ClassBinder<RuntimeIntListFacade> RuntimeIntListBinder() {
  using IntList = CommonLang::List<int32_t>;
  ClassBinder<RuntimeIntListFacade> b("List_int");
  b.Static("New", [] { return CommonLang::New<IntList>(); })
      .Static("New",
              [](const std::vector<int32_t>& items) {
                auto list = CommonLang::New<IntList>();
                for (const int32_t item : items) list->Add(item);
                return list;
              },
              {"collection"});
  return b;
}

// A callback scripts hold and call: made from a script function (New) or
// handed out by native code; Invoke calls it, nothing when it is empty.
template <class... A>
struct RuntimeCallback {
  std::function<void(A...)> call;

  void Invoke(A... args) const {
    if (call) call(args...);
  }
};

// `params` names the arguments of Invoke, one for each type in `A`. Each argument list makes a
// distinct RuntimeCallback type, and so a distinct bound class.
template <class... A>
ClassBinder<RuntimeCallback<A...>> RuntimeCallbackBinder(const char* name, std::vector<std::string> params) {
  using C = RuntimeCallback<A...>;
  ClassBinder<C> b(name);
  b.Static("New", [](std::function<void(A...)> f) { return C{std::move(f)}; }, {"method"})
      .Method("Invoke", &C::Invoke, std::move(params));
  return b;
}

// The binding layer's hold on a script table: reads and writes through
// the table's metamethods, and calls of its functions, each in a
// protected call, so a failing script comes back as a script error.
struct RuntimeTableRef {
  LuaRef table;
};

// Runs inside ProtectedCall, because lua_gettable may run an __index metamethod and raise an
// error. The table is argument 1; the key on top is replaced by the value.
int RuntimeTableGet(lua_State* L) {  // (t, k) -> t[k]
  lua_gettable(L, 1);
  return 1;
}

int RuntimeTableSet(lua_State* L) {  // (t, k, v)
  lua_settable(L, 1);
  return 0;
}

// An __len metamethod may return a value of any kind, which is why Length checks the result.
int RuntimeTableLength(lua_State* L) {  // (t) -> #t
  lua_len(L, 1);
  return 1;
}

// Pushes `f`, the table and `args` onto the table's state and calls `f`
// with them, keeping `results` results (0 or 1).
template <class... V>
LuaRef RuntimeTableApply(const RuntimeTableRef& ref, lua_CFunction f, int results, const V&... args) {
  // The state after Dispose, which leaves an empty reference behind.
  if (ref.table.IsEmpty()) throw LuaError("LuaTable: the reference was disposed");
  const auto lock = ref.table.Lock();
  lua_State* L = ref.table.Push();
  const int base = lua_gettop(L) - 1;
  try {
    // Room is reserved before pushing, as the Lua C API does not grow the stack on its own.
    if (!lua_checkstack(L, static_cast<int>(sizeof...(V)) + 2)) throw LuaError("script stack overflow");
    lua_pushcfunction(L, f);
    // Moves the function below the table, which so becomes argument 1. For Set the stack is then
    // f, t, k, v: two values in `args` plus the table make the 3 arguments passed below.
    lua_insert(L, -2);
    (Push(L, args), ...);
  } catch (const std::exception&) {
    lua_settop(L, base);
    throw;
  }
  ProtectedCall(L, static_cast<int>(sizeof...(V)) + 1, results, "LuaTable");
  if (results == 0) return {};
  return LuaRef::Pop(CoreFor(L), L);
}

LuaRef RuntimeTableRead(const RuntimeTableRef& ref, const LuaRef& key) {
  return RuntimeTableApply(ref, &RuntimeTableGet, 1, key);
}

// Calls t[name](t, args...) and returns its first result.
template <class... V>
LuaRef RuntimeTableCall(const RuntimeTableRef& ref, const std::string& name, const V&... args) {
  // The lookup honours __index, so a function inherited through a metatable is found too.
  const LuaRef fn = RuntimeTableApply(ref, &RuntimeTableGet, 1, name);
  {
    const auto lock = fn.Lock();
    lua_State* L = fn.Push();
    const int kind = lua_type(L, -1);
    lua_pop(L, 1);
    // Nil alone is refused here. Any other value goes on to the call, so a table with a __call
    // metamethod works and a plain number ends in a script error.
    if (kind == LUA_TNIL) throw LuaError("LuaTable.Call: the table has no function '" + name + "'");
  }
  const auto lock = ref.table.Lock();
  lua_State* L = fn.Push();
  const int base = lua_gettop(L) - 1;
  try {
    if (!lua_checkstack(L, static_cast<int>(sizeof...(V)) + 1)) throw LuaError("script stack overflow");
    // The table goes in as the first argument, as in t:name(...). With two values in `args` the
    // call gets 3 arguments.
    Push(L, ref.table);
    (Push(L, args), ...);
  } catch (const std::exception&) {
    lua_settop(L, base);
    throw;
  }
  ProtectedCall(L, static_cast<int>(sizeof...(V)) + 1, 1, name);
  return LuaRef::Pop(CoreFor(L), L);
}

// Dispose swaps the held reference for an empty one. Get, Set, Length and Call then throw from
// RuntimeTableApply, while the `table` property gives an empty reference. The Call overloads take
// zero to three script arguments after the name.
ClassBinder<RuntimeTableRef> RuntimeTableRefBinder() {
  ClassBinder<RuntimeTableRef> b("LuaTable");
  b.Static("New",
           [](LuaRef table) {
             {
               // The inner block ends the lock before `table` is moved into the new object. An
               // empty reference leaves `L` null and is refused like any value that is not a
               // table.
               const auto lock = table.Lock();
               lua_State* L = table.IsEmpty() ? nullptr : table.Push();
               const bool isTable = L != nullptr && lua_type(L, -1) == LUA_TTABLE;
               if (L != nullptr) lua_pop(L, 1);
               if (!isTable) throw LuaError("LuaTable.New: a table expected");
             }
             return std::make_shared<RuntimeTableRef>(RuntimeTableRef{std::move(table)});
           },
           {"table"})
      .Method("Get", &RuntimeTableRead, {"key"})
      .Method("Set",
              [](const RuntimeTableRef& ref, const LuaRef& key, const LuaRef& value) {
                RuntimeTableApply(ref, &RuntimeTableSet, 0, key, value);
              },
              {"key", "value"})
      .Property("Length",
                [](const RuntimeTableRef& ref) {
                  const LuaRef length = RuntimeTableApply(ref, &RuntimeTableLength, 1);
                  const auto lock = length.Lock();
                  lua_State* L = length.Push();
                  lua_Integer n = 0;
                  // lua_isinteger does not convert: 3 passes, while 3.0 or "3" from an __len
                  // metamethod is refused. The value is popped before the throw to keep the stack
                  // level.
                  const bool integral = lua_isinteger(L, -1) != 0;
                  if (integral) n = lua_tointeger(L, -1);
                  lua_pop(L, 1);
                  if (!integral) throw LuaError("LuaTable.Length: the table's length is no integer");
                  return static_cast<int64_t>(n);
                })
      .Property("table", [](const RuntimeTableRef& ref) { return RuntimeCopyRef(ref.table); })
      .Method("Call", [](const RuntimeTableRef& ref, const std::string& name) { return RuntimeTableCall(ref, name); },
              {"name"})
      .Method("Call",
              [](const RuntimeTableRef& ref, const std::string& name, const LuaRef& a) {
                return RuntimeTableCall(ref, name, a);
              },
              {"name", "arg1"})
      .Method("Call",
              [](const RuntimeTableRef& ref, const std::string& name, const LuaRef& a, const LuaRef& c) {
                return RuntimeTableCall(ref, name, a, c);
              },
              {"name", "arg1", "arg2"})
      .Method("Call",
              [](const RuntimeTableRef& ref, const std::string& name, const LuaRef& a, const LuaRef& c,
                 const LuaRef& d) { return RuntimeTableCall(ref, name, a, c, d); },
              {"name", "arg1", "arg2", "arg3"})
      .Method("Dispose", [](RuntimeTableRef& ref) { ref.table = LuaRef(); });
  return b;
}

}  // namespace

// The first argument is just the registry's key; scripts see the namespace and the binder's name,
// as in System.Collections.Generic.List_int. The namespace must be passed, because these keys hold
// no "." or "::" and ScriptNamespace would give an empty one, placing the classes among the
// globals.
void RegisterRuntimeLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("runtime: universal object", "System", &RuntimeObjectBinder);
  registry.AddBinder("runtime: list of int", "System.Collections.Generic", &RuntimeIntListBinder);
  // AddBinder calls its maker without arguments, so a lambda supplies the class name and parameter
  // names.
  registry.AddBinder("runtime: callback taking a string", "System", [] {
    return RuntimeCallbackBinder<std::string>("Action_string", {"obj"});
  });
  registry.AddBinder("runtime: callback taking a scene object", "System", [] {
    return RuntimeCallbackBinder<Engine::Handle<Engine::SceneObject>>("Action_GameObject", {"obj"});
  });
  registry.AddBinder("runtime: event-handler callback", "System", [] {
    return RuntimeCallbackBinder<const LuaRef&, const LuaRef&>("EventHandler", {"sender", "e"});
  });
  registry.AddBinder("package: script-table reference", "", &RuntimeTableRefBinder);
}

}  // namespace Platform::Lua
