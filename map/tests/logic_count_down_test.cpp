// Count-downs of the stage logic: the notice timelines, stop, change and
// repeated requests, the empty tick, leaving the map and the pools.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/map_count_down_comp.h"
#include "map/stage_base_logic.h"
#include "map/tests/logic_test_scene.h"

namespace {

using LogicTesting::Lines;
using LogicTesting::LogicScene;
using Scene = LogicScene<StageBaseLogic>;

// One timeline: `before` queues requests, then heard[i] is what ticks[i] must produce, so the two
// lists need equal lengths. `between` runs after a tick has been checked, and its requests show
// from the next tick on.
struct CountDownCase {
  const char* what;
  std::function<void(Scene&)> before;  // requests before the first tick
  std::vector<int64_t> ticks;
  std::vector<Lines> heard;  // one entry a tick
  std::function<void(Scene&, size_t tick)> between = {};
};

TEST(LogicCountDownTest, NoticesFollowTheirTimelines) {
  // An entry reads key, share passed, milliseconds left; S marks a start, R a running count-down,
  // F a finished one. For 10,000 ms from 5,000, tick 10,000 gives 5000 / 10000 = 0.5 with 5000
  // left. Tick 15,000 still reports R with 1 and 0; F follows at the next tick. A start already
  // past its end is held at 1 and 0 and finishes in the same tick.
  const CountDownCase cases[] = {
      {"10,000 ms from 5,000",
       [](Scene& s) { s.SetCD(3, 5000, 10000); },
       {5000, 10000, 15000, 15100, 15200},
       {{"cd S 3 0 10000 R 3 0 10000"}, {"cd R 3 0.5 5000"}, {"cd R 3 1 0"}, {"cd F 3"}, {}}},
      {"a start 20,000 ms in the past",
       [](Scene& s) { s.SetCD(4, 0, 10000); },
       {20000, 20100},
       {{"cd S 4 1 0 F 4"}, {}}},
      {"a start in the future counts from below zero",
       [](Scene& s) { s.SetCD(5, 2000, 1000); },
       {1000, 2500},
       {{"cd S 5 -1 2000 R 5 -1 2000"}, {"cd R 5 0.5 500"}}},
      {"a later end stretches the running entries",
       [](Scene& s) { s.SetCD(6, 5000, 10000); },
       {5000, 12000},
       {{"cd S 6 0 10000 R 6 0 10000"}, {"cd R 6 0.4667 8000"}},
       [](Scene& s, size_t tick) {
         // The second argument is the new end time, not a length: from 5,000 to 20,000 is 15,000
         // ms, so tick 12,000 gives 7000 / 15000 = 0.4667 with 8000 left.
         if (tick == 0) s.ChangeCD(6, 20000);
       }},
      {"a stop removes it at the next step without a final entry",
       [](Scene& s) {
         s.SetCD(7, 1000, 5000);
         s.SetCD(8, 1000, 5000);
       },
       {1000, 2000, 3000},
       {{"cd S 7 0 5000 S 8 0 5000 R 7 0 5000 R 8 0 5000"},
        {"cd R 8 0.2 4000"},
        {"cd R 8 0.4 3000"}},
       [](Scene& s, size_t tick) {
         if (tick == 0) s.StopCD(7);
       }},
      {"a set for a stored key, a change and a stop of unknown keys are ignored",
       [](Scene& s) { s.SetCD(9, 1000, 1000); },
       {1000, 1500},
       {{"cd S 9 0 1000 R 9 0 1000"}, {"cd R 9 0.5 500"}},
       [](Scene& s, size_t tick) {
         if (tick != 0) return;
         // Had this replaced the stored count-down, it would have ended at 100; the next tick
         // still reports half of the first one.
         s.SetCD(9, 0, 100);
         s.ChangeCD(10, 9999);
         s.StopCD(11);
       }},
      {"two sets of one key before a step both start, the second stays",
       [](Scene& s) {
         s.SetCD(12, 1000, 1000);
         // Neither set is stored yet when the second arrives, so both are announced, but only the
         // 4000 ms one runs on.
         s.SetCD(12, 1000, 4000);
       },
       {1000, 2000},
       {{"cd S 12 0 1000 S 12 0 4000 R 12 0 4000"}, {"cd R 12 0.25 3000"}}},
      {"no count-downs, no notice", [](Scene&) {}, {1000, 2000}, {{}, {}}},
  };
  for (const CountDownCase& c : cases) {
    Scene scene;
    c.before(scene);
    for (size_t i = 0; i < c.ticks.size(); ++i) {
      // A tick with nothing to report must give no line at all, not an empty notice.
      EXPECT_EQ(scene.Tick(c.ticks[i]), c.heard[i]) << c.what << " @" << c.ticks[i];
      if (c.between) c.between(scene, i);
    }
  }
}

TEST(LogicCountDownTest, OutsideTheMapCountDownsWaitUnstepped) {
  Scene scene;
  MapCountDownComp& cds = *scene.logic->CountDownComp();
  scene.SetCD(1, 1000, 1000);
  EXPECT_EQ(scene.Tick(1000), (Lines{"cd S 1 0 1000 R 1 0 1000"}));
  scene.logic->OuterMap();
  // The end at 2000 has passed, but nothing is announced and the record is kept until the map is
  // entered again.
  EXPECT_EQ(scene.Tick(3000), Lines{});
  EXPECT_EQ(cds.Count(), 1u);
  scene.logic->EnterMap();
  // Goes straight to the final entry, with no running entry for the time spent outside.
  EXPECT_EQ(scene.Tick(3100), (Lines{"cd F 1"}));
  EXPECT_EQ(cds.Count(), 0u);
}

TEST(LogicCountDownTest, RecordsEntriesAndRequestsAreReusedAndTheNoticeIsOne) {
  Scene scene;
  MapCountDownComp& cds = *scene.logic->CountDownComp();
  const B2MCoundDownNotifyEvent* notice = &cds.Notice();
  std::vector<const MapB2MBaseEvent*> delivered;
  // Collects addresses, not contents, to show that the same notice object is delivered on all four
  // ticks.
  scene.logic->SetEventDispatch(
      [&](const std::shared_ptr<MapB2MBaseEvent>& event) { delivered.push_back(event.get()); });
  for (int64_t key = 1; key <= 3; ++key) scene.SetCD(key, 1000, 100);
  scene.Tick(1000);  // three starts, three running
  scene.Tick(1200);  // three finals
  // Pool counts are read through the classes, not the scene, so the test compares against these
  // baselines instead of fixed numbers.
  const int records = CountDownData::PoolCount();
  const int entries = NotifyCD::PoolCount();
  const int sets = M2BSetCountDownEvent::PoolCount();
  for (int64_t key = 1; key <= 3; ++key) scene.SetCD(key, 2000, 100);
  scene.Tick(2000);
  EXPECT_EQ(CountDownData::PoolCount(), records - 3);
  // Three starts and three running entries make six. Final entries borrow none, which is why the
  // count is back at the baseline after the tick at 2200.
  EXPECT_EQ(NotifyCD::PoolCount(), entries - 6);  // lent to the notice until its next reset
  EXPECT_EQ(M2BSetCountDownEvent::PoolCount(), sets);
  scene.Tick(2200);
  EXPECT_EQ(CountDownData::PoolCount(), records);
  EXPECT_EQ(NotifyCD::PoolCount(), entries);
  EXPECT_EQ(delivered, (std::vector<const MapB2MBaseEvent*>{notice, notice, notice, notice}));
  EXPECT_EQ(notice->Key, 10104);

  scene.SetCD(4, 3000, 100);
  scene.Tick(3000);
  // Drops the running count-down at once, so passing its end at 3100 brings no final entry.
  cds.Reset();
  EXPECT_EQ(cds.Count(), 0u);
  EXPECT_EQ(scene.Tick(3300), Lines{});
}

}  // namespace
