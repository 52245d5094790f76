// The server's home records into the data store: the info, the building
// pages and the worker list with its bindings.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "home/home_building_info.h"
#include "home/home_worker_info.h"
#include "home/player_home_data.h"
#include "home/player_home_data_fill.h"
#include "protocol/gamepb/home_state.pb.h"

namespace {

// Builds one page from pairs of building id and staff list. The other fields follow from the id,
// so expectations can be worked out by hand: id 3 gets cfgid 301 and pos 3. Staff entries are
// synthesis ids, not worker uids, and their order matters because it decides the work places.
gamepb::HomeBuildingInfoS2C CmdFillPage(
    std::initializer_list<std::pair<int64_t, std::vector<int32_t>>> buildings) {
  gamepb::HomeBuildingInfoS2C page;
  for (const auto& [id, staff] : buildings) {
    gamepb::HomeBuilding* b = page.add_buildinglist();
    b->set_id(id);
    b->set_cfgid(static_cast<int32_t>(id * 100 + 1));
    b->set_pos(static_cast<int32_t>(id));
    for (const int32_t cid : staff) b->add_workerlist(cid);
  }
  return page;
}

TEST(CmdPlayerHomeDataFillTest, TheInfoGivesLevelProsperityAndFishery) {
  gamepb::HomeInfo info;
  info.set_level(4);
  info.set_prosperitypoint(1500);
  info.mutable_fisheryinfo()->add_fisheries()->set_fisherypos(77);
  PlayerHomeData data;
  FillPlayerHomeInfo(data, info);
  EXPECT_EQ(data.HomelandLevel(), 4);
  EXPECT_EQ(data.HomelandBoom(), 1500);
  // Fatal on failure, since the pointer is dereferenced on the next line; the same holds for the
  // fishery checks below.
  ASSERT_NE(data.HomelandInfo(), nullptr);
  EXPECT_EQ(data.HomelandInfo()->level(), 4);
  ASSERT_NE(data.FisheryInfo(), nullptr);
  ASSERT_EQ(data.FisheryInfo()->fisheries_size(), 1);
  EXPECT_EQ(data.FisheryInfo()->fisheries(0).fisherypos(), 77);
}

TEST(CmdPlayerHomeDataFillTest, PagesAppendRecordsAndARepeatedIdKeepsTheFirst) {
  PlayerHomeData data;
  FillPlayerHomeBuildings(data, CmdFillPage({{3, {}}, {1, {}}}));
  auto second = CmdFillPage({{3, {}}, {2, {}}});
  // Gives the repeated building 3 another cfgid, so that finding 301 afterwards shows the first
  // record survived. With equal values a replacement would go unnoticed.
  second.mutable_buildinglist(0)->set_cfgid(999);
  FillPlayerHomeBuildings(data, second);
  std::vector<int64_t> order;
  for (const auto& b : data.AllBuildingList()) order.push_back(b->Uid);
  // The second page adds only building 2, at the end; the repeated 3 keeps its first place.
  EXPECT_EQ(order, (std::vector<int64_t>{3, 1, 2}));
  EXPECT_EQ(data.GetBuildingInfo(3)->UpgradeCid, 301);
  EXPECT_EQ(data.GetBuildingInfo(2)->MapGridIndex, 2);
}

TEST(CmdPlayerHomeDataFillTest, WorkersCountUpAndBindToTheBuildingsThatNameThem) {
  gamepb::HomeWorkerInfoRep reply;
  const auto entry = [&reply](int32_t cfg, int32_t resident, int32_t num) {
    gamepb::HomeWorkerInfo* w = reply.add_workerlist();
    w->set_cfgid(cfg);
    w->set_residentcfgid(resident);
    w->set_num(num);
  };
  // Each entry stands for num workers, and uids are counted up from the start value: this one
  // becomes 100 and 101, and rank 7 becomes 102. Skipped entries use up no uid.
  entry(5, 1, 2);
  entry(6, 2, -1);  // skipped
  entry(7, 2, 1);
  // One above the limit drops the whole entry; the number is not cut down to the limit.
  entry(8, 1, kMaxWorkersPerEntry + 1);  // skipped
  entry(9, 1, 0);
  // Building 10 names two of rank 5 and one of rank 9 (none left); 20 a
  // rank 7 and a third rank 5 (none left).
  const std::vector<gamepb::HomeBuildingInfoS2C> pages{CmdFillPage({{10, {5, 9, 5}}}),
                                                       CmdFillPage({{20, {7, 5}}})};
  PlayerHomeData data;
  // The result counts the workers made: 2 + 1, with nothing from the negative, oversized and zero
  // entries.
  EXPECT_EQ(FillPlayerHomeWorkers(data, reply, pages, 100), 3);
  struct Row {
    int64_t uid;
    int32_t syns, resident;
    int64_t building;
    int32_t place;
  };
  // The place is the index in the building's staff list. In {5, 9, 5} the 9 finds no worker but
  // still takes up index 1, so the second rank 5 gets place 2 and not 1. Building 20 then gets 102
  // at place 0, while its 5 finds both rank 5 workers already bound.
  const Row rows[] = {{100, 5, 1, 10, 0}, {101, 5, 1, 10, 2}, {102, 7, 2, 20, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.uid);
    const auto w = data.GetWorkerInfo(r.uid);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WorkerSynsCid, r.syns);
    EXPECT_EQ(w->ResidentCid, r.resident);
    EXPECT_EQ(w->BindBuildingUid, r.building);
    EXPECT_EQ(w->WorkingPosIndex, r.place);
  }
  // 103 would be the next uid, so its absence shows that nothing was created beyond the three.
  EXPECT_EQ(data.GetWorkerInfo(103), nullptr);
  EXPECT_EQ(data.AllJobWorkerList().size(), 3u);
  EXPECT_TRUE(data.AllNoJobWorkerList().empty());
}

TEST(CmdPlayerHomeDataFillTest, UnnamedWorkersStayFree) {
  gamepb::HomeWorkerInfoRep reply;
  gamepb::HomeWorkerInfo* w = reply.add_workerlist();
  w->set_cfgid(5);
  w->set_num(2);
  PlayerHomeData data;
  // Without a fourth argument the uids start at 1, hence the lookups of 1 and 2 below.
  EXPECT_EQ(FillPlayerHomeWorkers(data, reply, {}), 2);
  EXPECT_EQ(data.AllNoJobWorkerList().size(), 2u);
  EXPECT_EQ(data.GetWorkerInfo(1)->WorkingPosIndex, -1);
  EXPECT_EQ(data.GetWorkerInfo(2)->BindBuildingUid, 0);
}

}  // namespace
