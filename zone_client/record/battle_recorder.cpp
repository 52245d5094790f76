/*
 * Encodes a running battle into a record: one head, then one log entry for each Record call.
 * mStream and mOutput must name the same target, by default the recorder's own memory stream,
 * because Record writes through mOutput while ToBinary looks at mStream.
 */
#include "zone_client/record/battle_recorder.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "zone/data/template_manager.h"
#include "zone_client/record/battle_record_data.h"

namespace CommonAIClient {

using CommonAI::Zone::TemplateManager;

BattleRecorder::BattleRecorder(TemplateManager& templates, int32_t sceneID, CommonLang::Str name)
    : SceneID(sceneID),
      Name(std::move(name)),
      Desc(""),
      Time(RecordDateTime::Now()),
      ResVersion(templates.ResourceVersion),
      mTemplates(templates),
      mStream(&mDefaultStream),
      mOutput(&mDefaultStream, &TemplateManager::MessageCodec()) {}

// Call this before the first Record. The head is written once, so a stream set later receives
// entries without a head in front.
void BattleRecorder::SetOut(CommonLang::Stream* stream) {
  if (stream == nullptr) throw CommonLang::ArgumentNullException("stream");
  mStream = stream;
  mOutput.SetStream(stream);
}

void BattleRecorder::Record(const CommonLang::Ref<CommonAI::Zone::Event>& evt, int64_t passTimeMS) {
  if (!mIsRunning) {
    BattleRecordData head;
    head.Name = Name;
    head.Desc = Desc;
    head.Time = Time;
    head.SceneID = SceneID;
    head.ResVersion = ResVersion;
    BattleRecordData::EncodeHead(mOutput, head);
    // Set only after EncodeHead returns, so if it throws, the next Record tries the head again.
    mIsRunning = true;
  }
  BattleRecordData::EncodeLog(mTemplates, mOutput, BattleRecordData::EventLog(passTimeMS, evt));
}

CommonLang::Ref<CommonLang::ByteArray> BattleRecorder::ToBinary() const {
  const auto* memory = dynamic_cast<const CommonLang::MemoryStream*>(mStream);
  if (memory == nullptr) return nullptr;
  // The position marks the end of what was written; bytes of the buffer beyond it are left out.
  const auto end = static_cast<size_t>(memory->Position());
  return CommonLang::New<CommonLang::ByteArray>(memory->Bytes().subspan(0, end));
}

}  // namespace CommonAIClient
