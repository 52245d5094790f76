// A damaged battle record used to end without a word: the entries behind
// the damage were lost and nothing said so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/log/list_logger.h"
#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"
#include "zone/messages/zone_events.h"
#include "zone/zone_types.h"
#include "zone_client/record/battle_record_data.h"
#include "zone_client/record/battle_record_player.h"

namespace CommonAIClient {
namespace {

using CommonAI::Zone::RemoveObjectEvent;
using CommonAI::Zone::TemplateManager;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Bytes = std::vector<uint8_t>;

// Collects what the record classes log while it lives.
class LogCapture : public CommonLang::LoggerFactory {
 public:
  // Takes down the current factory for Restore, so the capture must be constructed before it is
  // installed itself. Console output is off while it lives.
  LogCapture() : mSaved(CommonLang::LoggerFactory::CurrentFactory()) {
    CommonLang::ListLogger::EnableConsole = false;
  }
  ~LogCapture() override { CommonLang::ListLogger::EnableConsole = true; }
  // Keeps a reference to each logger it hands out, so the lines can still be read after the record
  // classes have let go of theirs.
  Ref<CommonLang::Logger> CreateLogger(const Str& name) override {
    auto logger = New<CommonLang::ListLogger>(name);
    mLoggers.push_back(logger);
    return logger;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& logger : mLoggers) {
      CommonLang::List<Str> lines;
      logger->PopLogs(lines);
      for (const auto& line : lines) out.push_back(line.str());
    }
    return out;
  }
  void Restore() { CommonLang::LoggerFactory::SetFactory(mSaved); }

 private:
  Ref<CommonLang::LoggerFactory> mSaved;
  std::vector<Ref<CommonLang::ListLogger>> mLoggers;
};

class BattleRecordDamageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    auto& codec = TemplateManager::MessageCodec();
    // The codec is shared by the whole test program, and another suite may have filled it already.
    // An ID of 0 means the event is not registered yet.
    if (codec.GetTypeID(RemoveObjectEvent::StaticType()) == 0) codec.RegistAssembly(registry.Modules());
  }

  // Three removal entries of 13 bytes each behind the head.
  Bytes Record() {
    // An entry is 8 bytes of pass time, 4 of type id and 1 for the object id, as ids this small
    // take a single byte. The same number serves as time and object id.
    BattleRecordData data;
    for (uint32_t id : {1u, 2u, 3u})
      data.Events.push_back(New<BattleRecordData::EventLog>(id, New<RemoveObjectEvent>(id)));
    const auto bytes = BattleRecordData::ToBinary(*mTemplates, data);
    return Bytes(bytes->Span().begin(), bytes->Span().end());
  }

  Ref<TemplateManager> mTemplates = New<TemplateManager>();
};

TEST_F(BattleRecordDamageTest, ADamagedEntryIsLoggedWithItsOffsetTheEndOfDataIsNot) {
  const Bytes whole = Record();
  // The entries take 3 * 13 = 39 bytes at the end, so whatever comes before them is the head.
  const size_t head = whole.size() - 3 * 13;
  Bytes unknown = whole;
  // Offset 11 within an entry is the last byte of the type id, after 8 bytes of time and 3 of the
  // id. Numbers are little-endian, so this changes the id's highest byte.
  unknown[head + 13 + 11] = 0x7f;  // the second entry's type id names no message
  struct Case {
    const char* what;
    Bytes bytes;
    size_t entries;
    bool logged;
  };
  const Case cases[] = {
      {"whole", whole, 3, false},
      {"cut inside the last entry", Bytes(whole.begin(), whole.end() - 1), 2, true},
      {"unknown type id", unknown, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first unreadable entry starts right behind the readable ones: at head + 26 for the cut
    // record and at head + 13 for the unknown id. The whole record has none and leaves the value
    // unused.
    const size_t bad = head + 13 * c.entries;
    auto logs = New<LogCapture>();
    CommonLang::LoggerFactory::SetFactory(logs);
    const auto record = BattleRecordData::FromBinary(*mTemplates, c.bytes);

    // The stream player stops at the same entry and says so alike.
    BattleRecordPlayer player(*mTemplates, New<CommonLang::MemoryStream>(std::span<const uint8_t>(c.bytes)));
    player.Start(nullptr);
    // The entries are stamped 1, 2 and 3 ms, so one update of 1000 ms takes the player past all of
    // them.
    player.Update(1000);
    // Done ahead of the checks, because a failing ASSERT leaves the test at once and would leave
    // the capture installed.
    logs->Restore();

    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Events.size(), c.entries);
    EXPECT_TRUE(player.IsDone());
    const auto lines = logs->Lines();
    if (!c.logged) {
      // GoogleTest evaluates the streamed message only when the check fails, so front() is not
      // called on an empty list.
      EXPECT_TRUE(lines.empty()) << lines.front();
      continue;
    }
    // One line comes from FromBinary and one from the player, and both must name the same offset.
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
      EXPECT_NE(line.find("entry at byte " + std::to_string(bad) + " cannot be read"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace CommonAIClient
