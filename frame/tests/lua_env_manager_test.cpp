// The Lua environment: asset paths and chunk names, the module byte cache,
// environment tables over the globals, missing and failing scripts with
// their log lines, the periodic tick, waiting routines, require by value,
// and references into a replaced state.

#include <gtest/gtest.h>
#include <unistd.h>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/lua_asset_loader.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/lua/lua_error.h"
#include "tolvane_paths.h"

namespace {

using Platform::Engine::LogCapture;
using Platform::Engine::LogType;
using Platform::Lua::LuaError;
using Platform::Lua::LuaRef;

// One thirty-second is a power of two, so sums of it are exact in float: 32 frames make 1.0 and 16
// make 0.5. The tests can therefore name exact frames and compare seconds without a tolerance.
constexpr float kLuaEnvFrame = 1.0f / 32;

// Assets in memory, shared by every loader made from one store; records
// each question.
struct LuaEnvAssetStore {
  std::map<std::string, std::string, std::less<>> files;
  // A path is recorded before it is checked or looked up, so refused and missing paths count here
  // too.
  std::vector<std::string> loads;   // LoadText paths, in order
  std::vector<std::string> exists;  // IsExist paths, in order
  int destroys = 0;
};

// The store is held by shared_ptr because the manager takes ownership of the loader. The test
// keeps its own handle to read the records, add files later, or give the same assets to a second
// manager.
class LuaEnvMemoryLoader final : public ILuaAssetLoader {
 public:
  explicit LuaEnvMemoryLoader(std::shared_ptr<LuaEnvAssetStore> store) : mStore(std::move(store)) {}
  bool IsExist(std::string_view path) override {
    mStore->exists.emplace_back(path);
    return mStore->files.find(path) != mStore->files.end();
  }
  std::optional<std::string> LoadText(std::string_view path) override {
    mStore->loads.emplace_back(path);
    CommonLang::CheckConfinedName(path);
    const auto it = mStore->files.find(path);
    // A missing asset is nullopt, which stays distinct from an asset whose text is empty.
    if (it == mStore->files.end()) return std::nullopt;
    return it->second;
  }
  // Only the call is counted. The files stay in the store, so a loader made later from the same
  // store still finds them.
  void Destroy() override { ++mStore->destroys; }

 private:
  std::shared_ptr<LuaEnvAssetStore> mStore;
};

std::unique_ptr<LuaEnvManager> LuaEnvMemoryManager(const std::shared_ptr<LuaEnvAssetStore>& store) {
  return std::make_unique<LuaEnvManager>(std::make_unique<LuaEnvMemoryLoader>(store));
}

// Asset paths are relative to this folder: the module Test.Shadow is asked for as
// LuaScripts/Test/Shadow below it, without the file's extension.
std::string LuaEnvFixtureRoot() {
  return std::string(TOLVANE_TESTDATA) + "/app/res";
}

std::unique_ptr<LuaEnvManager> LuaEnvFixtureManager() {
  return std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(LuaEnvFixtureRoot()));
}

// The value as tostring shows it.
std::string LuaEnvText(LuaEnvManager& manager, const LuaRef& value) {
  return manager.LuaEnv().ToText(value);
}

// table[key] as tostring shows it; `raw` skips the fallback to the globals.
std::string LuaEnvField(LuaEnvManager& manager, const LuaRef& table, const char* key, bool raw = false) {
  LuaRef field;
  {
    // The guard covers the raw stack work and ends with this block, before the value is turned
    // into text.
    const auto guard = manager.LuaEnv().Lock();
    // Push leaves the table on top of the stack. The key then goes above it, which puts the table
    // at index -2 for the read.
    lua_State* L = table.Push();
    lua_pushstring(L, key);
    if (raw) {
      // A raw read ignores metatables, so it shows whether the key is stored in this very table.
      // The other branch may follow the metatable to the globals.
      lua_rawget(L, -2);
    } else {
      lua_gettable(L, -2);
    }
    // Pop takes the value off the stack into a reference. The table is left and the lua_pop below
    // removes it, so the stack ends at the height it started with.
    field = LuaRef::Pop(manager.LuaEnv().State().Core());
    lua_pop(L, 1);
  }
  return LuaEnvText(manager, field);
}

// The name is pasted into a small chunk and evaluated, so an unset global comes back as the text
// "nil" and not as an error.
std::string LuaEnvGlobal(LuaEnvManager& manager, const std::string& name) {
  return LuaEnvText(manager, manager.DoString("return " + name).at(0));
}

