/*
 * Checks that battle signals run their subscribers in the order they were added, and that one
 * signal never reaches another's subscribers. Adding returns a token, raising calls the
 * subscribers before it returns, and the token removes them. The subscriptions are shared by the
 * whole process and the lambdas refer to local variables, so each test removes its own before it
 * ends.
 */
#include "battle_view/signal_slot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine_log.h"

namespace {

TEST(SignalSlotTest, AThrowingSubscriberEndsTheRaiseAndIsLogged) {
  std::vector<std::string> calls;
  const auto first = SignalSlot::AddBattlePauseEvent([&](bool p) { calls.push_back("first " + std::to_string(p)); });
  const auto thrower = SignalSlot::AddBattlePauseEvent([](bool) { throw std::runtime_error("pause broke"); });
  const auto last = SignalSlot::AddBattlePauseEvent([&](bool) { calls.push_back("last"); });
  // Captures the log from here on, so the single entry checked below comes from the raise.
  Platform::Engine::LogCapture log;

  EXPECT_NO_THROW(SignalSlot::ExcBattlePauseEvent(true));
  // The exception stops the round, so the last subscriber is not called, but it does not reach the
  // raiser.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, Platform::Engine::LogType::Error);
  EXPECT_NE(log.Entries()[0].text.find("BattlePauseEvent"), std::string::npos);
  EXPECT_NE(log.Entries()[0].text.find("pause broke"), std::string::npos);

  EXPECT_TRUE(SignalSlot::RemoveBattlePauseEvent(thrower));
  // With the thrower gone the others still work, so the failed raise cost them no subscription.
  SignalSlot::ExcBattlePauseEvent(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 0", "last"}));
  EXPECT_TRUE(SignalSlot::RemoveBattlePauseEvent(first));
  EXPECT_TRUE(SignalSlot::RemoveBattlePauseEvent(last));
  // A token works once; removing it again reports false.
  EXPECT_FALSE(SignalSlot::RemoveBattlePauseEvent(last));
}

TEST(SignalSlotTest, EachSignalReachesOnlyItsOwnSubscribers) {
  std::vector<std::string> calls;
  const auto a = SignalSlot::AddFeatureStart([&](uint32_t id) { calls.push_back("start " + std::to_string(id)); });
  const auto b = SignalSlot::AddFeatureOver([&] { calls.push_back("over"); });
  const auto c = SignalSlot::AddOnGameOver([&](bool win) { calls.push_back("game over " + std::to_string(win)); });
  const auto d = SignalSlot::AddCollectDropItem([&] { calls.push_back("drop"); });
  SignalSlot::ExcFeatureStart(9);
  SignalSlot::ExcGameOverEvent(true);
  SignalSlot::ExcCollectDropItem();
  SignalSlot::ExcFeatureOver();
  EXPECT_EQ(calls, (std::vector<std::string>{"start 9", "game over 1", "drop", "over"}));
  SignalSlot::RemoveFeatureStart(a);
  SignalSlot::RemoveFeatureOver(b);
  SignalSlot::RemoveOnGameOver(c);
  SignalSlot::RemoveCollectDropItem(d);
}

}  // namespace
