// The headless notification service: ids, the status each id reports as
// notifications are sent, scripted and cancelled, and the current service.

#include "platform/device/notification_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Platform::Device::Notification;
using Platform::Device::NotificationCallKind;
using Platform::Device::NotificationService;
using Platform::Device::NotificationStatus;
using Platform::Device::RecordingNotificationService;

// Turns each status into its number, so a raw value such as the scripted 7 can be compared along
// with the named ones. The results keep the order of the ids.
std::vector<int32_t> NotifyStatuses(RecordingNotificationService& service,
                                    std::vector<int32_t> ids) {
  std::vector<int32_t> statuses;
  for (int32_t id : ids)
    statuses.push_back(static_cast<int32_t>(service.CheckScheduledNotificationStatus(id)));
  return statuses;
}

TEST(NotificationServiceTest, StatusFollowsSendsScriptsAndCancels) {
  RecordingNotificationService service;
  Notification n;
  // Ids count up from 1 in each new service, and the same notification sent again gets a new one.
  EXPECT_EQ(service.SendNotification(n, "ch"), 1);
  EXPECT_EQ(service.SendNotification(n, "ch"), 2);
  EXPECT_EQ(service.SendNotification(n, "ch"), 3);
  EXPECT_EQ(service.SendNotification(n, "ch"), 4);
  service.SetStatus(2, NotificationStatus::Delivered);
  // A status is kept and reported as given, even when it is a bare number cast to the enum.
  service.SetStatus(3, static_cast<NotificationStatus>(7));
  service.SetStatus(4, NotificationStatus::Unavailable);
  // Sent 1, delivered 2, scripted 3 and 4; 99 was never given.
  EXPECT_EQ(NotifyStatuses(service, {1, 2, 3, 4, 99}), (std::vector<int32_t>{1, 2, 7, -1, 0}));

  service.CancelAllDisplayedNotifications();
  // Only the delivered notification, id 2, drops to 0. Id 1 is still scheduled, and the scripted 7
  // and -1 are left alone.
  EXPECT_EQ(NotifyStatuses(service, {1, 2, 3, 4}), (std::vector<int32_t>{1, 0, 7, -1}));
  // Updates id 2 after its cancel, so the next call has both 1 and 2 to deal with; both must end
  // at 0.
  service.UpdateScheduledNotification(2, n, "ch");
  service.CancelAllScheduledNotifications();
  EXPECT_EQ(NotifyStatuses(service, {1, 2, 3, 4}), (std::vector<int32_t>{0, 0, 7, -1}));
  EXPECT_EQ(service.SendNotification(n, "ch"), 5);  // ids are never reused
}

TEST(NotificationServiceTest, RecordsEachCallInOrder) {
  RecordingNotificationService service;
  Platform::Device::NotificationChannel channel;
  channel.id = "ch";
  Notification n;
  n.title = "T";
  n.fireTimeLocalMs = 42;
  service.Initialize();
  service.RegisterChannel(channel);
  const int32_t id = service.SendNotification(n, "ch");
  // Changing the title after the send shows that the recorded call holds its own copy: call 2 must
  // still say "T" while call 3 says "U".
  n.title = "U";
  service.UpdateScheduledNotification(id, n, "ch");
  service.CheckScheduledNotificationStatus(id);
  service.CancelAllDisplayedNotifications();
  service.CancelAllScheduledNotifications();

  const auto calls = service.Calls();
  // Fatal on a mismatch, because the checks below index into the calls.
  ASSERT_EQ(calls.size(), 7u);
  const std::vector<NotificationCallKind> kinds{NotificationCallKind::Initialize,
                                                NotificationCallKind::RegisterChannel,
                                                NotificationCallKind::Send,
                                                NotificationCallKind::Update,
                                                NotificationCallKind::CheckStatus,
                                                NotificationCallKind::CancelAllDisplayed,
                                                NotificationCallKind::CancelAllScheduled};
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(calls[i].kind, kinds[i]) << i;
  EXPECT_EQ(calls[1].channel, channel);
  EXPECT_EQ(calls[2].notification.title, "T");
  EXPECT_EQ(calls[3].notification.title, "U");
  EXPECT_EQ(calls[3].id, id);
  EXPECT_EQ(calls[3].channelId, "ch");
  // A status check is recorded with the answer it gave. The check ran before the cancels, so that
  // answer is Scheduled.
  EXPECT_EQ(calls[4].status, NotificationStatus::Scheduled);
  service.ClearCalls();
  EXPECT_TRUE(service.Calls().empty());
}

TEST(NotificationServiceTest, CurrentIsARecorderUntilOneIsInstalled) {
  // The current service is shared by the whole process, so one installed earlier is dropped first.
  NotificationService::Install(nullptr);
  const std::shared_ptr<NotificationService> first = NotificationService::Current();
  ASSERT_NE(std::dynamic_pointer_cast<RecordingNotificationService>(first), nullptr);
  // The default recorder is made once and then kept, so calls made through separate Current()
  // lookups land in the same recorder.
  EXPECT_EQ(NotificationService::Current(), first);

  auto mine = std::make_shared<RecordingNotificationService>();
  NotificationService::Install(mine);
  EXPECT_EQ(NotificationService::Current(), mine);
  // Installing null drops the installed service and does not bring the earlier default back. The
  // test still holds first and mine, so the new recorder can't share an address with either.
  NotificationService::Install(nullptr);
  EXPECT_NE(NotificationService::Current(), mine);
  EXPECT_NE(NotificationService::Current(), first);  // a fresh one
  // Leaves nothing behind for tests that run later.
  NotificationService::Install(nullptr);
}

}  // namespace
