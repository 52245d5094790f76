// Local reminders on a pinned wall clock and zone: the channel, the fire
// times of each form (one case a row), the key map across updates,
// resends and clears, the delayed form's notice lines, and the hook.

#include "frame/game_notification.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/date_time.h"
#include "game_utils/fun.h"
#include "platform/device/notification_service.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/wall_clock.h"

namespace {

using Platform::Device::NotificationCall;
using Platform::Device::NotificationCallKind;
using Platform::Device::NotificationService;
using Platform::Device::NotificationStatus;
using Platform::Device::RecordingNotificationService;
using Platform::Engine::LogCapture;
using Platform::Engine::TimeZone;
using Platform::Engine::WallClock;

// POSIX zone strings count hours west of Greenwich, so "CST-8" means UTC+8. It names no summer
// time, which keeps local days at 24 hours in the rows that use it.
constexpr const char* kNotifyChina = "CST-8";
// Five hours behind UTC, with summer time from the second Sunday in March to the first Sunday in
// November. In 2024 the change falls on 10 March, inside the six days that the New York row
// schedules.
constexpr const char* kNotifyNewYork = "EST5EDT,M3.2.0,M11.1.0";
// Compared as a whole line, so the double spaces and the one before the closing tag count.
constexpr const char* kNotifyRegisterLine =
    "Log: <color=#A4FFA3>Notice: GameNotification  RegistNotificationChannel  </color>";

// The parsed ticks are relabelled as Local without being moved. The kind is what makes
// ToUnixMilliseconds read them in the pinned zone, so set the zone before converting the result.
DateTime NotifyLocalText(const std::string& text) {
  return DateTime::FromTicks(DateTime::ParseExact(text, "yyyy-MM-dd HH:mm:ss").Ticks(),
                             DateTimeKind::Local);
}

// The fire time counts milliseconds on the local calendar, so it is laid on the epoch with no zone
// step: 1709755200000 reads back as 2024-03-06 20:00:00. Converting it here would shift the
// expected texts by the zone's offset.
std::string NotifyFireText(int64_t fireTimeLocalMs) {
  return DateTime::FromTicks(DateTime::UnixEpochTicks +
                             fireTimeLocalMs * TimeSpan::TicksPerMillisecond)
      .ToString("yyyy-MM-dd HH:mm:ss");
}

// Each call as one short line: "Send 3 @2024-03-07 08:00:00 title/text".
std::string NotifyCallText(const NotificationCall& call) {
  const std::string id = std::to_string(call.id);
  // Built for every kind of call, but added to the line just for Send and Update, the two kinds
  // whose time and texts the traces compare.
  const std::string what = " @" + NotifyFireText(call.notification.fireTimeLocalMs) + " " +
                           call.notification.title + "/" + call.notification.text;
  switch (call.kind) {
    case NotificationCallKind::Initialize:
      return "Init";
    case NotificationCallKind::RegisterChannel:
      return "Channel " + call.channelId;
    case NotificationCallKind::Send:
      return "Send " + id + what;
    case NotificationCallKind::Update:
      return "Update " + id + what;
    case NotificationCallKind::CheckStatus:
      // Printed as a number so that a status without an enumerator, such as 7, still shows up in a
      // trace.
      return "Status " + id + " = " + std::to_string(static_cast<int32_t>(call.status));
    case NotificationCallKind::CancelAllDisplayed:
      return "CancelDisplayed";
    case NotificationCallKind::CancelAllScheduled:
      return "CancelScheduled";
  }
  // The switch has no default, so a kind it does not list ends here and turns up in the trace as a
  // mismatch.
  return "?";
}

// The reminder class, the installed service, the clock, the zone and the notice level are shared
// by the whole process. SetUp puts them in a known state and TearDown undoes it, so no test
// depends on the one before it.
class GameNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Forgets keys, hook and the initialised flag, so that the first use in a test initialises
    // again.
    GameNotification::TEST_Reset();
    NotificationService::Install(service);
    // The expected log lines are notices written with the level at 3; TearDown sets it to 4 again.
    Fun::NoticeLv = 3;
    PinNow(kNotifyChina, "2024-03-06 09:00:00");
  }
  void TearDown() override {
    GameNotification::TEST_Reset();
    NotificationService::Install(nullptr);
    WallClock::UseReal();
    TimeZone::Reset();
    Fun::NoticeLv = 4;
  }

  // The zone goes first because turning the local text into UTC milliseconds uses it. In the other
  // order the clock would be pinned with the previous zone's offset.
  static void PinNow(const char* zone, const std::string& localText) {
    TimeZone::Set(zone);
    WallClock::SetFixed(NotifyLocalText(localText).ToUnixMilliseconds());
  }
  // Initialises, then forgets the calls so far.
  void Ready() {
    // Initialising here keeps "Init" and "Channel" out of the traces that follow. A LogCapture
    // made after this call also misses the registration notice.
    GameNotification::CheckInitlized();
    service->ClearCalls();
  }
  std::vector<std::string> Trace() const {
    std::vector<std::string> lines;
    for (const NotificationCall& call : service->Calls()) lines.push_back(NotifyCallText(call));
    return lines;
  }
  // Key → fire time of the notification its id was last sent or updated with.
  std::map<std::string, std::string> Keys() const {
    // The calls are replayed in order, so a later Update or Send for the same id overwrites the
    // earlier time. Calls dropped by ClearCalls are not seen.
    std::map<int32_t, std::string> fireById;
    for (const NotificationCall& call : service->Calls())
      if (call.kind == NotificationCallKind::Send || call.kind == NotificationCallKind::Update)
        fireById[call.id] = NotifyFireText(call.notification.fireTimeLocalMs);
    std::map<std::string, std::string> keys;
    // An id with no recorded send gets an empty time here, so a key stored without a notification
    // behind it fails the comparison instead of passing unnoticed.
    for (const auto& [key, id] : GameNotification::AllSendMessages()) keys[key] = fireById[id];
    return keys;
  }

  // googletest builds a new fixture for each test, so each starts with an empty recorder. The
  // pointer is shared with the installed service, which lets the test read the calls that the game
  // code made.
  std::shared_ptr<RecordingNotificationService> service =
      std::make_shared<RecordingNotificationService>();
};

