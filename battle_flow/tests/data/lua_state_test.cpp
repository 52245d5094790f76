// The battle script states: the cache of script bytes, per-run states over
// it, their files, functions and factory.
#include "battle_flow/data/battle_lua_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

using HalvoCommon::LuaArgs;
using HalvoCommon::LuaCallResult;
using HalvoCommon::LuaValue;
namespace fs = std::filesystem;

// Seven bits per byte, low group first, high bit set while more follow: 5 is the byte 0x05, 300 is
// 0xAC 0x02. Zero still gives one byte.
std::string LuaListVarint(size_t n) {
  std::string out;
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (n != 0);
  return out;
}

// Builds the list file: a four-byte count, low byte first, then name and path of each pair with
// their lengths in front. Lengths count bytes, not characters. Nothing is checked here, so a test
// can write a list that must be refused.
std::string LuaListBytes(const std::vector<std::pair<std::string, std::string>>& pairs) {
  const auto count = static_cast<uint32_t>(pairs.size());
  std::string out = {static_cast<char>(count), static_cast<char>(count >> 8), static_cast<char>(count >> 16),
                     static_cast<char>(count >> 24)};
  for (const auto& [name, path] : pairs) out += LuaListVarint(name.size()) + name + LuaListVarint(path.size()) + path;
  return out;
}

void WriteLuaFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

int64_t LuaInt(const LuaValue& v) { return std::get<int64_t>(v); }

// The script cache, the registered factory and the resource folder are static and outlive a test,
// so the fixture clears them. mLog collects the battle log for Count; messages of the engine log
// need a LogCapture of their own in the test.
class LuaStateTest : public ::testing::Test {
 protected:
  // The cache is emptied before the test as well as after it, so exact counts hold whatever ran
  // earlier in the process.
  void SetUp() override { BattleLuaState::ResetForTests(); }
  void TearDown() override {
    BattleLuaState::ResetForTests();
    BattleLuaFactory::ResetForTests();
    ResourceManager::TEST_Reset();
  }

  // The five modules of the game's resource folder.
  static void LoadModules() {
    ResourceManager::SetLocalFolder(fs::path(TOLVANE_TESTDATA) / "battle" / "game");
    AssetLoader loader;
    BattleLuaState::LoadGlobalScript(loader);
    loader.Destroy();
  }
  // Puts script text straight into the shared cache under its short name, with no file and no
  // list. It has to come before the Load that asks for it.
  static void Cache(const std::string& name, const std::string& text) { BattleLuaState::allLoadedLuaFile.Add(name, text); }

  // Matches the start of a message only, at any log level; a short prefix therefore also counts
  // the longer messages that begin with it.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& t : mLog.Texts()) n += t.starts_with(prefix) ? 1 : 0;
    return n;
  }

  HalvoCommon::Testing::DebugLogCapture mLog;
  CommonLang::testing::TempDir mFolder;
  CommonLang::testing::TempDir mEmpty;
};

TEST_F(LuaStateTest, ModulesAreRequiredInOrderAndReachEveryDataScript) {
  LoadModules();
  EXPECT_EQ(BattleLuaState::allLoadedLuaFile.Count(), 5u);
  // Cached as "9001" but loaded as "Scene/9001": Load drops the part up to the first slash. The
  // function reaches into two of the global modules, so it works only if the new state has run
  // them.
  Cache("9001", "function Hit(a, d) return BattleFormula.Damage(a, d), BattleGlobal.JsonVersion end");
  BattleLuaState state;
  const auto file = state.Load("Scene/9001");
  ASSERT_NE(file, nullptr);
  const LuaCallResult r = file->GetFunction("Hit")->CallList({int32_t{10}, int32_t{3}});
  // Index 2 is the list form of the result, used here because Hit returns two values.
  ASSERT_EQ(r.index(), 2u);
  const LuaArgs& list = std::get<2>(r);
  ASSERT_EQ(list.size(), 2u);
  // Damage(10, 3) gives 7.
  EXPECT_EQ(LuaInt(list[0]), 7);
  EXPECT_EQ(LuaInt(list[1]), 1);  // BattleJson was there before BattleGlobal
  EXPECT_EQ(Count("load lua failure"), 0);
  EXPECT_EQ(Count("SceneBaseInfo BattleLuaState  new useMS = "), 1);
}

