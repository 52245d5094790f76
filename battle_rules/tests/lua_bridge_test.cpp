/*
 * Checks how the Lua and map factories register themselves, how Lua states are pooled, and how the
 * fake Lua state loads a file in steps. Constructing a factory makes it the shared instance, and
 * the static Get and Put work through that instance. Each test therefore keeps its factories in
 * local scope, so that the next one starts with none registered. The fake factory records the
 * states it makes, which tells a reused state from a new one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/halvo_map_factory.h"
#include "battle_rules/tests/kit/fake_lua_state.h"

namespace HalvoCommon {
namespace {

using Testing::FakeLuaFactory;
using Testing::FakeLuaState;

TEST(HalvoLuaFactoryTest, TheLastFactoryConstructedIsTheInstanceUntilItGoes) {
  EXPECT_EQ(HalvoLuaFactory::Instance(), nullptr);
  {
    FakeLuaFactory first;
    EXPECT_EQ(HalvoLuaFactory::Instance(), &first);
    {
      FakeLuaFactory second;
      EXPECT_EQ(HalvoLuaFactory::Instance(), &second);
    }
    // The one that went was registered: nothing is.
    EXPECT_EQ(HalvoLuaFactory::Instance(), nullptr);
  }
  EXPECT_EQ(HalvoLuaFactory::Instance(), nullptr);
}

TEST(HalvoLuaFactoryTest, GetTakesPooledStatesFirstThenMakesNewOnes) {
  // Has to come before the factory below is constructed, because the error depends on no instance
  // being registered.
  EXPECT_THROW(HalvoLuaFactory::Get(), CommonLang::InvalidOperationException);
  FakeLuaFactory factory;
  const auto made = HalvoLuaFactory::Get();
  ASSERT_EQ(factory.made.size(), 1u);
  EXPECT_EQ(made, factory.made[0]);

  const auto pooled = std::make_shared<FakeLuaState>();
  HalvoLuaFactory::Put(pooled);
  HalvoLuaFactory::Put(nullptr);  // ignored
  EXPECT_EQ(HalvoLuaFactory::Get(), pooled);
  // The pool is empty again here, so a second state is made. The null put earlier was not stored,
  // or it would have come out in place of one.
  EXPECT_NE(HalvoLuaFactory::Get(), pooled);
  EXPECT_EQ(factory.made.size(), 2u);
}

TEST(HalvoLuaFactoryTest, ThePoolServesSeveralThreadsAtOnce) {
  FakeLuaFactory factory;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      // Each round returns the state before asking again, so a thread can reuse a single state for
      // all 200 rounds.
      for (int i = 0; i < 200; ++i) HalvoLuaFactory::Put(HalvoLuaFactory::Get());
    });
  for (auto& t : threads) t.join();
  // A thread holds one state at a time, so no more were made than threads;
  // theirs went with them, so this thread gets a new one.
  const size_t made = factory.MadeCount();
  EXPECT_LE(made, 4u);
  HalvoLuaFactory::Get();
  EXPECT_EQ(factory.MadeCount(), made + 1);
}

class NoMaps : public HalvoMapFactory {
 public:
  std::shared_ptr<IMapFactory> CreateMapFactory() override { return nullptr; }
};

TEST(HalvoMapFactoryTest, TheLastFactoryConstructedIsTheInstance) {
  EXPECT_EQ(HalvoMapFactory::Instance(), nullptr);
  NoMaps a;
  NoMaps b;
  EXPECT_EQ(HalvoMapFactory::Instance(), &b);
}

TEST(FakeLuaStateTest, LoadAsyncHandsTheFileOverAfterItsSteps) {
  FakeLuaState state;
  state.File("Scene/1").Define("SceneStart_1");
  // Two steps mean two MoveNext calls that return true. The third returns false and runs the
  // callback within that same call.
  state.asyncSteps = 2;
  std::shared_ptr<ILuaFile> got;
  bool called = false;
  auto routine = state.LoadAsync("Scene/1", [&](std::shared_ptr<ILuaFile> f) {
    called = true;
    got = std::move(f);
  });
  EXPECT_TRUE(routine->MoveNext());
  EXPECT_TRUE(routine->MoveNext());
  EXPECT_FALSE(called);
  EXPECT_FALSE(routine->MoveNext());
  EXPECT_TRUE(called);
  ASSERT_NE(got, nullptr);
  EXPECT_NE(got->GetFunction("SceneStart_1"), nullptr);
  EXPECT_EQ(got->GetFunction("Missing"), nullptr);
}

}  // namespace
}  // namespace HalvoCommon