TEST_F(GameNotificationTest, FirstUseInitialisesAndRegistersTheChannel) {
  // Must exist before the first use, since the registration notice is written during it.
  const LogCapture log;
  EXPECT_FALSE(GameNotification::IsInitlized());
  // Clearing is itself a first use: it initialises and registers the channel, and then cancels the
  // displayed notifications before the scheduled ones.
  GameNotification::ClearAllNotification();
  EXPECT_TRUE(GameNotification::IsInitlized());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Init", "Channel Tolvane_Rising_Channel",
                                               "CancelDisplayed", "CancelScheduled"}));
  // The channel is compared as a whole object, so a change to any field that its equality covers
  // fails the test, not just a change to the id.
  Platform::Device::NotificationChannel channel;
  channel.id = "Tolvane_Rising_Channel";
  channel.name = "Tolvane_Rising";
  channel.description = "Tolvane_Rising";
  channel.importance = Platform::Device::NotificationImportance::High;
  channel.canShowBadge = true;
  channel.enableLights = true;
  channel.enableVibration = false;
  channel.canBypassDnd = false;
  channel.lockScreenVisibility = Platform::Device::LockScreenVisibility::Public;
  EXPECT_EQ(service->Calls()[1].channel, channel);
  // The numbers are pinned as well as the names, because they match Android's own values for high
  // importance and public lock screen visibility. Renumbering the enums would pass the comparison
  // above but fail here.
  EXPECT_EQ(static_cast<int32_t>(channel.importance), 4);
  EXPECT_EQ(static_cast<int32_t>(channel.lockScreenVisibility), 1);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{kNotifyRegisterLine});

  // Later checks do nothing; an explicit Initlized registers again.
  service->ClearCalls();
  GameNotification::CheckInitlized();
  EXPECT_TRUE(Trace().empty());
  GameNotification::Initlized();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Init", "Channel Tolvane_Rising_Channel"}));
  // The capture still holds the line from the first registration, so the second one makes two.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{kNotifyRegisterLine, kNotifyRegisterLine}));
}

