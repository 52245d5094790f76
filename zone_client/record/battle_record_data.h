#pragma once

// BattleRecordData: a battle record, the zone events of one battle each
// stamped with the zone time it was emitted at, behind a head naming the
// scene. The static operations read and write the record's binary form:
//
//   head:   u32 HEAD ("BREC"), Name, Desc (texts), s64 Time (RecordDateTime
//           form), Version (text), s32 SceneID, ResVersion (text)
//   entry:  s64 PassTimeMS, then the event as a tagged record (s32 type id
//           of the zone message registry, then its fields; 0 for none)
//
// Entries follow the head to the end of the data, with no count and no end
// marker. Events travel with their template references as serial numbers
// (BeforeWrite before writing, EndRead after reading).
//
// Threading: a record belongs to one thread.

#include <cstdint>
#include <span>
#include <vector>

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/io/stream.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/messages/message_bases.h"
#include "zone_client/record/record_date_time.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace CommonAIClient {

class BattleRecordData : public CommonLang::Object {
 public:
  // "BREC" read as a little-endian u32, so it is written as those bytes.
  static constexpr uint32_t HEAD = 0x43455242;
  static constexpr const char* kVersion = "1.0.0";

  // One recorded event.
  class EventLog : public CommonLang::Object {
   public:
    EventLog() = default;
    EventLog(int64_t passTimeMS, CommonLang::Ref<CommonAI::Zone::Event> eventData)
        : PassTimeMS(passTimeMS), EventData(std::move(eventData)) {}

    int64_t PassTimeMS = 0;
    CommonLang::Ref<CommonAI::Zone::Event> EventData;
  };

  // A fresh record: no name or description, Time now (local), Version
  // "1.0.0".
  BattleRecordData();

  CommonLang::Str Name;
  CommonLang::Str Desc;
  int32_t SceneID = 0;
  RecordDateTime Time;
  CommonLang::Str Version;
  CommonLang::Str ResVersion;
  std::vector<CommonLang::Ref<EventLog>> Events;

  // Writes the head of `data`.
  static void EncodeHead(CommonLang::IOutputStream& output, const BattleRecordData& data);
  // Reads the u32 magic; answers false, reading nothing more, when it is not
  // HEAD. Otherwise reads the other head fields into `data` and answers
  // true. A stream that ends inside the head throws its end-of-stream error.
  static bool DecodeHead(CommonLang::IInputStream& input, BattleRecordData& data);

  // Appends one entry, or nothing: the entry is encoded apart first, so an
  // event that cannot be written (a class without a type id, a field out of
  // range) leaves no partial bytes behind. A skipped entry is logged and
  // answers false; the entries after it stay readable.
  static bool EncodeLog(CommonAI::Zone::TemplateManager& templates, CommonLang::IOutputStream& output,
                        const EventLog& entry);
  // Reads one entry into `entry`; answers false when it cannot be read for
  // any reason (end of data, unknown type id, a record that is no event).
  // The stream position is then somewhere inside the failed entry. On a
  // seekable stream every failure but the clean end of the data (the entry
  // would start at its end) is logged with the entry's byte offset and
  // cause.
  static bool DecodeLog(CommonAI::Zone::TemplateManager& templates, CommonLang::IInputStream& input,
                        EventLog& entry);

  // Writes the head, then every entry in list order.
  static void EncodeToStream(CommonAI::Zone::TemplateManager& templates, CommonLang::Stream& stream,
                             const BattleRecordData& data);
  // Reads a fresh record: false with `data` null when the magic is wrong or
  // the head is cut short; otherwise every entry up to the first one that
  // fails to read, and true.
  static bool DecodeFromStream(CommonAI::Zone::TemplateManager& templates, CommonLang::Stream& stream,
                               CommonLang::Ref<BattleRecordData>& data);

  // Encodes the record into memory.
  static CommonLang::Ref<CommonLang::ByteArray> ToBinary(CommonAI::Zone::TemplateManager& templates,
                                                         const BattleRecordData& data);
  // Decodes a record; null when the head is wrong.
  static CommonLang::Ref<BattleRecordData> FromBinary(CommonAI::Zone::TemplateManager& templates,
                                                      std::span<const uint8_t> bytes);
};

}  // namespace CommonAIClient
