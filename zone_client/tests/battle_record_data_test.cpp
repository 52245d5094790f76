/*
 * Pins down the byte format of a battle record and how it is written and read. A record is a head
 * followed by entries of pass time, event type id and event body, up to the end of the data.
 * BattleRecordData converts whole records, and BattleRecorder writes the head with its first event
 * and then appends. The tests compare against handwritten bytes, cut or spoil the data, and use
 * their own event classes to watch the template hooks and the handling of events that cannot be
 * written.
 */
#include "zone_client/record/battle_record_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/message_type_attribute.h"
#include "base/binding/type_registry.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/log/list_logger.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/zone_events.h"
#include "zone/zone_types.h"
#include "zone_client/record/battle_recorder.h"
#include "zone_client/tests/zone_layer_fixture.h"

namespace CommonAIClient {
namespace {

using CommonAI::Zone::ClientEnterScene;
using CommonAI::Zone::Event;
using CommonAI::Zone::RemoveObjectEvent;
using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::MemoryStream;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Bytes = std::vector<uint8_t>;

// A registered event that counts its template hooks.
class HookedEvent : public CommonAI::Zone::ZoneEvent {
  CL_REFLECT(HookedEvent)
  void WriteExternal(IOutputStream& output) override { output.PutS32(value); }
  void ReadExternal(IInputStream& input) override { value = input.GetS32(); }
  // Counts the calls and notes the manager passed in, so a test can tell that the hook ran exactly
  // once and with the manager given to the record functions.
  void BeforeWrite(TemplateManager& templates) override {
    ++beforeWrites;
    seen = &templates;
  }
  void EndRead(TemplateManager& templates) override {
    ++endReads;
    seen = &templates;
  }
  int32_t value = 0;
  int beforeWrites = 0;
  int endReads = 0;
  TemplateManager* seen = nullptr;
};
CL_TYPE(HookedEvent, "CommonAIClientTest.HookedEvent", CommonAI::Zone::ZoneEvent) {
  // The codec tells event classes apart by this number, so the two registered test events need
  // different ones.
  t.Attr<CommonLang::MessageTypeAttribute>(0x7e31);
  CL_FIELDS(t, value);
}

// A registered event that fails after writing part of its body.
class BrokenEvent : public CommonAI::Zone::ZoneEvent {
  CL_REFLECT(BrokenEvent)
  void WriteExternal(IOutputStream& output) override {
    // Four bytes are already out when the exception comes. The writer has to take them back, along
    // with the time and type id before them, or the next entry would be read from the wrong place.
    output.PutS32(7);
    throw CommonLang::IOException("broken body");
  }
  void ReadExternal(IInputStream& input) override { input.GetS32(); }
};
CL_TYPE(BrokenEvent, "CommonAIClientTest.BrokenEvent", CommonAI::Zone::ZoneEvent) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x7e32);
}

// An event class the message registry does not know.
class UnlistedEvent : public CommonAI::Zone::ZoneEvent {
  CL_REFLECT(UnlistedEvent)
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};
// Has no message type attribute and is left out of the module below, so the codec has no ID to
// write for it.
CL_TYPE(UnlistedEvent, "CommonAIClientTest.UnlistedEvent", CommonAI::Zone::ZoneEvent) {}

class BattleRecordDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The static makes the registration run once per process, even if GoogleTest sets the suite up
    // again for repeated runs.
    static const bool ready = [] {
      auto& registry = CommonLang::TypeRegistry::Global();
      CommonLang::RegisterCommonLangTypes(registry);
      CommonAI::RegisterZoneTypes(registry);
      auto& codec = TemplateManager::MessageCodec();
      // Another suite may have registered the zone's own messages already; an ID of 0 says that
      // none did.
      if (codec.GetTypeID(RemoveObjectEvent::StaticType()) == 0) codec.RegistAssembly(registry.Modules());
      auto& module = registry.AddModule("CommonAIClientTest.Record");
      module.Add<HookedEvent, BrokenEvent>();
      // The test events are registered through a list of their own module alone, so this works
      // whether or not the zone's messages were already in the codec.
      const CommonLang::CodeModule* one[] = {&module};
      codec.RegistAssembly(one);
      return true;
    }();
    (void)ready;
  }

  BattleRecordDataTest() : root(New<EditorTemplates>(Str(""), &TemplateManager::MessageCodec())) {
    // A recorder built on these templates takes over this version, which is why its tests expect
    // "res-3" without setting it.
    root->Templates().ResourceVersion = Str("res-3");
  }
  TemplateManager& Templates() { return root->Templates(); }

  static Bytes BytesOf(const Ref<CommonLang::ByteArray>& a) { return {a->Span().begin(), a->Span().end()}; }

  Ref<EditorTemplates> root;
};

