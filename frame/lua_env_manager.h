#pragma once

// LuaEnvManager: one application Lua state (Platform::Lua::AppLuaState)
// and what the client needs to run its scripts in it.
//
// Script texts are text assets read through the manager's own asset
// loader (frame/ports/lua_asset_loader.h). A module path P names the asset
// "LuaScripts/" + P with every '.' turned into '/' (an extension
// included: "UI.Panel.lua" is "LuaScripts/UI/Panel/lua"). `require` of a
// module the state has not loaded yet asks ModuleLoader, which keeps each
// module name's bytes (or their absence) for the life of the manager:
// "Data.DataCenter" and "Data/DataCenter" read one asset but stay two
// modules, and a module missing once stays missing.
//
// An environment table falls back to the globals for names it lacks and
// keeps every assignment to itself. LoadLua and its siblings run a script
// in a new one and hand it back.
//
// Failures: a missing text asset logs the error entry "加载Lua错误 " + the
// asset path (Fun::LogErr); the three loading operations then throw
// CommonLang::NotImplementedException "Illegal path, please check if the
// script binding path is legal. wrong path:P". Script errors come back as
// Platform::Lua::LuaError, unchanged; so does any use of the manager after
// DisposeManaged and any use of a reference into a replaced state. A path
// that may leave the resource root throws CommonLang::PathRefusedException.
//
// Replacement (Replace) disposes the old manager, clears every hook
// registered with AddClearOnReplace (the native holders of script
// callbacks), and installs a new manager.
//
// Threading: the client calls it from the main thread; calls into the
// state are serialised by the state's lock. YieldAndCallback and the
// routines run on the main thread of the engine.

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/lang/object.h"
#include "frame/ports/lua_asset_loader.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_state.h"

// What a waiting routine waits for: nothing (the next frame), the next
// frame, some scaled seconds, a condition, or a routine to run to its end.
using LuaYieldValue = std::variant<std::monostate, Platform::Engine::NextFrame, Platform::Engine::WaitSeconds,
                                   Platform::Engine::WaitUntil, Platform::Engine::Routine>;

class LuaEnvManager {
 public:
  using LuaRef = Platform::Lua::LuaRef;
  // Takes the seconds since the callback's previous call.
  using MainUpdateFunc = std::function<void(float)>;

  // A manager whose asset loader comes from the installed factory.
  LuaEnvManager();
  // Throws CommonLang::ArgumentNullException for a null loader.
  explicit LuaEnvManager(std::unique_ptr<ILuaAssetLoader> assetLoader);
  // Disposes the manager unless that was done.
  ~LuaEnvManager();
  LuaEnvManager(const LuaEnvManager&) = delete;
  LuaEnvManager& operator=(const LuaEnvManager&) = delete;

  // The Lua state; throws LuaError once disposed.
  Platform::Lua::AppLuaState& LuaEnv() const;
  bool IsDisposed() const noexcept { return m_luaEnv == nullptr; }

  // True when the asset scriptPath, with every '\' and '.' turned into
  // '/', exists. No prefix is added.
  bool HasLuaFile(std::string_view scriptPath);
  // True when the asset "LuaScripts/" + scriptPath, with every '.' turned
  // into '/', exists.
  bool HasLuaRequireFile(std::string_view scriptPath);

  // A new environment table.
  LuaRef CreateLuaTable();

  // The bytes of the asset "LuaScripts/" + scriptPath with every '.'
  // turned into '/'; nothing, after the log line, when it is missing.
  std::optional<std::string> LoadLuaScript(std::string_view scriptPath);
  // The same for the asset path scriptPath itself, dots turned.
  std::optional<std::string> LoadLuaScriptByPath(std::string_view scriptPath);

