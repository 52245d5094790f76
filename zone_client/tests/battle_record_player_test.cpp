/*
 * Plays short records of removal events through a BattleRecordPlayer and checks which entries
 * reach the listener at each update. Records are built in memory, then handed over either as data
 * or encoded to bytes and read back as a stream. A listener gets entries once Start has been
 * called and Update has moved the play time up to their stamps. Other cases cover broken input,
 * repeated starts, a real recorder's output and disposal during delivery.
 */
#include "zone_client/record/battle_record_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/messages/zone_events.h"
#include "zone/zone_types.h"
#include "zone_client/record/battle_recorder.h"

namespace CommonAIClient {
namespace {

using CommonAI::Zone::Event;
using CommonAI::Zone::RemoveObjectEvent;
using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::MemoryStream;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Bytes = std::vector<uint8_t>;

// The stamps below are chosen around multiples of this step (33, 66, 99), so 40 falls due in the
// second update. Changing the value shifts the expected deliveries.
constexpr int32_t kPlayStepMS = 33;

// Keeps the object ids of the removal events it is handed, in order.
class Collector : public IBattleRecordListener {
 public:
  void onEventHandler(const Ref<Event>& evt) override {
    auto removed = std::dynamic_pointer_cast<RemoveObjectEvent>(evt);
    // An event of another type is kept as 0. Record numbers its objects from 1, so a stray event
    // shows up as a mismatch instead of being skipped.
    ids.push_back(removed != nullptr ? removed->object_id : 0);
  }
  std::vector<uint32_t> ids;
};

// Registration is shared by the whole process, while each test gets its own root. Players are
// built on a reference into that root, and as test locals they are gone before the fixture
// releases it.
class BattleRecordPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The static initialiser runs once per process, even if the suite is set up again.
    static const bool ready = [] {
      auto& registry = CommonLang::TypeRegistry::Global();
      CommonLang::RegisterCommonLangTypes(registry);
      CommonAI::RegisterZoneTypes(registry);
      auto& codec = TemplateManager::MessageCodec();
      // Id 0 means the codec does not know the type yet. The check avoids registering the modules
      // a second time when something else in the process has already done it.
      if (codec.GetTypeID(RemoveObjectEvent::StaticType()) == 0) codec.RegistAssembly(registry.Modules());
      return true;
    }();
    (void)ready;
  }

  BattleRecordPlayerTest() : root(New<EditorTemplates>(Str(""), &TemplateManager::MessageCodec())) {}
  TemplateManager& Templates() { return root->Templates(); }

  // A record of removal events: entry i removes object i + 1 at stamps[i].
  Ref<BattleRecordData> Record(const std::vector<int64_t>& stamps) {
    auto data = New<BattleRecordData>();
    // A value the head-only test can recognise after the trip through bytes.
    data->SceneID = 77;
    for (size_t i = 0; i < stamps.size(); ++i)
      data->Events.push_back(
          New<BattleRecordData::EventLog>(stamps[i], New<RemoveObjectEvent>(static_cast<uint32_t>(i + 1))));
    return data;
  }
  Ref<MemoryStream> StreamOf(const Ref<CommonLang::ByteArray>& bytes) {
    return New<MemoryStream>(std::span<const uint8_t>(bytes->Span()));
  }
  // Encodes the record and lets the player decode it, so a test using this covers the binary
  // format as well as the timing.
  Ref<BattleRecordPlayer> FromStream(const BattleRecordData& data) {
    return New<BattleRecordPlayer>(Templates(), StreamOf(BattleRecordData::ToBinary(Templates(), data)));
  }

  Ref<EditorTemplates> root;
};

TEST_F(BattleRecordPlayerTest, AHeadOnlyRecordIsDoneAtTheFirstUpdate) {
  auto player = FromStream(*Record({}));
  EXPECT_EQ(player->SceneID, 77);
  EXPECT_FALSE(player->IsRunning());
  Collector listener;
  player->Update(kPlayStepMS);  // not started: nothing happens
  // Being done is found out by an update of a started player. An empty record is therefore not
  // done before Start, though it has nothing to deliver.
  EXPECT_FALSE(player->IsDone());
  player->Start(&listener);
  EXPECT_TRUE(player->IsRunning());
  player->Update(kPlayStepMS);
  EXPECT_TRUE(player->IsDone());
  EXPECT_FALSE(player->IsRunning());
  EXPECT_TRUE(listener.ids.empty());
}

