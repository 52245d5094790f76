/*
 * Owns a Lua state together with the loader that reads its script texts, and maps script paths to
 * asset paths. The loading operations meet in LoadInto, which runs a script in a fresh environment
 * table, while `require` comes back through ModuleLoader and its cache. Tick drives the state's
 * periodic work and the two callbacks. The replace hooks and the routine host are static, so they
 * outlive a single manager; Replace uses this to clear native holders after the old manager is
 * disposed and before the new one is made.
 */
#include "frame/lua_env_manager.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "platform/engine/runtime.h"

namespace {

constexpr std::string_view kLuaScriptsPrefix = "LuaScripts/";

std::string LuaEnvReplaced(std::string_view text, char from) {
  std::string out(text);
  std::replace(out.begin(), out.end(), from, '/');
  return out;
}

// Turns both separators, so "UI\Panel.lua" becomes "UI/Panel/lua".
std::string LuaEnvSlashed(std::string_view text) {
  std::string out = LuaEnvReplaced(text, '\\');
  std::replace(out.begin(), out.end(), '.', '/');
  return out;
}

// The lock covers the token counter and the list together; entries stay in registration order
// because they are only appended or erased.
struct LuaEnvReplaceHooks {
  std::mutex lock;
  int64_t nextToken = 1;
  std::vector<std::pair<int64_t, std::function<void()>>> hooks;
};

LuaEnvReplaceHooks& LuaEnvHooks() {
  static LuaEnvReplaceHooks hooks;
  return hooks;
}

Platform::Engine::Handle<Platform::Engine::Behaviour>& LuaEnvRoutineHost() {
  static Platform::Engine::Handle<Platform::Engine::Behaviour> host;
  return host;
}

// Gives 0 while no engine runtime exists. Before the first periodic step Tick then sees no time
// passing, so that step does not run.
float LuaEnvGameClock() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->Time() : 0.0f;
}

}  // namespace

LuaEnvManager::LuaEnvManager() : LuaEnvManager(MakeLuaAssetLoader()) {}

LuaEnvManager::LuaEnvManager(std::unique_ptr<ILuaAssetLoader> loader) {
  if (loader == nullptr) throw CommonLang::ArgumentNullException("assetLoader");
  m_GCInterval = 1;
  assetLoader = std::move(loader);
  // The searcher captures this manager's address, so the manager must stay where it was built and
  // outlive the state. The loader is already in place at this point, as ModuleLoader reads through
  // it.
  m_luaEnv = std::make_unique<Platform::Lua::AppLuaState>(
      [this](const std::string& name) { return ModuleLoader(name); });
}

LuaEnvManager::~LuaEnvManager() {
  DisposeManaged();
}

Platform::Lua::AppLuaState& LuaEnvManager::LuaEnv() const {
  if (m_luaEnv == nullptr) throw Platform::Lua::LuaError("the Lua environment manager is disposed");
  return *m_luaEnv;
}

ILuaAssetLoader& LuaEnvManager::Loader() const {
  if (assetLoader == nullptr) throw Platform::Lua::LuaError("the Lua environment manager is disposed");
  return *assetLoader;
}

bool LuaEnvManager::HasLuaFile(std::string_view scriptPath) {
  return Loader().IsExist(LuaEnvSlashed(scriptPath));
}

bool LuaEnvManager::HasLuaRequireFile(std::string_view scriptPath) {
  return Loader().IsExist(std::string(kLuaScriptsPrefix) + LuaEnvReplaced(scriptPath, '.'));
}

LuaEnvManager::LuaRef LuaEnvManager::CreateLuaTable() {
  return LuaEnv().NewEnvironmentTable();
}

std::optional<std::string> LuaEnvManager::LoadAsset(const std::string& assetPath) {
  std::optional<std::string> bytes = Loader().LoadText(assetPath);
  if (!bytes) Fun::LogErr("加载Lua错误 " + assetPath);
  return bytes;
}

std::optional<std::string> LuaEnvManager::LoadLuaScript(std::string_view scriptPath) {
  return LoadAsset(std::string(kLuaScriptsPrefix) + LuaEnvReplaced(scriptPath, '.'));
}

std::optional<std::string> LuaEnvManager::LoadLuaScriptByPath(std::string_view scriptPath) {
  return LoadAsset(LuaEnvReplaced(scriptPath, '.'));
}

