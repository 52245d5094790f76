/*
 * Keeps ordered lists of script types and hook types, and replays the type list into a Lua state.
 * Add stores a name, a namespace and a registrar; RegisterAll later locks the state and hands each
 * registrar a LuaTypeTarget, through which it writes its class table into the nested namespace
 * tables. The target remembers the name it set last, and Alias and ScriptPath read it, so Bind or
 * Put must come first. Hooks take no part in RegisterAll: they are looked up by name and C++ type
 * when a callback is made.
 */
#include "platform/lua/lua_type_registry.h"

#include <lua.hpp>

#include <algorithm>

#include "base/lang/exceptions.h"
#include "platform/lua/lua_marshal.h"

namespace Platform::Lua {

namespace {

// Pushes the table at the dotted `path` below the globals (the globals
// for an empty path), making missing tables. Raw reads and writes, so a
// class table on the way takes a nested table as it is.
void TypeRegistryPushPath(lua_State* L, std::string_view path) {
  // One table, the one reached so far, is on top of the stack at the start of each pass. Both
  // throws below pop what was pushed, so the caller's stack is as it was.
  lua_pushglobaltable(L);
  std::string walked;
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string part(path.substr(0, dot));
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    walked += walked.empty() ? part : "." + part;
    if (part.empty()) {
      lua_pop(L, 1);
      throw LuaError("script path '" + walked + "' has an empty name");
    }
    lua_pushlstring(L, part.data(), part.size());
    const int kind = lua_rawget(L, -2);
    if (kind == LUA_TNIL) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, part.data(), part.size());
      // The stack is parent, new table, key, copy: the raw write at -4 goes to the parent and
      // leaves the new table on top.
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    } else if (kind != LUA_TTABLE) {
      lua_pop(L, 2);
      throw LuaError("script path '" + walked + "' holds a " + lua_typename(L, kind) + ", not a table");
    }
    lua_remove(L, -2);
  }
}

// Splits "A.B.C" into "A.B" and "C".
std::pair<std::string_view, std::string_view> TypeRegistrySplitLast(std::string_view path) {
  // Both results are views into `path`. "Loom" gives an empty parent and "Loom".
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return {{}, path};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

// The full names of `entries`, in order.
template <class Entries>
std::vector<std::string> TypeRegistryNames(const Entries& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const auto& e : entries) names.push_back(e.fullName);
  return names;
}

template <class Entries>
auto TypeRegistryFind(const Entries& entries, std::string_view fullName) {
  return std::ranges::find_if(entries, [&](const auto& e) { return e.fullName == fullName; });
}

}  // namespace

LuaRef LuaTypeTarget::Table() {
  InstallMarshal(mState);
  lua_State* L = mState.Raw();
  TypeRegistryPushPath(L, mNamespace);
  return LuaRef::Pop(mState.Core());
}

// `push` must leave exactly one value, as the raw write expects the table at -3. The name is
// recorded last, so a throwing `push` leaves the earlier one in force.
void LuaTypeTarget::Put(std::string_view name, const std::function<void(lua_State*)>& push) {
  const LuaRef table = Table();
  lua_State* L = table.Push();
  lua_pushlstring(L, name.data(), name.size());
  push(L);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  mLastName = std::string(name);
}

void LuaTypeTarget::Alias(std::string_view path) {
  if (mLastName.empty()) throw LuaError("alias '" + std::string(path) + "' of " + mFullName + ": nothing bound yet");
  // `path` counts from the globals, not from this target's namespace. mLastName stays, so
  // ScriptPath still gives the first place.
  const auto [parent, name] = TypeRegistrySplitLast(path);
  const LuaRef table = Table();
  lua_State* L = table.Push();
  lua_pushlstring(L, mLastName.data(), mLastName.size());
  lua_rawget(L, -2);
  try {
    TypeRegistryPushPath(L, parent);
  } catch (const std::exception&) {
    lua_pop(L, 2);
    throw;
  }
  lua_pushlstring(L, name.data(), name.size());
  // The stack is namespace table, class table, parent, name, so -3 is the class table; both paths
  // then share that one table.
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 3);
}

