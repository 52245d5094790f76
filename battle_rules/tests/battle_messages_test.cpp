/*
 * Checks how battle events and actions are written to and read from the message format, against
 * recorded golden bytes. Registered types go both ways: a built message must encode to the record,
 * and the record must decode to the same type and encode to the same bytes again. Other cases
 * cover an id that resolves to one event type, a field holding an unexpected type, types that
 * exist only in memory and refuse to be written, and the text forms. The small builders at the top
 * supply messages to both the round trip and the text checks.
 */
#include "battle_rules/scenes/battle_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/test_streams.h"
#include "battle_rules/tests/kit/battle_record_samples.h"
#include "zone/tests/client_message_frames.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::testing::DecodeFrame;
using CommonAI::Zone::testing::EncodeFrame;
using CommonLang::New;
using CommonLang::Ref;
using Testing::RecordGolden;

// With lists, our side has a full and an empty report while the enemy list exists but has no
// entries; without them both lists stay unset. The two forms thus cover a filled, an empty and an
// absent list.
Ref<HalvoBattleOverEvent> BattleOver(bool withLists) {
  auto e = New<HalvoBattleOverEvent>();
  if (!withLists) {
    e->winType = 2;
    return e;
  }
  e->isWin = true;
  e->remainCount = 3;
  e->winType = 1;
  e->ourStatistic = New<CommonLang::List<Ref<HalvoUnitReport>>>();
  e->ourStatistic->Add(Testing::FullSampleReport());
  e->ourStatistic->Add(Testing::EmptySampleReport());
  e->enemyStatistic = New<CommonLang::List<Ref<HalvoUnitReport>>>();
  return e;
}

Ref<HalvoWordReportEvent> KillReportEvent() {
  auto kill = New<KillWR>();
  kill->timeMS = 132;
  kill->killedID = 14;
  kill->killMP = 200;
  kill->isEnemy = true;
  return New<HalvoWordReportEvent>(5, kill);
}

// Pairs the name of a golden record with a function that builds the matching message, so each
// message is made only when its case runs.
struct RoundTrip {
  const char* golden;
  std::function<Ref<CommonLang::IMessage>()> make;
};

TEST(BattleMessagesTest, RegisteredTypesRoundTripAgainstTheGoldenBytes) {
  const RoundTrip cases[] = {
      {"stage_guard", [] { return New<HalvoStageEvent>(StageState::Guard); }},
      {"battle_over", [] { return BattleOver(true); }},
      {"battle_over_no_lists", [] { return BattleOver(false); }},
      {"add_mp", [] { return New<HalvoAddMpAction>(true); }},
      {"launch_con_skill", [] { return New<HalvoLaunchConSkillAction>(0x01020304u); }},
      {"auto", [] { return New<HalvoAutoAction>(false, uint8_t{1}); }},
      {"modify_hp", [] { return New<HalvoModifyHPEvent>(300u, int64_t{-123456789012}); }},
      {"modify_mp", [] { return New<HalvoModifyMPEvent>(5u, 200, true); }},
      {"fly_word", [] { return New<HalvoFlyWordEvent>(5u, FlyWordType::Crit, -15); }},
      {"con_skill", [] { return New<HalvoConSkillEvent>(5u, true); }},
      {"feature", [] { return New<HalvoFeatureEvent>(5u, true, 7005); }},
      {"word_report_kill", KillReportEvent},
      {"word_report_none", [] { return New<HalvoWordReportEvent>(5u, nullptr); }},
      {"shield", [] { return New<HalvoShieldEvent>(129u, 450); }},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::vector<uint8_t> expected = RecordGolden(c.golden);
    const Ref<CommonLang::IMessage> message = c.make();
    EXPECT_EQ(EncodeFrame(*message), expected);
    // Reads the golden bytes, not the test's own output, so a mistake made alike in writing and
    // reading cannot cancel itself out.
    Ref<CommonLang::Object> read = DecodeFrame(expected);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(&read->GetTypeMeta(), &dynamic_cast<CommonLang::Object&>(*message).GetTypeMeta());
    // Encoding the read message again stands in for comparing it field by field: a value lost or
    // changed in reading shows up as different bytes.
    EXPECT_EQ(EncodeFrame(dynamic_cast<CommonLang::IMessage&>(*read)), expected);
  }
}

TEST(BattleMessagesTest, TheSharedIdAlwaysReadsAsTheWordReportEvent) {
  auto& codec = TemplateManager::MessageCodec();
  EXPECT_EQ(codec.GetType(0xB0305), &HalvoWordReportEvent::StaticType());
  // An id of 0 goes with a type that cannot be written: the same event is among those that throw
  // in InMemoryTypesFailToWrite.
  EXPECT_EQ(codec.GetTypeID(HalvoDisplayerFeatureEvent::StaticType()), 0);
  auto read = std::dynamic_pointer_cast<HalvoWordReportEvent>(
      DecodeFrame(RecordGolden("word_report_kill")));
  ASSERT_NE(read, nullptr);
  auto kill = std::dynamic_pointer_cast<KillWR>(read->wordReport);
  ASSERT_NE(kill, nullptr);
  EXPECT_EQ(kill->killMP, 200);
}

// Only the nested field is dropped: the event itself still reads, with its object_id of 5, so code
// that handles the event must expect a null wordReport.
TEST(BattleMessagesTest, AWordReportEventHoldingAUnitReportReadsEmpty) {
  auto read = std::dynamic_pointer_cast<HalvoWordReportEvent>(
      DecodeFrame(RecordGolden("word_report_holding_report")));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->object_id, 5u);
  EXPECT_EQ(read->wordReport, nullptr);
}

TEST(BattleMessagesTest, InMemoryTypesFailToWrite) {
  const std::pair<const char*, Ref<CommonLang::IExternalizable>> cases[] = {
      {"HalvoCommon.HalvoDisplayerFeatureEvent", New<HalvoDisplayerFeatureEvent>(5u, 7005)},
      {"HalvoCommon.HalvoSkillEvent", New<HalvoSkillEvent>(5u, 2.5f, 60.0f)},
      {"HalvoCommon.HalvoAttackSpeedChangeEvent", New<HalvoAttackSpeedChangeEvent>(5u, 1.25f)},
      {"HalvoCommon.HalvoPlayActEvent", New<HalvoPlayActEvent>(5u, "attack", 1.5f)},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    CommonLang::MemoryStream buffer;
    CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
    try {
      out.PutExt(message);
      ADD_FAILURE() << "written";
    } catch (const CommonLang::IOException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Can Not Resolve IExternalizable Message : ") + name);
    }
    // The four zero bytes are already in the stream when the exception comes, so a failed PutExt
    // leaves partial output behind. Each case has its own buffer to keep that remainder out of the
    // next one.
    EXPECT_EQ(CommonLang::testing::BytesOf(buffer), (std::vector<uint8_t>{0, 0, 0, 0}));
  }
}

// The statistics lists do not show in the text, and the kill report adds only its time, not the
// killed id or the MP.
TEST(BattleMessagesTest, TextForms) {
  EXPECT_EQ(BattleOver(true)->ToString().view(), "isWin = True remainCount = 3 winType = 1");
  EXPECT_EQ(BattleOver(false)->ToString().view(), "isWin = False remainCount = 0 winType = 2");
  EXPECT_EQ(KillReportEvent()->ToString().view(), "HalvoWordReportEvent  timeMS = 132");
}

}  // namespace
}  // namespace HalvoCommon
