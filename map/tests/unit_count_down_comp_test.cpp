// Keyed count-downs: firing order, pooling, removal and re-appending.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/tests/unit_map_fixture.h"
#include "map/unit_count_down_comp.h"

namespace {

// Exercises keyed count-downs on a single unit by moving map time by hand. Record builds an action
// that writes its key and the current mNow into mFired, and StepAt sets mNow before it steps the
// unit, so each entry shows the step that fired it rather than the due time. The tests append,
// remove and step in varied orders, then compare mFired with the expected list. The pool behind
// the count-downs is reached through static calls, so its size is compared with an earlier
// reading.
class UnitCountDownCompTest : public UnitMapFixture {
 protected:
  UnitCountDownCompTest() : mUnit(MakeUnit()), mCD(mUnit->AddComponent<UnitCountDownComp>()) {}

  // An action that records "key@time" of the step that fired it.
  std::function<void(BaseMapUnit&)> Record(int64_t key) {
    return [this, key](BaseMapUnit&) { mFired.push_back(std::to_string(key) + "@" + std::to_string(mNow)); };
  }
  void StepAt(int64_t time) {
    mNow = time;
    Step(*mUnit, time);
  }

  std::shared_ptr<BaseMapUnit> mUnit;
  std::shared_ptr<UnitCountDownComp> mCD;
  std::vector<std::string> mFired;
  int64_t mNow = 0;
};

TEST_F(UnitCountDownCompTest, DueCountDownsFireOnceInTheOrderAddedAndReturnToThePool) {
  mCD->AppendCD(3, 100, Record(3));
  mCD->AppendCD(1, 100, Record(1));
  mCD->AppendCD(2, 150, Record(2));
  // Read after the three appends, so the values they took from the pool are already gone. Firing
  // all three must then raise the count by exactly three.
  const size_t spare = UnitCountDownComp::PoolCount();
  StepAt(99);
  StepAt(100);
  // Key 2 is due at 150, between two steps, so it fires here and records 200.
  StepAt(200);
  StepAt(300);
  EXPECT_EQ(mFired, (std::vector<std::string>{"3@100", "1@100", "2@200"}));
  EXPECT_EQ(mCD->Count(), 0);
  EXPECT_EQ(UnitCountDownComp::PoolCount(), spare + 3);
}

TEST_F(UnitCountDownCompTest, ARemovalTakesEffectAtTheNextStepUnlessTheKeyIsAppendedAgain) {
  mCD->AppendCD(1, 100, Record(1));
  mCD->AppendCD(2, 100, Record(2));
  mCD->RemoveCD(1);
  mCD->RemoveCD(2);
  // Appending key 2 again cancels its pending removal and replaces the due time of 100 with 300,
  // so the step at 100 fires nothing.
  mCD->AppendCD(2, 300, Record(2));
  mCD->RemoveCD(99);  // absent: nothing
  StepAt(100);
  StepAt(300);
  EXPECT_EQ(mFired, (std::vector<std::string>{"2@300"}));
  EXPECT_FALSE(mCD->HasCD(1));
}

TEST_F(UnitCountDownCompTest, AnActionThatAppendsItsOwnKeyFiresAgainLater) {
  int32_t runs = 0;
  mCD->AppendCD(5, 100, [&](BaseMapUnit&) {
    mFired.push_back("5@" + std::to_string(mNow));
    // Appending from inside the running action must survive the clean-up of the count-down that is
    // firing, or the entry at 250 would be lost.
    if (++runs == 1) mCD->AppendCD(5, 250, Record(5));
  });
  StepAt(100);
  StepAt(200);
  StepAt(250);
  StepAt(400);
  EXPECT_EQ(mFired, (std::vector<std::string>{"5@100", "5@250"}));
}

TEST_F(UnitCountDownCompTest, ANewKeyAppendedByAnActionJoinsFromTheNextStep) {
  mCD->AppendCD(1, 100, [this](BaseMapUnit&) {
    mFired.push_back("1@" + std::to_string(mNow));
    // Due at 50 while the time is 100, yet it waits for the step at 101, because a key added
    // during a step is not visited in that step.
    mCD->AppendCD(2, 50, Record(2));  // already due
  });
  StepAt(100);
  EXPECT_EQ(mFired, (std::vector<std::string>{"1@100"}));
  EXPECT_TRUE(mCD->HasCD(2));
  StepAt(101);
  EXPECT_EQ(mFired, (std::vector<std::string>{"1@100", "2@101"}));
}

TEST_F(UnitCountDownCompTest, PutClearsAValueBeforeItIsReused) {
  auto value = UnitCountDownComp::Get();
  value->MS = 77;
  value->action = Record(1);
  UnitCountDownComp::Put(value);
  EXPECT_EQ(value->MS, 0);
  EXPECT_FALSE(value->action);
  EXPECT_EQ(UnitCountDownComp::Get(), value);
}

}  // namespace
