/*
 * Turns battle scripts from assets into functions that C++ can call. The loading functions put
 * source bytes into the shared cache, a state opens its interpreter on first use, Load runs a
 * cached file in its own table, and GetFunction and Run reach that table's functions. States read
 * sources only from the cache, so loading has to finish before the first battle asks for a file.
 * The file list, the cache and the shared instance each have their own lock, while a state's
 * interpreter and file map have none.
 */
#include "battle_flow/data/battle_lua_state.h"

#include <lua.hpp>

#include <span>

#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "battle_rules/scenes/debug_log.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/lua/battle_lua_state.h"
#include "resources/asset_loader.h"

using HalvoCommon::DebugLog;
using HalvoCommon::ILuaFile;
using HalvoCommon::ILuaFunction;
using HalvoCommon::LuaArgs;
using HalvoCommon::LuaCallResult;
using HalvoCommon::LuaValue;
using Platform::Assets::TextAsset;
using Platform::Lua::LuaError;
using Platform::Lua::LuaRef;

namespace {

// Covers both containers below because they change together: a name in the map stands exactly once
// in the order vector.
std::mutex gLuaListLock;
std::vector<BattleLuaListEntry> gLuaFileOrder;      // guarded by gLuaListLock
std::map<std::string, std::string> gLuaFilePaths;  // guarded by gLuaListLock

std::mutex gLuaInstanceLock;
std::shared_ptr<BattleLuaState> gLuaInstance;  // guarded by gLuaInstanceLock

std::unique_ptr<BattleLuaFactory> gLuaFactory;  // made by Init on the loading thread

// Parses the list into allLuaFiles; a list that does not read is one error
// and adds nothing. Returns the entries to read, in list order.
std::vector<BattleLuaListEntry> ReadLuaFileList(AssetLoader& assetLoader) {
  const std::string listPath(BattleLuaState::FileListPath);
  const std::shared_ptr<TextAsset> list = assetLoader.LoadSync<TextAsset>(listPath);
  if (list == nullptr) {
    Fun::LogErr("加载Lua错误 " + listPath);
    return {};
  }
  std::vector<BattleLuaListEntry> entries;
  // Parsing is finished before the lock is taken or either container touched, so a parse error
  // leaves earlier entries as they were.
  try {
    const std::string& text = list->Text();
    entries = ParseBattleLuaList(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  } catch (const CommonLang::Exception& e) {
    Fun::LogErr(listPath + " " + e.what());
    return {};
  }
  // Holds just the names new to the map. Reading the same list twice returns nothing the second
  // time, so its scripts are not queued for loading again.
  std::vector<BattleLuaListEntry> added;
  const std::lock_guard guard(gLuaListLock);
  for (BattleLuaListEntry& entry : entries) {
    // For a list a=p1, b=p2, a=p3 the third entry fails to insert: the order stays a, b and a
    // keeps p1.
    if (!gLuaFilePaths.try_emplace(entry.name, entry.path).second) continue;  // the first path stays
    gLuaFileOrder.push_back(entry);
    // The move empties the entry, so it has to come after the copy into gLuaFileOrder.
    added.push_back(std::move(entry));
  }
  return added;
}

std::string LuaErrorText(const std::exception& e) {
  return e.what();
}

}  // namespace

// --- LoadedLuaFiles ---

std::shared_ptr<const std::string> LoadedLuaFiles::Find(const std::string& name) const {
  // Readers share the lock. The returned pointer shares ownership, so the bytes stay valid for its
  // holder even after Clear.
  const std::shared_lock guard(mLock);
  const auto it = mFiles.find(name);
  return it != mFiles.end() ? it->second : nullptr;
}

std::shared_ptr<const std::string> LoadedLuaFiles::Add(const std::string& name, std::string bytes) {
  const std::unique_lock guard(mLock);
  // The entry starts as null and is filled under the same exclusive lock, so Find does not meet it
  // half made. For a name already present, the new bytes are dropped.
  auto [it, added] = mFiles.try_emplace(name, nullptr);
  if (added) it->second = std::make_shared<const std::string>(std::move(bytes));
  return it->second;
}

size_t LoadedLuaFiles::Count() const {
  const std::shared_lock guard(mLock);
  return mFiles.size();
}

void LoadedLuaFiles::Clear() {
  const std::unique_lock guard(mLock);
  mFiles.clear();
}

// --- loading and caching ---

std::vector<BattleLuaListEntry> BattleLuaState::AllLuaFiles() {
  const std::lock_guard guard(gLuaListLock);
  // Returns a copy, so the caller can walk it without holding the lock.
  return gLuaFileOrder;
}

std::optional<std::string> BattleLuaState::LuaFilePath(const std::string& name) {
  const std::lock_guard guard(gLuaListLock);
  const auto it = gLuaFilePaths.find(name);
  if (it == gLuaFilePaths.end()) return std::nullopt;
  return it->second;
}

const std::shared_ptr<BattleLuaState>& BattleLuaState::Instance() {
  const std::lock_guard guard(gLuaInstanceLock);
  if (gLuaInstance == nullptr) gLuaInstance = std::make_shared<BattleLuaState>();
  // The reference is to the global pointer itself. A caller that needs the state beyond
  // ResetForTests keeps its own copy.
  return gLuaInstance;
}

std::optional<std::string> BattleLuaState::LoadLuaText(AssetLoader& assetLoader, const std::string& fileName,
                                                       std::string_view path) {
  if (fileName.empty()) {
    Fun::LogErr(std::string(LoadFailure) + fileName);
    return std::nullopt;
  }
  // The key is fileName alone, without path. The same name asked for under another path gets the
  // bytes stored first.
  if (auto bytes = allLoadedLuaFile.Find(fileName)) return *bytes;
  const std::string fullPath = std::string(path) + fileName;
  const std::shared_ptr<TextAsset> text = assetLoader.LoadSync<TextAsset>(fullPath);
  if (text == nullptr) {
    Fun::LogErr("加载Lua错误 " + fullPath);
    return std::nullopt;
  }
  // Add returns what is stored, so if another thread cached this name in the meantime, both
  // callers get the same text.
  return *allLoadedLuaFile.Add(fileName, text->Text());
}

void BattleLuaState::LoadGlobalScript(AssetLoader& assetLoader) {
  // The results are ignored: a missing module is logged by LoadLuaText and the remaining ones are
  // still read.
  for (std::string_view name : GlobalScripts) LoadLuaText(assetLoader, std::string(name), GlobalScriptPath);
}

Platform::Engine::Routine BattleLuaState::LoadGlobalScripts(AssetLoader& assetLoader) {
  LoadGlobalScript(assetLoader);
  co_await Platform::Engine::NextFrame{};
}

void BattleLuaState::LoadStaticLuaScript(AssetLoader& assetLoader, const std::string& name, const std::string& path) {
  // Checked before the asset is touched, so a cached name costs no read. Here path is the complete
  // asset path and name only the cache key.
  if (allLoadedLuaFile.Find(name) != nullptr) return;
  const std::shared_ptr<TextAsset> text = assetLoader.LoadSync<TextAsset>(path);
  if (text == nullptr) return;  // a missing script is skipped
  allLoadedLuaFile.Add(name, text->Text());
}

void BattleLuaState::LoadStaticDataScript(AssetLoader& assetLoader) {
  for (const BattleLuaListEntry& entry : ReadLuaFileList(assetLoader))
    LoadStaticLuaScript(assetLoader, entry.name, entry.path);
}

Platform::Engine::Routine BattleLuaState::LoadDataScripts(AssetLoader& assetLoader) {
  // The entries live in the routine's own frame, so they survive the waits, and the list lock is
  // not held from one frame to the next.
  const std::vector<BattleLuaListEntry> entries = ReadLuaFileList(assetLoader);
  int32_t inFrame = 0;
  for (const BattleLuaListEntry& entry : entries) {
    LoadStaticLuaScript(assetLoader, entry.name, entry.path);
    // Counts entries, including skipped ones. With 45 entries the routine waits after the 20th and
    // the 40th, and the last five end it without a further wait.
    if (++inFrame == kScriptsPerFrame) {
      inFrame = 0;
      co_await Platform::Engine::NextFrame{};
    }
  }
}

void BattleLuaState::LoadAllLuaFile() {
  AssetLoader loader;
  LoadGlobalScript(loader);
  LoadStaticDataScript(loader);
  // The cache holds its own strings, so the loader can go once reading is done.
  loader.Destroy();
}

std::string BattleLuaState::ShortName(const std::string& fileName) {
  // The search starts at index 1, so "/9001" is returned unchanged. The cut is at the first slash
  // only: "a/b/c" becomes "b/c", and "/Scene/9001" becomes "Scene/9001".
  if (fileName.find('/', 1) == std::string::npos) return fileName;
  return fileName.substr(fileName.find('/') + 1);
}

void BattleLuaState::ResetForTests() {
  allLoadedLuaFile.Clear();
  {
    // The inner block releases the list lock before the instance lock is taken, so the two are
    // never held together here.
    const std::lock_guard guard(gLuaListLock);
    gLuaFileOrder.clear();
    gLuaFilePaths.clear();
  }
  const std::lock_guard guard(gLuaInstanceLock);
  gLuaInstance.reset();
}

// --- one state ---

BattleLuaState::BattleLuaState(const Platform::Lua::LuaLimits& limits) : mLimits(limits) {}

BattleLuaState::~BattleLuaState() {
  Dispose();
}

Platform::Lua::LuaState* BattleLuaState::Env() {
  // Tested first, so that a disposed state cannot open a new interpreter.
  if (mDisposed) return nullptr;
  if (mLuaEnv != nullptr) return mLuaEnv.get();
  mLuaEnv = std::make_unique<Platform::Lua::LuaState>(mLimits);
  mGlobals = mLuaEnv->NewEnvironment();
  Platform::Lua::InstallModuleLoader(mGlobals, [](const std::string& name) -> std::optional<std::string> {
    // Reads the static cache and captures nothing, so the loader does not depend on this state
    // object's lifetime.
    std::shared_ptr<const std::string> bytes = name.empty() ? nullptr : allLoadedLuaFile.Find(name);
    if (bytes == nullptr) {
      DebugLog::Error(std::string(LoadFailure) + name);
      return std::nullopt;
    }
    return *bytes;
  });
  // CallLua calls Env again. That works because mLuaEnv is already set and Env returns early; run
  // before the assignment, this loop would recurse. A module that fails is logged and the next is
  // still required.
  for (std::string_view name : RequiredScripts) CallLua(std::string(name));
  return mLuaEnv.get();
}

void BattleLuaState::CallLua(const std::string& luaPath) {
  if (Env() == nullptr) return;
  // The module's name goes to `require` as a value, never into code.
  try {
    const LuaRef require = Platform::Lua::GetTableValue(mLuaEnv->Core(), mGlobals, "require");
    Platform::Lua::CallLuaFunction(require, {CommonLang::Str(luaPath)}, "chunk");
  } catch (const LuaError& e) {
    DebugLog::Error(LuaErrorText(e));
  }
}

LuaRef BattleLuaState::CreateLuaTable() {
  // Dispose leaves mLuaEnv null, so this check has to come before the dereference below.
  if (Env() == nullptr) throw LuaError("the script state is closed");
  return Platform::Lua::NewFallbackEnvironment(mLuaEnv->Core(), mGlobals);
}

std::shared_ptr<BattleLuaFile> BattleLuaState::Record(const std::string& name, LuaRef table) {
  // If the name is already recorded, the table passed in is dropped. Callers must use the returned
  // file, not their own table, and must have an open interpreter.
  auto [it, added] = luaFileDic.try_emplace(name, nullptr);
  if (added) it->second = std::make_shared<BattleLuaFile>(std::move(table), mLuaEnv->Core(), name);
  return it->second;
}

std::shared_ptr<ILuaFile> BattleLuaState::Load(const std::string& fileName) {
  const auto started = std::chrono::steady_clock::now();
  if (fileName.empty()) {
    DebugLog::Error(std::string(LoadFailure) + fileName);
    return nullptr;
  }
  const std::string name = ShortName(fileName);
  // The lookup uses the short name, so "Scene/9001" and "9001" give the same file and its chunk
  // runs once.
  if (const auto it = luaFileDic.find(name); it != luaFileDic.end()) return it->second;
  const std::shared_ptr<const std::string> bytes = allLoadedLuaFile.Find(name);
  // The bytes are tested first, so an unknown name does not open the interpreter.
  if (bytes == nullptr || Env() == nullptr) return nullptr;
  LuaRef table = CreateLuaTable();
  // A LuaError passes through to the caller before anything is recorded, so a later Load runs the
  // chunk again.
  mLuaEnv->RunChunk(*bytes, name, table);
  std::shared_ptr<BattleLuaFile> file = Record(name, std::move(table));
  // Only loads that ran a chunk are added, and the log shows the running total: loads of 3 ms and
  // 4 ms print 3, then 7.
  sw += std::chrono::steady_clock::now() - started;
  DebugLog::Log("SceneBaseInfo BattleLuaState  new useMS = " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(sw).count()) + "  " + name);
  return file;
}

