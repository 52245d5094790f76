#pragma once

// GameNotification: the game's local reminders, scheduled on the game's
// one notification channel through the device's notification service
// (Platform::Device::NotificationService::Current()). The script layer
// installs SendAllGameNotificationHandler, which the application root runs
// when the application goes to the background, and from it calls the send
// operations; when the application comes back the root calls
// ClearAllNotification.
//
// Each reminder goes under a key of the caller's choosing: scheduling a key
// again while its notification is still pending updates that notification
// in place; once it has fired or been cancelled a new one is sent and the
// key moves to the new id. The key map only grows (clearing leaves it).
// Times are the device's local time (WallClock and TimeZone). A fire time
// not later than now schedules nothing.
//
// Failure: a date or time field out of range (hour 24, day 31 in April)
// throws CommonLang::ArgumentOutOfRangeException before anything is sent.
// Threading: main thread only; all state is class-wide.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class GameNotification {
 public:
  using HandlerSendAllGameNotification = std::function<void()>;

  static constexpr std::string_view ChannelID = "Tolvane_Rising_Channel";
  static constexpr std::string_view ChannelName = "Tolvane_Rising";
  static constexpr std::string_view ChannelDesc = "Tolvane_Rising";

  GameNotification() = delete;

  // The script layer's hook that schedules every reminder; empty while unset.
  static const HandlerSendAllGameNotification& SendAllGameNotificationHandler() noexcept;
  // Installs the hook (an empty one uninstalls it).
  static void SetSendAllGameNotificationHandler(HandlerSendAllGameNotification hook);
  // Runs the hook when one is installed; nothing otherwise. The hook may
  // install another while it runs.
  static void RunSendAllGameNotificationHandler();

  // Initialises the service and registers the channel; marks the notifier
  // initialised.
  static void Initlized();
  // Registers (again) the channel.
  static void RegistNotificationChannel();
  // Initlized() unless done already.
  static void CheckInitlized();
  // Cancels what is shown, then what is pending; keeps the key map.
  static void ClearAllNotification();

  // Today's hh:mm:ss and the same time on each of the next six days, under
  // the keys id + "_0" ... id + "_6"; those not ahead of now are skipped.
  static void SendRepeatedEveryDayTriggerNotification(std::string_view id, int32_t hour,
                                                      int32_t minute, int32_t second,
                                                      std::string_view title,
                                                      std::string_view content);
  // At the given date and time; year 0 means today (month and day ignored).
  static void SendFixedTimeTriggerNotification(std::string_view id, int32_t year, int32_t month,
                                               int32_t day, int32_t hour, int32_t minute,
                                               int32_t second, std::string_view title,
                                               std::string_view content);
  // Today at hh:mm:ss, firing 5 seconds after it; nothing once that time
  // of day has come.
  static void SendNowDayTriggerNotification(std::string_view id, int32_t hour, int32_t minute,
                                            int32_t second, std::string_view title,
                                            std::string_view content);
  // `seconds` from now (nothing below 1), then a notice line saying how
  // the key was scheduled.
  static void SendDelaySecondTriggerNotification(std::string_view id, int32_t seconds,
                                                 std::string_view title, std::string_view content);

  static bool IsInitlized() noexcept { return isInitlized; }
  // Key → id of the notification last sent under it.
  static const std::map<std::string, int32_t, std::less<>>& AllSendMessages() noexcept {
    return allSendMessages;
  }

  // Forgets the hook, the key map and the initialisation.
  static void TEST_Reset();

 private:
  static inline bool isInitlized = false;
  static inline std::map<std::string, int32_t, std::less<>> allSendMessages;
};