// An instant in July 2019, in ticks.
constexpr int64_t kTicks = 637000000000000000;

TEST_F(BattleRecordDataTest, HeadAndEntryBytesFollowTheFormat) {
  BattleRecordData data;
  data.Name = Str("ab");
  // A null text and an empty one must stay apart: null is written as the count FFFF, and the empty
  // ResVersion below as the count 0. Reading gives back null for the one and "" for the other.
  data.Desc = Str();  // none
  // The kind shares the 8 bytes of the ticks. The highest byte of the ticks is 0x08; the local bit
  // turns it into 0x88, which comes last in little-endian order.
  data.Time = {kTicks, RecordDateTimeKind::Local};
  data.SceneID = 0x01020304;
  data.ResVersion = Str("");
  data.Events.push_back(New<BattleRecordData::EventLog>(40, New<RemoveObjectEvent>(5)));

  // Written out by hand from the format: little-endian numbers, texts as a
  // u16 byte count (FFFF none), events as an s32 type id and their fields.
  const Bytes expected = {
      0x42, 0x52, 0x45, 0x43,                          // "BREC"
      0x02, 0x00, 'a',  'b',                           // Name
      0xFF, 0xFF,                                      // Desc: none
      0x00, 0x80, 0xEC, 0x01, 0x20, 0x14, 0xD7, 0x88,  // Time: ticks | local bit 63
      0x05, 0x00, '1',  '.',  '0',  '.',  '0',         // Version
      0x04, 0x03, 0x02, 0x01,                          // SceneID
      0x00, 0x00,                                      // ResVersion: empty
      0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // PassTimeMS 40
      0x05, 0x80, 0x00, 0x00,                          // RemoveObjectEvent 0x8005
      0x05,                                            // object id, var-int
  };
  EXPECT_EQ(BytesOf(BattleRecordData::ToBinary(Templates(), data)), expected);

  // Decodes the handwritten bytes and not the encoder's output, so an error made alike in writing
  // and reading would still show.
  auto back = BattleRecordData::FromBinary(Templates(), expected);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name.str(), "ab");
  EXPECT_TRUE(back->Desc.IsNull());
  EXPECT_EQ(back->Time, data.Time);
  EXPECT_EQ(back->Version.str(), "1.0.0");
  EXPECT_EQ(back->SceneID, 0x01020304);
  EXPECT_FALSE(back->ResVersion.IsNull());
  EXPECT_EQ(back->ResVersion.str(), "");
  ASSERT_EQ(back->Events.size(), 1u);
  EXPECT_EQ(back->Events[0]->PassTimeMS, 40);
  auto removed = std::dynamic_pointer_cast<RemoveObjectEvent>(back->Events[0]->EventData);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->object_id, 5u);
}

