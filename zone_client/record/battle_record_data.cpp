/*
 * Turns a battle record into bytes and back, one entry at a time, so that one bad event costs as
 * little as possible. Writing encodes each entry into a scratch buffer and copies it over only
 * when complete; reading goes on until an entry fails and keeps those before it. The stream forms
 * do the work and the in-memory forms wrap them. Both directions use the same message codec, and
 * the order of fields must match between each encoder and its decoder.
 */
#include "zone_client/record/battle_record_data.h"

#include <exception>
#include <string>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"

namespace CommonAIClient {

using CommonAI::Zone::TemplateManager;
using CommonLang::Ref;

BattleRecordData::BattleRecordData() : Time(RecordDateTime::Now()), Version(kVersion) {}

// The fields carry no tags, so a change of order or type here needs the same change in DecodeHead.
void BattleRecordData::EncodeHead(CommonLang::IOutputStream& output, const BattleRecordData& data) {
  output.PutU32(HEAD);
  output.PutUTF(data.Name);
  output.PutUTF(data.Desc);
  output.PutS64(data.Time.ToBinary());
  output.PutUTF(data.Version);
  output.PutS32(data.SceneID);
  output.PutUTF(data.ResVersion);
}

bool BattleRecordData::DecodeHead(CommonLang::IInputStream& input, BattleRecordData& data) {
  if (input.GetU32() != HEAD) return false;
  data.Name = input.GetUTF();
  data.Desc = input.GetUTF();
  data.Time = RecordDateTime::FromBinary(input.GetS64());
  data.Version = input.GetUTF();
  data.SceneID = input.GetS32();
  data.ResVersion = input.GetUTF();
  return true;
}

bool BattleRecordData::EncodeLog(TemplateManager& templates, CommonLang::IOutputStream& output,
                                 const EventLog& entry) {
  CommonLang::MemoryStream scratch;
  try {
    // The scratch writer takes the output's own factory, so type ids come out as they would if
    // written directly.
    CommonLang::OutputStream writer(&scratch, output.Factory());
    // Must run before PutExt, and inside the try, so that a failure here also skips just this
    // entry.
    if (entry.EventData != nullptr) entry.EventData->BeforeWrite(templates);
    writer.PutS64(entry.PassTimeMS);
    writer.PutExt(entry.EventData);
  } catch (const std::exception& e) {
    // Partial bytes would end every later entry for a reader; drop this one.
    const std::string type = entry.EventData != nullptr ? entry.EventData->GetTypeMeta().FullName() : "null";
    const std::string why = std::string(e.what()).substr(0, 200);  // a failed text may be huge
    CommonLang::LoggerFactory::GetLogger("ZoneClient")
        ->Error("BattleRecordData : skip event " + type + " at " + std::to_string(entry.PassTimeMS) + " : " +
                why);
    return false;
  }
  // Reached only when the whole entry was encoded, so output holds complete entries.
  output.PutRawData(scratch.Bytes());
  return true;
}

bool BattleRecordData::DecodeLog(TemplateManager& templates, CommonLang::IInputStream& input, EventLog& entry) {
  // Where the data's length is known, an entry that would start at its end
  // is the record's end; any other failure loses the rest of the record.
  // Without a length the two cannot be told apart, so nothing is said.
  const auto* reader = dynamic_cast<CommonLang::InputStream*>(&input);
  CommonLang::Stream* bytes = reader != nullptr ? reader->GetStream() : nullptr;
  // -1 marks an unknown offset and keeps the failure below from being logged.
  const int64_t start = bytes != nullptr && bytes->CanSeek() ? bytes->Position() : -1;
  try {
    entry.PassTimeMS = input.GetS64();
    entry.EventData = input.GetExt<CommonAI::Zone::Event>();
    if (entry.EventData != nullptr) entry.EventData->EndRead(templates);
    return true;
  } catch (const std::exception& e) {
    // Drops a half-read event; PassTimeMS may already hold the failed entry's time.
    entry.EventData = nullptr;
    // In 100 bytes of data, a failure at start 100 is the normal end and stays silent, while one
    // at start 90 is logged.
    if (start >= 0 && start < bytes->Length()) {
      CommonLang::LoggerFactory::GetLogger("ZoneClient")
          ->Error("BattleRecordData : entry at byte " + std::to_string(start) +
                      " cannot be read, the record ends before it",
                  e);
    }
    return false;
  }
}

void BattleRecordData::EncodeToStream(TemplateManager& templates, CommonLang::Stream& stream,
                                      const BattleRecordData& data) {
  CommonLang::OutputStream writer(&stream, &TemplateManager::MessageCodec());
  EncodeHead(writer, data);
  // Null entries are passed over, and a false from EncodeLog does not stop the loop, so the stream
  // may hold fewer entries than the list.
  for (const auto& entry : data.Events)
    if (entry != nullptr) EncodeLog(templates, writer, *entry);
}

bool BattleRecordData::DecodeFromStream(TemplateManager& templates, CommonLang::Stream& stream,
                                        Ref<BattleRecordData>& data) {
  data = nullptr;
  CommonLang::InputStream reader(&stream, &TemplateManager::MessageCodec());
  // Filled apart from data, so the caller sees null until the head has been read in full.
  auto record = CommonLang::New<BattleRecordData>();
  try {
    if (!DecodeHead(reader, *record)) return false;
  } catch (const std::exception&) {
    return false;
  }
  while (stream.CanRead()) {
    auto entry = CommonLang::New<EventLog>();
    // Entries have no length prefix, so after a failure there is no way to find the next one.
    if (!DecodeLog(templates, reader, *entry)) break;
    record->Events.push_back(std::move(entry));
  }
  data = std::move(record);
  return true;
}

Ref<CommonLang::ByteArray> BattleRecordData::ToBinary(TemplateManager& templates, const BattleRecordData& data) {
  CommonLang::MemoryStream stream;
  EncodeToStream(templates, stream, data);
  return stream.ToArray();
}

Ref<BattleRecordData> BattleRecordData::FromBinary(TemplateManager& templates, std::span<const uint8_t> bytes) {
  CommonLang::MemoryStream stream(bytes);
  Ref<BattleRecordData> data;
  // The result can be ignored, because data is null exactly when the head failed.
  DecodeFromStream(templates, stream, data);
  return data;
}

}  // namespace CommonAIClient
