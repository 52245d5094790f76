// Follow chains: the leader's recorded trail with its ids, distances, use
// limits and recovery, and a follower placed on it.

#include <memory>
#include <vector>

#include "map/tests/render_skeleton_fixture.h"
#include "map_view/follow_pos_ctrl.h"
#include "map_view/tests/unit_fixture.h"

namespace UnitTesting {
namespace {

// Tests a follow chain by itself, then a follower placed on one. Appending adds a record at the
// newest end with a running id and the trail length so far; followers ask for the next record,
// count their uses of it, and used-up records are recovered from the oldest end into a pool. The
// pool belongs to the record class and not to a chain, so it is emptied before and after each
// chain test to keep the pool counts exact.
class UnitFollowChainTest : public ::testing::Test {
 protected:
  void SetUp() override { FollowPosData::ClearPool(); }
  void TearDown() override { FollowPosData::ClearPool(); }
  FollowPosCtrl chain;
};

TEST_F(UnitFollowChainTest, RecordsCarryIdsAndTheTrailLength) {
  chain.AppendPos({0, 0, 0}, 1);
  EXPECT_EQ(chain.LatestData->id, 1);
  EXPECT_EQ(chain.LatestData->distance, 0);
  EXPECT_EQ(chain.OldestData, chain.LatestData);
  chain.AppendPos({3, 4, 9}, -1);
  // Distances add up along the trail: the leg from (0, 0) to (3, 4) is 5, and the one to (3, 10)
  // adds 6, which makes 11.
  chain.AppendPos({3, 10, 0}, 1);
  EXPECT_EQ(chain.Count, 3);
  EXPECT_EQ(chain.OldestData->next->id, 2);
  EXPECT_EQ(chain.OldestData->next->distance, 5);  // planar: z does not count
  EXPECT_EQ(chain.OldestData->next->face, -1);
  EXPECT_EQ(chain.LatestData->distance, 11);
  EXPECT_EQ(chain.LatestData->next, nullptr);
}

TEST_F(UnitFollowChainTest, AFollowerGetsTheNextRecordOnlyOnceTheTrailIsLongEnough) {
  chain.AppendPos({0, 0, 0}, 1);
  chain.AppendPos({3, 4, 0}, 1);
  chain.AppendPos({3, 10, 0}, 1);
  struct Case {
    float distance;
    int32_t fromId;  // 0: no record yet
    int32_t gotId;   // 0: none
  };
  // The records lie at 0, 5 and 11. The trail is measured from the record a follower holds, or
  // from the oldest if it holds none, to the newest. From id 2 that is 11 - 5 = 6, so asking for 6
  // gives record 3 and asking for 7 gives nothing. From id 3 nothing follows, so even a distance
  // of 0 gives none.
  const std::vector<Case> cases = {{11, 0, 1}, {12, 0, 0}, {6, 2, 3}, {7, 2, 0}, {0, 3, 0}, {5, 1, 2}};
  std::vector<std::shared_ptr<FollowPosData>> byId = {nullptr, chain.OldestData, chain.OldestData->next,
                                                      chain.LatestData};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " from " + std::to_string(c.fromId));
    const std::shared_ptr<FollowPosData> got = chain.GetFollowPos(c.distance, byId[static_cast<size_t>(c.fromId)]);
    EXPECT_EQ(got != nullptr ? got->id : 0, c.gotId);
  }
  FollowPosCtrl empty;
  EXPECT_EQ(empty.GetFollowPos(0, nullptr), nullptr);
}

