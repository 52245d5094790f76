/*
 * Keeps the process's current notification service behind a mutex and implements the recorder that
 * serves when none is installed. Each interface call on the recorder locks once, reads or changes
 * the status map where ids are concerned, and appends one record made by RecordedCall, whose
 * kind-specific field is then filled in on the last element. SetStatus changes the same map but
 * leaves no record.
 */
#include "platform/device/notification_service.h"

#include <utility>

namespace Platform::Device {

namespace {

struct CurrentNotificationSlot {
  std::mutex lock;
  std::shared_ptr<NotificationService> service;
};

CurrentNotificationSlot& TheCurrentNotificationSlot() {
  static CurrentNotificationSlot slot;
  return slot;
}

NotificationCall RecordedCall(NotificationCallKind kind, int32_t id = 0,
                              std::string_view channelId = {}) {
  NotificationCall call;
  call.kind = kind;
  call.id = id;
  call.channelId = std::string(channelId);
  return call;
}

}  // namespace

// The null test and the creation share one lock, so two threads calling first get the same
// recorder. The caller gets shared ownership, which keeps its service alive if another thread
// installs a new one meanwhile.
std::shared_ptr<NotificationService> NotificationService::Current() {
  CurrentNotificationSlot& slot = TheCurrentNotificationSlot();
  std::lock_guard<std::mutex> guard(slot.lock);
  if (slot.service == nullptr) slot.service = std::make_shared<RecordingNotificationService>();
  return slot.service;
}

void NotificationService::Install(std::shared_ptr<NotificationService> service) {
  CurrentNotificationSlot& slot = TheCurrentNotificationSlot();
  std::lock_guard<std::mutex> guard(slot.lock);
  slot.service = std::move(service);  // null: Current makes a fresh recorder
}

void RecordingNotificationService::Initialize() {
  std::lock_guard<std::mutex> guard(mLock);
  mCalls.push_back(RecordedCall(NotificationCallKind::Initialize));
}

void RecordingNotificationService::RegisterChannel(const NotificationChannel& channel) {
  std::lock_guard<std::mutex> guard(mLock);
  mCalls.push_back(RecordedCall(NotificationCallKind::RegisterChannel, 0, channel.id));
  mCalls.back().channel = channel;
}

int32_t RecordingNotificationService::SendNotification(const Notification& notification,
                                                       std::string_view channelId) {
  std::lock_guard<std::mutex> guard(mLock);
  // Incremented before use, so the first id is 1 and 0 is not handed out. ClearCalls leaves the
  // counter alone: after two sends and a clear, the next id is 3.
  const int32_t id = ++mLastId;
  mStatus[id] = NotificationStatus::Scheduled;
  mCalls.push_back(RecordedCall(NotificationCallKind::Send, id, channelId));
  mCalls.back().notification = notification;
  return id;
}

void RecordingNotificationService::UpdateScheduledNotification(int32_t id,
                                                               const Notification& notification,
                                                               std::string_view channelId) {
  std::lock_guard<std::mutex> guard(mLock);
  // This also sets a cancelled id back to Scheduled, and makes an entry for an id that was never
  // sent.
  mStatus[id] = NotificationStatus::Scheduled;
  mCalls.push_back(RecordedCall(NotificationCallKind::Update, id, channelId));
  mCalls.back().notification = notification;
}

NotificationStatus RecordingNotificationService::CheckScheduledNotificationStatus(int32_t id) {
  std::lock_guard<std::mutex> guard(mLock);
  // Looked up with find, since operator[] would add an entry for each unknown id asked about.
  const auto found = mStatus.find(id);
  const NotificationStatus status =
      found != mStatus.end() ? found->second : NotificationStatus::Unknown;
  mCalls.push_back(RecordedCall(NotificationCallKind::CheckStatus, id));
  mCalls.back().status = status;
  return status;
}

void RecordingNotificationService::CancelAllDisplayedNotifications() {
  std::lock_guard<std::mutex> guard(mLock);
  // With id 1 Scheduled and id 2 Delivered, only id 2 turns Unknown. The recorder itself never
  // marks anything Delivered; that status comes from SetStatus.
  for (auto& [id, status] : mStatus)
    if (status == NotificationStatus::Delivered) status = NotificationStatus::Unknown;
  mCalls.push_back(RecordedCall(NotificationCallKind::CancelAllDisplayed));
}

void RecordingNotificationService::CancelAllScheduledNotifications() {
  std::lock_guard<std::mutex> guard(mLock);
  // Other statuses, such as Delivered or a scripted Unavailable, stay as they are. The entries
  // remain in the map, so a later update finds the same id.
  for (auto& [id, status] : mStatus)
    if (status == NotificationStatus::Scheduled) status = NotificationStatus::Unknown;
  mCalls.push_back(RecordedCall(NotificationCallKind::CancelAllScheduled));
}

void RecordingNotificationService::SetStatus(int32_t id, NotificationStatus status) {
  std::lock_guard<std::mutex> guard(mLock);
  mStatus[id] = status;
}

std::vector<NotificationCall> RecordingNotificationService::Calls() const {
  std::lock_guard<std::mutex> guard(mLock);
  // The copy is made under the lock, so the caller can walk it while other threads go on
  // recording.
  return mCalls;
}

void RecordingNotificationService::ClearCalls() {
  std::lock_guard<std::mutex> guard(mLock);
  // Only the records go; statuses and the last id stay, so a test can clear the sends of its
  // set-up and still query them.
  mCalls.clear();
}

}  // namespace Platform::Device