TEST_F(LuaStateTest, MissingModulesAreLoggedWhenReadAndWhenRequired) {
  ResourceManager::SetLocalFolder(mEmpty.Path());
  Platform::Engine::LogCapture engineLog;
  // Reading fails first and goes to the engine log, one line for each of the five modules.
  // Building a state then fails to require them, and that goes to the battle log, which is why two
  // captures are looked at.
  AssetLoader loader;
  BattleLuaState::LoadGlobalScript(loader);
  int read = 0;
  for (const std::string& line : engineLog.Lines()) read += line.find("加载Lua错误 LuaScripts/Battle/") != std::string::npos;
  EXPECT_EQ(read, 5);
  Cache("9001", "function F() return 1 end");
  BattleLuaState state;
  ASSERT_NE(state.Load("9001"), nullptr);  // the state works without them
  EXPECT_EQ(Count("load lua failure filename =  BattleJson"), 1);
  EXPECT_EQ(Count("load lua failure filename =  BattleConfigHelper"), 1);
}

// A global set by one file is visible to that file's functions but not to another file in the same
// state: Get sees Counter as 5, See gets nil. Globals of the modules are reached from both.
TEST_F(LuaStateTest, WhatAFileDefinesStaysItsOwn) {
  LoadModules();
  Cache("A", "Counter = 5\nfunction Get() return Counter end");
  Cache("B", "function See() return Counter end\nfunction Clamp(v) return BattleFunc.Clamp(v, 0, 3) end");
  BattleLuaState state;
  const auto a = state.Load("A");
  const auto b = state.Load("B");
  EXPECT_EQ(LuaInt(a->GetFunction("Get")->Call({})), 5);
  EXPECT_TRUE(HalvoCommon::IsNil(b->GetFunction("See")->Call({})));
  EXPECT_EQ(b->GetFunction("Get"), nullptr);
  // Clamp(9, 0, 3) gives 3. The file's own Clamp and BattleFunc.Clamp share a name without getting
  // in each other's way.
  EXPECT_EQ(LuaInt(b->GetFunction("Clamp")->Call({int32_t{9}})), 3);  // the modules' globals are shared
  EXPECT_NE(b->GetFunction("Clamp"), nullptr);
}

TEST_F(LuaStateTest, CallFormsGiveOneValueTheListOrNone) {
  Cache("F",
        "function One() return 7 end\n"
        "function Two() return 1, 'b' end\n"
        "function Nothing() end\n"
        "function Nil() return nil end\n"
        "function Boom() error('bang') end\n");
  BattleLuaState state;
  const auto file = state.Load("F");
  struct Case {
    const char* fn;
    // 0 when the call failed, 1 for a single value, 2 for a list.
    size_t index;    // of LuaCallResult
    size_t listLen;  // for a list
  };
  // "Nothing" and "Nil" look alike in a script but differ here: no result is an empty list, while
  // an explicit nil is one value that happens to be nil. listLen is read only for index 2.
  for (const Case& c : {Case{"One", 1, 0}, Case{"Two", 2, 2}, Case{"Nothing", 2, 0}, Case{"Nil", 1, 0},
                        Case{"Boom", 0, 0}}) {
    SCOPED_TRACE(c.fn);
    const LuaCallResult r = file->GetFunction(c.fn)->CallList({});
    ASSERT_EQ(r.index(), c.index);
    if (c.index == 2) {
      EXPECT_EQ(std::get<2>(r).size(), c.listLen);
    }
  }
  EXPECT_EQ(LuaInt(std::get<1>(file->GetFunction("One")->CallList({}))), 7);
  EXPECT_EQ(LuaInt(file->GetFunction("Two")->Call({})), 1);  // the first result
  EXPECT_TRUE(HalvoCommon::IsNil(file->GetFunction("Boom")->Call({})));
  // One from the CallList in the loop and one from the Call just above: each failing call is
  // logged, and neither throws.
  EXPECT_EQ(Count("调用函数(Boom) ,异常 = "), 2);
  EXPECT_EQ(file->GetFunction("Missing"), nullptr);
  EXPECT_EQ(file->GetFunction("One"), file->GetFunction("One"));  // cached
}