std::vector<std::string> LuaEnvErrors(const LogCapture& capture) {
  std::vector<std::string> lines;
  for (const auto& entry : capture.Entries())
    if (entry.type == LogType::Error) lines.push_back(entry.text);
  return lines;
}

// Runs one loading operation by name; "Bind" binds an owner table of the
// class `owner`.
void LuaEnvRun(LuaEnvManager& manager, const std::string& op, const char* path, const char* owner) {
  if (op == "LoadLua") {
    manager.LoadLua(path);
  } else if (op == "LoadLuaByPath") {
    manager.LoadLuaByPath(path);
  } else if (op == "Bind") {
    // The callback stands in for pushing the owner object: it leaves one new empty table on the
    // stack. The other operations ignore `owner`.
    manager.LoadAndBindingLuaTable(owner, [](lua_State* L) { lua_newtable(L); }, path);
  } else if (op == "CallLua") {
    manager.CallLua(path);
  } else {
    // Every other operation name ends here, and `path` is then the Lua source itself, not a path.
    manager.DoString(path);
  }
}

// --- asset paths and chunk names ---

struct LuaEnvPathCase {
  const char* operation;
  const char* path;
  const char* asset;  // what the loader is asked for
  const char* chunk;  // how the error of the script names its chunk
};

TEST(LuaEnvManagerTest, AssetPathsAndChunkNames) {
  // For the asset, dots and backslashes both become slashes, and every operation but LoadLuaByPath
  // puts LuaScripts/ in front. The chunk name turns backslashes but keeps dots, and gains ".lua":
  // "UI.Panel.lua" asks for LuaScripts/UI/Panel/lua yet reports itself as UI.Panel.lua.lua. Bind
  // also puts the owner's class and a colon first.
  const LuaEnvPathCase cases[] = {
      {"LoadLua", "UI.Panel.lua", "LuaScripts/UI/Panel/lua", "UI.Panel.lua.lua"},
      {"LoadLua", "Map\\Home\\Comp", "LuaScripts/Map/Home/Comp", "Map/Home/Comp.lua"},
      {"LoadLua", "Data.DataCenter", "LuaScripts/Data/DataCenter", "Data.DataCenter.lua"},
      {"LoadLuaByPath", "GameEditor/data/lua/skill.1001", "GameEditor/data/lua/skill/1001",
       "GameEditor/data/lua/skill.1001.lua"},
      {"LoadLuaByPath", "Map\\Comp", "Map/Comp", "Map/Comp.lua"},
      {"Bind", "UI\\Owner", "LuaScripts/UI/Owner", "Game.App.Lua.EventLuaScript:UI/Owner.lua"},
      {"CallLua", "Data.DataCenter", "LuaScripts/Data/DataCenter", "Data.DataCenter.lua"},
      {"CallLua", "Data/DataCenter", "LuaScripts/Data/DataCenter", "Data/DataCenter.lua"},
  };
  for (const LuaEnvPathCase& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.path);
    auto store = std::make_shared<LuaEnvAssetStore>();
    // The script exists under the expected asset path alone, so a wrongly turned path finds
    // nothing and cannot produce the expected error.
    store->files[c.asset] = "error('here')";
    auto manager = LuaEnvMemoryManager(store);
    try {
      LuaEnvRun(*manager, c.operation, c.path, "Game.App.Lua.EventLuaScript");
      ADD_FAILURE() << "the script's error did not come back";
    } catch (const LuaError& e) {
      // Lua's error() puts the chunk name and line number before its message, which makes the
      // chunk name visible from outside.
      EXPECT_EQ(std::string(e.what()), std::string(c.chunk) + ":1: here");
    }
    // One question per operation: no second spelling of the path is tried.
    EXPECT_EQ(store->loads, std::vector<std::string>{c.asset});
  }
}