TEST_F(UnitFollowChainTest, UsedUpRecordsAreRecoveredOldestFirst) {
  for (int i = 0; i < 3; ++i) chain.AppendPos({static_cast<float>(i), 0, 0}, 1);
  FollowPosData& first = *chain.OldestData;
  FollowPosData& second = *chain.OldestData->next;
  // The second argument is the use limit: the third use completes the record.
  for (int i = 0; i < 3; ++i) chain.UsePos(second, 3);
  EXPECT_TRUE(second.completed);
  chain.UsePos(first, 3);
  chain.UsePos(first, 3);
  EXPECT_FALSE(first.completed);
  chain.RecoverCompletedData();  // the oldest is still in use: nothing goes
  EXPECT_EQ(chain.Count, 3);
  EXPECT_EQ(FollowPosData::PoolCount(), 0u);
  chain.UsePos(first, 3);
  // Recovery starts at the oldest record and stops at the first one still in use. The second
  // record was completed earlier but had to wait for the first, so both go to the pool together
  // and id 3 is left.
  chain.RecoverCompletedData();
  EXPECT_EQ(chain.Count, 1);
  EXPECT_EQ(chain.OldestData->id, 3);
  EXPECT_EQ(FollowPosData::PoolCount(), 2u);

  chain.Clear();
  EXPECT_EQ(chain.Count, 0);
  EXPECT_EQ(chain.LatestData, nullptr);
  EXPECT_EQ(FollowPosData::PoolCount(), 3u);
  // The record is taken from the pool, which drops from 3 to 2. Its id starts again at 1 and its
  // old use count must be gone.
  chain.AppendPos({0, 0, 0}, 1);
  EXPECT_EQ(chain.LatestData->id, 1);
  EXPECT_EQ(chain.LatestData->useCount, 0);
  EXPECT_EQ(FollowPosData::PoolCount(), 2u);
}

TEST_F(UnitViewTest, AFollowerStandsBehindItsLeaderAndSnapsWhenTheMapIsAway) {
  if (world.Runtime().Registry().Find("ClientSkelanComp") == nullptr)
    MapRenderTesting::RegisterRenderUnitTypes(world.Runtime());
  auto unit = MakeUnit(80, 21);
  BaseUnitObj& leaderView = MakeView(unit);
  UnitObjPosComp& leader = *leaderView.PosComp();
  leader.SetUnitObj(&leaderView);
  const Vector3 leaderPos = leader.GetTransform().GetPosition();

  MapRenderTesting::RenderUnit body = MapRenderTesting::MakeRenderUnit(world.Runtime(), "follower", false);
  UnitFollowPosInfo follower(3);
  follower.SetLeader(&leader);
  follower.SetUnit(body.animation);
  const Vector3 placed = follower.AnimationTrans()->GetPosition();
  EXPECT_EQ(placed.x, leaderPos.x);
  EXPECT_EQ(placed.y, leaderPos.y);
  // The 3 given to the constructor comes out as 0.003 in z, while x and y are the leader's own.
  EXPECT_FLOAT_EQ(placed.z, leaderPos.z + 0.003f);
  EXPECT_EQ(follower.SelfPos().z, placed.z);
  follower.IntervalLeaderDis = 10;
  // Offsets of 6 and 7.9 lie about 9.92 away, inside the limit of 10. With 6 and 8 the distance is
  // 10, and the limit itself already counts as out.
  EXPECT_FALSE(follower.IsOutDistance(leaderPos.x + 6, leaderPos.y + 7.9f));
  EXPECT_TRUE(follower.IsOutDistance(leaderPos.x + 6, leaderPos.y + 8));

  FollowPosCtrl chain;
  chain.AppendPos({leaderPos.x + 50, leaderPos.y, 0.25f}, -1);
  mapObject->Hide(false);  // the map goes to the background
  // The world is not stepped between start and stop, so the new position can only come from the
  // snap and not from movement over time.
  follower.StartMoveToPos(chain.LatestData);
  EXPECT_TRUE(follower.IsMove());
  follower.WillStopMove(chain.LatestData);
  EXPECT_FALSE(follower.IsMove());
  const Vector3 snapped = follower.AnimationTrans()->GetPosition();
  EXPECT_EQ(snapped.x, leaderPos.x + 50);
  EXPECT_EQ(snapped.z, 0.25f);
  // The record's face of -1 shows as a negative x scale, which mirrors the follower.
  EXPECT_LT(follower.AnimationTrans()->GetLocalScale().x, 0);
  EXPECT_EQ(follower.PosData, chain.LatestData);
}

}  // namespace
}  // namespace UnitTesting
