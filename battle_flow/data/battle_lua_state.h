#pragma once

// The battle scripts' states. Two roles:
// - the process-wide cache: the five global modules and the listed data
//   scripts are read once, at start-up, into allLoadedLuaFile (name ->
//   UTF-8 source). Reading is all the shared Instance does for battles;
//   no battle runs its scripts in it or disposes it.
// - a state per battle or verification run (BattleLuaFactory hands out a
//   new one each time), built from the cached bytes: a sandboxed Lua 5.4
//   interpreter whose `require` answers from the cache, the global modules
//   required at creation, and each file run once, on its first load, in a
//   table of its own whose missing keys are read from the globals, so what
//   one file defines never reaches another while the modules stay shared.
//
// A file is asked for by its resource path ("Scene/9001") and known by its
// bare name ("9001"): a name holding "/" after its first character loses
// everything up to and including the first "/".
//
// Threading: the cache and the list are locked and may be read by runs on
// any thread; a run's state and its files and functions belong to the one
// thread that runs the battle.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "battle_flow/data/battle_lua_list.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "platform/engine/routine.h"
#include "platform/lua/lua_state.h"

class AssetLoader;
class BattleLuaFile;

// Name -> script bytes; the first bytes stored under a name stay.
class LoadedLuaFiles {
 public:
  std::shared_ptr<const std::string> Find(const std::string& name) const;
  // Stores `bytes` unless the name has some; returns the stored ones.
  std::shared_ptr<const std::string> Add(const std::string& name, std::string bytes);
  size_t Count() const;
  void Clear();

 private:
  mutable std::shared_mutex mLock;
  std::map<std::string, std::shared_ptr<const std::string>> mFiles;
};

class BattleLuaState final : public HalvoCommon::ILuaState, public std::enable_shared_from_this<BattleLuaState> {
 public:
  static constexpr std::string_view FileListPath = "GameEditor/data/luaFiles";
  static constexpr std::string_view GlobalScriptPath = "LuaScripts/Battle/";
  // Read in this order...
  static constexpr std::array<std::string_view, 5> GlobalScripts = {
      "BattleGlobal", "BattleFunc", "BattleFormula", "BattleConfigHelper", "BattleJson"};
  // ...and required in this one when a state is made.
  static constexpr std::array<std::string_view, 5> RequiredScripts = {
      "BattleJson", "BattleGlobal", "BattleFunc", "BattleFormula", "BattleConfigHelper"};
  // Data scripts read per frame by LoadDataScripts.
  static constexpr int32_t kScriptsPerFrame = 20;
  static constexpr std::string_view LoadFailure = "load lua failure filename =  ";

  static inline LoadedLuaFiles allLoadedLuaFile;

  // The data scripts of the list, in list order (a name seen twice keeps
  // its first path).
  static std::vector<BattleLuaListEntry> AllLuaFiles();
  // The asset path of a listed script; none when it is not listed.
  static std::optional<std::string> LuaFilePath(const std::string& name);

  // The shared state, made on first use.
  static const std::shared_ptr<BattleLuaState>& Instance();

  // Reads the five global modules, then waits one frame. `assetLoader`
  // must outlive the routine.
  static Platform::Engine::Routine LoadGlobalScripts(AssetLoader& assetLoader);
  // Reads the list and caches the bytes of every listed script,
  // kScriptsPerFrame a frame. A list that does not read is one error and
  // loads nothing; a missing script is skipped.
  static Platform::Engine::Routine LoadDataScripts(AssetLoader& assetLoader);
  // The same without frame waits: LoadAllLuaFile over a loader of its own
  // reads the modules and the listed scripts.
  static void LoadAllLuaFile();
  static void LoadGlobalScript(AssetLoader& assetLoader);
  static void LoadStaticDataScript(AssetLoader& assetLoader);
  static void LoadStaticLuaScript(AssetLoader& assetLoader, const std::string& name, const std::string& path);
  static void LoadDataScript(AssetLoader& assetLoader) { LoadStaticDataScript(assetLoader); }
  // The bytes cached under `fileName`, else those of the text asset
  // `path` + `fileName`, then cached; none (and an engine-log error) for
  // an empty name or a missing asset.
  static std::optional<std::string> LoadLuaText(AssetLoader& assetLoader, const std::string& fileName,
                                                std::string_view path);

