// Feeds bytes to the battle record readers: the whole-record decoder, then
// what it read written and read again, then the stream player. The player
// must hand over the same events the decoder read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/zone_types.h"
#include "zone/data/template_manager.h"
#include "zone_client/record/battle_record_data.h"
#include "zone_client/record/battle_record_player.h"

namespace {

using CommonAI::Zone::TemplateManager;
using CommonAIClient::BattleRecordData;
using CommonAIClient::BattleRecordPlayer;
using CommonLang::Ref;

struct Counter : CommonAIClient::IBattleRecordListener {
  void onEventHandler(const Ref<CommonAI::Zone::Event>& evt) override {
    if (evt == nullptr) std::abort();
    ++count;
  }
  size_t count = 0;
};

Ref<TemplateManager> gTemplates;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "battle record: %s\n", what);
  std::abort();
}

size_t EventCount(const BattleRecordData& record) {
  size_t n = 0;
  for (const auto& entry : record.Events) n += entry->EventData != nullptr ? 1 : 0;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallZoneTypes();
  gTemplates = CommonLang::New<TemplateManager>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const Ref<BattleRecordData> record = BattleRecordData::FromBinary(*gTemplates, bytes);

  // Whatever entries write out read back, all of them, in order. (Values
  // need not survive: compact positions lose a little on each pass.)
  if (record != nullptr) {
    CommonLang::MemoryStream buffer;
    CommonLang::OutputStream output(&buffer, &TemplateManager::MessageCodec());
    BattleRecordData::EncodeHead(output, *record);
    std::vector<const BattleRecordData::EventLog*> written;
    for (const auto& entry : record->Events)
      if (BattleRecordData::EncodeLog(*gTemplates, output, *entry)) written.push_back(entry.get());
    const auto again = BattleRecordData::FromBinary(*gTemplates, buffer.Bytes());
    if (again == nullptr) Fail("its own output has no head");
    if (again->Name != record->Name || again->SceneID != record->SceneID ||
        again->Time != record->Time || again->Version != record->Version ||
        again->ResVersion != record->ResVersion)
      Fail("the head changed");
    if (again->Events.size() != written.size()) Fail("written entries did not read back");
    for (size_t i = 0; i < written.size(); ++i) {
      const auto& a = *written[i];
      const auto& b = *again->Events[i];
      if (a.PassTimeMS != b.PassTimeMS || (a.EventData == nullptr) != (b.EventData == nullptr) ||
          (a.EventData != nullptr && &a.EventData->GetTypeMeta() != &b.EventData->GetTypeMeta()))
        Fail("an entry read back as another");
    }
  }

  // The stream player plays what the decoder read.
  Ref<BattleRecordPlayer> player;
  try {
    player = CommonLang::New<BattleRecordPlayer>(*gTemplates,
                                                 CommonLang::New<CommonLang::MemoryStream>(bytes));
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("player head", e);
    if (record != nullptr) Fail("the player refused a head the decoder read");
    return 0;
  }
  if (record == nullptr) Fail("the player read a head the decoder refused");
  Counter counter;
  player->Start(&counter);
  // Stamps may lie far in the future; play a bounded stretch of time.
  for (int i = 0; i < 64 && !player->IsDone(); ++i) player->Update(i < 32 ? 1000 : INT32_MAX);
  if (player->IsDone() && counter.count != EventCount(*record))
    Fail("the player handed over other events");
  player->Dispose();
  return 0;
}
