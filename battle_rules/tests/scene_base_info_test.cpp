// The scene script: which file is loaded, which functions are looked up
// and what each call hands the script.

#include "battle_rules/scenes/scene_base_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/routine.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/test_battle_scene.h"
#include "zone/data/unit_info.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Testing::FakeLuaFile;
using Testing::FakeLuaState;
using Testing::MakeBattleSceneData;
using Testing::TestBattleScene;

// Vector equality also compares order, so this list fixes the sequence of the seven lookups as
// well as their names. A function added to the load, or moved within it, has to be added or moved
// here too.
const std::vector<std::string> kLookups2001 = {
    "SceneStart_2001",      "UnitJoin_2001",        "PetJoin_2001",    "CheckBattleFinish_2001",
    "SceneTimeUpdate_2001", "SceneExpandInfo_2001", "TriggerJoin_2001"};

// Each test calls Make first, then registers script files and functions on `state`, and loads
// through `info` last, because functions are looked up during the load. Members are destroyed in
// reverse order, so `info`, built from a raw scene pointer, goes before `state` and `scene`.
class SceneBaseInfoTest : public ::testing::Test {
 protected:
  // The scene id is fixed at 2001 and the file name is what varies. Nothing is loaded here, which
  // leaves the test free to decide which files exist before it starts the load.
  void Make(const char* luaFileName) {
    auto prop = New<HalvoSceneProp>();
    prop->LuaFileName = luaFileName;
    scene = New<TestBattleScene>(MakeBattleSceneData(2001, prop));
    state = std::make_shared<FakeLuaState>();
    scene->OnInitScene(state);
    info = std::make_unique<SceneBaseInfo>(scene.get());
  }
  // The null check covers a test that ends before Make has created a scene.
  void TearDown() override {
    if (scene != nullptr) scene->Dispose();
  }

  // Yields the scene as a reference to its Object base, the form in which the expected script
  // arguments are written.
  Ref<CommonLang::Object> SceneRef() const {
    return CommonLang::RefOf(static_cast<CommonLang::Object*>(scene.get()));
  }

  Ref<TestBattleScene> scene;
  std::shared_ptr<FakeLuaState> state;
  std::unique_ptr<SceneBaseInfo> info;
};

TEST_F(SceneBaseInfoTest, ANamedFileStillHasFunctionsNamedAfterTheSceneId) {
  Make("forest");
  // Asking the fake state for a file makes it exist for the later load. The tests of a missing
  // file leave this step out.
  FakeLuaFile& file = state->File("Scene/forest");
  info->InitBaseInfo();
  EXPECT_EQ(state->loads, std::vector<std::string>{"Scene/forest"});
  EXPECT_EQ(info->LuaName(), "forest");
  EXPECT_EQ(info->LuaFile().get(), &file);
  EXPECT_EQ(file.lookups, kLookups2001);
}

TEST_F(SceneBaseInfoTest, AnEmptyNameLoadsTheFileNamedAfterTheId) {
  Make("");
  state->File("Scene/2001");
  info->LoadLua();
  EXPECT_EQ(state->loads, std::vector<std::string>{"Scene/2001"});
  EXPECT_NE(info->LuaFile(), nullptr);
}

TEST_F(SceneBaseInfoTest, WithoutAFileEveryCallIsSkipped) {
  Make("");
  info->LoadLua();
  EXPECT_EQ(info->LuaFile(), nullptr);
  EXPECT_FALSE(info->HasLuaFuncTimeUpdate());
  EXPECT_FALSE(info->HasLuaFuncCheckFinish());
  EXPECT_FALSE(info->Lua_UnitJoin(New<CommonAI::Zone::UnitInfo>(), New<HalvoUnitView>(), 0));
  // These three calls have no result to compare. The test passes when they return without throwing
  // although no file was loaded.
  info->Lua_SceneStart();
  info->Lua_InitExpandInfo();
  info->Lua_TimeUpdate(33, 0);
}

TEST_F(SceneBaseInfoTest, MissingFunctionsAreNeitherReportedNorCalled) {
  Make("forest");
  auto& file = state->File("Scene/forest");
  auto start = file.Define("SceneStart_2001");
  file.Define("UnitJoin_forest");  // named after the file: never found
  info->LoadLua();
  EXPECT_FALSE(info->HasLuaFuncTimeUpdate());
  info->Lua_TimeUpdate(33, 5000);
  EXPECT_FALSE(info->Lua_UnitJoin(New<CommonAI::Zone::UnitInfo>(), New<HalvoUnitView>(), 1));
  EXPECT_FALSE(info->Lua_PetJoin(New<CommonAI::Zone::UnitInfo>(), New<HalvoUnitView>(), 1));
  EXPECT_FALSE(info->LuaTriggerJoin(New<CommonAI::Zone::UnitInfo>(), New<HalvoUnitView>(), 1));
  EXPECT_TRUE(file.functions.at("UnitJoin_forest")->calls.empty());
  // SceneStart_2001 exists and was found, yet loading must not run it; that is left to
  // Lua_SceneStart.
  EXPECT_TRUE(start->calls.empty());
}