TEST_F(LuaStateTest, NamesAreShortenedAfterTheFirstSlash) {
  struct Case {
    const char* asked;
    const char* known;
  };
  // Only the first slash counts, so "Spell/a/b" keeps "a/b". A slash at the very start cuts
  // nothing off, and "x/" leaves an empty name.
  for (const Case& c : {Case{"Scene/9001", "9001"}, Case{"9001", "9001"}, Case{"/9001", "/9001"},
                        Case{"Spell/a/b", "a/b"}, Case{"x/", ""}}) {
    EXPECT_EQ(BattleLuaState::ShortName(c.asked), c.known) << c.asked;
  }
  LoadModules();
  Cache("9001", "function F() return 1 end");
  BattleLuaState state;
  // Both spellings end at the same key, so the state returns the same file object.
  EXPECT_EQ(state.Load("Scene/9001"), state.Load("9001"));
  EXPECT_EQ(state.Load("/9001"), nullptr);  // looked up as it stands: not there
  // This must stay ahead of the empty name below: an unknown name returns null without a message,
  // and only the empty one is logged.
  EXPECT_EQ(Count("load lua failure"), 0);
  EXPECT_EQ(state.Load(""), nullptr);
  EXPECT_EQ(Count("load lua failure filename =  "), 1);
}

TEST_F(LuaStateTest, LoadAsyncHandsTheFileOnItsFourthStep) {
  Cache("9001", "function F() return 3 end");
  auto state = std::make_shared<BattleLuaState>();
  std::shared_ptr<HalvoCommon::ILuaFile> got;
  int calls = 0;
  const auto routine = state->LoadAsync("Scene/9001", [&](std::shared_ptr<HalvoCommon::ILuaFile> f) {
    got = std::move(f);
    ++calls;
  });
  int steps = 0;
  // MoveNext returns true for each wait and false on the step that finishes. The callback must not
  // have run during any wait, so calls is still 0 inside the loop.
  while (routine->MoveNext()) {
    ++steps;
    EXPECT_EQ(calls, 0);
  }
  EXPECT_EQ(steps, 3);  // three waits, the fourth step ends it
  ASSERT_EQ(calls, 1);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got, state->Load("9001"));

  // A recorded file, a name with no bytes and an empty name: at once.
  for (const char* name : {"9001", "Scene/none", ""}) {
    SCOPED_TRACE(name);
    // The counter starts again for each name, but got still holds the file of the round before;
    // the null for the last two names therefore proves that the callback itself passed null.
    calls = 0;
    const auto quick = state->LoadAsync(name, [&](std::shared_ptr<HalvoCommon::ILuaFile> f) {
      got = std::move(f);
      ++calls;
    });
    EXPECT_FALSE(quick->MoveNext());
    EXPECT_EQ(calls, 1);
    // Only the file already loaded above is handed over; the other two names report null through
    // the same callback, still exactly once.
    EXPECT_EQ(got != nullptr, std::string(name) == "9001");
  }
}

TEST_F(LuaStateTest, FactoryGivesEachRunAStateOfItsOwn) {
  // n lives in the state that ran the script, so the number Bump returns shows whether two states
  // share anything.
  Cache("9001", "n = 0\nfunction Bump() n = n + 1 return n end");
  BattleLuaFactory::Init();
  auto* registered = HalvoCommon::HalvoLuaFactory::Instance();
  ASSERT_NE(registered, nullptr);
  BattleLuaFactory::Init();
  EXPECT_EQ(HalvoCommon::HalvoLuaFactory::Instance(), registered);  // once
  const auto first = registered->CreateLuaState();
  const auto second = registered->CreateLuaState();
  ASSERT_NE(first, second);
  // Kept on purpose past the release of its state below, where calling it must give nil and one
  // logged error instead of touching a closed state.
  const auto bump1 = first->Load("Scene/9001")->GetFunction("Bump");
  EXPECT_EQ(LuaInt(bump1->Call({})), 1);
  EXPECT_EQ(LuaInt(bump1->Call({})), 2);
  // The first state has already counted to 2; a 1 here means the second ran the script for itself.
  EXPECT_EQ(LuaInt(second->Load("Scene/9001")->GetFunction("Bump")->Call({})), 1);
  // A run's release leaves the others and the shared cache alone.
  first->Disposed();
  EXPECT_EQ(first->Load("Scene/9001"), nullptr);
  EXPECT_TRUE(HalvoCommon::IsNil(bump1->Call({})));
  EXPECT_EQ(Count("调用函数(Bump) ,异常 = "), 1);
  // A state made after the release still finds the script, so Disposed did not empty the cache.
  EXPECT_EQ(LuaInt(registered->CreateLuaState()->Load("Scene/9001")->GetFunction("Bump")->Call({})), 1);
}

