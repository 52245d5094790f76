// The application's class-wide state flags.

#include <gtest/gtest.h>

#include <memory>

#include "frame/game_app.h"
#include "game_utils/app_quit_state.h"
#include "game_utils/custom_object_pool.h"

namespace {

TEST(GameAppFlagsTest, StartNotInGameNotQuittingInStateNone) {
  EXPECT_FALSE(GameApp::InGame.load());
  EXPECT_FALSE(GameApp::IsQuit.load());
  EXPECT_EQ(GameApp::AppState.load(), EnumAppState::None);
  EXPECT_EQ(static_cast<int>(EnumAppState::Reloading), 4);
}

TEST(GameAppFlagsTest, QuitStaysSetAndStopsThePoolsTakingObjectsBack) {
  CustomObjectPool<std::shared_ptr<int>> pool(
      [] { return std::make_shared<int>(0); }, [](const std::shared_ptr<int>&) {},
      [](const std::shared_ptr<int>&) { return true; }, nullptr);
  for (int run = 0; run < 2; ++run) {  // the quit handling may run twice
    GameApp::IsQuit = true;
    EXPECT_TRUE(GameApp::IsQuit.load());
    EXPECT_TRUE(GameUtils::AppQuitState::IsQuitting());
    pool.Put(std::make_shared<int>(1));
    EXPECT_EQ(pool.IdleCount(), 0);
  }
  GameApp::IsQuit = false;  // test only: the flag never goes back in a run
}

}  // namespace
