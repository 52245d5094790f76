/*
 * Exercises event messages through the message codec: frames are encoded, decoded again, or
 * compared with stored golden frames. The time line event mirrors a list of time lines as booleans
 * and reports whether an update changed it, and one event object may be refilled and encoded
 * several times. The other tests pin down which fields survive the wire, which events count as
 * actor messages, and the type ids of two message types.
 */
#include "zone/messages/object_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/time/multi_time_line.h"
#include "zone/tests/unit_message_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::MultiTimeLine;
using testing::DecodeAs;
using testing::EncodeFrame;
using testing::UnitMessageGolden;

// A null list and an empty one both give an empty vector, so a test that cares about the
// difference must look at timelines itself.
std::vector<bool> States(const UnitSyncMultiTimeLine& e) {
  std::vector<bool> out;
  if (e.timelines == nullptr) return out;
  for (int32_t i = 0; i < e.timelines->Count(); ++i) out.push_back((*e.timelines)[i]);
  return out;
}

// A time line that is enabled iff it holds a countdown.
Ref<MultiTimeLine> Line(bool enabled) {
  auto line = std::make_shared<MultiTimeLine>();
  if (enabled) line->Add(1000);
  return line;
}

TEST(UnitSyncMultiTimeLineTest, UpdateFollowsTheTimeLinesAndReportsChanges) {
  UnitSyncMultiTimeLine e(31);
  std::vector<Ref<MultiTimeLine>> lines = {Line(true), Line(false), Line(true)};
  EXPECT_TRUE(e.Update(lines));
  EXPECT_EQ(States(e), (std::vector<bool>{true, false, true}));
  // Update returns true when a state or the length differs from the last call; the same lines
  // again give false.
  EXPECT_FALSE(e.Update(lines));

  lines[1]->Add(500);
  EXPECT_TRUE(e.Update(lines));
  EXPECT_EQ(States(e), (std::vector<bool>{true, true, true}));

  // Shrinking counts as a change even though the remaining states are the same.
  lines.pop_back();
  EXPECT_TRUE(e.Update(lines));
  EXPECT_EQ(States(e), (std::vector<bool>{true, true}));

  lines.push_back(Line(false));
  EXPECT_TRUE(e.Update(lines));  // a new entry starts false, so only the length changed
  EXPECT_EQ(States(e), (std::vector<bool>{true, true, false}));

  UnitSyncMultiTimeLine none(31);
  EXPECT_FALSE(none.Update({}));  // an empty list is made; nothing changed
  ASSERT_NE(none.timelines, nullptr);
  EXPECT_EQ(none.timelines->Count(), 0);
}

// One event per unit, refilled and queued again: whoever keeps it sees the
// latest values, and every encoding carries the values of its moment.
TEST(UnitSyncMultiTimeLineTest, ReusedEventEncodesItsLatestValues) {
  const testing::UnitMessageCatalog c;
  auto e = std::make_shared<UnitForceSyncPosEvent>(31, 10.5f, -3.25f, 1.5f, 3, 1);
  // A second pointer to the same object, not a copy, so later writes through e show through kept.
  const Ref<Event> kept = e;
  EXPECT_EQ(EncodeFrame(*kept, *c.templates), UnitMessageGolden("unit_force_sync_pos"));
  e->X = 11.0f;
  e->UnitMainState = 4;
  EXPECT_EQ(std::static_pointer_cast<UnitForceSyncPosEvent>(kept)->X, 11.0f);
  auto again = DecodeAs<UnitForceSyncPosEvent>(EncodeFrame(*kept, *c.templates), *c.templates);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->X, 11.0f);
  EXPECT_EQ(again->UnitMainState, 4);

  auto lines = std::make_shared<UnitSyncMultiTimeLine>(31);
  std::vector<Ref<MultiTimeLine>> tl = {Line(true)};
  lines->Update(tl);
  const auto first = EncodeFrame(*lines, *c.templates);
  // Clearing the countdown disables the line, so the state goes from true to false and the next
  // frame must differ from the first.
  tl[0]->Clear();
  ASSERT_TRUE(lines->Update(tl));
  EXPECT_NE(EncodeFrame(*lines, *c.templates), first);
}