std::string LuaTypeTarget::ScriptPath() const {
  if (mLastName.empty() || mNamespace.empty()) return mLastName;
  return mNamespace + "." + mLastName;
}

detail::MemberFilter LuaTypeTarget::Filter() const {
  if (!mExcluded) return {};
  // The filter holds `this`, so it must not outlive the target.
  return [this](std::string_view member, std::span<const std::string_view> parameterTypes) {
    return mExcluded(mFullName, member, parameterTypes);
  };
}

// Example: "Game.App::Inner::Leaf" is first written "Game.App.Inner.Leaf", then cut at the last
// dot to "Game.App.Inner".
std::string LuaTypeRegistry::ScriptNamespace(std::string_view fullName) {
  std::string dotted;
  for (size_t i = 0; i < fullName.size(); ++i) {
    if (fullName.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += fullName[i];
    }
  }
  const size_t dot = dotted.rfind('.');
  return dot == std::string::npos ? std::string() : dotted.substr(0, dot);
}

bool LuaTypeRegistry::Add(std::string fullName, Registrar registrar) {
  // Worked out before `fullName` is moved from.
  std::string scriptNamespace = ScriptNamespace(fullName);
  return Add(std::move(fullName), std::move(scriptNamespace), std::move(registrar));
}

bool LuaTypeRegistry::Add(std::string fullName, std::string scriptNamespace, Registrar registrar) {
  if (fullName.empty()) throw CommonLang::ArgumentException("a script type needs a full name");
  if (!registrar) throw CommonLang::ArgumentException("script type " + fullName + " has no registrar");
  // Comes after the argument checks, so an empty registrar throws even for a name already held.
  if (Has(fullName)) return false;
  mTypes.push_back({std::move(fullName), std::move(scriptNamespace), std::move(registrar)});
  return true;
}

bool LuaTypeRegistry::Has(std::string_view fullName) const {
  return TypeRegistryFind(mTypes, fullName) != mTypes.end();
}

std::vector<std::string> LuaTypeRegistry::Names() const { return TypeRegistryNames(mTypes); }

std::vector<LuaTypePlacement> LuaTypeRegistry::RegisterAll(LuaState& state) const {
  const auto lock = state.Lock();
  InstallMarshal(state);
  std::vector<LuaTypePlacement> placements;
  placements.reserve(mTypes.size());
  for (const TypeEntry& e : mTypes) {
    // A fresh target for each type keeps the last name of one from showing up as the path of the
    // next. If a registrar throws, the types before it stay in the state.
    LuaTypeTarget target(state, e.fullName, e.scriptNamespace, mExcluded, &mExtensions);
    e.registrar(target);
    placements.push_back({e.fullName, target.ScriptPath()});
  }
  return placements;
}

bool LuaTypeRegistry::AddHookAdapter(std::string fullName, std::type_index type, HookAdapter adapter) {
  if (fullName.empty()) throw CommonLang::ArgumentException("a hook type needs a full name");
  if (HasHook(fullName)) return false;
  mHooks.push_back({std::move(fullName), type, std::move(adapter)});
  return true;
}

bool LuaTypeRegistry::HasHook(std::string_view fullName) const {
  return TypeRegistryFind(mHooks, fullName) != mHooks.end();
}

std::vector<std::string> LuaTypeRegistry::HookNames() const { return TypeRegistryNames(mHooks); }

// Comparing the type here gives a wrong `F` an error that names the hook, before MakeHook casts
// the adapter's result. The reference points into mHooks, so adding a hook may invalidate it.
const LuaTypeRegistry::HookAdapter& LuaTypeRegistry::FindHook(std::string_view fullName,
                                                              std::type_index type) const {
  const auto it = TypeRegistryFind(mHooks, fullName);
  if (it == mHooks.end()) throw CommonLang::ArgumentException("no hook type " + std::string(fullName));
  if (it->type != type)
    throw CommonLang::ArgumentException("hook type " + std::string(fullName) + " is not the callback type asked for");
  return it->adapter;
}

}  // namespace Platform::Lua
