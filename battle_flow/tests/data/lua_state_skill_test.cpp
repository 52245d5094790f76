// The skill script state over the game's own Lua state.
#include "battle_flow/data/battle_lua_skill_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/lua_asset_loader.h"
#include "platform/engine/engine_log.h"

namespace {

class LuaStateSkillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto file = mFolder.Path() / "GameEditor/data/lua/Skill/1.lua";
    std::filesystem::create_directories(file.parent_path());
    // Covers a function with two results, one that raises, and a global that is no function. The
    // temporary stream closes at the end of the statement, so the text is on disk before a load
    // reads it.
    std::ofstream(file) << "function Hit(a) return a * 2, 'x' end\nfunction Boom() error('no') end\nNotAFunction = 1\n";
    mEnv = std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(mFolder.Path()));
    mState = std::make_shared<SkillLuaState>(*mEnv);
  }
  void TearDown() override {
    // The state was built over *mEnv, so it is released before the environment is disposed.
    mState.reset();
    mEnv->DisposeManaged();
  }

  CommonLang::testing::TempDir mFolder;
  Platform::Engine::LogCapture mEngineLog;
  HalvoCommon::Testing::DebugLogCapture mLog;
  std::unique_ptr<LuaEnvManager> mEnv;
  std::shared_ptr<SkillLuaState> mState;
};

TEST_F(LuaStateSkillTest, LoadsScriptTablesOfTheGameState) {
  const auto file = mState->Load("Skill/1");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(mState->Load("Skill/1"), file);
  const auto hit = file->GetFunction("Hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit, file->GetFunction("Hit"));
  // Call gives only the first result, 4 * 2 = 8; CallList keeps the 'x' too, hence a list of two.
  EXPECT_EQ(std::get<int64_t>(hit->Call({int32_t{4}})), 8);
  EXPECT_EQ(std::get<2>(hit->CallList({int32_t{4}})).size(), 2u);
  EXPECT_EQ(file->GetFunction("NotAFunction"), nullptr);
  EXPECT_EQ(file->GetFunction("Missing"), nullptr);
}

TEST_F(LuaStateSkillTest, AScriptErrorIsLoggedThenThrown) {
  const auto boom = mState->Load("Skill/1")->GetFunction("Boom");
  // The exception reaches the caller here, and the log must hold exactly one error for it, naming
  // the function.
  EXPECT_THROW(boom->Call({}), CommonLang::NotImplementedException);
  const auto texts = mLog.Texts(HalvoCommon::LogLevel::Error);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].starts_with("调用函数(Boom) ,异常 = ")) << texts[0];
}

TEST_F(LuaStateSkillTest, MissingEmptyAndDisposedGiveNone) {
  EXPECT_EQ(mState->Load("Skill/none"), nullptr);
  // Checked before the empty name is tried: a script that is not there leaves the engine log
  // untouched, so the single line found later can only come from Load("").
  EXPECT_TRUE(mEngineLog.Lines().empty());
  EXPECT_EQ(mState->Load(""), nullptr);
  ASSERT_EQ(mEngineLog.Lines().size(), 1u);
  EXPECT_TRUE(mEngineLog.Lines()[0].starts_with("Error: load lua failure filename =  ")) << mEngineLog.Lines()[0];
  std::shared_ptr<HalvoCommon::ILuaFile> got;
  const auto routine = mState->LoadAsync("Skill/1", [&](std::shared_ptr<HalvoCommon::ILuaFile> f) { got = std::move(f); });
  // The first MoveNext already ends the routine, with the callback run inside it.
  EXPECT_FALSE(routine->MoveNext());
  EXPECT_NE(got, nullptr);
  mState->Disposed();
  // "Skill/1" was loaded just above, so the null shows that a disposed state does not hand out
  // even files it had.
  EXPECT_EQ(mState->Load("Skill/1"), nullptr);
}

}  // namespace
