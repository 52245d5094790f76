#pragma once

// BattleRecorder: writes a battle record while a battle runs. The head goes
// out with the first entry; every entry is appended whole or not at all (see
// BattleRecordData::EncodeLog).
//
// Ownership: the templates and any stream given to SetOut are not owned and
// must outlive the recorder's writes. Threading: one thread.

#include <cstdint>

#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/messages/message_bases.h"
#include "zone_client/record/record_date_time.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace CommonAIClient {

class BattleRecorder : public CommonLang::Object {
 public:
  // Time is the construction time (local) and ResVersion the templates'
  // resource version. Both may be changed before the first Record, which
  // writes them (tests pin Time so the bytes are reproducible).
  BattleRecorder(CommonAI::Zone::TemplateManager& templates, int32_t sceneID, CommonLang::Str name);

  BattleRecorder(const BattleRecorder&) = delete;
  BattleRecorder& operator=(const BattleRecorder&) = delete;

  // Redirects the writer to `stream`. REQUIRES: `stream` is not null.
  void SetOut(CommonLang::Stream* stream);
  // Appends one entry; the first call writes the head before it.
  void Record(const CommonLang::Ref<CommonAI::Zone::Event>& evt, int64_t passTimeMS);
  // The bytes written so far when the writer targets an in-memory stream
  // (from its start to its position); null for any other stream.
  CommonLang::Ref<CommonLang::ByteArray> ToBinary() const;

  bool IsRunning() const noexcept { return mIsRunning; }

  int32_t SceneID;
  CommonLang::Str Name;
  CommonLang::Str Desc;
  RecordDateTime Time;
  CommonLang::Str ResVersion;

 private:
  CommonAI::Zone::TemplateManager& mTemplates;
  bool mIsRunning = false;
  CommonLang::MemoryStream mDefaultStream;
  CommonLang::Stream* mStream;
  CommonLang::OutputStream mOutput;
};

}  // namespace CommonAIClient