  // Runs the script (every '\' turned into '/' first: P) in a new
  // environment table as the chunk "P.lua" and returns the table.
  LuaRef LoadLua(std::string_view scriptPath);
  // The same, reading the asset path without the prefix.
  LuaRef LoadLuaByPath(std::string_view scriptPath);
  // Like LoadLua, with the table's "self" set to what `pushOwner` pushes
  // and "directorKey" to P before the chunk runs; the chunk is named
  // ownerFullName + ":" + P + ".lua".
  LuaRef LoadAndBindingLuaTable(std::string_view ownerFullName, const Platform::Lua::AppLuaState::Pusher& pushOwner,
                                std::string_view scriptPath);
  // The same for a library object, named by its type's full name.
  template <class T>
  requires std::derived_from<T, CommonLang::Object>
  LuaRef LoadAndBindingLuaTable(const CommonLang::Ref<T>& owner, std::string_view scriptPath) {
    if (owner == nullptr) throw CommonLang::ArgumentNullException("owner");
    const CommonLang::Ref<CommonLang::Object> object = owner;
    return LoadAndBindingLuaTable(
        object->GetTypeMeta().FullName(), [&object](lua_State* L) { Platform::Lua::PushObject(L, object); },
        scriptPath);
  }

  // Requires the module luaPath through the state's own `require`, with
  // the path as a value: a path is never read as code. Results dropped.
  void CallLua(std::string_view luaPath);
  // Runs the text as the chunk "chunk" in the global environment and
  // returns its results.
  std::vector<LuaRef> DoString(std::string_view script);
  // The global of that name when it is not nil (empty otherwise); throws
  // LuaError when it is no table.
  LuaRef GetLuaTable(std::string_view tableName);
  // CallLua(luaPath), then the global funcName when it is not nil (empty
  // otherwise); throws LuaError when it is no function.
  LuaRef GetLuaFunction(std::string_view luaPath, std::string_view funcName);

  // The periodic tick; call it as often as wanted (each frame): it runs
  // the state's periodic tick once m_GCInterval has passed on the
  // engine's game clock, then feeds the two callbacks.
  void Tick();
  void SetMainUpdate(MainUpdateFunc update) { m_mainUpdate = std::move(update); }
  void SetMainFixedUpdate(MainUpdateFunc update) { m_mainFixedUpdate = std::move(update); }

  // Starts YieldCall on the routine host (the application root's
  // component), without a key. Throws CommonLang::NullReferenceException
  // when there is no live host.
  void YieldAndCallback(LuaYieldValue value, std::function<void()> callback);
  // Waits for `value` (a routine is started on `host` and waited for to
  // its end), then calls the callback once.
  static Platform::Engine::Routine YieldCall(Platform::Engine::Handle<Platform::Engine::Behaviour> host,
                                             LuaYieldValue value, std::function<void()> callback);
  // The component YieldAndCallback runs on; the application root sets
  // itself. Null clears it.
  static void SetRoutineHost(Platform::Engine::Behaviour* host);

  // Releases the scripts, the callbacks and the state. Nothing the second
  // time.
  void DisposeManaged();

  // The searcher's question: the bytes of module `name`, or nothing.
  std::optional<std::string> ModuleLoader(const std::string& name);

  // Disposes `current` (when set), runs every clear-on-replace hook, then
  // makes a new manager into `current`.
  static void Replace(std::unique_ptr<LuaEnvManager>& current);
  // Registers a hook that forgets script callbacks held natively; it runs
  // at every Replace, in registration order. Returns a token (never 0).
  static int64_t AddClearOnReplace(std::function<void()> clear);
  static void RemoveClearOnReplace(int64_t token);

  // The byte cache, for inspection: module name -> bytes or nothing.
  const std::map<std::string, std::optional<std::string>, std::less<>>& Scripts() const noexcept {
    return scripts;
  }

 private:
  LuaRef LoadInto(std::string_view scriptPath, bool withPrefix, const std::string* ownerFullName,
                  const Platform::Lua::AppLuaState::Pusher* pushOwner);
  std::optional<std::string> LoadAsset(const std::string& assetPath);
  // The global when it is not nil (empty otherwise); LuaError when it is
  // not of `type`.
  LuaRef GlobalOfType(std::string_view name, std::string_view type);
  ILuaAssetLoader& Loader() const;

  std::unique_ptr<Platform::Lua::AppLuaState> m_luaEnv;
  float m_lastGCTime = 0;
  float m_lastTime = 0;
  MainUpdateFunc m_mainUpdate;
  MainUpdateFunc m_mainFixedUpdate;
  float m_GCInterval = 1;
  std::unique_ptr<ILuaAssetLoader> assetLoader;
  std::map<std::string, std::optional<std::string>, std::less<>> scripts;
};
