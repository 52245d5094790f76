// Client actions beyond their plain layouts: the axis direction and the
// zero axis, the launch mask, the statistics response's records, and which
// messages carry MessageID.

#include <gtest/gtest.h>

#include <functional>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/player_events.h"
#include "zone/messages/system_messages.h"
#include "zone/tests/client_message_frames.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using testing::ClientGolden;
using testing::DecodeFrameAs;
using testing::EncodeFrame;

// The reader gets a direction in steps of 0.01, not the raw axis. The axis 3, 4 has length 5, so
// its direction is 0.6, 0.8, and it reads back as 0.6, 0.79 because what lies below a full
// hundredth is dropped. The same cut turns -1 into -0.99, so a codec that rounded to nearest
// instead would fail here.
TEST(UnitAxisActionTest, TravelsAsDirectionCutTowardZero) {
  struct Case {
    const char* golden;
    float dx, dy;
    float readDx, readDy;
  };
  const Case cases[] = {
      {"axis_3_4", 3, 4, 0.6f, 0.79f},
      {"axis_1_0", 1, 0, 1.0f, 0.0f},
      {"axis_m1_0", -1, 0, -0.99f, 0.0f},
      {"axis_0_1", 0, 1, 0.0f, 0.99f},
      // A zero axis stays zero, so "stop steering" survives a stream.
      {"axis_zero", 0, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    UnitAxisAction axis(7);
    axis.dx = c.dx;
    axis.dy = c.dy;
    const auto bytes = EncodeFrame(axis);
    EXPECT_EQ(bytes, ClientGolden(c.golden)) << CommonLang::testing::Hex(bytes);
    const auto back = DecodeFrameAs<UnitAxisAction>(bytes);
    ASSERT_NE(back, nullptr);
    // The comparison is exact, so the literals in the table must be the very floats the reader
    // produces, not values close to them.
    EXPECT_EQ(back->dx, c.readDx);
    EXPECT_EQ(back->dy, c.readDy);
    EXPECT_EQ(back->IsZero(), c.dx == 0 && c.dy == 0);
  }
}

// Encoding corrects the two flags on the message itself, which is why they are read again from
// launch afterwards. The same golden frame serves a sample with unit id 1201; the 7 used here
// gives equal bytes because the unit id is not written.
TEST(UnitLaunchSkillActionTest, WritingSetsTargetBitsFromTheFields) {
  // Stale bits without a target or a point are cleared, so the body is the
  // mask and the skill id alone.
  UnitLaunchSkillAction launch(7, 801, false, 0, nullptr);
  launch.IsTargetID(true);
  launch.IsTargetPos(true);
  EXPECT_EQ(EncodeFrame(launch), ClientGolden("unit_launch_skill_bare"));
  EXPECT_FALSE(launch.IsTargetID());
  EXPECT_FALSE(launch.IsTargetPos());

  const auto back = DecodeFrameAs<UnitLaunchSkillAction>(ClientGolden("unit_launch_skill_bare"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->SpellTargetPos, nullptr);
  EXPECT_EQ(back->TargetObjID, 0u);
}

// The two actions differ at first in their second constructor argument alone and still count as
// equal. Changing st on one side is enough to break equality, and a null argument answers false
// instead of being dereferenced.
TEST(UnitUpdatePosActionTest, DataEqualsIgnoresThePrecision) {
  UnitUpdatePosAction a(7, true, 1, 2, 3, 4);
  UnitUpdatePosAction b(7, false, 1, 2, 3, 4);
  EXPECT_TRUE(a.DataEquals(&b));
  b.st = 5;
  EXPECT_FALSE(a.DataEquals(&b));
  EXPECT_FALSE(a.DataEquals(nullptr));
  UnitAxisAction axis(7);
  EXPECT_FALSE(axis.AxisEquals(nullptr));
  EXPECT_TRUE(axis.AxisEquals(&axis));
}

TEST(UnitGetStatisticTest, StatisticRecordsCarryTheirOwnTypeId) {
  EXPECT_EQ(TemplateManager::MessageCodec().GetTypeID(UnitStatisticData::StaticType()), 0x820F);
}

// The frame is built by hand because a typed Statistics map could not hold the wrong class. After
// the type id come the object id 1201, MessageID 5 and the count 2, then two pairs of key and
// record.
TEST(UnitGetStatisticTest, RecordOfAnotherClassIsKeptAsNone) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
  out.PutS32(0x8211);
  out.PutVU32(1201);
  out.PutS32(5);
  out.PutVS32(2);
  out.PutU32(40);
  // The foreign record must still be read to its end. If the reader stopped early, key 41 and its
  // record would be taken from the wrong bytes.
  out.PutExt(New<TestMessageBox>("not a record"));
  out.PutU32(41);
  auto data = New<UnitStatisticData>();
  data->ObjectID = 41;
  out.PutExt(data);

  const auto back = DecodeFrameAs<UnitGetStatisticResponse>(CommonLang::testing::BytesOf(buffer));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->MessageID(), 5);
  ASSERT_EQ(back->Statistics->Count(), 2);
  // The key is checked apart from its null value, which proves that the entry stays in the map and
  // is not dropped.
  EXPECT_TRUE(back->Statistics->ContainsKey(40));
  EXPECT_EQ(back->Statistics->Get(40), nullptr);
  ASSERT_NE(back->Statistics->Get(41), nullptr);
  EXPECT_EQ(back->Statistics->Get(41)->ObjectID, 41u);
}