TEST(LuaEnvManagerTest, ExistenceChecksTurnPathsLikeTheLoaders) {
  auto store = std::make_shared<LuaEnvAssetStore>();
  store->files["GameEditor/data/lua/a/b"] = "";
  store->files["LuaScripts/Main/Main"] = "";
  auto manager = LuaEnvMemoryManager(store);
  EXPECT_TRUE(manager->HasLuaFile("GameEditor\\data\\lua\\a.b"));
  EXPECT_TRUE(manager->HasLuaRequireFile("Main.Main"));
  // The backslash survives, so the store is asked for a name it has no entry for. HasLuaFile above
  // turns both characters.
  EXPECT_FALSE(manager->HasLuaRequireFile("Main\\Main"));  // only dots turn here
  EXPECT_FALSE(manager->HasLuaFile("Main.Main"));          // no prefix is added
  const std::vector<std::string> asked = {"GameEditor/data/lua/a/b", "LuaScripts/Main/Main",
                                          "LuaScripts/Main\\Main", "Main/Main"};
  EXPECT_EQ(store->exists, asked);
  // Asking whether a script exists must not read its text.
  EXPECT_TRUE(store->loads.empty());
}

// --- the module byte cache ---

TEST(LuaEnvManagerTest, ModuleNamesAreCachedAsWrittenAndMissingStaysMissing) {
  auto store = std::make_shared<LuaEnvAssetStore>();
  // The chunk counts its own runs in a global; `or 0` covers the first run, when the global is
  // still nil.
  store->files["LuaScripts/Data/DataCenter"] = "DataRuns = (DataRuns or 0) + 1";
  auto manager = LuaEnvMemoryManager(store);
  const LogCapture capture;

  manager->CallLua("Data.DataCenter");
  manager->CallLua("Data/DataCenter");
  // This repeats the first name, so the module is not run again: the counter stays at 2, where a
  // third run would make it 3.
  manager->CallLua("Data.DataCenter");
  // One asset, two modules: each name ran once and read the bytes once.
  EXPECT_EQ(LuaEnvGlobal(*manager, "DataRuns"), "2");
  EXPECT_EQ(store->loads,
            (std::vector<std::string>{"LuaScripts/Data/DataCenter", "LuaScripts/Data/DataCenter"}));
  EXPECT_EQ(manager->Scripts().size(), 2u);

  // The first failure is remembered. Adding the file afterwards does not help, because the next
  // call is answered from the cache without asking the loader again.
  EXPECT_THROW(manager->CallLua("Late.Module"), LuaError);
  store->files["LuaScripts/Late/Module"] = "LateRan = true";
  try {
    manager->CallLua("Late.Module");
    ADD_FAILURE() << "a module missing once was found later";
  } catch (const LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("module 'Late.Module' not found"), std::string::npos) << e.what();
  }
  // Two failed calls leave one log line, since just the first reached the loader. The two trailing
  // spaces belong to the text.
  EXPECT_EQ(LuaEnvErrors(capture), std::vector<std::string>{"加载Lua错误 LuaScripts/Late/Module  "});
  EXPECT_EQ(std::count(store->loads.begin(), store->loads.end(), "LuaScripts/Late/Module"), 1);
  ASSERT_EQ(manager->Scripts().count("Late.Module"), 1u);
  // A key with an empty optional means "looked for and missing", which differs from a name that
  // was never asked for and has no key.
  EXPECT_FALSE(manager->Scripts().find("Late.Module")->second.has_value());

  // A new manager starts with an empty cache and an empty state; the old
  // one released its texts.
  manager = LuaEnvMemoryManager(store);
  // The assignment destroys the previous manager, and its loader's Destroy has run once by now.
  // The new manager's loader has not been destroyed yet.
  EXPECT_EQ(store->destroys, 1);
  manager->CallLua("Late.Module");
  manager->CallLua("Data.DataCenter");
  EXPECT_EQ(LuaEnvGlobal(*manager, "LateRan"), "true");
  EXPECT_EQ(LuaEnvGlobal(*manager, "DataRuns"), "1");
}

TEST(LuaEnvManagerTest, LoadsGoToTheLoaderEachTimeAndRunEachTime) {
  auto store = std::make_shared<LuaEnvAssetStore>();
  store->files["LuaScripts/Test/Each"] = "Runs = 1";
  auto manager = LuaEnvMemoryManager(store);
  const LuaRef first = manager->LoadLua("Test.Each");
  const LuaRef second = manager->LoadLua("Test.Each");
  EXPECT_EQ(store->loads.size(), 2u);
  // The raw read proves that the assignment landed in the environment table itself. The two loads
  // have separate tables, so each holds its own value.
  EXPECT_EQ(LuaEnvField(*manager, first, "Runs", true), "1");
  EXPECT_EQ(LuaEnvField(*manager, second, "Runs", true), "1");
  EXPECT_TRUE(manager->Scripts().empty());  // only require fills the cache
}