// Runs on eight threads at once, each in a state of its own over the one
// cache, give what one run alone gives.
TEST_F(LuaStateTest, ParallelRunsAgreeWithALoneRun) {
  LoadModules();
  // Run packs two answers in one number: hits stays at 500 in a state of its own, below 1000, so
  // it fills the last three digits and the damage sum the rest. If states were shared, hits would
  // go on from an earlier run and the number would differ.
  Cache("9001",
        "hits = 0\n"
        "function Run(n) local sum = 0\n"
        "  for i = 1, n do hits = hits + 1; sum = sum + BattleFormula.Damage(i * 3, i) end\n"
        "  return sum * 1000 + hits end");
  BattleLuaFactory::Init();
  auto run = [] {
    const auto state = HalvoCommon::HalvoLuaFactory::Instance()->CreateLuaState();
    return LuaInt(state->Load("Scene/9001")->GetFunction("Run")->Call({int32_t{500}}));
  };
  // Run once before the threads start, as the value all eight must reach.
  const int64_t alone = run();
  // Sized up front so that each thread writes its own element and the vector never moves while
  // they run.
  std::vector<int64_t> got(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&got, &run, i] { got[i] = run(); });
  // All threads are joined before got is read, and before got and run, which they hold by
  // reference, go out of scope.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(got, std::vector<int64_t>(8, alone));
}

// The same script gives the same answers in a run's state as in the
// platform's per-run battle state: one sandbox, one `pairs` order.
TEST_F(LuaStateTest, ResultsMatchThePlatformBattleState) {
  // The digest is built from whatever could differ between two Lua states: the order of pairs over
  // string and number keys, sorting, number formatting, and what math.random holds. The pairs
  // order goes in unsorted, because that order is part of what must agree.
  const std::string script =
      "function Digest(seed)\n"
      "  local t = {zeta = 3, alpha = 1, [2] = 'two', mid = seed}\n"
      "  local parts = {}\n"
      "  for k, v in pairs(t) do parts[#parts + 1] = tostring(k) .. '=' .. tostring(v) end\n"
      "  local sorted = {5, 3, 9, 1}\n"
      "  table.sort(sorted)\n"
      "  return table.concat(parts, ';') .. '|' .. table.concat(sorted, ',') .. '|' .. "
      "string.format('%.3f', math.sqrt(seed)) .. '|' .. tostring(math.random)\n"
      "end\n";
  auto root = std::make_shared<Platform::Lua::MemoryScriptRoot>();
  // The platform state finds the script by its whole path with the extension, the game state by
  // the short name "9001". Both are asked for "Scene/9001".
  root->Add("Scene/9001.lua", script);
  Platform::Lua::BattleLuaState platform(root);
  Cache("9001", script);
  BattleLuaState game;
  for (int32_t seed : {1, 17, 12345}) {
    const LuaValue expected = platform.Load("Scene/9001")->GetFunction("Digest")->Call({seed});
    const LuaValue got = game.Load("Scene/9001")->GetFunction("Digest")->Call({seed});
    // std::get throws if either side gave no string, so two failed calls cannot pass as equal.
    EXPECT_EQ(std::get<CommonLang::Str>(got).view(), std::get<CommonLang::Str>(expected).view()) << seed;
  }
}

// A component with nothing of its own, there only to carry the loading routine through the frames
// of the runtime.
class LuaLoadRoutineHost : public Platform::Engine::Behaviour {};