// The kind sits in bits 62 and 63, above the ticks, so combining the two loses nothing, and
// FromBinary gets both back.
TEST_F(BattleRecordDataTest, TimeKindsTakeTheTopTwoBits) {
  struct Case {
    RecordDateTimeKind kind;
    uint64_t bits;
  };
  const Case cases[] = {
      {RecordDateTimeKind::Unspecified, 0},
      {RecordDateTimeKind::Utc, uint64_t{1} << 62},
      {RecordDateTimeKind::Local, uint64_t{1} << 63},
  };
  for (const Case& c : cases) {
    const RecordDateTime t{kTicks, c.kind};
    EXPECT_EQ(static_cast<uint64_t>(t.ToBinary()), static_cast<uint64_t>(kTicks) | c.bits);
    EXPECT_EQ(RecordDateTime::FromBinary(t.ToBinary()), t);
  }
  // Ticks are 100 ns long and count from the start of year 1, so the Unix epoch is a large
  // constant and one millisecond adds 10000.
  EXPECT_EQ(RecordDateTime::FromUnixMS(0, RecordDateTimeKind::Utc).Ticks, 621355968000000000);
  EXPECT_EQ(RecordDateTime::FromUnixMS(1, RecordDateTimeKind::Utc).Ticks, 621355968000010000);
  // A fresh record is stamped now, as local time.
  const BattleRecordData fresh;
  EXPECT_EQ(fresh.Time.Kind, RecordDateTimeKind::Local);
  // The bound of 1600000000000 ms lies in September 2020. A clock set earlier than that fails the
  // check.
  EXPECT_GT(fresh.Time.Ticks, RecordDateTime::FromUnixMS(1600000000000, RecordDateTimeKind::Local).Ticks);
  EXPECT_EQ(fresh.Version.str(), "1.0.0");
  EXPECT_TRUE(fresh.Name.IsNull());
}

// The four magic bytes are compared before any field is stored: the reader stands at 4, and
// SceneID keeps the 9 it had.
TEST_F(BattleRecordDataTest, AWrongMagicIsRefusedAfterFourBytes) {
  const Bytes bytes = {'B', 'R', 'E', 'X', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  MemoryStream stream(bytes);
  CommonLang::InputStream reader(&stream, &TemplateManager::MessageCodec());
  BattleRecordData data;
  data.SceneID = 9;
  EXPECT_FALSE(BattleRecordData::DecodeHead(reader, data));
  EXPECT_EQ(stream.Position(), 4);
  EXPECT_EQ(data.SceneID, 9);

  MemoryStream again(bytes);
  // Starts out non-null to show that a refused stream resets `out` and does not leave the caller
  // with an old record.
  Ref<BattleRecordData> out = New<BattleRecordData>();
  EXPECT_FALSE(BattleRecordData::DecodeFromStream(Templates(), again, out));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(BattleRecordData::FromBinary(Templates(), bytes), nullptr);
  // A head cut short is no record either.
  EXPECT_EQ(BattleRecordData::FromBinary(Templates(), Bytes{0x42, 0x52, 0x45, 0x43, 0x05}), nullptr);
}

// Pass times are signed and kept as they are, with no demand that they rise: the last entry is
// stamped -1 after one of 33. Object id 300 covers an id too large for one byte.
TEST_F(BattleRecordDataTest, EntriesRoundTripWithTheirTemplateHooks) {
  BattleRecordData data;
  data.Name = Str("duel");
  data.Desc = Str("two sides");
  data.SceneID = 12;
  data.ResVersion = Str("res-3");
  auto hooked = New<HookedEvent>();
  hooked->value = -77;
  data.Events.push_back(New<BattleRecordData::EventLog>(0, New<ClientEnterScene>(12, 4, Str("res-3"))));
  data.Events.push_back(New<BattleRecordData::EventLog>(33, hooked));
  data.Events.push_back(New<BattleRecordData::EventLog>(-1, New<RemoveObjectEvent>(300)));

  MemoryStream stream;
  BattleRecordData::EncodeToStream(Templates(), stream, data);
  // The write hook runs on the caller's own event, so encoding can change it. The read hook is
  // counted further down on the new object made by decoding.
  EXPECT_EQ(hooked->beforeWrites, 1);
  EXPECT_EQ(hooked->seen, &Templates());

  // Writing leaves the position at the end, where decoding would find no head.
  stream.SetPosition(0);
  Ref<BattleRecordData> back;
  ASSERT_TRUE(BattleRecordData::DecodeFromStream(Templates(), stream, back));
  EXPECT_EQ(back->Name.str(), "duel");
  EXPECT_EQ(back->Desc.str(), "two sides");
  EXPECT_EQ(back->SceneID, 12);
  EXPECT_EQ(back->Time, data.Time);
  ASSERT_EQ(back->Events.size(), 3u);
  EXPECT_EQ(back->Events[0]->PassTimeMS, 0);
  auto enter = std::dynamic_pointer_cast<ClientEnterScene>(back->Events[0]->EventData);
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->sceneID, 12);
  EXPECT_EQ(enter->spaceDiv, 4);
  EXPECT_EQ(back->Events[1]->PassTimeMS, 33);
  auto read = std::dynamic_pointer_cast<HookedEvent>(back->Events[1]->EventData);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->value, -77);
  EXPECT_EQ(read->endReads, 1);
  EXPECT_EQ(read->seen, &Templates());
  EXPECT_EQ(back->Events[2]->PassTimeMS, -1);
  EXPECT_EQ(std::dynamic_pointer_cast<RemoveObjectEvent>(back->Events[2]->EventData)->object_id, 300u);
}

