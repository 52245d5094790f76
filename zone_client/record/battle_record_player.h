#pragma once

// BattleRecordPlayer: plays a battle record into a listener. Each Update
// advances the played time and hands over, in record order, every entry
// stamped at or before it; an entry stamped earlier than its predecessor
// follows right after it. When no entry is left the player is done.
//
// A stream player reads one entry ahead at a time; the first entry that
// cannot be read (end of data, a damaged entry, an unknown type id) ends
// playback there. A damaged entry is logged (see DecodeLog).
//
// States: idle (head read) -> running (Start) -> done. Start is ignored
// while running or done.
//
// Ownership: the templates are not owned and must outlive the player until
// Dispose; the listener is not owned (the replay driver owns the player).
// Threading: one thread, the battle's stepping thread.

#include <cstdint>
#include <deque>

#include "base/io/input_stream.h"
#include "base/io/stream.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/logger.h"
#include "zone_client/record/battle_record_data.h"
#include "zone_client/record/i_battle_record_listener.h"
#include "zone_client/record/record_date_time.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace CommonAIClient {

class BattleRecordPlayer : public CommonLang::Object {
 public:
  // Reads the head at once. Throws Exception "Error - 数据不包含战报文件头
  // BattleRecordData.HEAD !" when the data does not start with the magic;
  // a head cut short throws the stream's end-of-stream error.
  BattleRecordPlayer(CommonAI::Zone::TemplateManager& templates, CommonLang::Ref<CommonLang::Stream> stream);
  // Plays the entries of a decoded record in list order.
  BattleRecordPlayer(CommonAI::Zone::TemplateManager& templates, CommonLang::Ref<BattleRecordData> data);

  BattleRecordPlayer(const BattleRecordPlayer&) = delete;
  BattleRecordPlayer& operator=(const BattleRecordPlayer&) = delete;

  // Keeps `listener` and starts playing from 0 ms, unless running or done.
  void Start(IBattleRecordListener* listener);
  // Advances the played time by `intervalMS` and hands over what is due.
  // Does nothing unless running, or after Dispose.
  void Update(int32_t intervalMS);
  bool IsDone() const noexcept { return mIsDone; }
  bool IsRunning() const noexcept { return mIsRunning; }
  int64_t PassTimeMS() const noexcept { return mPassTime; }
  CommonAI::Zone::TemplateManager* Templates() const noexcept { return mTemplates; }
  // Forgets the record, the stream, the listener, the templates and the
  // entries not yet played; the flags stay as they are.
  void Dispose();

  // Copies of the record's head.
  int32_t SceneID = 0;
  CommonLang::Str Name;
  CommonLang::Str Desc;
  RecordDateTime Time;
  CommonLang::Str Version;
  CommonLang::Str ResVersion;

 private:
  void CopyHead(const BattleRecordData& head);
  // The next entry of the source, or null when there is none.
  CommonLang::Ref<BattleRecordData::EventLog> PickNextLog();

  CommonLang::Ref<CommonLang::Logger> log;
  CommonAI::Zone::TemplateManager* mTemplates;
  IBattleRecordListener* mListener = nullptr;
  bool mIsDone = false;
  bool mIsRunning = false;

  CommonLang::Ref<BattleRecordData> mData;
  std::deque<CommonLang::Ref<BattleRecordData::EventLog>> mLogs;
  CommonLang::Ref<CommonLang::Stream> mStream;
  CommonLang::InputStream mInput;

  CommonLang::Ref<BattleRecordData::EventLog> mWaittingEvent;
  int64_t mPassTime = 0;
};

}  // namespace CommonAIClient
