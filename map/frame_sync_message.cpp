/*
 * Releases received frames in step with a local frame counter: LateUpdate moves due frames into a
 * ready list, and the next UpdateReadyMessages dispatches them. Both do nothing until Start has
 * set the counter and the clock.
 */
#include "map/frame_sync_message.h"

#include "base/lang/composite_format.h"

std::string_view SyncOrder::TypeOrderName(TypeOrder value) noexcept {
  switch (value) {
    case TypeOrder::TypeNone: return "TypeNone";
    case TypeOrder::TypeIdle: return "TypeIdle";
    case TypeOrder::TypeMove: return "TypeMove";
    case TypeOrder::TypeFight: return "TypeFight";
    case TypeOrder::TypeStop: return "TypeStop";
    case TypeOrder::TypeCollect: return "TypeCollect";
  }
  return "Unknown";
}

std::string SyncOrder::ToString() const {
  return CommonLang::FormatOf(StrFormat, frameId, elementId, TypeOrderName(type));
}

void FrameSyncMessage::Start(int32_t startFrameIndex, int64_t startTime) noexcept {
  startTimeMS = startTime;
  currentTimeMS = startTime;
  currentFrameIndex = startFrameIndex;
  isRunning = true;
}

void FrameSyncMessage::Stop() noexcept {
  isRunning = false;
  startTimeMS = -1;
  currentTimeMS = -1;
  currentFrameIndex = -1;
}

void FrameSyncMessage::UpdateReadyMessages() {
  if (!isRunning) return;
  for (const auto& message : readyInvokeList) {
    // Without a dispatcher the frame still counts as invoked and is recorded.
    if (funcDispatch) funcDispatch(message->allSyncOrder);
    invokedFrames.push_back(message->frameIndex);
    if (static_cast<int32_t>(invokedFrames.size()) >= MaxRecords) invokedFrames.pop_front();
  }
  readyInvokeList.clear();
}

void FrameSyncMessage::LateUpdate() {
  if (!isRunning) return;
  currentTimeMS += frameTimeMS;
  currentFrameIndex += 1;
  // Readied frames that no update delivered in between are dropped here.
  readyInvokeList.clear();
  if (frameList == nullptr) return;
  // Frames already overdue are taken too. From frame 10 with 9, 11 and 13 waiting, this step
  // readies 9 and 11; 13 follows two steps later.
  while (!frameList->empty() && frameList->front()->frameIndex <= currentFrameIndex) {
    readyInvokeList.push_back(std::move(frameList->front()));
    frameList->pop_front();
  }
}