// Entries before the damage are kept, and the result is a record even when no entry is left. The
// three entries make 39 bytes: a cut of 12 leaves 27, two entries and a stray byte; a cut of 13
// leaves exactly two; a cut of 14 spoils the second as well; and a cut of 39 leaves the bare head.
TEST_F(BattleRecordDataTest, ReadingStopsAtADamagedEntry) {
  BattleRecordData data;
  for (uint32_t id : {1u, 2u, 3u})
    data.Events.push_back(New<BattleRecordData::EventLog>(id, New<RemoveObjectEvent>(id)));
  const Bytes whole = BytesOf(BattleRecordData::ToBinary(Templates(), data));
  // Each entry is 13 bytes (s64, s32 id, one var-int byte).
  struct Case {
    size_t cut;
    size_t entries;
  };
  for (const Case c : {Case{0, 3}, Case{1, 2}, Case{12, 2}, Case{13, 2}, Case{14, 1}, Case{39, 0}}) {
    const Bytes part(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(c.cut));
    auto back = BattleRecordData::FromBinary(Templates(), part);
    ASSERT_NE(back, nullptr) << c.cut;
    EXPECT_EQ(back->Events.size(), c.entries) << c.cut;
  }
}

using testing_layer::KeepingLoggers;

// A bad event costs its own entry and nothing else. The events around it are read back with their
// times 0 and 20, which would fail if any byte of the middle one had stayed in the stream.
TEST_F(BattleRecordDataTest, AnEventThatCannotBeWrittenIsSkippedWhole) {
  struct Case {
    const char* name;
    Ref<Event> bad;
  };
  const Case cases[] = {
      {"unregistered class", New<UnlistedEvent>()},
      {"fails part-way", New<BrokenEvent>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<CommonLang::LoggerFactory> saved = CommonLang::LoggerFactory::CurrentFactory();
    auto loggers = New<KeepingLoggers>();
    // Installed before the recorder is constructed and taken out before the first ASSERT, so a
    // failing case does not leave the collecting factory or the silent console to later tests.
    CommonLang::LoggerFactory::SetFactory(loggers);
    CommonLang::ListLogger::EnableConsole = false;

    BattleRecorder recorder(Templates(), 3, Str("f2"));
    recorder.Record(New<RemoveObjectEvent>(1), 0);
    recorder.Record(c.bad, 10);
    recorder.Record(New<RemoveObjectEvent>(2), 20);
    CommonLang::LoggerFactory::SetFactory(saved);
    CommonLang::ListLogger::EnableConsole = true;

    auto back = BattleRecordData::FromBinary(Templates(), recorder.ToBinary()->Span());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Events.size(), 2u);
    EXPECT_EQ(back->Events[0]->PassTimeMS, 0);
    EXPECT_EQ(back->Events[1]->PassTimeMS, 20);
    EXPECT_EQ(std::dynamic_pointer_cast<RemoveObjectEvent>(back->Events[1]->EventData)->object_id, 2u);
    const std::vector<std::string> lines = loggers->Lines("ZoneClient");
    // One line for each skipped event, and it names the class so that the gap in the record can be
    // explained.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.bad->GetTypeMeta().FullName()), std::string::npos) << lines[0];
  }
}