TEST(LuaEnvManagerTest, FolderAssetsStayInsideTheRootAndStayLoaded) {
  auto manager = LuaEnvFixtureManager();
  EXPECT_TRUE(manager->HasLuaRequireFile("Test.Shadow"));
  EXPECT_TRUE(manager->HasLuaFile("LuaScripts\\Test\\Shadow"));
  // Existence checks answer false for a path outside the root instead of throwing, unlike LoadText
  // at the end of this test.
  EXPECT_FALSE(manager->HasLuaFile("/etc/hostname"));
  // Dots turn into slashes as well, so this path becomes six slashes followed by CMakeLists and no
  // ".." is left in it.
  EXPECT_FALSE(manager->HasLuaFile("..\\..\\CMakeLists"));
  EXPECT_FALSE(manager->HasLuaRequireFile("Test.Absent"));

  // The process id in the name keeps test processes running at the same time from sharing the
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("lua_env_kept_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "LuaScripts");
  const auto write = [&folder](const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the loader reads it. Truncation replaces the earlier version.
    std::ofstream(folder / "LuaScripts" / "Kept.lua", std::ios::binary | std::ios::trunc) << text;
  };
  write("Version = 1");
  FolderLuaAssetLoader loader(folder);
  EXPECT_EQ(loader.LoadText("LuaScripts/Kept"), std::optional<std::string>("Version = 1"));
  write("Version = 2");
  // The file now says 2, but the loader still returns the text it read first. Destroy drops the
  // kept texts, and the load after it sees version 2.
  EXPECT_EQ(loader.LoadText("LuaScripts/Kept"), std::optional<std::string>("Version = 1"));
  EXPECT_EQ(loader.LoadedCount(), 1u);
  loader.Destroy();
  EXPECT_EQ(loader.LoadedCount(), 0u);
  EXPECT_EQ(loader.LoadText("LuaScripts/Kept"), std::optional<std::string>("Version = 2"));
  EXPECT_THROW(loader.LoadText("LuaScripts/../Kept"), CommonLang::PathRefusedException);
  std::filesystem::remove_all(folder);
}

// --- environment tables ---

TEST(LuaEnvManagerTest, EnvironmentFallsBackToGlobalsAndKeepsItsAssignments) {
  auto manager = LuaEnvFixtureManager();
  // These globals are set before any script is loaded, so the checks below can tell a script's own
  // value from one found through the fallback.
  manager->DoString("Shared = 'global'; OnlyGlobal = 'g'; function Start() return 'global start' end");

  const LuaRef shadow = manager->LoadLua("Test.Shadow");
  EXPECT_EQ(LuaEnvField(*manager, shadow, "Shared", true), "mine");
  EXPECT_EQ(LuaEnvGlobal(*manager, "Shared"), "global");
  EXPECT_EQ(LuaEnvGlobal(*manager, "Describe"), "nil");
  // The same key is read twice: the plain read finds it in the globals, while the raw read shows
  // that nothing was copied into the environment.
  EXPECT_EQ(LuaEnvField(*manager, shadow, "OnlyGlobal"), "g");
  EXPECT_EQ(LuaEnvField(*manager, shadow, "OnlyGlobal", true), "nil");
  {
    const auto guard = manager->LuaEnv().Lock();
    lua_State* L = shadow.Push();
    lua_getfield(L, -1, "Describe");
    const LuaRef describe = LuaRef::Pop(manager->LuaEnv().State().Core());
    lua_pop(L, 1);
    const std::vector<LuaRef> results = manager->LuaEnv().Call(describe);
    ASSERT_EQ(results.size(), 1u);
    // The function still uses its environment after loading: "mine" is the script's own value and
    // "g" comes from the globals behind it.
    EXPECT_EQ(LuaEnvText(*manager, results[0]), "mine/g");
  }

  // A partial event set: the events it lacks read the globals.
  const LuaRef partial = manager->LoadLua("Test/Partial");
  EXPECT_EQ(manager->LuaEnv().TypeName(partial), "table");
  // Lua's text for a function goes on with an address that changes between runs, so the comparison
  // stops after the nine characters of "function:".
  EXPECT_EQ(LuaEnvField(*manager, partial, "Awake").substr(0, 9), "function:");
  EXPECT_EQ(LuaEnvField(*manager, partial, "Update").substr(0, 9), "function:");
  EXPECT_EQ(LuaEnvField(*manager, partial, "OnEnable"), "nil");
  EXPECT_EQ(LuaEnvField(*manager, partial, "Start", true), "nil");
  // The raw read just above gave nil, so this function is the global Start defined at the top of
  // the test.
  EXPECT_EQ(LuaEnvField(*manager, partial, "Start").substr(0, 9), "function:");

  // A bare environment table: two tables, the globals behind the second.
  const LuaRef bare = manager->CreateLuaTable();
  manager->LuaEnv().SetField(bare, "Shared", "own");
  EXPECT_EQ(LuaEnvField(*manager, bare, "Shared"), "own");
  EXPECT_EQ(LuaEnvField(*manager, bare, "OnlyGlobal"), "g");
  EXPECT_EQ(LuaEnvGlobal(*manager, "Shared"), "global");
}

TEST(LuaEnvManagerTest, OwnerAndPathArePlacedBeforeTheChunkRuns) {
  auto manager = LuaEnvFixtureManager();
  const LuaRef table = manager->LoadAndBindingLuaTable(
      "Game.App.Lua.LuaScript", [](lua_State* L) { lua_newtable(L); }, "Test\\Owner");
  // Raw reads keep the globals from supplying these values. The path is stored with its backslash
  // already turned, as Test/Owner.
  EXPECT_EQ(LuaEnvField(*manager, table, "SeenKey", true), "Test/Owner");
  EXPECT_EQ(LuaEnvField(*manager, table, "SeenSelf", true), "table");
  EXPECT_EQ(LuaEnvField(*manager, table, "directorKey", true), "Test/Owner");

  const LuaRef panel = manager->LoadLua("Test.Panel.lua");  // LuaScripts/Test/Panel/lua
  EXPECT_EQ(LuaEnvField(*manager, panel, "PanelMarker", true), "panel");
}

// --- missing and failing scripts ---

struct LuaEnvFailureCase {
  const char* operation;
  const char* path;
  const char* kind;     // "missing", "lua" or "refused"
  const char* message;  // the exception's text (a prefix for "refused")
  std::vector<std::string> errors;  // error entries logged
};

TEST(LuaEnvManagerTest, MissingAndFailingScripts) {
  // A missing script is named twice in different forms: the exception keeps the dots of the path,
  // as in Test.Missing, while the log line gives the asset path, LuaScripts/Test/Missing. Scripts
  // that fail and paths that are refused log no error entry.
  const LuaEnvFailureCase cases[] = {
      {"LoadLua", "Test.Missing", "missing",
       "Illegal path, please check if the script binding path is legal. wrong path:Test.Missing",
       {"加载Lua错误 LuaScripts/Test/Missing  "}},
      {"LoadLua", "Test\\Gone", "missing",
       "Illegal path, please check if the script binding path is legal. wrong path:Test/Gone",
       {"加载Lua错误 LuaScripts/Test/Gone  "}},
      {"LoadLuaByPath", "Test/Nowhere.x", "missing",
       "Illegal path, please check if the script binding path is legal. wrong path:Test/Nowhere.x",
       {"加载Lua错误 Test/Nowhere/x  "}},
      {"Bind", "Test.Away", "missing",
       "Illegal path, please check if the script binding path is legal. wrong path:Test.Away",
       {"加载Lua错误 LuaScripts/Test/Away  "}},
      {"LoadLua", "Test.SyntaxError", "lua", "Test.SyntaxError.lua:3: ')' expected near 'return'", {}},
      {"LoadLua", "Test/RunError", "lua", "Test/RunError.lua:3: failed while running", {}},
      {"Bind", "Test/RunError", "lua", "Game.App.Lua.LuaScript:Test/RunError.lua:3: failed while running", {}},
      {"CallLua", "Test.RunError", "lua", "Test.RunError.lua:3: failed while running", {}},
      {"DoString", "error('by hand')", "lua", "chunk:1: by hand", {}},
      {"LoadLuaByPath", "/etc/passwd", "refused", "asset path '/etc/passwd'", {}},
      {"LoadLua", "..\\..\\etc\\passwd", "refused", "asset path 'LuaScripts///////etc/passwd'", {}},
  };
  for (const LuaEnvFailureCase& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.path);
    // A new state for each case keeps a BeforeFailure set by one case from being seen in the next.
    auto manager = LuaEnvFixtureManager();
    const LogCapture capture;
    const std::string op = c.operation;
    // This stays "none" when nothing is thrown, so a case that unexpectedly succeeds fails the
    // comparison of kinds.
    std::string kind = "none";
    std::string message;
    try {
      LuaEnvRun(*manager, op, c.path, "Game.App.Lua.LuaScript");
    } catch (const CommonLang::NotImplementedException& e) {
      kind = "missing";
      message = e.what();
    } catch (const LuaError& e) {
      kind = "lua";
      message = e.what();
    } catch (const CommonLang::PathRefusedException& e) {
      // In the last case "..\..\" turns into six slashes, and the prefix brings its own, which is
      // why the message shows seven in a row.
      kind = "refused";
      message = e.what();
    }
    EXPECT_EQ(kind, c.kind);
    if (kind == "refused") {
      EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
    } else {
      EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(LuaEnvErrors(capture), c.errors);
    // Nothing of a failed environment reaches the globals.
    EXPECT_EQ(LuaEnvGlobal(*manager, "BeforeFailure"), op == "CallLua" ? "true" : "nil");
  }
}

TEST(LuaEnvManagerTest, LookupsOfGlobals) {
  auto manager = LuaEnvFixtureManager();
  const LuaRef answer = manager->GetLuaFunction("Test.Requirer", "RequirerAnswer");
  ASSERT_TRUE(answer.IsValid());
  EXPECT_EQ(LuaEnvText(*manager, manager->LuaEnv().Call(answer).at(0)), "10");
  // A name that holds nothing gives an invalid reference. A name that holds a value of another
  // type raises instead, as the number CounterRuns does below.
  EXPECT_FALSE(manager->GetLuaFunction("Test.Requirer", "NoSuchFunction").IsValid());
  EXPECT_EQ(LuaEnvGlobal(*manager, "CounterRuns"), "1");  // the modules ran once

  EXPECT_TRUE(manager->GetLuaTable("string").IsValid());
  EXPECT_FALSE(manager->GetLuaTable("NoSuchTable").IsValid());
  EXPECT_THROW(manager->GetLuaTable("CounterRuns"), LuaError);
  EXPECT_THROW(manager->GetLuaFunction("Test.Requirer", "CounterRuns"), LuaError);

  const std::vector<LuaRef> results = manager->DoString("return 1, nil, 'three'");
  // The nil in the middle keeps its place, so the results count three and the string is still at
  // index 2.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(LuaEnvText(*manager, results[0]), "1");
  EXPECT_EQ(LuaEnvText(*manager, results[1]), "nil");
  EXPECT_EQ(LuaEnvText(*manager, results[2]), "three");
}

// --- require by value ---

TEST(LuaEnvManagerTest, CallLuaRunsOnlyTheModuleWhateverThePathHolds) {
  auto store = std::make_shared<LuaEnvAssetStore>();
  // Pasted between the quotes of a require('...') text, this name would become two statements: a
  // require of Test/Inject and an assignment to Injected. Passed as a value it is one long module
  // name.
  const std::string odd = "Test/Inject') Injected = ('yes";
  // Both assets exist and set different globals, so the globals show which of the two modules ran.
  store->files["LuaScripts/Test/Inject"] = "PlainRan = true";
  store->files["LuaScripts/" + odd] = "OddRan = true";
  auto manager = LuaEnvMemoryManager(store);

  manager->CallLua(odd);
  EXPECT_EQ(LuaEnvGlobal(*manager, "OddRan"), "true");
  EXPECT_EQ(LuaEnvGlobal(*manager, "Injected"), "nil");
  EXPECT_EQ(LuaEnvGlobal(*manager, "PlainRan"), "nil");
  EXPECT_EQ(store->loads, std::vector<std::string>{"LuaScripts/" + odd});

  // A path that closes the call and opens another is one missing module.
  const std::string parens = "Test/Inject')(print('x";
  EXPECT_THROW(manager->CallLua(parens), LuaError);
  EXPECT_EQ(LuaEnvGlobal(*manager, "PlainRan"), "nil");
  // The whole text is the key in the cache, which shows that it was looked up as a single name.
  EXPECT_EQ(manager->Scripts().count(parens), 1u);

  // A script's own require does not stand in for the state's.
  manager->DoString("require = function() Hijacked = true end");
  // Test/Inject has not been loaded before this, so PlainRan can turn true only if the module
  // really runs now.
  manager->CallLua("Test/Inject");
  EXPECT_EQ(LuaEnvGlobal(*manager, "PlainRan"), "true");
  EXPECT_EQ(LuaEnvGlobal(*manager, "Hijacked"), "nil");
}

// --- replacement and disposal ---

TEST(LuaEnvManagerTest, ReferencesIntoAReplacedStateRaiseAndHooksAreCleared) {
  // Replace builds the new manager itself, so the loader it should use has to be set up
  // beforehand.
  SetLuaAssetLoaderFactory([] { return std::make_unique<FolderLuaAssetLoader>(LuaEnvFixtureRoot()); });
  std::unique_ptr<LuaEnvManager> manager;
  LuaEnvManager::Replace(manager);
  ASSERT_NE(manager, nullptr);

  const LuaRef table = manager->LoadLua("Test.Shadow");
  const LuaRef function = manager->GetLuaFunction("Test.Requirer", "RequirerAnswer");
  // The hook reaches the manager through a reference to the pointer. After a replacement it would
  // hand a function of the old state to the new manager, which raises, so it has to be emptied.
  std::function<void()> hook = [&manager, &function] { manager->LuaEnv().Call(function); };
  const int64_t token = LuaEnvManager::AddClearOnReplace([&hook] { hook = nullptr; });
  hook();

  LuaEnvManager::Replace(manager);
  // The registered callback refers to the local `hook`, so it must be unregistered before this
  // test returns. Resetting the factory likewise keeps this test's loader out of later ones.
  LuaEnvManager::RemoveClearOnReplace(token);
  SetLuaAssetLoaderFactory(nullptr);

  EXPECT_FALSE(hook);
  EXPECT_FALSE(table.IsValid());
  // References outlive their state as objects, but using one raises, whether it is pushed, called
  // or written through.
  EXPECT_THROW(table.Push(), LuaError);
  EXPECT_THROW(manager->LuaEnv().Call(function), LuaError);
  EXPECT_THROW(manager->LuaEnv().SetField(table, "x", "y"), LuaError);
  // The new state runs every module again.
  manager->CallLua("Test.Requirer");
  EXPECT_EQ(LuaEnvGlobal(*manager, "CounterRuns"), "1");

  manager->DisposeManaged();
  // The second call checks that disposing twice is harmless; loads afterwards raise LuaError.
  manager->DisposeManaged();
  EXPECT_TRUE(manager->IsDisposed());
  EXPECT_THROW(manager->LoadLua("Test.Shadow"), LuaError);
  EXPECT_THROW(manager->CallLua("Test.Counter"), LuaError);
}

TEST(LuaEnvManagerTest, TwoManagersKeepTwoStates) {
  auto root = LuaEnvFixtureManager();
  auto second = LuaEnvFixtureManager();  // as the presentation layer makes its own
  root->CallLua("Test.Counter");
  root->DoString("OnlyRoot = true");
  second->CallLua("Test.Counter");
  EXPECT_EQ(LuaEnvGlobal(*root, "CounterRuns"), "1");
  EXPECT_EQ(LuaEnvGlobal(*second, "CounterRuns"), "1");
  EXPECT_EQ(LuaEnvGlobal(*second, "OnlyRoot"), "nil");
  const LuaRef table = second->GetLuaTable("string");
  second->DisposeManaged();
  // The reference belongs to the disposed state, so it raises, while the other manager goes on
  // working.
  EXPECT_THROW(table.Push(), LuaError);
  EXPECT_EQ(LuaEnvGlobal(*root, "OnlyRoot"), "true");
}

// --- the periodic tick ---

TEST(LuaEnvManagerTest, TickRunsTheStateTickOnceASecondOfGameClock) {
  Platform::Engine::Runtime runtime;
  auto manager = LuaEnvFixtureManager();
  std::vector<int64_t> tickFrames;
  std::vector<float> updates;
  std::vector<float> fixedUpdates;
  manager->SetMainUpdate([&](float seconds) { updates.push_back(seconds); });
  manager->SetMainFixedUpdate([&](float seconds) { fixedUpdates.push_back(seconds); });
  for (int frame = 0; frame < 100; ++frame) {
    runtime.Step(kLuaEnvFrame);
    // Comparing the count before and after Tick finds the frames in which the state's own tick
    // ran.
    const int64_t before = manager->LuaEnv().TickCount();
    manager->Tick();
    if (manager->LuaEnv().TickCount() != before) tickFrames.push_back(runtime.FrameCount());
  }
  // 32 frames make 1 s exactly; the tick wants more than the interval.
  EXPECT_EQ(tickFrames, (std::vector<int64_t>{33, 66, 99}));
  // The main update receives the time since its last run, 33/32 s, while the fixed update runs on
  // every Tick with the length of one frame.
  EXPECT_EQ(updates, (std::vector<float>{33 * kLuaEnvFrame, 33 * kLuaEnvFrame, 33 * kLuaEnvFrame}));
  ASSERT_EQ(fixedUpdates.size(), 100u);
  for (const float seconds : fixedUpdates) EXPECT_EQ(seconds, kLuaEnvFrame);
}

// --- waiting routines ---

class LuaEnvHost final : public Platform::Engine::Behaviour {};

struct LuaEnvWaitWorld {
  LuaEnvWaitWorld() {
    runtime.Registry().Register<LuaEnvHost, Platform::Engine::Behaviour>("LuaEnvHost", "Tests.Frame.LuaEnvHost");
    host = runtime.CreateObject("App")->AddComponent<LuaEnvHost>().Get();
    LuaEnvManager::SetRoutineHost(host);
  }
  // The host is static, and this object's component goes away with `runtime`. The destructor body
  // runs before the members are destroyed, so the pointer is cleared while the host still exists.
  ~LuaEnvWaitWorld() { LuaEnvManager::SetRoutineHost(nullptr); }
  LuaEnvWaitWorld(const LuaEnvWaitWorld&) = delete;
  LuaEnvWaitWorld& operator=(const LuaEnvWaitWorld&) = delete;

  Platform::Engine::Runtime runtime;
  LuaEnvHost* host = nullptr;
};

Platform::Engine::Routine LuaEnvFrames(int frames, std::vector<std::string>& marks,
                                       Platform::Engine::Runtime& runtime) {
  // With zero frames the loop never suspends, so the routine runs to its end as soon as it is
  // started. `marks` and `runtime` are references and must outlive the routine.
  for (int i = 0; i < frames; ++i) co_await Platform::Engine::NextFrame{};
  marks.push_back("routine ended " + std::to_string(runtime.FrameCount()));
}

TEST(LuaEnvManagerTest, YieldAndCallbackCallsOnceAfterTheWait) {
  struct WaitCase {
    const char* name;
    std::vector<std::string> marks;  // after 40 frames
  };
  // With frames of 1/32 s, 0.5 s takes 16 of them. A routine that suspends is followed by the
  // callback one frame after its end, 3 then 4. One that ends at once gives both marks at frame 0,
  // before the first step. An unset value waits one frame, like "next frame".
  const WaitCase cases[] = {
      {"nothing", {"callback 1"}},
      {"next frame", {"callback 1"}},
      {"0.5 s", {"callback 16"}},
      {"until frame 5", {"callback 5"}},
      {"routine of 3 frames", {"routine ended 3", "callback 4"}},
      {"routine of 0 frames", {"routine ended 0", "callback 0"}},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    LuaEnvWaitWorld world;
    auto manager = LuaEnvFixtureManager();
    std::vector<std::string> marks;
    const std::string name = c.name;
    LuaYieldValue value;
    if (name == "next frame") value = Platform::Engine::NextFrame{};
    if (name == "0.5 s") value = Platform::Engine::WaitSeconds(0.5f);
    if (name == "until frame 5")
      value = Platform::Engine::WaitUntil([&world] { return world.runtime.FrameCount() >= 5; });
    if (name == "routine of 3 frames") value = LuaEnvFrames(3, marks, world.runtime);
    if (name == "routine of 0 frames") value = LuaEnvFrames(0, marks, world.runtime);
    manager->YieldAndCallback(std::move(value), [&marks, &world] {
      marks.push_back("callback " + std::to_string(world.runtime.FrameCount()));
    });
    // Forty steps go well past the longest wait of 16 frames, so a callback that fired twice would
    // leave an extra mark.
    for (int i = 0; i < 40; ++i) world.runtime.Step(kLuaEnvFrame);
    EXPECT_EQ(marks, c.marks);
  }
}

TEST(LuaEnvManagerTest, YieldAndCallbackNeedsALiveHost) {
  Platform::Engine::Runtime runtime;
  auto manager = LuaEnvFixtureManager();
  // The host is shared by all managers, so it is cleared explicitly. The call itself then raises,
  // without waiting for a frame.
  LuaEnvManager::SetRoutineHost(nullptr);
  EXPECT_THROW(manager->YieldAndCallback(Platform::Engine::NextFrame{}, [] {}),
               CommonLang::NullReferenceException);
}

}  // namespace
