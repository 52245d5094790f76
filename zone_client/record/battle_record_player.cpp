/*
 * Plays the entries of a battle record to a listener as the played time reaches their stamps. The
 * constructors prepare one of two sources, a stream decoded one entry at a time or a queue filled
 * from a decoded record, and PickNextLog picks between them by testing mStream. Update pulls
 * entries from it until one is not yet due, and parks that one in mWaittingEvent for the next
 * call. Start has to run first, since Update returns at once while mIsRunning is false.
 */
#include "zone_client/record/battle_record_player.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"

namespace CommonAIClient {

using CommonAI::Zone::TemplateManager;
using CommonLang::Ref;
using EventLog = BattleRecordData::EventLog;

// mInput is built from mStream.get(), so mStream must stay declared before mInput in the class:
// members are initialised in declaration order.
BattleRecordPlayer::BattleRecordPlayer(TemplateManager& templates, Ref<CommonLang::Stream> stream)
    : log(CommonLang::LoggerFactory::GetLogger("ZoneClient")),
      mTemplates(&templates),
      mStream(std::move(stream)),
      mInput(mStream.get(), &TemplateManager::MessageCodec()) {
  // The parameter has been moved from by now, so the member is tested instead.
  if (mStream == nullptr) throw CommonLang::ArgumentNullException("stream");
  BattleRecordData head;
  if (!BattleRecordData::DecodeHead(mInput, head))
    throw CommonLang::Exception("Error - 数据不包含战报文件头 BattleRecordData.HEAD !");
  CopyHead(head);
}

BattleRecordPlayer::BattleRecordPlayer(TemplateManager& templates, Ref<BattleRecordData> data)
    : log(CommonLang::LoggerFactory::GetLogger("ZoneClient")),
      mTemplates(&templates),
      mData(std::move(data)),
      mInput(nullptr, &TemplateManager::MessageCodec()) {
  if (mData == nullptr) throw CommonLang::ArgumentNullException("data");
  // Null entries are dropped because Update takes a null from PickNextLog as the end of the
  // record. Playback drains mLogs and leaves the Events list as it was.
  for (const auto& entry : mData->Events)
    if (entry != nullptr) mLogs.push_back(entry);
  CopyHead(*mData);
}

void BattleRecordPlayer::CopyHead(const BattleRecordData& head) {
  Name = head.Name;
  Desc = head.Desc;
  Time = head.Time;
  Version = head.Version;  // not compared with anything
  SceneID = head.SceneID;
  ResVersion = head.ResVersion;
}

void BattleRecordPlayer::Start(IBattleRecordListener* listener) {
  if (mIsDone || mIsRunning) return;
  mListener = listener;
  mIsDone = false;
  mIsRunning = true;
  mPassTime = 0;
}

Ref<EventLog> BattleRecordPlayer::PickNextLog() {
  if (mTemplates == nullptr) return nullptr;
  if (mStream == nullptr) {
    if (mLogs.empty()) return nullptr;
    Ref<EventLog> next = std::move(mLogs.front());
    mLogs.pop_front();
    return next;
  }
  if (!mStream->CanRead()) return nullptr;
  auto next = CommonLang::New<EventLog>();
  // A failed decode looks the same to Update as the end of the data: both end playback.
  if (!BattleRecordData::DecodeLog(*mTemplates, mInput, *next)) return nullptr;
  return next;
}

// With entries stamped 100 and 250, Update(200) hands over the first and parks the second. Another
// Update(200) brings the time to 400, hands over the parked entry, finds no more and marks the
// player done.
void BattleRecordPlayer::Update(int32_t intervalMS) {
  if (!mIsRunning || mTemplates == nullptr) return;
  mPassTime += intervalMS;
  for (;;) {
    Ref<EventLog> entry = mWaittingEvent != nullptr ? std::move(mWaittingEvent) : PickNextLog();
    mWaittingEvent = nullptr;
    if (entry == nullptr) {
      mIsDone = true;
      mIsRunning = false;
      return;
    }
    // An entry stamped exactly at the played time is due now.
    if (entry->PassTimeMS > mPassTime) {
      mWaittingEvent = std::move(entry);
      return;
    }
    // An entry written without an event has nothing to hand over.
    if (mListener != nullptr && entry->EventData != nullptr) mListener->onEventHandler(entry->EventData);
    // The listener may have disposed the player.
    if (mTemplates == nullptr) return;
  }
}

// A null mTemplates doubles as the disposed mark that Update and PickNextLog test. Update also
// tests it after calling the listener, so disposing from inside the callback stops the loop
// without setting mIsDone.
void BattleRecordPlayer::Dispose() {
  mData = nullptr;
  mLogs.clear();
  mListener = nullptr;
  mTemplates = nullptr;
  mWaittingEvent = nullptr;
  // mInput holds a raw pointer to the stream, so it is detached before the reference is dropped.
  mInput.SetStream(nullptr);
  mStream = nullptr;
}

}  // namespace CommonAIClient