// The head is written by the first Record and not by the constructor. Until then ToBinary is
// empty, IsRunning is false, and the public head fields can still be changed.
TEST_F(BattleRecordDataTest, TheRecorderWritesTheHeadOnceWithItsOwnFields) {
  const RecordDateTime pinned{kTicks, RecordDateTimeKind::Local};
  // Runs a complete recording with a new recorder on each call, so that two runs can be compared
  // byte by byte.
  auto record = [&] {
    BattleRecorder recorder(Templates(), 21, Str("arena"));
    EXPECT_EQ(recorder.ResVersion.str(), "res-3");
    EXPECT_EQ(recorder.Desc.str(), "");
    EXPECT_FALSE(recorder.IsRunning());
    EXPECT_EQ(recorder.ToBinary()->Length(), 0);
    // Has to come before the first Record. Set later, the time would miss the head, and the two
    // runs would carry different clock times.
    recorder.Time = pinned;
    recorder.Record(New<ClientEnterScene>(21, 1, Str("res-3")), 0);
    EXPECT_TRUE(recorder.IsRunning());
    recorder.Record(New<RemoveObjectEvent>(8), 66);
    return BytesOf(recorder.ToBinary());
  };
  const Bytes first = record();
  EXPECT_EQ(first, record());  // the pinned time makes the bytes reproducible

  auto back = BattleRecordData::FromBinary(Templates(), first);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name.str(), "arena");
  EXPECT_EQ(back->Desc.str(), "");
  EXPECT_EQ(back->SceneID, 21);
  EXPECT_EQ(back->Time, pinned);
  EXPECT_EQ(back->Version.str(), "1.0.0");
  EXPECT_EQ(back->ResVersion.str(), "res-3");
  // Two events and a head that decodes once: a second head in front of the later event would have
  // been read as an entry.
  ASSERT_EQ(back->Events.size(), 2u);
  EXPECT_EQ(back->Events[1]->PassTimeMS, 66);
}

// A byte sink that is not in memory.
class NullStream : public CommonLang::Stream {
 public:
  bool CanRead() const override { return false; }
  bool CanWrite() const override { return true; }
  bool CanSeek() const override { return false; }
  int64_t Length() const override { return written; }
  // Reports the bytes written so far, as a stream that can only be appended to would; seeking is
  // denied and SetPosition does nothing.
  int64_t Position() const override { return written; }
  void SetPosition(int64_t) override {}
  void SetLength(int64_t) override {}
  int32_t Read(std::span<uint8_t>) override { return 0; }
  void Write(std::span<const uint8_t> buffer) override { written += static_cast<int64_t>(buffer.size()); }
  // Counts the bytes and drops them, so a test can check how much arrived but not what.
  int64_t written = 0;
};

// The recorder starts writing at the stream's current position and leaves earlier bytes alone.
// ToBinary then returns the content of the whole stream, AA BB included.
TEST_F(BattleRecordDataTest, TheRecorderFollowsItsOutputStream) {
  BattleRecorder recorder(Templates(), 1, Str("out"));
  MemoryStream other;
  other.Write(Bytes{0xAA, 0xBB});  // the record goes after what is there
  recorder.SetOut(&other);
  recorder.Record(New<RemoveObjectEvent>(4), 5);
  const Bytes got = BytesOf(recorder.ToBinary());
  ASSERT_GT(got.size(), 6u);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 6), (Bytes{0xAA, 0xBB, 0x42, 0x52, 0x45, 0x43}));
  // Decoding expects the magic at the first byte and does not search for it, so the two foreign
  // bytes are skipped by hand.
  auto back = BattleRecordData::FromBinary(Templates(), std::span(got).subspan(2));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Events.size(), 1u);

  NullStream sink;
  recorder.SetOut(&sink);
  recorder.Record(New<RemoveObjectEvent>(4), 6);
  // The size of a single entry: 8 bytes of time, 4 of type id and 1 of object id. The head belongs
  // to the recording and not to the stream, so a change of stream in mid-recording gives the new
  // one entries only.
  EXPECT_EQ(sink.written, 13);  // no second head
  // The bytes can be handed back only from a stream in memory. For other streams the result is
  // null, and callers must check for it.
  EXPECT_EQ(recorder.ToBinary(), nullptr);
}

}  // namespace
}  // namespace CommonAIClient