// Both sources play alike: each case gives the ids handed over per update
// and whether the player is done after it.
TEST_F(BattleRecordPlayerTest, EntriesArriveWhenTheirTimeHasPassed) {
  struct Step {
    int32_t intervalMS;
    std::vector<uint32_t> delivered;
    bool done;
  };
  struct Case {
    const char* name;
    std::vector<int64_t> stamps;
    std::vector<Step> steps;
  };
  // An entry is due when its stamp is at or below the summed intervals, so stamp 0 arrives even
  // with an interval of 0. Entries keep the record's order: in {40, 10} the 10 waits behind the 40
  // at 33 ms, and both arrive at 66 ms. One update hands over everything due, as 100 ms does for 0
  // to 99, and the player is done in the same update that delivers the last entry.
  const Case cases[] = {
      {"0 0 40", {0, 0, 40}, {{kPlayStepMS, {1, 2}, false}, {kPlayStepMS, {3}, true}}},
      {"zero interval", {0, 5}, {{0, {1}, false}, {0, {}, false}, {5, {2}, true}}},
      {"earlier after later", {40, 10}, {{kPlayStepMS, {}, false}, {kPlayStepMS, {1, 2}, true}}},
      {"a long step", {0, 33, 66, 99}, {{100, {1, 2, 3, 4}, true}}},
  };
  for (const Case& c : cases) {
    auto data = Record(c.stamps);
    for (const bool fromStream : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (fromStream ? " (stream)" : " (record)"));
      auto player = fromStream ? FromStream(*data) : New<BattleRecordPlayer>(Templates(), data);
      Collector listener;
      player->Start(&listener);
      int64_t played = 0;
      for (const Step& step : c.steps) {
        // Cleared per step, so the ids compared are those of this update and not a running total.
        listener.ids.clear();
        player->Update(step.intervalMS);
        played += step.intervalMS;
        EXPECT_EQ(listener.ids, step.delivered);
        EXPECT_EQ(player->IsDone(), step.done);
        EXPECT_EQ(player->PassTimeMS(), played);
      }
    }
  }
}

TEST_F(BattleRecordPlayerTest, AnUnknownTypeIdEndsPlayback) {
  auto bytes = BattleRecordData::ToBinary(Templates(), *Record({0}));
  MemoryStream tail;
  CommonLang::OutputStream writer(&tail, &TemplateManager::MessageCodec());
  // Written by hand as an entry is laid out: a 64-bit stamp, a 32-bit type id, then the message
  // body.
  writer.PutS64(0);
  writer.PutS32(0x7ffffff0);  // no message has this id
  writer.PutS64(0);
  writer.PutS32(0x8005);  // a good entry behind it is not reached
  writer.PutVU32(9);
  // Joins the encoded record and the handmade entries into one buffer, so the bad entry directly
  // follows the good one for object 1.
  Bytes all(bytes->Span().begin(), bytes->Span().end());
  all.insert(all.end(), tail.Bytes().begin(), tail.Bytes().end());

  BattleRecordPlayer player(Templates(), New<MemoryStream>(std::span<const uint8_t>(all)));
  Collector listener;
  player.Start(&listener);
  EXPECT_NO_THROW(player.Update(kPlayStepMS));
  // Object 1 came before the bad entry and is still delivered. The bad id ends playback quietly,
  // as done, and not with an exception.
  EXPECT_EQ(listener.ids, (std::vector<uint32_t>{1}));
  EXPECT_TRUE(player.IsDone());
}

