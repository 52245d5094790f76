/*
 * Plans local notifications with the device's notification service and keeps, for each string key,
 * the id the service returned, so a repeated send first checks the earlier notification and moves
 * it if it is still pending. The Send methods share one path: CheckInitlized registers the channel
 * on first use, a local fire time is worked out, a time not in the future is dropped, and
 * ScheduleNotificationUnderKey does the rest. Separately, one process-wide hook can be set and
 * run.
 */
#include "frame/game_notification.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game_utils/date_time.h"
#include "game_utils/fun.h"
#include "platform/device/notification_service.h"

namespace {

using Platform::Device::NotificationService;
using Platform::Device::NotificationStatus;

GameNotification::HandlerSendAllGameNotification& NotifySendAllHook() {
  static GameNotification::HandlerSendAllGameNotification hook;
  return hook;
}

Platform::Device::Notification NotifyNotificationAt(const DateTime& fireTime,
                                                    std::string_view title,
                                                    std::string_view content) {
  Platform::Device::Notification notification;
  notification.title = std::string(title);
  notification.text = std::string(content);
  notification.smallIcon = "icon_48";
  notification.largeIcon = "icon_192";
  // Counts wall-clock milliseconds since 1970 with no UTC conversion: 2 January 1970 00:00 local
  // gives 86,400,000 in every time zone.
  notification.fireTimeLocalMs =
      (fireTime.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
  notification.shouldAutoCancel = true;
  return notification;
}

// Today's date at hour:minute:second, local.
DateTime NotifyTodayAt(const DateTime& now, int32_t hour, int32_t minute, int32_t second) {
  // Takes now from the caller instead of reading the clock again, so the date and the caller's
  // later comparison come from the same instant even around midnight.
  return DateTime(now.Year(), now.Month(), now.Day(), hour, minute, second, DateTimeKind::Local);
}

// The key's scheduling. Returns none when the key was new, else the status
// its stored notification reported (for a status outside the four known
// ones nothing was sent).
std::optional<NotificationStatus> ScheduleNotificationUnderKey(
    std::map<std::string, int32_t, std::less<>>& sent, std::string_view key,
    const DateTime& fireTime, std::string_view title, std::string_view content) {
  const std::shared_ptr<NotificationService> service = NotificationService::Current();
  const Platform::Device::Notification notification =
      NotifyNotificationAt(fireTime, title, content);
  const auto found = sent.find(key);
  if (found == sent.end()) {
    sent.emplace(std::string(key),
                 service->SendNotification(notification, GameNotification::ChannelID));
    return std::nullopt;
  }
  const NotificationStatus status = service->CheckScheduledNotificationStatus(found->second);
  // A pending notification is changed in place and keeps its id. In the other three cases a new
  // one is sent and its id overwrites the old one, so the next call queries the new notification.
  switch (status) {
    case NotificationStatus::Scheduled:
      service->UpdateScheduledNotification(found->second, notification,
                                           GameNotification::ChannelID);
      break;
    case NotificationStatus::Unavailable:
    case NotificationStatus::Unknown:
    case NotificationStatus::Delivered:
      found->second = service->SendNotification(notification, GameNotification::ChannelID);
      break;
  }
  return status;
}

}  // namespace

const GameNotification::HandlerSendAllGameNotification&
GameNotification::SendAllGameNotificationHandler() noexcept {
  return NotifySendAllHook();
}

void GameNotification::SetSendAllGameNotificationHandler(HandlerSendAllGameNotification hook) {
  NotifySendAllHook() = std::move(hook);
}

void GameNotification::RunSendAllGameNotificationHandler() {
  // A copy: the hook may replace itself while it runs.
  const HandlerSendAllGameNotification hook = NotifySendAllHook();
  if (hook) hook();
}

void GameNotification::Initlized() {
  isInitlized = true;
  NotificationService::Current()->Initialize();
  RegistNotificationChannel();
}

// The id must be the ChannelID passed when sending. On Android, registering an existing channel id
// again does not raise its importance or change its lights and vibration, so edits here reach only
// devices where the channel is new.
void GameNotification::RegistNotificationChannel() {
  Platform::Device::NotificationChannel channel;
  channel.id = std::string(ChannelID);
  channel.name = std::string(ChannelName);
  channel.description = std::string(ChannelDesc);
  channel.importance = Platform::Device::NotificationImportance::High;
  channel.canShowBadge = true;
  channel.enableLights = true;
  channel.enableVibration = false;
  channel.vibrationPattern.clear();
  channel.canBypassDnd = false;
  channel.group.clear();
  channel.lockScreenVisibility = Platform::Device::LockScreenVisibility::Public;
  NotificationService::Current()->RegisterChannel(channel);
  Fun::OutputLog(3, "GameNotification", "RegistNotificationChannel");
}

void GameNotification::CheckInitlized() {
  if (!isInitlized) Initlized();
}

// allSendMessages keeps its keys, so a later send under an old key still takes the status check
// rather than the new-key path.
void GameNotification::ClearAllNotification() {
  CheckInitlized();
  const std::shared_ptr<NotificationService> service = NotificationService::Current();
  service->CancelAllDisplayedNotifications();
  service->CancelAllScheduledNotifications();
}

// Covers seven days from today under keys id_0 to id_6; nothing repeats beyond that unless this is
// called again. The suffix counts from the day of the call: id_1 is Tuesday when called on Monday
// and moves to Wednesday when called on Tuesday.
void GameNotification::SendRepeatedEveryDayTriggerNotification(std::string_view id, int32_t hour,
                                                               int32_t minute, int32_t second,
                                                               std::string_view title,
                                                               std::string_view content) {
  CheckInitlized();
  const DateTime now = DateTime::Now();
  const DateTime base = NotifyTodayAt(now, hour, minute, second);
  for (int32_t i = 0; i < 7; ++i) {
    const DateTime fireTime = base.AddDays(i);
    // At 10:00 a request for 09:00 skips day 0 and schedules days 1 to 6; a request for 20:00
    // schedules all seven.
    if (fireTime <= now) continue;
    ScheduleNotificationUnderKey(allSendMessages, std::string(id) + "_" + std::to_string(i),
                                 fireTime, title, content);
  }
}

void GameNotification::SendFixedTimeTriggerNotification(std::string_view id, int32_t year,
                                                        int32_t month, int32_t day, int32_t hour,
                                                        int32_t minute, int32_t second,
                                                        std::string_view title,
                                                        std::string_view content) {
  CheckInitlized();
  const DateTime now = DateTime::Now();
  // Year 0 means today, and month and day are then ignored. A time already past is dropped below,
  // not moved to tomorrow.
  const DateTime fireTime =
      year == 0 ? NotifyTodayAt(now, hour, minute, second)
                : DateTime(year, month, day, hour, minute, second, DateTimeKind::Local);
  if (fireTime <= now) return;
  ScheduleNotificationUnderKey(allSendMessages, id, fireTime, title, content);
}

void GameNotification::SendNowDayTriggerNotification(std::string_view id, int32_t hour,
                                                     int32_t minute, int32_t second,
                                                     std::string_view title,
                                                     std::string_view content) {
  CheckInitlized();
  const DateTime now = DateTime::Now();
  const DateTime today = NotifyTodayAt(now, hour, minute, second);
  // The check uses the requested time, the schedule five seconds later: for 12:00:00, a call at
  // 11:59:59 fires at 12:00:05, but a call at 12:00:02 does nothing.
  if (today <= now) return;
  ScheduleNotificationUnderKey(allSendMessages, id, today.AddSeconds(5), title, content);
}

void GameNotification::SendDelaySecondTriggerNotification(std::string_view id, int32_t seconds,
                                                          std::string_view title,
                                                          std::string_view content) {
  CheckInitlized();
  if (seconds < 1) return;
  const DateTime fireTime = DateTime::Now().AddSeconds(seconds);
  const std::optional<NotificationStatus> how =
      ScheduleNotificationUnderKey(allSendMessages, id, fireTime, title, content);
  // Stays null for a status outside the four known ones, and then nothing is logged. The status
  // named in the text is the one found before sending.
  const char* text = nullptr;
  if (!how) {
    text = "GameNotification DelaySecond Send id = ";
  } else {
    switch (*how) {
      case NotificationStatus::Scheduled:
        text = "GameNotification DelaySecond Scheduled id = ";
        break;
      case NotificationStatus::Unknown:
        text = "GameNotification DelaySecond Unknown id = ";
        break;
      case NotificationStatus::Delivered:
        text = "GameNotification DelaySecond Delivered id = ";
        break;
      case NotificationStatus::Unavailable:
        text = "GameNotification DelaySecond Unavailable id = ";
        break;
    }
  }
  if (text != nullptr)
    Fun::OutputLog(3, text + std::string(id) + " seconds = " + std::to_string(seconds));
}

// Leaves the service alone: notifications already scheduled stay there, while the next send
// registers the channel again and treats its key as new.
void GameNotification::TEST_Reset() {
  NotifySendAllHook() = nullptr;
  allSendMessages.clear();
  isInitlized = false;
}
