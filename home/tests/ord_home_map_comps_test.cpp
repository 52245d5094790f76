// The script-driven movie component (a stand-in script under
// testdata/home/LuaScripts) and the empty talk component.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "home/home_map_movie_comp.h"
#include "home/home_map_unit_talk_comp.h"
#include "home/testing/home_fixtures.h"
#include "platform/engine/engine_log.h"
#include "platform/lua/lua_marshal.h"
#include "tolvane_paths.h"

namespace {

// Scripts load from testdata/home while the fixture lives.
class OrdMovieTest : public ::testing::Test {
 protected:
  // The order of the steps matters: the previous manager is noted while it is still the current
  // one, and the marshalling is installed before a component can hand objects to the script.
  OrdMovieTest()
      : lua(std::make_unique<LuaEnvManager>(
            std::make_unique<FolderLuaAssetLoader>(std::filesystem::path(TOLVANE_TESTDATA) / "home"))),
        previous(LuaScript::GetLuaEnvManager()),
        home(HomeTesting::MakeAsciiHome(HomeTesting::Rows{"####", "#..#", "#..#", "####"})) {
    Platform::Lua::InstallMarshal(lua->LuaEnv().State());  // as the application's type registry does
    LuaScript::SetLuaEnvManager(lua.get());
  }
  // Puts the earlier manager back before the fixture's own is destroyed, so the global pointer
  // never leads to a dead one.
  ~OrdMovieTest() override { LuaScript::SetLuaEnvManager(previous); }

  // The script keeps a table of the calls it received; joining it gives one string that shows both
  // their order and their arguments.
  std::string Calls() {
    return lua->LuaEnv().ToText(lua->DoString("return table.concat(HomeMovieCalls, ', ')").at(0));
  }

  std::unique_ptr<LuaEnvManager> lua;
  LuaEnvManager* previous;
  std::unique_ptr<HomeTesting::RecordingHome> home;
};

TEST_F(OrdMovieTest, TheComponentCallsItsScriptFunctions) {
  Platform::Engine::LogCapture capture;
  HomeMapMovieComp* movie = home->AddComponent<HomeMapMovieComp>();
  ASSERT_NE(movie, nullptr) << ::testing::PrintToString(capture.Lines());
  EXPECT_EQ(movie->GetMapCompType(), MapCompType::HomeMapMovieComp);
  EXPECT_TRUE(movie->LuaTable().IsValid());
  // AddComponent alone has already run the script's InitComp, with the native object passed as
  // userdata.
  EXPECT_EQ(Calls(), "InitComp userdata");
  movie->Update(1234, 7);
  movie->Reset();
  EXPECT_EQ(Calls(), "InitComp userdata, MapUpdate integer 1234, Reset 0");
}

TEST_F(OrdMovieTest, WithoutAScriptEnvironmentTheMapRefusesIt) {
  LuaScript::SetLuaEnvManager(nullptr);
  // Clearing the manager may still leave one to be found. The refusal cannot be shown then, so the
  // test is skipped.
  if (LuaScript::GetLuaEnvManager() != nullptr) GTEST_SKIP() << "an application root supplies scripts";
  Platform::Engine::LogCapture capture;
  // Without scripts the component is not kept: the caller gets null and the log gets a message.
  EXPECT_EQ(home->AddComponent<HomeMapMovieComp>(), nullptr);
  EXPECT_FALSE(capture.Lines().empty());
}

TEST(OrdTalkCompTest, HoldsNothingAndHasNoKind) {
  auto home = HomeTesting::MakeAsciiHome(HomeTesting::Rows{"###", "#.#", "###"});
  // Built directly on the home and not through AddComponent, because its kind query throws.
  HomeMapUnitTalkComp talk(*home);
  talk.Init();
  talk.Reset();
  EXPECT_THROW(static_cast<void>(talk.GetMapCompType()), CommonLang::NotImplementedException);
  const TalkData data;
  EXPECT_EQ(data.unitId, 0);
  EXPECT_EQ(data.languageId, 0);
  EXPECT_EQ(data.showMS, 0);
}

}  // namespace