TEST_F(BattleRecordPlayerTest, StartIsIgnoredWhileRunningAndWhenDone) {
  auto player = New<BattleRecordPlayer>(Templates(), Record({0, 50}));
  Collector first;
  Collector second;
  player->Start(&first);
  player->Update(kPlayStepMS);
  player->Start(&second);  // running: kept the first listener and the time
  EXPECT_EQ(player->PassTimeMS(), kPlayStepMS);
  // The time is now 66 ms, past the stamp 50. Had the second Start reset the clock, it would be 33
  // and entry 2 would still be waiting.
  player->Update(kPlayStepMS);
  EXPECT_EQ(first.ids, (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(second.ids.empty());
  ASSERT_TRUE(player->IsDone());

  player->Start(&second);  // done: nothing restarts
  EXPECT_FALSE(player->IsRunning());
  EXPECT_EQ(player->PassTimeMS(), 2 * kPlayStepMS);
  player->Update(kPlayStepMS);
  EXPECT_TRUE(second.ids.empty());
}

TEST_F(BattleRecordPlayerTest, AWrongMagicIsAnError) {
  const Bytes bytes = {'B', 'R', 'E', 'Q', 0, 0, 0, 0};
  try {
    // The head is read while the player is constructed, so the error comes before any Start or
    // Update.
    BattleRecordPlayer player(Templates(), New<MemoryStream>(std::span<const uint8_t>(bytes)));
    FAIL() << "no error";
  } catch (const CommonLang::Exception& e) {
    EXPECT_STREQ(e.what(), "Error - 数据不包含战报文件头 BattleRecordData.HEAD !");
  }
}

TEST_F(BattleRecordPlayerTest, ARecorderRecordPlaysBackItsHeadAndEvents) {
  Templates().ResourceVersion = Str("res-9");
  BattleRecorder recorder(Templates(), 44, Str("final"));
  recorder.Desc = Str("semi");
  recorder.Time = RecordDateTime::FromUnixMS(1700000000000, RecordDateTimeKind::Local);
  // Equal stamps (0 and 0, 70 and 70) check that entries of the same time keep the order they were
  // recorded in.
  const std::vector<int64_t> stamps = {0, 0, 33, 70, 70, 200};
  for (size_t i = 0; i < stamps.size(); ++i)
    recorder.Record(New<RemoveObjectEvent>(static_cast<uint32_t>(100 + i)), stamps[i]);
  const auto bytes = recorder.ToBinary();

  Ref<BattleRecordData> decoded;
  // Decoding gets a stream of its own, so its read position does not affect the stream player made
  // from the same bytes below.
  MemoryStream copy(bytes->Span());
  ASSERT_TRUE(BattleRecordData::DecodeFromStream(Templates(), copy, decoded));
  struct Source {
    const char* name;
    Ref<BattleRecordPlayer> player;
  };
  const Source sources[] = {
      {"stream", New<BattleRecordPlayer>(Templates(), StreamOf(bytes))},
      {"decoded", New<BattleRecordPlayer>(Templates(), decoded)},
  };
  for (const Source& s : sources) {
    SCOPED_TRACE(s.name);
    const BattleRecordPlayer& p = *s.player;
    EXPECT_EQ(p.SceneID, 44);
    EXPECT_EQ(p.Name.str(), "final");
    EXPECT_EQ(p.Desc.str(), "semi");
    EXPECT_EQ(p.Time, recorder.Time);
    // The test sets no version itself; this one comes with the record.
    EXPECT_EQ(p.Version.str(), "1.0.0");
    EXPECT_EQ(p.ResVersion.str(), "res-9");
    Collector listener;
    // Six steps reach 198 ms, just short of the last stamp, so the entry at 200 arrives in the
    // seventh, at 231 ms.
    s.player->Start(&listener);
    while (!s.player->IsDone()) s.player->Update(kPlayStepMS);
    EXPECT_EQ(listener.ids, (std::vector<uint32_t>{100, 101, 102, 103, 104, 105}));
  }
}

// Disposes the player from inside its own delivery.
class DisposingListener : public IBattleRecordListener {
 public:
  void onEventHandler(const Ref<Event>&) override {
    ++count;
    player->Dispose();
  }
  // Not owned, and it must be set before the first delivery, because the handler dereferences it
  // unchecked.
  BattleRecordPlayer* player = nullptr;
  int count = 0;
};

TEST_F(BattleRecordPlayerTest, ADisposedPlayerHandsOverNothingMore) {
  auto player = FromStream(*Record({0, 0, 0}));
  DisposingListener listener;
  listener.player = player.get();
  player->Start(&listener);
  player->Update(kPlayStepMS);
  // All three entries are due in this update, yet one arrives: the delivery loop has to notice the
  // disposal between two entries.
  EXPECT_EQ(listener.count, 1);
  EXPECT_EQ(player->Templates(), nullptr);
  player->Update(kPlayStepMS);
  EXPECT_EQ(listener.count, 1);
  EXPECT_TRUE(player->IsRunning());  // the flags stay as they were
}

}  // namespace
}  // namespace CommonAIClient