// Every message but the statistics request and response keeps MessageID
// off the wire: a non-zero one changes no byte and reads back as 0.
TEST(MessageIDTest, OnlyTheStatisticsRequestAndResponseCarryIt) {
  struct Case {
    const char* golden;
    std::function<Ref<CommonLang::Object>()> make;
  };
  const Case others[] = {
      {"ping",
       [] {
         auto p = New<Ping>();
         p->DayOfMS = 0x89ABCDEF;
         return p;
       }},
      {"pong",
       [] {
         auto p = New<Pong>();
         p->ClientTimeDayOfMS = 123456789;
         return p;
       }},
      {"unit_move", [] { return New<UnitMoveAction>(7, 10.5f, -2.25f); }},
      {"player_skill_stop", [] { return New<PlayerSkillStopEvent>(1201, 701); }},
      {"test_message_box", [] { return New<TestMessageBox>("Hello"); }},
  };
  for (const Case& c : others) {
    SCOPED_TRACE(c.golden);
    const auto value = c.make();
    auto& msg = dynamic_cast<CommonLang::IMessage&>(*value);
    msg.SetMessageID(99);
    EXPECT_EQ(EncodeFrame(msg), ClientGolden(c.golden));
    const auto back = testing::DecodeFrame(ClientGolden(c.golden));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<CommonLang::IMessage&>(*back).MessageID(), 0);
  }

  // The request's MessageID comes first, the response's after its object id.
  UnitGetStatisticRequest request(1201, nullptr);
  // The four bytes of this number all differ, so the slice below also proves the byte order: the
  // lowest byte, 0x04, comes first.
  request.SetMessageID(0x01020304);
  const auto requestBytes = EncodeFrame(request);
  // Offset 4 skips the s32 type id, which makes this the start of the body.
  EXPECT_EQ(std::vector<uint8_t>(requestBytes.begin() + 4, requestBytes.begin() + 8),
            (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(DecodeFrameAs<UnitGetStatisticRequest>(requestBytes)->MessageID(), 0x01020304);

  UnitGetStatisticResponse response;
  // The object id is written with a variable length and 1 fits in one byte. MessageID therefore
  // starts at offset 5: four bytes of type id plus one of object id.
  response.object_id = 1;
  response.SetMessageID(0x01020304);
  const auto responseBytes = EncodeFrame(response);
  EXPECT_EQ(std::vector<uint8_t>(responseBytes.begin() + 5, responseBytes.begin() + 9),
            (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
  const auto back = DecodeFrameAs<UnitGetStatisticResponse>(responseBytes);
  EXPECT_EQ(back->MessageID(), 0x01020304);
  EXPECT_EQ(back->ObjectID(), 1u);
}

}  // namespace
}  // namespace CommonAI::Zone
