/*
 * Connects calls in both directions: script calls reach native overloads, and script functions are
 * kept for native callers. A pushed closure carries its overload set as upvalue 1;
 * DispatchOverloads fetches that set and runs CallOverloads under NativeGuard, which covers both
 * the choice and the call itself. In the other direction, KeepFunction checks that a value is a
 * function before wrapping a reference to it in a ScriptFunction, whose copies share that
 * reference.
 */
#include "platform/lua/lua_delegate.h"

#include <new>
#include <set>

#include "platform/engine/engine_log.h"

namespace Platform::Lua::detail {

namespace {

// "(number, string)": the kinds of the arguments from `first` on.
std::string ArgumentKinds(lua_State* L, int first) {
  std::string kinds = "(";
  for (int i = first; i <= lua_gettop(L); ++i) {
    if (i > first) kinds += ", ";
    kinds += luaL_typename(L, i);
  }
  return kinds + ")";
}

int ArgumentsShown(const Overload& o) {
  return o.method ? o.arity - 1 : o.arity;
}

// Runs the destructor without a delete, because the memory belongs to Lua's userdata.
int CollectOwnedOverloads(lua_State* L) {
  static_cast<OverloadSet*>(lua_touserdata(L, 1))->~OverloadSet();
  return 0;
}

}  // namespace

int CallOverloads(lua_State* L, const OverloadSet& set) {
  const int argc = lua_gettop(L);
  const Overload* chosen = nullptr;
  int byArity = 0;
  for (const Overload& o : set) {
    if (o.arity == argc) {
      ++byArity;
      if (chosen == nullptr) chosen = &o;
    }
  }
  // A lone arity match skips scoring, so an argument of the wrong kind is left for the overload's
  // own reads to report.
  if (byArity > 1) {
    chosen = nullptr;
    // A misfit also scores -1, so the strict comparison never picks one and keeps the earlier of
    // equals: scores -1, 4, 4 choose the second overload.
    int best = -1;
    for (const Overload& o : set) {
      if (o.arity != argc) continue;
      const int score = o.score(L);
      if (score > best) {
        best = score;
        chosen = &o;
      }
    }
    if (chosen == nullptr) {
      const Overload& first = set.front();
      throw LuaError("no overload of '" + first.function + "' takes " +
                     ArgumentKinds(L, first.method ? 2 : 1));
    }
  }
  if (chosen == nullptr) {
    const Overload& first = set.front();
    // The set sorts the counts and merges equal ones. Methods of arity 2 and 3 called with four
    // Lua arguments give "takes 1 or 2 argument(s), got 3", the object being left out.
    std::set<int> shownCounts;
    for (const Overload& o : set) shownCounts.insert(ArgumentsShown(o));
    std::string counts;
    for (const int n : shownCounts) {
      if (!counts.empty()) counts += " or ";
      counts += std::to_string(n);
    }
    const int shown = first.method ? argc - 1 : argc;
    if (first.method && argc == 0)
      throw LuaError("'" + first.function + "' needs its object: call it as obj:Name(...)");
    throw LuaError("'" + first.function + "' takes " + counts + " argument(s), got " + std::to_string(shown));
  }
  return chosen->call(L, *chosen);
}

int DispatchOverloads(lua_State* L) {
  const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
  return NativeGuard(L, [L, set]() -> int { return CallOverloads(L, *set); });
}

void PushOverloads(lua_State* L, const OverloadSet* set) {
  lua_pushlightuserdata(L, const_cast<OverloadSet*>(set));
  lua_pushcclosure(L, DispatchOverloads, 1);
}

void PushOwnedOverloads(lua_State* L, OverloadSet set) {
  // Room for the userdata, its metatable and the collector function.
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  void* memory = lua_newuserdatauv(L, sizeof(OverloadSet), 0);
  new (memory) OverloadSet(std::move(set));
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, CollectOwnedOverloads);
  lua_setfield(L, -2, "__gc");
  // Attached only once the set is constructed, since __gc destroys it, and with __gc already in
  // the table, since Lua marks an object for finalization at this point.
  lua_setmetatable(L, -2);
  // The closure holds the userdata as its upvalue, so the set lives as long as the function.
  lua_pushcclosure(L, DispatchOverloads, 1);
}

bool ScriptFunction::PushInto(lua_State* L) const {
  if (!mRef->IsValid()) return false;
  return MoveOnto(mRef->Push(), L);
}

bool ScriptFunction::ScriptRunning() const {
  const auto guard = Lock();
  if (!mRef->IsValid()) return false;
  // Pushed only to learn the thread, then dropped; level 0 exists there only while some function
  // is running.
  lua_State* L = mRef->Push();
  lua_pop(L, 1);
  lua_Debug frame;
  return lua_getstack(L, 0, &frame) != 0;
}

bool ScriptFunction::Is(lua_State* L, int idx) const {
  // Made absolute first, because the push below would shift a relative index such as -1.
  idx = lua_absindex(L, idx);
  if (!PushInto(L)) return false;
  const bool same = lua_rawequal(L, -1, idx) != 0;
  lua_pop(L, 1);
  return same;
}

ScriptFunction KeepFunction(lua_State* L, int idx, std::string name, ScriptErrors errors) {
  if (lua_type(L, idx) != LUA_TFUNCTION) throw LuaError(ExpectedText(L, idx, "function"));
  return ScriptFunction(std::make_shared<LuaRef>(KeepValue(L, idx)), std::move(name), errors);
}

LuaRef KeepFunctionRef(const LuaRef& fn) {
  lua_State* L = fn.Push();
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    // Built before the pop, while the offending value is still on the stack.
    std::string why = ExpectedText(L, -1, "function");
    lua_pop(L, 1);
    throw LuaError(why);
  }
  std::shared_ptr<LuaCore> core;
  try {
    core = CoreFor(L);
  } catch (const std::exception&) {  // Lua's own errors reset the stack
    lua_pop(L, 1);
    throw;
  }
  return LuaRef::Pop(core);
}

ScriptFunction KeepFunction(const LuaRef& fn, std::string name, ScriptErrors errors) {
  return ScriptFunction(std::make_shared<LuaRef>(KeepFunctionRef(fn)), std::move(name), errors);
}

void ReportScriptError(const std::string& name, const LuaError& error) {
  Platform::Engine::EngineLog::Write(Platform::Engine::LogType::Error, name + " failed: " + error.what(),
                                     error.Traceback());
}

}  // namespace Platform::Lua::detail