// Shared body of the loading operations. For "UI\Panel" with the prefix and the owner name
// "Owner", P is "UI/Panel", the asset is "LuaScripts/UI/Panel" and the chunk is named
// "Owner:UI/Panel.lua". The state's lock is held from making the table until the chunk has run.
LuaEnvManager::LuaRef LuaEnvManager::LoadInto(std::string_view scriptPath, bool withPrefix,
                                              const std::string* ownerFullName,
                                              const Platform::Lua::AppLuaState::Pusher* pushOwner) {
  Platform::Lua::AppLuaState& env = LuaEnv();
  const auto guard = env.Lock();
  const std::string path = LuaEnvReplaced(scriptPath, '\\');
  LuaRef table = env.NewEnvironmentTable();
  // Both fields go in first because the chunk's top-level code may already read them.
  if (pushOwner != nullptr) {
    env.SetField(table, "self", *pushOwner);
    env.SetField(table, "directorKey", path);
  }
  const std::optional<std::string> bytes = withPrefix ? LoadLuaScript(path) : LoadLuaScriptByPath(path);
  // Only a missing asset ends here; an empty script still has a value and runs as an empty chunk.
  // The new table is dropped with the exception.
  if (!bytes)
    throw CommonLang::NotImplementedException(
        "Illegal path, please check if the script binding path is legal. wrong path:" + path);
  const std::string chunkName = ownerFullName != nullptr ? *ownerFullName + ":" + path + ".lua" : path + ".lua";
  env.RunChunk(*bytes, chunkName, table);
  return table;
}

LuaEnvManager::LuaRef LuaEnvManager::LoadLua(std::string_view scriptPath) {
  return LoadInto(scriptPath, true, nullptr, nullptr);
}

LuaEnvManager::LuaRef LuaEnvManager::LoadLuaByPath(std::string_view scriptPath) {
  return LoadInto(scriptPath, false, nullptr, nullptr);
}

LuaEnvManager::LuaRef LuaEnvManager::LoadAndBindingLuaTable(std::string_view ownerFullName,
                                                            const Platform::Lua::AppLuaState::Pusher& pushOwner,
                                                            std::string_view scriptPath) {
  if (!pushOwner) throw CommonLang::ArgumentNullException("pushOwner");
  const std::string fullName(ownerFullName);
  return LoadInto(scriptPath, true, &fullName, &pushOwner);
}

void LuaEnvManager::CallLua(std::string_view luaPath) {
  LuaEnv().Require(luaPath);
}

std::vector<LuaEnvManager::LuaRef> LuaEnvManager::DoString(std::string_view script) {
  return LuaEnv().DoString(script, "chunk");
}

// Lets a caller tell an absent global from a wrong one: nil gives an empty reference, while a
// number where "table" is asked for throws.
LuaEnvManager::LuaRef LuaEnvManager::GlobalOfType(std::string_view name, std::string_view type) {
  Platform::Lua::AppLuaState& env = LuaEnv();
  const auto guard = env.Lock();
  LuaRef value = env.GetGlobal(name);
  const std::string actual = env.TypeName(value);
  if (actual == "nil") return {};
  if (actual != type)
    throw Platform::Lua::LuaError("the global '" + std::string(name) + "' is a " + actual + ", not a " +
                                  std::string(type));
  return value;
}

LuaEnvManager::LuaRef LuaEnvManager::GetLuaTable(std::string_view tableName) {
  return GlobalOfType(tableName, "table");
}

LuaEnvManager::LuaRef LuaEnvManager::GetLuaFunction(std::string_view luaPath, std::string_view funcName) {
  // Held over both calls so that no other thread can change the global between the require and the
  // lookup. GlobalOfType and CallLua enter the state again under it, so the lock has to be
  // re-entrant.
  const auto guard = LuaEnv().Lock();
  CallLua(luaPath);
  return GlobalOfType(funcName, "function");
}

void LuaEnvManager::Tick() {
  const float now = LuaEnvGameClock();
  // The comparison is strict: with an interval of 1 and a last time of 0, a clock of 1.0 does
  // nothing, while 1.5 ticks the state and passes 1.5 to the main update. The next step then needs
  // a clock above 2.5.
  if (now - m_lastGCTime > m_GCInterval) {
    LuaEnv().Tick();
    // Taken before m_lastGCTime moves, otherwise the callback would receive 0. The time is stored
    // before the callback runs, so a callback that throws does not make the state tick again at
    // once.
    const float sinceTick = now - m_lastGCTime;
    m_lastGCTime = now;
    if (m_mainUpdate) m_mainUpdate(sinceTick);
  }
  // Outside the interval check: this callback runs at every Tick and gets the time since the
  // previous one.
  if (m_mainFixedUpdate) m_mainFixedUpdate(now - m_lastTime);
  m_lastTime = now;
}