TEST_F(LuaStateTest, DataScriptsAreCachedTwentyAFrame) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // 45 scripts make two full batches of twenty and a rest of five, so the last batch is tested as
  // well.
  for (int i = 0; i < 45; ++i) {
    const std::string name = "s" + std::to_string(i);
    pairs.emplace_back(name, "GameEditor/data/lua/" + name);
    WriteLuaFile(mFolder.Path() / ("GameEditor/data/lua/" + name + ".lua"), "function F() return " + std::to_string(i) + " end");
  }
  // The list now has 46 pairs but 45 names. No file is written for this second path, so taking it
  // would leave s0 without its script.
  pairs.emplace_back("s0", "GameEditor/data/lua/other");  // seen twice: the first path stays
  WriteLuaFile(mFolder.Path() / "GameEditor/data/luaFiles.bytes", LuaListBytes(pairs));
  ResourceManager::SetLocalFolder(mFolder.Path());

  Platform::Engine::Runtime runtime;
  runtime.Registry().Register<LuaLoadRoutineHost, Platform::Engine::Behaviour>("LuaLoadRoutineHost", "Tests.BattleFlow.LuaLoadRoutineHost");
  const auto host = runtime.CreateObject("Host")->AddComponent<LuaLoadRoutineHost>();
  AssetLoader loader;
  host->StartRoutine(BattleLuaState::LoadDataScripts(loader));
  // Read before the first Step: StartRoutine runs the routine up to its first wait, so twenty
  // scripts are cached already.
  std::vector<size_t> perFrame = {BattleLuaState::allLoadedLuaFile.Count()};
  for (int i = 0; i < 3; ++i) {
    runtime.Step(1.0f / 32);
    perFrame.push_back(BattleLuaState::allLoadedLuaFile.Count());
  }
  // 20 at the start, then 40 and 45. The third step adds nothing, which shows that the routine has
  // ended.
  EXPECT_EQ(perFrame, (std::vector<size_t>{20, 40, 45, 45}));
  EXPECT_EQ(BattleLuaState::AllLuaFiles().size(), 45u);
  EXPECT_EQ(BattleLuaState::LuaFilePath("s0"), "GameEditor/data/lua/s0");
  BattleLuaState state;
  // s44 is in the short last batch, and its function returns the number written into its file.
  EXPECT_EQ(LuaInt(state.Load("Scene/s44")->GetFunction("F")->Call({})), 44);
  loader.Destroy();
}

TEST_F(LuaStateTest, ABadListIsOneErrorAndLoadsNothing) {
  // The good pair stands before the bad one, so a loader that took pairs as it read them would
  // already have kept "ok".
  WriteLuaFile(mFolder.Path() / "GameEditor/data/luaFiles.bytes", LuaListBytes({{"ok", "GameEditor/data/lua/ok"}, {"bad", "../x"}}));
  // The script is really there; if it is not in the cache, the refused list is the reason and not
  // a missing file.
  WriteLuaFile(mFolder.Path() / "GameEditor/data/lua/ok.lua", "function F() end");
  ResourceManager::SetLocalFolder(mFolder.Path());
  Platform::Engine::LogCapture engineLog;
  AssetLoader loader;
  BattleLuaState::LoadDataScript(loader);
  EXPECT_EQ(BattleLuaState::allLoadedLuaFile.Count(), 0u);
  EXPECT_TRUE(BattleLuaState::AllLuaFiles().empty());
  int errors = 0;
  for (const std::string& line : engineLog.Lines()) errors += line.find("GameEditor/data/luaFiles") != std::string::npos;
  EXPECT_EQ(errors, 1);
  loader.Destroy();
}

TEST_F(LuaStateTest, TheBundledListLoadsTheBundledScripts) {
  ResourceManager::SetLocalFolder(fs::path(TOLVANE_TESTDATA) / "battle" / "game");
  // Loads modules and data scripts in one call with no routine to step, so the whole count can be
  // checked on the next line.
  BattleLuaState::LoadAllLuaFile();
  // The five global modules, and the data scripts of the bundled battle and
  // of the test battle.
  EXPECT_EQ(BattleLuaState::allLoadedLuaFile.Count(), 38u);
  BattleLuaState state;
  // The folder in front differs, but each name is cut after its first slash: "1001/100101" is
  // looked up as "100101".
  for (const char* name : {"Scene/9001", "Scene/9101", "1001/100101", "1002/100201", "1003/100301"})
    EXPECT_NE(state.Load(name), nullptr) << name;
  EXPECT_NE(state.Load("Scene/9001")->GetFunction("CheckBattleFinish_9001"), nullptr);
}

}  // namespace