TEST_F(GameNotificationTest, EachFormSchedulesItsFireTimes) {
  using Keyed = std::map<std::string, std::string>;
  // An empty key map means that the call must schedule nothing and store no key.
  struct Case {
    const char* name;
    const char* zone;
    const char* now;
    std::function<void()> send;
    Keyed keys;
  };
  // The daily form stores a key per day, the given key plus "_" and the day offset from 0 to 6.
  // Offset 0 is left out unless today's time is still ahead: at 09:00, 21:30:15 gives seven
  // entries from d_0, while 08:00 and 09:00 itself give six from d_1.
  const Case cases[] = {
      {"daily time passed today",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendRepeatedEveryDayTriggerNotification("d", 8, 0, 0, "t", "c"); },
       {{"d_1", "2024-03-07 08:00:00"},
        {"d_2", "2024-03-08 08:00:00"},
        {"d_3", "2024-03-09 08:00:00"},
        {"d_4", "2024-03-10 08:00:00"},
        {"d_5", "2024-03-11 08:00:00"},
        {"d_6", "2024-03-12 08:00:00"}}},
      {"daily time ahead today",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendRepeatedEveryDayTriggerNotification("d", 21, 30, 15, "t", "c"); },
       {{"d_0", "2024-03-06 21:30:15"},
        {"d_1", "2024-03-07 21:30:15"},
        {"d_2", "2024-03-08 21:30:15"},
        {"d_3", "2024-03-09 21:30:15"},
        {"d_4", "2024-03-10 21:30:15"},
        {"d_5", "2024-03-11 21:30:15"},
        {"d_6", "2024-03-12 21:30:15"}}},
      {"daily time exactly now",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendRepeatedEveryDayTriggerNotification("d", 9, 0, 0, "t", "c"); },
       {{"d_1", "2024-03-07 09:00:00"},
        {"d_2", "2024-03-08 09:00:00"},
        {"d_3", "2024-03-09 09:00:00"},
        {"d_4", "2024-03-10 09:00:00"},
        {"d_5", "2024-03-11 09:00:00"},
        {"d_6", "2024-03-12 09:00:00"}}},
      {"daily over a leap day",
       kNotifyChina,
       "2024-02-27 09:00:00",
       [] { GameNotification::SendRepeatedEveryDayTriggerNotification("d", 8, 0, 0, "t", "c"); },
       {{"d_1", "2024-02-28 08:00:00"},
        {"d_2", "2024-02-29 08:00:00"},
        {"d_3", "2024-03-01 08:00:00"},
        {"d_4", "2024-03-02 08:00:00"},
        {"d_5", "2024-03-03 08:00:00"},
        {"d_6", "2024-03-04 08:00:00"}}},
      // The clock reading stays 08:00 over the change to summer time.
      {"daily over a summer-time change",
       kNotifyNewYork,
       "2024-03-09 09:00:00",
       [] { GameNotification::SendRepeatedEveryDayTriggerNotification("d", 8, 0, 0, "t", "c"); },
       {{"d_1", "2024-03-10 08:00:00"},
        {"d_2", "2024-03-11 08:00:00"},
        {"d_3", "2024-03-12 08:00:00"},
        {"d_4", "2024-03-13 08:00:00"},
        {"d_5", "2024-03-14 08:00:00"},
        {"d_6", "2024-03-15 08:00:00"}}},
      {"fixed year 0 is today",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] {
         // With year 0 the month and day are ignored: 31 December is passed in, yet the reminder
         // fires at 20:00 on the pinned 6 March.
         GameNotification::SendFixedTimeTriggerNotification("f", 0, 12, 31, 20, 0, 0, "t", "c");
       },
       {{"f", "2024-03-06 20:00:00"}}},
      {"fixed year 0 passed",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] {
         // One second before now. A passed time with year 0 is dropped, not moved on to the next
         // day.
         GameNotification::SendFixedTimeTriggerNotification("f", 0, 12, 31, 8, 59, 59, "t", "c");
       },
       {}},
      {"fixed exactly now",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] {
         // The time must be strictly later than now, so an equal one schedules nothing. The next
         // row, one second on, is the nearest that does.
         GameNotification::SendFixedTimeTriggerNotification("f", 2024, 3, 6, 9, 0, 0, "t", "c");
       },
       {}},
      {"fixed a second ahead",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] {
         GameNotification::SendFixedTimeTriggerNotification("f", 2024, 3, 6, 9, 0, 1, "t", "c");
       },
       {{"f", "2024-03-06 09:00:01"}}},
      {"fixed next year",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] {
         // A real year makes the month and day count, and no limit of a few days applies.
         GameNotification::SendFixedTimeTriggerNotification("f", 2025, 1, 1, 0, 0, 0, "t", "c");
       },
       {{"f", "2025-01-01 00:00:00"}}},
      {"fixed yesterday",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] {
         // 23:00 is later than 09:00 on the clock, but the date is yesterday. The whole moment is
         // compared, not just the time of day.
         GameNotification::SendFixedTimeTriggerNotification("f", 2024, 3, 5, 23, 0, 0, "t", "c");
       },
       {}},
      {"today fires 5 s late",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendNowDayTriggerNotification("n", 20, 0, 0, "t", "c"); },
       {{"n", "2024-03-06 20:00:05"}}},
      // Only the time itself counts: its 5 s later would still be ahead.
      {"today just passed",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendNowDayTriggerNotification("n", 8, 59, 58, "t", "c"); },
       {}},
      {"today exactly now",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendNowDayTriggerNotification("n", 9, 0, 0, "t", "c"); },
       {}},
      {"delay crosses midnight",
       kNotifyChina,
       "2024-03-06 23:59:30",
       [] { GameNotification::SendDelaySecondTriggerNotification("s", 45, "t", "c"); },
       {{"s", "2024-03-07 00:00:15"}}},
      {"delay 1",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendDelaySecondTriggerNotification("s", 1, "t", "c"); },
       {{"s", "2024-03-06 09:00:01"}}},
      {"delay 0",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendDelaySecondTriggerNotification("s", 0, "t", "c"); },
       {}},
      {"delay negative",
       kNotifyChina,
       "2024-03-06 09:00:00",
       [] { GameNotification::SendDelaySecondTriggerNotification("s", -5, "t", "c"); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one recorder and one static key map. Without this reset and the clearing
    // below, keys and calls of earlier rows would show up in later ones.
    GameNotification::TEST_Reset();
    service->ClearCalls();
    PinNow(c.zone, c.now);
    c.send();
    EXPECT_EQ(Keys(), c.keys);
    // First use initialises; then one send per key and nothing else.
    const std::vector<std::string> trace = Trace();
    // The two extra calls are the initialisation and the channel, so a daily row with six keys
    // expects eight. Rows that schedule nothing still expect two: even a delay of 0 initialises
    // first. The assert also guards the index below.
    ASSERT_EQ(trace.size(), 2 + c.keys.size());
    EXPECT_EQ(trace[0], "Init");
  }
}

