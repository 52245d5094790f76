/*
 * Checks that queued frame messages reach the delivery callback on the right tick, and that orders
 * and unit events carry their fields. The fixture and the sync object share one frame list, so a
 * test queues a message by pushing into it. LateUpdate advances the clock and moves due messages
 * to the ready list; Update then hands their order maps to the callback, so a tick runs the two in
 * that order.
 */
#include "map/frame_sync_message.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "map/base_unit_event.h"

namespace {

std::shared_ptr<FrameMessage> SyncedFrame(int32_t index, int64_t element) {
  auto message = std::make_shared<FrameMessage>();
  message->frameIndex = index;
  message->serverTime = index * 100;
  message->allSyncOrder = std::make_shared<FrameMessage::OrderMap>();
  message->allSyncOrder->emplace(element, SyncOrder(index, index * 100, element));
  return message;
}

class FrameSyncMessageTest : public testing::Test {
 protected:
  // The element ids delivered, one entry per delivered frame.
  std::vector<int64_t> mDelivered;
  // Must stay above mSync, whose initializer reads it: members are built in declaration order.
  std::shared_ptr<FrameSyncMessage::FrameList> mFrames =
      std::make_shared<FrameSyncMessage::FrameList>();
  // The callback reads the first key of the map, so a delivered frame needs at least one order.
  FrameSyncMessage mSync{100, mFrames,
                         [this](const std::shared_ptr<FrameMessage::OrderMap>& orders) {
                           mDelivered.push_back(orders->begin()->first);
                         }};
};

TEST_F(FrameSyncMessageTest, FramesAreReadiedByTheLateStepAndDeliveredByTheNextStep) {
  mFrames->push_back(SyncedFrame(11, 1));
  mFrames->push_back(SyncedFrame(11, 2));
  mFrames->push_back(SyncedFrame(13, 3));
  mSync.Start(10, 5000);
  EXPECT_EQ(mSync.CurrentFrameIndex(), 10);

  struct Tick {
    int32_t frame;
    int64_t time;
    size_t ready;
    std::vector<int64_t> delivered;
  };
  // Two messages carry index 11, so both are ready in one tick. None carries 12, so that tick
  // delivers nothing while the clock still moves 100 ms: 5000 + 3 * 100 = 5300 at frame 13.
  const Tick ticks[] = {
      {11, 5100, 2, {1, 2}},
      {12, 5200, 0, {1, 2}},
      {13, 5300, 1, {1, 2, 3}},
  };
  for (const Tick& t : ticks) {
    mSync.LateUpdate();
    EXPECT_EQ(mSync.CurrentFrameIndex(), t.frame);
    EXPECT_EQ(mSync.CurrentTimeMS(), t.time);
    EXPECT_EQ(mSync.ReadyInvokeList().size(), t.ready) << t.frame;
    mSync.Update();
    EXPECT_EQ(mDelivered, t.delivered) << t.frame;
    EXPECT_TRUE(mSync.ReadyInvokeList().empty());
  }
  // The record gets an entry per message, not per frame number, hence 11 twice.
  EXPECT_EQ(mSync.InvokedFrames(), (std::deque<int32_t>{11, 11, 13}));
  EXPECT_TRUE(mFrames->empty());
  EXPECT_EQ(mSync.StartTimeMS(), 5000);
  EXPECT_EQ(mSync.ReceiveFrameIndex(), -1);
}

TEST_F(FrameSyncMessageTest, StoppedDeliversNothingAndLateFramesGoAtTheNextCollection) {
  mFrames->push_back(SyncedFrame(3, 7));
  mSync.LateUpdate();
  mSync.Update();
  EXPECT_TRUE(mDelivered.empty());
  EXPECT_EQ(mFrames->size(), 1u);
  EXPECT_FALSE(mSync.Running());

  mSync.Start(5, 0);  // frame 3 has passed already
  // This step moves the current frame to 6; index 3 lies below it and is collected rather than
  // dropped.
  mSync.LateUpdate();
  mSync.Update();
  EXPECT_EQ(mDelivered, std::vector<int64_t>{7});

  mSync.Stop();
  EXPECT_FALSE(mSync.Running());
  EXPECT_EQ(mSync.StartTimeMS(), -1);
  EXPECT_EQ(mSync.CurrentTimeMS(), -1);
  EXPECT_EQ(mSync.CurrentFrameIndex(), -1);
  EXPECT_EQ(mSync.FrameTimeMS(), 100);
}

TEST_F(FrameSyncMessageTest, TheDeliveredRecordStaysBelowMaxRecords) {
  mSync.Start(0, 0);
  for (int32_t i = 1; i <= 40; ++i) {
    mFrames->push_back(SyncedFrame(i, i));
    mSync.LateUpdate();
    mSync.Update();
  }
  // Of 40 deliveries the record keeps 12 to 40, which is 29 entries, so the oldest leave from the
  // front.
  const auto& record = mSync.InvokedFrames();
  ASSERT_EQ(record.size(), static_cast<size_t>(FrameSyncMessage::MaxRecords - 1));
  EXPECT_EQ(record.front(), 12);
  EXPECT_EQ(record.back(), 40);
}

TEST(SyncOrderTest, TextFormAndKind) {
  SyncOrder order(12, 3400, 9000000001);
  EXPECT_EQ(order.Type(), SyncOrder::TypeOrder::TypeNone);
  EXPECT_EQ(order.ToString(), "Frame : 12 elementId : 9000000001 Type: TypeNone");
  order.SetType(SyncOrder::TypeOrder::TypeCollect);
  EXPECT_EQ(order.ToString(), "Frame : 12 elementId : 9000000001 Type: TypeCollect");
  EXPECT_EQ(order.OrderMS(), 3400);

  FrameMessage message = *SyncedFrame(4, 1);
  // Clear empties the order map but leaves the pointer set, which the last check relies on.
  message.Clear();
  EXPECT_EQ(message.frameIndex, -1);
  EXPECT_EQ(message.serverTime, -1);
  EXPECT_TRUE(message.allSyncOrder->empty());
}

TEST(BaseUnitEventTest, KindsCarryTheirFrameAndFields) {
  BaseUnitEvent::UnitStatusEvent status(7);
  status.UnitStatus = UnitStatusEnum::Follow;
  TeamUnitEvent::ChangeFormationEvent formation(8);
  formation.AllMembers = {3, 1, 2};
  WorkerUnitEvent::ChangeActEvent act(9);
  act.StrAct = "Chop";
  BaseUnitEvent::SyncLocationEvent location(10);
  location.ZOrder = 5;
  EXPECT_EQ(status.Frame(), 7);
  EXPECT_EQ(static_cast<int32_t>(status.UnitStatus), 8);
  EXPECT_EQ(formation.Frame(), 8);
  EXPECT_EQ(act.Frame(), 9);
  EXPECT_EQ(location.Frame(), 10);
  EXPECT_FALSE(location.IsInFog);
}

}  // namespace
