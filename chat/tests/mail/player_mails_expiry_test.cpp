#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chat/tests/mail/mail_model_world.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "chat/mail/player_mail_record.h"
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

// The sweep as it ran one mail at a time, through the model's public steps:
// the reference the sweep must still match.
void PmOneByOneSweep(PlayerMails& m) {
  const auto counted = [&m](int64_t id) {
    for (const auto& [type, list] : m.AllMails) {
      if (list == nullptr || type == MailBigTagEnum::MBSave || type == MailBigTagEnum::MBSent) continue;
      for (const Ref<MailData>& data : *list)
        if (data->Mail->id == id && data->Mail->status == ClientMail::STATUS_UNREAD) return true;
    }
    return false;
  };
  std::vector<Ref<MailData>> snapshot;
  for (const auto& [type, list] : m.AllMails)
    if (list != nullptr) snapshot.insert(snapshot.end(), list->begin(), list->end());
  for (const Ref<MailData>& data : snapshot) {
    const Ref<ClientMail> mail = data->Mail;
    int32_t timeStatus = 0;
    if (mail->timeStatus != ClientMail::STATUS_DELETE && m.CheckMailOutSaveTime(mail) &&
        mail->status == ClientMail::STATUS_UNREAD) {
      timeStatus = ClientMail::STATUS_DELETE;
    } else if (mail->timeStatus <= 1 && m.CheckMailOutTime(mail) && mail->status == ClientMail::STATUS_UNREAD) {
      timeStatus = ClientMail::STATUS_OUTTIME;
    } else {
      continue;
    }
    const bool was = counted(mail->id);
    mail->status = ClientMail::STATUS_READED;
    mail->timeStatus = timeStatus;
    m.ReceiveMail(mail);
    if (was && !counted(mail->id)) m.RemoveUnreadCount(mail->mailConfigID);
  }
}

// What a sweep leaves: every list with its records' states, the shown
// list, the counts, the tab and the contacts.
std::string PmState(PlayerMails& m) {
  std::string out;
  for (const auto& [type, list] : m.AllMails) {
    out += "list " + std::to_string(static_cast<int32_t>(type)) + ":";
    if (list != nullptr)
      for (const Ref<MailData>& data : *list)
        out += " " + std::to_string(data->Mail->id) + "/" + std::to_string(data->Mail->status) + "/" +
               std::to_string(data->Mail->timeStatus);
    out += "\n";
  }
  out += "shown:";
  for (const Ref<ClientMail>& mail : *m.showMails) out += " " + std::to_string(mail->id);
  out += "\ncounts:";
  for (const auto& [type, n] : m.allUnReadCount) out += " " + std::to_string(type) + "=" + std::to_string(n);
  out += "\ntab " + std::to_string(static_cast<int32_t>(m.NewMailType)) + " changed " +
         std::to_string(m.unReadCountChange) + "\ncontacts " + m.MailRecord->encode().str();
  return out;
}

// The sweep keeps what expiring each mail alone did, in the same order,
// over the awkward cases: one id in two categories, one record in two
// lists, collected and sent mails, the player's own mail, a mail without a
// config and player mails whose senders become contacts.
TEST_F(PlayerMailsExpiryTest, TheSweepDoesWhatExpiringEachMailAloneDid) {
  const auto fill = [](PlayerMails& m) {
    const auto make = [&](int64_t id, int32_t cid, int64_t ageMs, int32_t status, int64_t sender = 5) {
      Ref<ClientMail> mail = Record(ServerMail(id, cid, sender, TimeHelper::ServerTime() - ageMs));
      mail->status = status;
      return mail;
    };
    for (int64_t i = 0; i < 40; ++i) {
      const int32_t cid = i % 3 == 0 ? 101 : 201;  // personal (kept 60 days) or battle (30-day expiry)
      m.AppendMail(make(100 + i, cid, (i % 7) * 12 * kDay + kDay / 2, i % 5 == 0 ? ClientMail::STATUS_READED
                                                                      : ClientMail::STATUS_UNREAD, 5 + i % 4));
    }
    m.AppendMail(make(50, 101, 61 * kDay, ClientMail::STATUS_UNREAD));  // one id in two categories
    m.AppendMail(make(50, 201, 31 * kDay, ClientMail::STATUS_UNREAD));
    const Ref<ClientMail> shared = make(60, 201, 40 * kDay, ClientMail::STATUS_UNREAD);
    m.AppendMail(shared);
    m.AllMails[MailBigTagEnum::MBSystem] = std::make_shared<CommonLang::List<Ref<MailData>>>();
    m.AllMails[MailBigTagEnum::MBSystem]->Add(std::make_shared<MailData>(shared));  // one record in two lists
    Ref<ClientMail> kept = make(70, 201, 45 * kDay, ClientMail::STATUS_UNREAD);
    kept->flag = ClientMail::FLAG_COLLECT;
    m.AppendMail(kept);
    Ref<ClientMail> sent = make(71, 101, 70 * kDay, ClientMail::STATUS_UNREAD, kPlayer);
    sent->flag = ClientMail::FLAG_SEND;
    m.AppendMail(sent);
    Ref<ClientMail> own = make(72, 201, 35 * kDay, ClientMail::STATUS_UNREAD, kPlayer);
    m.AllMails[MailBigTagEnum::MBBattle]->Add(std::make_shared<MailData>(own));  // filing refuses it
    Ref<ClientMail> bare = make(73, 201, 35 * kDay, ClientMail::STATUS_UNREAD);
    bare->mailConfigID = 0;
    m.AllMails[MailBigTagEnum::MBBattle]->Add(std::make_shared<MailData>(bare));
    m.unReadCountChange = false;
  };
  const auto other = std::make_shared<PlayerMails>();
  fill(*mails);
  fill(*other);
  ASSERT_EQ(PmState(*mails), PmState(*other));

  mails->UpdateMail();
  ASSERT_TRUE(world.WaitRequests<gamepb::MailReceivedReq>(1));
  const std::vector<std::vector<int64_t>> batched = Acks();
  const DBEntityList<MailEntity> stored = IMSDKCenter::Instance().getAllMails();
  const bool changed = mails->unReadCountChange;
  mails->unReadCountChange = false;

  PmOneByOneSweep(*other);
  other->unReadCountChange = changed && other->unReadCountChange;  // the sweep hands its flag to the red dot
  EXPECT_EQ(PmState(*mails), PmState(*other));
  ASSERT_EQ(batched.size(), 1u) << "one acknowledgement";
  std::vector<int64_t> alone;
  ASSERT_TRUE(world.WaitRequests<gamepb::MailReceivedReq>(1 + batched[0].size()));
  const std::vector<std::vector<int64_t>> all = Acks();
  for (size_t i = 1; i < all.size(); ++i) alone.insert(alone.end(), all[i].begin(), all[i].end());
  EXPECT_EQ(batched[0], alone);
  EXPECT_GE(alone.size(), 15u);
  const auto rows = [](const DBEntityList<MailEntity>& list) {
    std::vector<std::string> out;
    for (const Ref<MailEntity>& row : *list)
      out.push_back(std::to_string(row->mailID) + "/" + std::to_string(row->status) + "/" + std::to_string(row->flag));
    return out;
  };
  EXPECT_EQ(rows(stored), rows(IMSDKCenter::Instance().getAllMails()));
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
