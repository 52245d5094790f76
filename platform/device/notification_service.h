#pragma once

// NotificationService: the device's local notifications as the game reaches
// them: channels, notifications scheduled for a local date and time (the
// service gives each an id), their status by id, and cancelling what is
// shown and what is still pending. Game code holds only this interface.
//
// RecordingNotificationService: the headless device's service. It shows
// nothing; it keeps every call in order so tests read what was asked, and
// answers status queries from what happened to each id (Scheduled once
// sent, Unknown once cancelled) unless a test scripts the answer.
//
// The process has one current service (Current()); until one is installed
// it is a recorder made on first use.
//
// Threading: Current and Install are safe from any thread; the recorder
// locks each call, so tests may read it while others call it.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Device {

enum class NotificationImportance : int32_t { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility : int32_t { Secret = -1, Private = 0, Public = 1 };
// A service may answer a value outside these four; callers must cope.
enum class NotificationStatus : int32_t {
  Unavailable = -1,
  Unknown = 0,
  Scheduled = 1,
  Delivered = 2
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  bool canShowBadge = true;
  bool enableLights = false;
  bool enableVibration = true;
  std::vector<int64_t> vibrationPattern;  // empty: none
  bool canBypassDnd = false;
  std::string group;  // empty: none
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;

  friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  // The local clock reading it fires at: milliseconds since 1970-01-01
  // 00:00 on the device's local calendar.
  int64_t fireTimeLocalMs = 0;
  std::optional<int64_t> repeatIntervalMs;  // none: fires once
  bool shouldAutoCancel = false;            // removed when the player taps it

  friend bool operator==(const Notification&, const Notification&) = default;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  virtual void Initialize() = 0;
  // Registers `channel`, replacing one with the same id.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Schedules `notification` on the channel; returns its new id.
  virtual int32_t SendNotification(const Notification& notification,
                                   std::string_view channelId) = 0;
  // Replaces the content and fire time of the pending notification `id`.
  virtual void UpdateScheduledNotification(int32_t id, const Notification& notification,
                                           std::string_view channelId) = 0;
  virtual NotificationStatus CheckScheduledNotificationStatus(int32_t id) = 0;
  virtual void CancelAllDisplayedNotifications() = 0;
  virtual void CancelAllScheduledNotifications() = 0;

  // The process's service (never null).
  static std::shared_ptr<NotificationService> Current();
  // Makes `service` current; null puts back a fresh recorder.
  static void Install(std::shared_ptr<NotificationService> service);
};

enum class NotificationCallKind {
  Initialize,
  RegisterChannel,
  Send,
  Update,
  CheckStatus,
  CancelAllDisplayed,
  CancelAllScheduled,
};

// One call as the recorder saw it; fields that the kind does not use keep
// their defaults.
struct NotificationCall {
  NotificationCallKind kind = NotificationCallKind::Initialize;
  int32_t id = 0;  // Send: the id given; Update, CheckStatus: the id asked
  std::string channelId;
  NotificationChannel channel;                              // RegisterChannel
  Notification notification;                                // Send, Update
  NotificationStatus status = NotificationStatus::Unknown;  // CheckStatus: the answer
};

class RecordingNotificationService final : public NotificationService {
 public:
  void Initialize() override;
  void RegisterChannel(const NotificationChannel& channel) override;
  // Ids run 1, 2, 3, ...
  int32_t SendNotification(const Notification& notification, std::string_view channelId) override;
  void UpdateScheduledNotification(int32_t id, const Notification& notification,
                                   std::string_view channelId) override;
  // The scripted answer for `id`, else Scheduled after a send or update
  // until cancelled, else Unknown.
  NotificationStatus CheckScheduledNotificationStatus(int32_t id) override;
  // Delivered ones turn Unknown.
  void CancelAllDisplayedNotifications() override;
  // Scheduled ones turn Unknown.
  void CancelAllScheduledNotifications() override;

  // Sets the status of `id` to `status` (any value); the calls above change
  // it afterwards as they say.
  void SetStatus(int32_t id, NotificationStatus status);
  std::vector<NotificationCall> Calls() const;
  void ClearCalls();

 private:
  mutable std::mutex mLock;
  std::vector<NotificationCall> mCalls;
  std::map<int32_t, NotificationStatus> mStatus;
  int32_t mLastId = 0;
};

}  // namespace Platform::Device