CommonLang::CoRoutine BattleLuaState::LoadSteps(std::weak_ptr<BattleLuaState> weakState, std::string fileName,
                                                LoadCallback callback) {
  // Capturing by reference is sound because callback is a by-value parameter, which lives in the
  // coroutine frame across the yields.
  auto hand = [&callback](std::shared_ptr<ILuaFile> file) {
    if (callback) callback(std::move(file));
  };
  std::shared_ptr<BattleLuaState> state = weakState.lock();
  if (state == nullptr || fileName.empty()) {
    hand(nullptr);
    co_return;
  }
  const std::string name = ShortName(fileName);
  if (const auto it = state->luaFileDic.find(name); it != state->luaFileDic.end()) {
    hand(it->second);
    co_return;
  }
  const std::shared_ptr<const std::string> bytes = allLoadedLuaFile.Find(name);
  if (bytes == nullptr || state->Env() == nullptr) {
    hand(nullptr);
    co_return;
  }
  LuaRef table = state->CreateLuaTable();
  // The state is held only within a step.
  auto stillOpen = [&state, &weakState] {
    // Locks the state again after a yield. The Env test also catches a state that still exists but
    // was disposed between steps.
    state = weakState.lock();
    return state != nullptr && state->Env() != nullptr;
  };
  // Released before the yield, or a suspended routine would keep the state alive.
  state.reset();
  co_yield 0;
  if (!stillOpen()) {
    hand(nullptr);
    co_return;
  }
  state->mLuaEnv->RunChunk(*bytes, name, table);
  state.reset();
  co_yield 0;
  if (!stillOpen()) {
    hand(nullptr);
    co_return;
  }
  // A file recorded meanwhile under the name stays.
  std::shared_ptr<ILuaFile> file = state->Record(name, std::move(table));
  state.reset();
  co_yield 0;
  hand(std::move(file));
}

