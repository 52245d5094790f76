/*
 * Checks the plain and the atomic state holder against the same expectations, then the atomic one
 * under contention. ChangeState answers whether the value became different, while
 * CompareChangeState answers whether the expected value was found. The threaded tests count the
 * true answers, since exactly one caller may win each transition.
 */
#include "base/containers/state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "base/lang/str.h"

namespace CommonLang {
namespace {

enum class Move { Idle, Walk, Run };

template <class Holder>
class StateHolderTest : public ::testing::Test {};
using Holders = ::testing::Types<State<Move>, AtomicState<Move>>;
TYPED_TEST_SUITE(StateHolderTest, Holders);

TYPED_TEST(StateHolderTest, ChangeStateReportsWhetherTheValueChanged) {
  TypeParam s(Move::Idle);
  EXPECT_EQ(s.Value(), Move::Idle);
  EXPECT_FALSE(s.ChangeState(Move::Idle));
  EXPECT_TRUE(s.ChangeState(Move::Walk));
  EXPECT_EQ(s.Value(), Move::Walk);
  EXPECT_FALSE(s.ChangeState(Move::Walk));
  EXPECT_EQ(s.Value(), Move::Walk);
}

TYPED_TEST(StateHolderTest, CompareChangeStateStoresOnlyWhenTheExpectedValueHolds) {
  struct Case {
    Move current;
    Move expect;
    Move next;
    bool changed;
    Move after;
  };
  // The third row separates the two calls: Idle to Idle is a success for CompareChangeState
  // because the expectation held, though ChangeState would answer false for it.
  const Case cases[] = {
      {Move::Idle, Move::Idle, Move::Run, true, Move::Run},
      {Move::Walk, Move::Idle, Move::Run, false, Move::Walk},
      {Move::Idle, Move::Idle, Move::Idle, true, Move::Idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.current));
    TypeParam s(c.current);
    EXPECT_EQ(s.CompareChangeState(c.expect, c.next), c.changed);
    EXPECT_EQ(s.Value(), c.after);
  }
}

TEST(StateTest, ComparesTextByValue) {
  State<Str> s(Str("online"));
  // The second text is built from a separate std::string, so equality has to come from the
  // characters and not from a shared buffer.
  EXPECT_FALSE(s.ChangeState(Str(std::string("online"))));
  EXPECT_TRUE(s.ChangeState(Str::Null()));
  EXPECT_TRUE(s.ChangeState(Str::Empty()));  // empty is not null
  EXPECT_TRUE(s.CompareChangeState(Str(""), Str("offline")));
  EXPECT_EQ(s.Value(), "offline");
}

TEST(AtomicStateTest, OfManyThreadsChangingToTheSameValueExactlyOneWins) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    AtomicState<Move> state(Move::Idle);
    std::atomic<int> winners{0};
    // Holds the threads until all 8 have arrived, so that their calls overlap as far as possible.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        start.arrive_and_wait();
        if (state.ChangeState(Move::Run)) ++winners;
      });
    // Joining comes before the checks, and before state, winners and start, which the threads use
    // by reference, go out of scope.
    for (auto& t : threads) t.join();
    ASSERT_EQ(winners.load(), 1) << "round " << round;
    EXPECT_EQ(state.Value(), Move::Run);
  }
}

TEST(AtomicStateTest, CompareChangeStateLetsOneThreadPerStepThrough) {
  // Each thread walks Idle -> Walk -> Run; only one may take each step.
  constexpr int kThreads = 8;
  AtomicState<Move> state(Move::Idle);
  std::atomic<int> toWalk{0};
  std::atomic<int> toRun{0};
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      start.arrive_and_wait();
      if (state.CompareChangeState(Move::Idle, Move::Walk)) ++toWalk;
      // A thread that lost the first step may still win this one. The winner of the first step
      // tries it too, so either it succeeds or another thread already has, and Run is reached in
      // any order.
      if (state.CompareChangeState(Move::Walk, Move::Run)) ++toRun;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(toWalk.load(), 1);
  EXPECT_EQ(toRun.load(), 1);
  EXPECT_EQ(state.Value(), Move::Run);
}

}  // namespace
}  // namespace CommonLang