TEST_F(GameNotificationTest, SentNotificationCarriesTheGameOptions) {
  // Checks the pinned clock itself: 09:00 at UTC+8 is 01:00 UTC. The fire time below rests on it.
  EXPECT_EQ(WallClock::UtcNowMs(), 1709686800000);  // 2024-03-06 09:00 at UTC+8
  Ready();
  // Month 0 and day 0 would be no valid date, but year 0 means today and neither of them is read.
  GameNotification::SendFixedTimeTriggerNotification("f", 0, 0, 0, 20, 0, 0, "Title", "Text");
  const std::vector<NotificationCall> calls = service->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, NotificationCallKind::Send);
  EXPECT_EQ(calls[0].channelId, "Tolvane_Rising_Channel");
  // Fields not set here must keep their defaults in the sent notification too, because the whole
  // object is compared at the end.
  Platform::Device::Notification expected;
  expected.title = "Title";
  expected.text = "Text";
  expected.smallIcon = "icon_48";
  expected.largeIcon = "icon_192";
  // Exceeds the pinned clock by 68400000 ms, which is 19 hours though the reminder is 11 hours
  // away. The other 8 are the zone offset, since this value is local and the clock is UTC.
  expected.fireTimeLocalMs = 1709755200000;  // 2024-03-06 20:00 on the local calendar
  expected.shouldAutoCancel = true;          // and no repeat: nothing fires again on its own
  EXPECT_EQ(calls[0].notification, expected);
}