std::shared_ptr<CommonLang::IRoutine> BattleLuaState::LoadAsync(const std::string& fileName, LoadCallback callback) {
  // weak_from_this is empty unless a shared_ptr owns the state; the callback would then get null.
  return std::make_shared<CommonLang::CoRoutine>(LoadSteps(weak_from_this(), fileName, std::move(callback)));
}

void BattleLuaState::Dispose() {
  // Set first so nothing reopens the interpreter. The file map and globals let go of their
  // references before Close. A second call finds everything empty and does nothing more.
  mDisposed = true;
  luaFileDic.clear();
  mGlobals = LuaRef();
  if (mLuaEnv != nullptr) mLuaEnv->Close();
  mLuaEnv.reset();
}

// --- files and functions ---

BattleLuaFile::BattleLuaFile(LuaRef table, std::shared_ptr<Platform::Lua::LuaCore> core, std::string fileName)
    : fileName(std::move(fileName)), luaTable(std::move(table)), mCore(std::move(core)) {}

std::shared_ptr<ILuaFunction> BattleLuaFile::GetFunction(const std::string& funcName) {
  // Held from lookup to insertion, so two callers asking for one name get the same wrapper.
  const std::lock_guard guard(mLock);
  if (const auto it = allLuaFuncs.find(funcName); it != allLuaFuncs.end()) return it->second;
  LuaRef value;
  try {
    value = Platform::Lua::GetTableValue(mCore, luaTable, funcName);
  } catch (const LuaError& e) {
    DebugLog::Error(CommonLang::FormatOf("{0} 获取函数 {1} ,异常 = {2}", fileName, funcName, LuaErrorText(e)));
    return nullptr;
  }
  lua_State* L = value.Push();
  const bool isFunction = lua_type(L, -1) == LUA_TFUNCTION;
  // Undoes the Push before either return, keeping the Lua stack level.
  lua_pop(L, 1);
  // A miss is not remembered, so a function the script defines later is still found. A hit is: the
  // wrapper keeps its function even if the script reassigns the name.
  if (!isFunction) return nullptr;
  auto func = std::make_shared<BattleLuaFunction>(std::move(value), funcName);
  allLuaFuncs.emplace(funcName, func);
  return func;
}