void LuaEnvManager::YieldAndCallback(LuaYieldValue value, std::function<void()> callback) {
  const Platform::Engine::Handle<Platform::Engine::Behaviour> host = LuaEnvRoutineHost();
  Platform::Engine::Behaviour* behaviour = host.Get();
  if (behaviour == nullptr)
    throw CommonLang::NullReferenceException("YieldAndCallback needs the application root's component");
  behaviour->StartRoutine(YieldCall(host, std::move(value), std::move(callback)));
}

// Static, with its arguments held by value in the routine, so a wait does not depend on the
// manager that began it. For a routine value the host must be alive when the first step runs,
// since it is used without a check.
Platform::Engine::Routine LuaEnvManager::YieldCall(Platform::Engine::Handle<Platform::Engine::Behaviour> host,
                                                   LuaYieldValue value, std::function<void()> callback) {
  if (auto* routine = std::get_if<Platform::Engine::Routine>(&value)) {
    const Platform::Engine::RoutineHandle started = host->StartRoutine(std::move(*routine));
    // Named: GCC 12 destroys an awaited temporary twice when the routine
    // is destroyed while it waits.
    Platform::Engine::WaitUntil ended([started] { return !started.IsRunning(); });
    co_await ended;
  } else if (auto* seconds = std::get_if<Platform::Engine::WaitSeconds>(&value)) {
    co_await *seconds;
  } else if (auto* until = std::get_if<Platform::Engine::WaitUntil>(&value)) {
    co_await *until;
  } else {
    // Reached for both the empty value and NextFrame, so waiting for nothing still delays the
    // callback by a frame.
    co_await Platform::Engine::NextFrame{};
  }
  if (callback) callback();
}

void LuaEnvManager::SetRoutineHost(Platform::Engine::Behaviour* host) {
  LuaEnvRoutineHost() = Platform::Engine::HandleOf(host);
}

// The null checks make a repeated call harmless, which is needed because Replace disposes a
// manager whose destructor later disposes it again. The callbacks are dropped before the state
// closes, as they may hold references into it.
void LuaEnvManager::DisposeManaged() {
  if (assetLoader != nullptr) {
    assetLoader->Destroy();
    assetLoader.reset();
  }
  scripts.clear();
  m_mainUpdate = nullptr;
  m_mainFixedUpdate = nullptr;
  if (m_luaEnv != nullptr) {
    m_luaEnv->Close();
    m_luaEnv.reset();
  }
}

std::optional<std::string> LuaEnvManager::ModuleLoader(const std::string& name) {
  if (const auto it = scripts.find(name); it != scripts.end()) return it->second;
  std::optional<std::string> bytes = LoadLuaScript(name);
  // A miss is stored as an empty value, so its error is logged once per name. If the load throws,
  // nothing is stored and the next `require` tries again.
  scripts.emplace(name, bytes);
  return bytes;
}

void LuaEnvManager::Replace(std::unique_ptr<LuaEnvManager>& current) {
  if (current != nullptr) current->DisposeManaged();
  // The hooks are copied under the lock and run without it, because the mutex is not recursive and
  // a hook may add or remove hooks. A hook added during the pass waits for the next Replace; one
  // removed during it still runs from the copy.
  std::vector<std::function<void()>> clears;
  {
    LuaEnvReplaceHooks& hooks = LuaEnvHooks();
    const std::lock_guard<std::mutex> guard(hooks.lock);
    for (const auto& entry : hooks.hooks) clears.push_back(entry.second);
  }
  for (const auto& clear : clears) clear();
  // Until this assignment `current` still points to the disposed manager, so a hook that uses its
  // state gets a LuaError. If a hook or the constructor throws, the disposed manager stays in
  // place.
  current = std::make_unique<LuaEnvManager>();
}

int64_t LuaEnvManager::AddClearOnReplace(std::function<void()> clear) {
  if (!clear) throw CommonLang::ArgumentNullException("clear");
  LuaEnvReplaceHooks& hooks = LuaEnvHooks();
  const std::lock_guard<std::mutex> guard(hooks.lock);
  const int64_t token = hooks.nextToken++;
  hooks.hooks.emplace_back(token, std::move(clear));
  return token;
}

// An unknown or already removed token matches no entry and changes nothing.
void LuaEnvManager::RemoveClearOnReplace(int64_t token) {
  LuaEnvReplaceHooks& hooks = LuaEnvHooks();
  const std::lock_guard<std::mutex> guard(hooks.lock);
  std::erase_if(hooks.hooks, [token](const auto& entry) { return entry.first == token; });
}