  // The name a file is known by ("Scene/9001" -> "9001").
  static std::string ShortName(const std::string& fileName);

  // Empties the cache and the list and drops the shared state.
  static void ResetForTests();

  explicit BattleLuaState(const Platform::Lua::LuaLimits& limits = {});
  ~BattleLuaState() override;
  BattleLuaState(const BattleLuaState&) = delete;
  BattleLuaState& operator=(const BattleLuaState&) = delete;

  // The file, run on its first load; none for an empty name (logged), a
  // name with no cached bytes and a disposed state. Throws LuaError when
  // the file fails to compile or run.
  std::shared_ptr<HalvoCommon::ILuaFile> Load(const std::string& fileName) override;
  void Disposed() override { Dispose(); }
  // Over four steps: check and make the table; run the chunk; record the
  // file; hand it to `callback`. Holds the state weakly: a state gone
  // meanwhile hands none.
  std::shared_ptr<CommonLang::IRoutine> LoadAsync(const std::string& fileName, LoadCallback callback) override;
  // Closes the interpreter; later loads give none.
  void Dispose();
  bool IsDisposed() const noexcept { return mDisposed; }

  // Requires the module `luaPath` in the globals; a failure is logged.
  void CallLua(const std::string& luaPath);
  // A new table whose missing keys are read from the globals. Throws
  // LuaError once disposed.
  Platform::Lua::LuaRef CreateLuaTable();

  // The interpreter, opened (and the global modules required) on first
  // use; null once disposed.
  Platform::Lua::LuaState* Env();

 private:
  static CommonLang::CoRoutine LoadSteps(std::weak_ptr<BattleLuaState> weakState, std::string fileName,
                                         LoadCallback callback);

  std::shared_ptr<BattleLuaFile> Record(const std::string& name, Platform::Lua::LuaRef table);

  Platform::Lua::LuaLimits mLimits;
  std::unique_ptr<Platform::Lua::LuaState> mLuaEnv;
  Platform::Lua::LuaRef mGlobals;
  bool mDisposed = false;
  std::map<std::string, std::shared_ptr<BattleLuaFile>> luaFileDic;
  // Times file creation for the log; resumed, never reset.
  std::chrono::steady_clock::duration sw{};
};

// A loaded file: its environment table and the wrappers of its functions.
class BattleLuaFile final : public HalvoCommon::ILuaFile {
 public:
  BattleLuaFile(Platform::Lua::LuaRef table, std::shared_ptr<Platform::Lua::LuaCore> core, std::string fileName);

  // The table's function of that name (globals included); none when the
  // value is not a function. The first wrapper made for a name stays.
  std::shared_ptr<HalvoCommon::ILuaFunction> GetFunction(const std::string& funcName) override;
  const std::string& FileName() const noexcept { return fileName; }

 private:
  std::mutex mLock;
  std::map<std::string, std::shared_ptr<HalvoCommon::ILuaFunction>> allLuaFuncs;
  std::string fileName;
  Platform::Lua::LuaRef luaTable;
  std::shared_ptr<Platform::Lua::LuaCore> mCore;
};

// A script function. A Lua error is logged on the battle log
// ("调用函数(name) ,异常 = error") and gives nil (Call) or none
// (CallList).
class BattleLuaFunction final : public HalvoCommon::ILuaFunction {
 public:
  BattleLuaFunction(Platform::Lua::LuaRef func, std::string funcName);

  HalvoCommon::LuaValue Call(const HalvoCommon::LuaArgs& args) override;
  HalvoCommon::LuaCallResult CallList(const HalvoCommon::LuaArgs& args) override;

 private:
  std::optional<HalvoCommon::LuaArgs> Run(const HalvoCommon::LuaArgs& args);

  Platform::Lua::LuaRef func;
  std::string funcName;
};

// The game's script factory: a new state per call, built from the cache.
class BattleLuaFactory final : public HalvoCommon::HalvoLuaFactory {
 public:
  explicit BattleLuaFactory(const Platform::Lua::LuaLimits& limits = {}) : mLimits(limits) {}

  // Registers a BattleLuaFactory unless a script factory is registered.
  static void Init();
  // Drops the factory Init made.
  static void ResetForTests();

  std::shared_ptr<HalvoCommon::ILuaState> CreateLuaState() override;

 private:
  Platform::Lua::LuaLimits mLimits;
};