BattleLuaFunction::BattleLuaFunction(LuaRef func, std::string funcName)
    : func(std::move(func)), funcName(std::move(funcName)) {}

// An empty optional means the call failed; an empty list means the function returned nothing.
std::optional<LuaArgs> BattleLuaFunction::Run(const LuaArgs& args) {
  try {
    return Platform::Lua::CallLuaFunction(func, args, funcName);
  } catch (const LuaError& e) {
    DebugLog::Error(CommonLang::FormatOf("调用函数({0}) ,异常 = {1}", funcName, LuaErrorText(e)));
    return std::nullopt;
  }
}

LuaValue BattleLuaFunction::Call(const LuaArgs& args) {
  std::optional<LuaArgs> results = Run(args);
  if (!results || results->empty()) return {};
  // Only the first result is kept: for a function returning 7 and 8, Call gives 7.
  return std::move(results->front());
}

LuaCallResult BattleLuaFunction::CallList(const LuaArgs& args) {
  std::optional<LuaArgs> results = Run(args);
  if (!results) return {};
  return HalvoCommon::ToLuaCallResult(std::move(*results));
}

// --- factory ---

void BattleLuaFactory::Init() {
  if (HalvoCommon::HalvoLuaFactory::Instance() != nullptr) return;
  gLuaFactory = std::make_unique<BattleLuaFactory>();
}

void BattleLuaFactory::ResetForTests() {
  gLuaFactory.reset();
}

std::shared_ptr<HalvoCommon::ILuaState> BattleLuaFactory::CreateLuaState() {
  // No interpreter exists yet. The first use of Env opens it with these limits, so a script error
  // in a global module shows up then, not here.
  return std::make_shared<BattleLuaState>(mLimits);
}