TEST_F(GameNotificationTest, SameDailyAgainWhilePendingUpdatesInPlace) {
  Ready();
  // 08:00 has passed, so d_1 to d_6 are stored and take the ids 1 to 6.
  GameNotification::SendRepeatedEveryDayTriggerNotification("d", 8, 0, 0, "old", "c");
  const auto ids = GameNotification::AllSendMessages();
  service->ClearCalls();
  // An hour later 08:00 is still in the past, so the same six keys and fire times come out and
  // just the title differs.
  PinNow(kNotifyChina, "2024-03-06 10:00:00");
  GameNotification::SendRepeatedEveryDayTriggerNotification("d", 8, 0, 0, "new", "c");
  EXPECT_EQ(GameNotification::AllSendMessages(), ids);
  // The status of each stored id is asked right before its update. A pending one (1) is updated
  // under the same id, so nothing is sent twice and the key map stays as it was.
  EXPECT_EQ(Trace(), (std::vector<std::string>{
                         "Status 1 = 1",
                         "Update 1 @2024-03-07 08:00:00 new/c",
                         "Status 2 = 1",
                         "Update 2 @2024-03-08 08:00:00 new/c",
                         "Status 3 = 1",
                         "Update 3 @2024-03-09 08:00:00 new/c",
                         "Status 4 = 1",
                         "Update 4 @2024-03-10 08:00:00 new/c",
                         "Status 5 = 1",
                         "Update 5 @2024-03-11 08:00:00 new/c",
                         "Status 6 = 1",
                         "Update 6 @2024-03-12 08:00:00 new/c",
                     }));
}

// The stored id's status decides, shown on the delayed form with its line.
TEST_F(GameNotificationTest, StoredStatusDecidesAndTheDelayedFormSaysWhich) {
  const std::string notice = "Log: <color=#A4FFA3>Notice: GameNotification DelaySecond ";
  struct Case {
    const char* name;
    // True when "tick" already holds id 1; otherwise that id belongs to another key and "tick" is
    // new.
    bool known;
    NotificationStatus status;
    std::vector<std::string> trace;
    int32_t idAfter;
    std::vector<std::string> log;
  };
  // A pending reminder keeps id 1 and is updated. Unknown, delivered and unavailable ones are sent
  // again under id 2, and the key moves to it. A status outside the four neither sends nor logs,
  // and the key keeps its old id. A new key skips the status question.
  const Case cases[] = {
      {"new key",
       false,
       NotificationStatus::Unknown,
       {"Send 2 @2024-03-06 09:00:30 t/c"},
       2,
       {notice + "Send id = tick seconds = 30  </color>"}},
      {"pending",
       true,
       NotificationStatus::Scheduled,
       {"Status 1 = 1", "Update 1 @2024-03-06 09:00:30 t/c"},
       1,
       {notice + "Scheduled id = tick seconds = 30  </color>"}},
      {"unknown",
       true,
       NotificationStatus::Unknown,
       {"Status 1 = 0", "Send 2 @2024-03-06 09:00:30 t/c"},
       2,
       {notice + "Unknown id = tick seconds = 30  </color>"}},
      {"delivered",
       true,
       NotificationStatus::Delivered,
       {"Status 1 = 2", "Send 2 @2024-03-06 09:00:30 t/c"},
       2,
       {notice + "Delivered id = tick seconds = 30  </color>"}},
      {"unavailable",
       true,
       NotificationStatus::Unavailable,
       {"Status 1 = -1", "Send 2 @2024-03-06 09:00:30 t/c"},
       2,
       {notice + "Unavailable id = tick seconds = 30  </color>"}},
      {"status outside the known four",
       true,
       static_cast<NotificationStatus>(7),
       {"Status 1 = 7"},
       1,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameNotification::TEST_Reset();
    // A new recorder carries over no status from the previous row. The rows also rely on the first
    // notification getting id 1.
    service = std::make_shared<RecordingNotificationService>();
    NotificationService::Install(service);
    Ready();
    // Id 1 goes to another key or to "tick" itself.
    GameNotification::SendFixedTimeTriggerNotification(c.known ? "tick" : "other", 0, 0, 0, 20, 0,
                                                       0, "t", "c");
    // Set after the first send, so that the answer for id 1 is the row's status and not what the
    // recorder would say by itself.
    service->SetStatus(1, c.status);
    service->ClearCalls();
    const LogCapture log;
    GameNotification::SendDelaySecondTriggerNotification("tick", 30, "t", "c");
    EXPECT_EQ(Trace(), c.trace);
    // at() throws if the key is missing, so this also proves that "tick" is still stored when
    // nothing was sent.
    EXPECT_EQ(GameNotification::AllSendMessages().at("tick"), c.idAfter);
    EXPECT_EQ(log.Lines(), c.log);
  }
}

TEST_F(GameNotificationTest, DelayBelowOneSecondDoesNothingAndSaysNothing) {
  Ready();
  const LogCapture log;
  // Zero is the edge: the smallest delay that schedules is one second. Ready has run, so an empty
  // trace means that not even a status was asked.
  GameNotification::SendDelaySecondTriggerNotification("tick", 0, "t", "c");
  GameNotification::SendDelaySecondTriggerNotification("tick", -5, "t", "c");
  EXPECT_TRUE(Trace().empty());
  EXPECT_TRUE(GameNotification::AllSendMessages().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameNotificationTest, BackgroundResumeBackgroundSendsAnewAfterTheClear) {
  GameNotification::SetSendAllGameNotificationHandler([] {
    GameNotification::SendNowDayTriggerNotification("evening", 20, 0, 0, "t", "c");
    GameNotification::SendDelaySecondTriggerNotification("soon", 60, "t", "c");
  });
  Ready();
  GameNotification::RunSendAllGameNotificationHandler();  // background
  const std::map<std::string, int32_t, std::less<>> first{{"evening", 1}, {"soon", 2}};
  // The ids follow the order in which the hook sends: "evening" first, then "soon".
  EXPECT_EQ(GameNotification::AllSendMessages(), first);

  GameNotification::ClearAllNotification();  // resume
  // Clearing cancels the notifications but leaves the keys with their old ids. The next round
  // therefore asks for a status before it sends.
  EXPECT_EQ(GameNotification::AllSendMessages(), first);

  service->ClearCalls();
  PinNow(kNotifyChina, "2024-03-06 09:10:00");
  GameNotification::RunSendAllGameNotificationHandler();  // background again
  // The cancelled ids now answer 0, unknown, so both reminders go out under new ids, 3 and 4. The
  // delay counts from the new clock: 60 seconds after 09:10:00 is 09:11:00, while the evening time
  // stays put.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Status 1 = 0", "Send 3 @2024-03-06 20:00:05 t/c",
                                               "Status 2 = 0", "Send 4 @2024-03-06 09:11:00 t/c"}));
  EXPECT_EQ(GameNotification::AllSendMessages(),
            (std::map<std::string, int32_t, std::less<>>{{"evening", 3}, {"soon", 4}}));
}