TEST_F(SceneBaseInfoTest, EachCallHandsTheScriptItsArguments) {
  Make("");
  auto& file = state->File("Scene/2001");
  std::map<std::string, std::shared_ptr<Testing::FakeLuaFunction>> f;
  for (const char* name :
       {"SceneStart", "UnitJoin", "PetJoin", "TriggerJoin", "SceneTimeUpdate", "SceneExpandInfo"})
    f[name] = file.Define(std::string(name) + "_2001");
  // This function needs a body that returns true: an answer of nil counts as false, and the check
  // of Lua_CheckBattleFinish below expects true.
  f["CheckBattleFinish"] =
      file.Define("CheckBattleFinish_2001", [](const LuaArgs&) { return LuaValue(true); });
  info->LoadLua();
  EXPECT_TRUE(info->HasLuaFuncTimeUpdate());
  EXPECT_TRUE(info->HasLuaFuncCheckFinish());

  auto unitTemplate = New<CommonAI::Zone::UnitInfo>();
  auto view = New<HalvoUnitView>();
  // Both arguments are held as Object references so that they can stand in the expected lists
  // beside the scene.
  const Ref<CommonLang::Object> templateArg = unitTemplate, viewArg = view;
  info->Lua_SceneStart();
  info->Lua_InitExpandInfo();
  EXPECT_TRUE(info->Lua_UnitJoin(unitTemplate, view, 1));
  EXPECT_TRUE(info->Lua_PetJoin(unitTemplate, view, 0));
  EXPECT_TRUE(info->LuaTriggerJoin(unitTemplate, view, 1));
  EXPECT_TRUE(info->Lua_CheckBattleFinish());
  // The total of 5000000000 lies above the 32-bit maximum of 2147483647, so a narrowing on the way
  // to the script would change the value and fail the comparison.
  info->Lua_TimeUpdate(33, int64_t{5000000000});

  const LuaValue sceneArg = SceneRef();
  const std::map<std::string, LuaArgs> expected = {
      {"SceneStart", {sceneArg}},
      {"SceneExpandInfo", {sceneArg}},
      {"UnitJoin", {sceneArg, templateArg, viewArg, uint8_t{1}}},
      {"PetJoin", {sceneArg, templateArg, viewArg, uint8_t{0}}},
      {"TriggerJoin", {sceneArg, templateArg, viewArg, uint8_t{1}}},
      {"CheckBattleFinish", {sceneArg}},
      {"SceneTimeUpdate", {sceneArg, int32_t{33}, int64_t{5000000000}}},
  };
  for (const auto& [name, args] : expected) {
    SCOPED_TRACE(name);
    // The count is asserted before the arguments are read, as calls[0] on an empty vector would be
    // undefined. It also proves that no call was doubled.
    ASSERT_EQ(f[name]->calls.size(), 1u);
    EXPECT_TRUE(f[name]->calls[0] == args);
  }
}

TEST_F(SceneBaseInfoTest, TheFinishTestAnswersOnlyABooleanOrNil) {
  Make("");
  auto& file = state->File("Scene/2001");
  info->LoadLua();
  // A missing finish function is an error when asked for, unlike the join functions, which then
  // return false. Callers can ask HasLuaFuncCheckFinish first.
  EXPECT_THROW(info->Lua_CheckBattleFinish(), CommonLang::InvalidOperationException);

  LuaValue answer;
  // The lambda captures `answer` by reference, so the assignments below change what the script
  // returns without another load. The second LoadLua is needed because the first looked the name
  // up before it was defined.
  file.Define("CheckBattleFinish_2001", [&](const LuaArgs&) { return answer; });
  info->LoadLua();
  EXPECT_FALSE(info->Lua_CheckBattleFinish());  // nil
  answer = false;
  EXPECT_FALSE(info->Lua_CheckBattleFinish());
  answer = 1.0;
  EXPECT_THROW(info->Lua_CheckBattleFinish(), CommonLang::InvalidCastException);
}

TEST_F(SceneBaseInfoTest, TheStepwiseLoadFindsTheFunctionsOnceTheFileArrives) {
  Make("forest");
  // The load is spread over several steps, so the functions can be looked up only after the
  // routine has been driven to its end.
  state->asyncSteps = 3;
  state->File("Scene/forest").Define("CheckBattleFinish_2001");
  auto routine = info->InitBaseInfoAsync();
  CommonLang::RunToEnd(routine);
  EXPECT_EQ(state->loads, std::vector<std::string>{"Scene/forest"});
  EXPECT_NE(info->LuaFile(), nullptr);
  EXPECT_TRUE(info->HasLuaFuncCheckFinish());
  EXPECT_EQ(state->File("Scene/forest").lookups, kLookups2001);
}

TEST_F(SceneBaseInfoTest, TheStepwiseLoadOfAMissingFileFailsWithItsName) {
  Make("forest");
  // No file was registered. LoadLua leaves the file null without complaint in that case, while the
  // stepwise load throws, and the message carries the name that was tried.
  auto routine = info->LoadLuaAsync();
  try {
    CommonLang::RunToEnd(routine);
    ADD_FAILURE() << "the load did not fail";
  } catch (const CommonLang::NullReferenceException& e) {
    EXPECT_STREQ(e.what(), "luaFile = null luaName = forest");
  }
}

TEST_F(SceneBaseInfoTest, ResetLetsGoOfTheSceneFileAndFunctions) {
  Make("");
  state->File("Scene/2001").Define("SceneTimeUpdate_2001");
  info->LoadLua();
  info->Reset();
  EXPECT_EQ(info->LuaFile(), nullptr);
  EXPECT_FALSE(info->HasLuaFuncTimeUpdate());
  // Reset also dropped the scene, so it must be set again before a load can work out the file and
  // function names.
  info->Set(scene.get());
  info->LoadLua();
  EXPECT_TRUE(info->HasLuaFuncTimeUpdate());
}

}  // namespace
}  // namespace HalvoCommon