TEST(UnitLaunchBuffEventTest, EquipmentBuffsSendNoTimeAndLevelZeroIsNotSent) {
  const testing::UnitMessageCatalog c;
  const UnitLaunchBuffEvent equip(31, 4001, 500, 9999, true, 0, 55);
  EXPECT_TRUE(equip.IsEquip());
  EXPECT_FALSE(equip.IsOverlayLevel());
  auto read = DecodeAs<UnitLaunchBuffEvent>(UnitMessageGolden("launch_buff_equip"), *c.templates);
  ASSERT_NE(read, nullptr);
  // Time, level and link target all read as 0 from the equipment frame; the timed frame below
  // brings back 3000 and 3.
  EXPECT_EQ(read->buffTimeMS, 0);
  EXPECT_EQ(read->overlayLevel, 0);
  EXPECT_EQ(read->linkTargetID, 0u);

  auto leveled =
      DecodeAs<UnitLaunchBuffEvent>(UnitMessageGolden("launch_buff_timed_level3"), *c.templates);
  ASSERT_NE(leveled, nullptr);
  EXPECT_FALSE(leveled->IsEquip());
  EXPECT_EQ(leveled->buffTimeMS, 3000);
  EXPECT_EQ(leveled->overlayLevel, 3);
}

TEST(ObjectEventsTest, ItemEventsAnswerTheirUnitAsActor) {
  const UnitSyncInventoryItemEvent sync(31, 5001, 3, 12);
  const UnitUseItemEvent use(32, 5001);
  const UnitGotInstanceItemEvent got(33, 77);
  // The ids are read through the ActorMessage base, which has to answer with the unit given as the
  // first constructor argument.
  EXPECT_EQ(static_cast<const ActorMessage&>(sync).ObjectID(), 31u);
  EXPECT_EQ(static_cast<const ActorMessage&>(use).ObjectID(), 32u);
  EXPECT_EQ(static_cast<const ActorMessage&>(got).ObjectID(), 33u);
  EXPECT_TRUE(ActorMessage::StaticType().IsAssignableFrom(UnitUseItemEvent::StaticType()));
  EXPECT_FALSE(ActorMessage::StaticType().IsAssignableFrom(UnitStopBuffEvent::StaticType()));
}

TEST(ObjectEventsTest, LockTargetPositionStaysInTheProcess) {
  const SpellLockTargetEvent sent(901, 17, 4.5f, 6.5f);
  EXPECT_EQ(static_cast<const PositionMessage&>(sent).X(), 4.5f);
  EXPECT_EQ(static_cast<const PositionMessage&>(sent).Y(), 6.5f);
  const testing::UnitMessageCatalog c;
  auto read = DecodeAs<SpellLockTargetEvent>(UnitMessageGolden("spell_lock_target"), *c.templates);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->target_obj_id, 17u);
  // The target id crosses the wire but the position does not: the decoded event has 0 for both, so
  // a receiver cannot take the lock point from it.
  EXPECT_EQ(read->X(), 0.0f);
  EXPECT_EQ(read->Y(), 0.0f);
}

// Pauses have an id of their own, so they can be encoded; 0x8131 stays the
// buff life-time event's.
TEST(ObjectEventsTest, PauseEventsHaveTheirOwnTypeId) {
  auto& codec = TemplateManager::MessageCodec();
  // The codec is asked in both directions, type to id and id to type; types are compared by the
  // address of their static descriptor.
  EXPECT_EQ(codec.GetTypeID(SpellPauseEvent::StaticType()), 0x8133);
  EXPECT_EQ(codec.GetType(0x8131), &UnitBuffAddLifeTimeEvent::StaticType());
  EXPECT_EQ(codec.GetType(0x8133), &SpellPauseEvent::StaticType());

  const testing::UnitMessageCatalog c;
  SpellPauseEvent resume(900, false);
  auto read = DecodeAs<SpellPauseEvent>(EncodeFrame(resume, *c.templates), *c.templates);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->object_id, 900u);
  EXPECT_FALSE(read->pause);
}

}  // namespace
}  // namespace CommonAI::Zone