TEST_F(GameNotificationTest, HookRunsOnlyWhenSetAndMayReplaceItself) {
  GameNotification::RunSendAllGameNotificationHandler();
  EXPECT_TRUE(Trace().empty());  // not even initialised

  std::vector<std::string> runs;
  // The handler replaces itself while it runs. The run has to work on a copy, or the assignment
  // would destroy the closure whose body is still executing. The new handler takes effect from the
  // next run.
  GameNotification::SetSendAllGameNotificationHandler([&runs] {
    runs.push_back("first");
    GameNotification::SetSendAllGameNotificationHandler([&runs] { runs.push_back("second"); });
    runs.push_back("first again");  // still running on its own copy
  });
  GameNotification::RunSendAllGameNotificationHandler();
  GameNotification::RunSendAllGameNotificationHandler();
  EXPECT_EQ(runs, (std::vector<std::string>{"first", "first again", "second"}));

  GameNotification::SetSendAllGameNotificationHandler(nullptr);
  // With a null handler the getter tests as false, and running the hook does nothing, so the count
  // stays at three.
  EXPECT_FALSE(GameNotification::SendAllGameNotificationHandler());
  GameNotification::RunSendAllGameNotificationHandler();
  EXPECT_EQ(runs.size(), 3u);
}

TEST_F(GameNotificationTest, FieldOutOfRangeThrowsBeforeAnythingIsSent) {
  Ready();
  // Hour 24 is refused, not read as midnight of the next day.
  EXPECT_THROW(GameNotification::SendRepeatedEveryDayTriggerNotification("d", 24, 0, 0, "t", "c"),
               CommonLang::ArgumentOutOfRangeException);
  // The day is checked against its month: April has 30 days.
  EXPECT_THROW(
      GameNotification::SendFixedTimeTriggerNotification("f", 2024, 4, 31, 8, 0, 0, "t", "c"),
      CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(GameNotification::SendNowDayTriggerNotification("n", 12, 60, 0, "t", "c"),
               CommonLang::ArgumentOutOfRangeException);
  // The throw comes before any call or stored key, so a bad field leaves no half-made daily series
  // behind.
  EXPECT_TRUE(Trace().empty());
  EXPECT_TRUE(GameNotification::AllSendMessages().empty());
}

}  // namespace
