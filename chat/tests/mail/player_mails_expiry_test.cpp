#include <gtest/gtest.h>

#include <vector>

#include "chat/tests/mail/mail_model_world.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "im/core/mail_entity.h"

namespace MailTesting {
namespace {

using CommonLang::Ref;

class PlayerMailsExpiryTest : public MailModelTest {
 protected:
  // Files a received mail of config `cid`, `ageMs` old, with `status`.
  Ref<ClientMail> File(int64_t id, int32_t cid, int64_t ageMs, int32_t status) {
    Ref<ClientMail> mail = Record(ServerMail(id, cid, 5, TimeHelper::ServerTime() - ageMs));
    mail->status = status;
    mails->AppendMail(mail);
    return mail;
  }
  std::vector<int64_t> ShownIds(bool doSort) {
    std::vector<int64_t> ids;
    for (const Ref<MailData>& data : *mails->GetShowMail(doSort)) ids.push_back(data->Mail->id);
    return ids;
  }
};

TEST_F(PlayerMailsExpiryTest, ShowsUnreadFirstThenOldestAndHidesReadDeletedAndOverKeptMails) {
  File(1, 101, 5 * kDay, ClientMail::STATUS_READED);
  File(2, 101, 1 * kDay, ClientMail::STATUS_UNREAD);
  File(3, 101, 3 * kDay, ClientMail::STATUS_UNREAD);
  File(4, 101, 2 * kDay, ClientMail::STATUS_READED);
  File(5, 102, 1 * kDay, ClientMail::STATUS_READED);   // its config hides read mails
  File(6, 102, 2 * kDay, ClientMail::STATUS_UNREAD);   // ... but not unread ones
  File(7, 101, 61 * kDay, ClientMail::STATUS_UNREAD);  // past the 60-day keep time
  // Equal status and time keep their filing order (newest filed first).
  const int64_t same = TimeHelper::ServerTime() - 4 * kDay;
  for (int64_t id : {8, 9}) {
    Ref<ClientMail> mail = Record(ServerMail(id, 101, 5, same));
    mail->status = ClientMail::STATUS_READED;
    mails->AppendMail(mail);
  }
  File(20, 201, kDay, ClientMail::STATUS_UNREAD);  // another category

  EXPECT_EQ(ShownIds(true), (std::vector<int64_t>{3, 6, 2, 1, 9, 8, 4}));
  // The same list object is refilled each call.
  const auto shown = mails->GetShowMail(false);
  EXPECT_EQ(shown, mails->GetShowMail(false));
  EXPECT_EQ(shown->Count(), 7);
  mails->SelectMailType = MailBigTagEnum::MBSystem;
  EXPECT_EQ(mails->GetShowMail(true)->Count(), 0);
  EXPECT_EQ(shown->Count(), 0);
}

TEST_F(PlayerMailsExpiryTest, ExpiryIsReckonedInMillisecondsOnTheServerClock) {
  TimeHelper::SetServerTimeOffset(1000 * kDay);  // the server clock is ahead of the device
  const Ref<ClientMail> month = File(1, 201, kDay, ClientMail::STATUS_UNREAD);  // 2 592 000 s expiry
  EXPECT_TRUE(mails->CheckMailCanOutTime(month));
  EXPECT_FALSE(mails->CheckMailOutTime(month));
  const int64_t left = mails->GetMailOutTime(month);
  EXPECT_LE(left, 29 * kDay);
  EXPECT_GT(left, 29 * kDay - 60'000);
  // Keep time of 60 days: 5 184 000 000 ms after receipt.
  EXPECT_EQ(mails->GetMailOutSaveTime(month), month->receiveTime + 60 * kDay);
  EXPECT_FALSE(mails->CheckMailOutSaveTime(month));

  for (int32_t cid : {101, 102}) {  // expiry 0 and -1: never
    SCOPED_TRACE(cid);
    const Ref<ClientMail> never = File(10 + cid, cid, 59 * kDay, ClientMail::STATUS_UNREAD);
    EXPECT_FALSE(mails->CheckMailCanOutTime(never));
    EXPECT_FALSE(mails->CheckMailOutTime(never));
  }
  const Ref<ClientMail> old = File(2, 201, 31 * kDay, ClientMail::STATUS_UNREAD);
  EXPECT_TRUE(mails->CheckMailOutTime(old));
  EXPECT_LT(mails->GetMailOutTime(old), 0);
}

TEST_F(PlayerMailsExpiryTest, TheSweepExpiresUnreadMailsOnceOnALaterServerClock) {
  auto& updates = Listen("MailUpdate");
  const Ref<ClientMail> expiring = File(1, 201, 0, ClientMail::STATUS_UNREAD);  // 30-day expiry
  const Ref<ClientMail> kept = File(2, 101, 0, ClientMail::STATUS_UNREAD);      // never expires
  const Ref<ClientMail> read = File(3, 101, 0, ClientMail::STATUS_READED);
  EXPECT_EQ(mails->GetUnreadCount(1), 1);
  EXPECT_EQ(mails->GetUnreadCount(2), 1);

  // The red dot hears of the changed counts from the first sweep.
  auto* modules = world.server->GetSceneObject().AddComponent<GameModuleMgr>().Get();
  auto redDot = std::make_shared<GameRedDotModule>();
  modules->AddGameModule(redDot);
  mails->UpdateMail();  // nothing due yet
  Deliver();
  EXPECT_TRUE(updates.empty());
  EXPECT_FALSE(mails->unReadCountChange);  // consumed
  EXPECT_EQ(redDot->PendingDotTypes(), (std::vector<int32_t>{PlayerMails::kMailRedDotType}));

  TimeHelper::SetServerTimeOffset(31 * kDay);
  mails->UpdateMail();
  EXPECT_EQ(expiring->status, ClientMail::STATUS_READED);
  EXPECT_EQ(expiring->timeStatus, ClientMail::STATUS_OUTTIME);
  EXPECT_EQ(IMSDKCenter::Instance().getMail(1)->status, ClientMail::STATUS_READED);
  EXPECT_EQ(kept->status, ClientMail::STATUS_UNREAD);
  EXPECT_EQ(mails->GetUnreadCount(2), 0);
  EXPECT_EQ(mails->GetMailsByType(MailBigTagEnum::MBBattle)->Count(), 1);  // re-filed in place
  Deliver();
  EXPECT_EQ(updates.size(), 1u);
  ASSERT_TRUE(world.WaitRequests<gamepb::MailReceivedReq>(1));
  EXPECT_EQ(Acks().back(), (std::vector<int64_t>{1}));

  // Past the keep time: the unread one is read with the delete mark, once;
  // the read ones are left as they are but keep the event coming.
  TimeHelper::SetServerTimeOffset(61 * kDay);
  mails->UpdateMail();
  EXPECT_EQ(kept->status, ClientMail::STATUS_READED);
  EXPECT_EQ(kept->timeStatus, ClientMail::STATUS_DELETE);
  EXPECT_EQ(read->timeStatus, 0);
  EXPECT_EQ(mails->GetUnreadCount(1), 0);
  ASSERT_TRUE(world.WaitRequests<gamepb::MailReceivedReq>(2));
  EXPECT_EQ(Acks().back(), (std::vector<int64_t>{2}));
  Deliver();
  EXPECT_EQ(updates.size(), 2u);
  mails->UpdateMail();
  Deliver();
  EXPECT_EQ(updates.size(), 3u);
  // A later request arrives after any write of the sweeps.
  mails->ReqCheckNick("marker", nullptr);
  ASSERT_TRUE(world.WaitRequests<gamepb::MailReceiverNickCheckReq>(1));
  EXPECT_EQ(Acks().size(), 2u);  // the marked mail is not written again
}

TEST_F(PlayerMailsExpiryTest, ReleaseEmptiesTheFiledMailsAndCounts) {
  File(1, 101, 0, ClientMail::STATUS_UNREAD);
  mails->ReceiverInfos[6] = "Bo";
  mails->HadWorkerMoodReward = true;
  mails->Release();
  EXPECT_TRUE(mails->AllMails.empty());
  EXPECT_EQ(mails->showMails->Count(), 0);
  EXPECT_EQ(mails->GetUnreadCount(1), 0);
  EXPECT_TRUE(mails->ReceiverInfos.empty());
  EXPECT_FALSE(mails->HadWorkerMoodReward);
  EXPECT_EQ(mails->GetSelectMail(true), nullptr);
  EXPECT_EQ(mails->MailHeadTitleNormal, Fun::GetColor("#99B5DD"));  // colours stay
}

}  // namespace
}  // namespace MailTesting
