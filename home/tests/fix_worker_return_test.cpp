// A worker that leaves the home and comes back under its uid is the one
// the home data's mood changes reach.

#include <gtest/gtest.h>

#include <memory>

#include "home/home_construction_comp.h"
#include "home/home_worker_comp.h"
#include "home/player_home_data.h"
#include "home/player_home_type.h"
#include "home/production_order.h"
#include "home/tests/prod_fixture.h"

namespace {

using ProdTesting::ProdHome;

// Dispatches worker 701, removes it, dispatches the same record again, and then changes the mood
// in the home data to see which of the two unit objects follows it.
TEST(FixWorkerReturnTest, AReturningWorkerHearsTheMoodChanges) {
  ProdHome h;
  h.Build(70, ProdTesting::kWorkshop, 3, 3, true);
  const auto record = h.Record(701, 70);
  h.workers()->DispatchProductionWorker(record, PlayerHomeType::UnitStatus_Work, -1, -1, true, false);
  const auto first = h.Unit(701);
  ASSERT_NE(first, nullptr);
  const int32_t firstMood = first->WorkerMoodType();
  h.workers()->RemoveWorkerUnit(first);
  h.workers()->DispatchProductionWorker(record, PlayerHomeType::UnitStatus_Work, -1, -1, true, false);
  const auto back = h.Unit(701);
  ASSERT_NE(back, nullptr);
  // Both units carry the same uid, so comparing the pointers is what shows that the second
  // dispatch made a new unit.
  ASSERT_NE(back, first);

  // The change enters through the home data, not through a unit; mood 2 also moves the returned
  // worker from Work to Stroll.
  h.data().ChangeWorkerHungryType(1, 2);
  EXPECT_EQ(back->WorkerMoodType(), 2);
  EXPECT_EQ(ProdHome::OrderOf(back)->CurrentStatus(), PlayerHomeType::UnitStatus_Stroll);
  EXPECT_EQ(first->WorkerMoodType(), firstMood) << "the unit that left hears nothing";
}

}  // namespace
