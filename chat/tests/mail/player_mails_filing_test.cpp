// Filing in batches: AppendMails gives the lists, the shown mails and the
// counts that AppendMail one mail after another gives; a server list or
// push over the cap is refused whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "chat/mail/player_mail_record.h"
#include "chat/tests/mail/mail_model_world.h"
#include "im/core/mail_entity.h"

namespace MailTesting {
namespace {

using CommonLang::Ref;

class PlayerMailsFilingTest : public MailModelTest {
 protected:
  // What filing left behind, by identity: the records in each list, the
  // shown records, the unread counts.
  struct Filed {
    std::map<MailBigTagEnum, std::vector<const ClientMail*>> lists;
    std::vector<const ClientMail*> shown;
    std::map<int32_t, int32_t> unread;
    bool operator==(const Filed&) const = default;
  };
  static Filed FiledOf(const PlayerMails& model) {
    Filed filed;
    for (const auto& [type, list] : model.AllMails)
      for (const Ref<MailData>& data : *list) filed.lists[type].push_back(data->Mail.get());
    for (const Ref<ClientMail>& mail : *model.showMails) filed.shown.push_back(mail.get());
    filed.unread = model.allUnReadCount;
    return filed;
  }

  // Mails of every filing kind: four categories and none, sent, replied and
  // collected records, the player's own, unread and read, ids that come
  // again as new records and records that come again themselves.
  static std::vector<Ref<ClientMail>> Mixed(int32_t count) {
    static constexpr int32_t kConfigs[] = {101, 201, 801, 301, 0};
    static constexpr int32_t kFlags[] = {0, 0, 0, ClientMail::FLAG_SEND, ClientMail::FLAG_REPLY, ClientMail::FLAG_COLLECT};
    std::vector<Ref<ClientMail>> mails;
    uint32_t draw = 12345;
    const auto next = [&draw](uint32_t below) {
      draw = draw * 1103515245u + 12345u;
      return (draw >> 16) % below;
    };
    for (int32_t i = 0; i < count; ++i) {
      if (!mails.empty() && next(5) == 0) {
        mails.push_back(mails[next(static_cast<uint32_t>(mails.size()))]);
        continue;
      }
      auto mail = std::make_shared<ClientMail>();
      mail->id = 1 + next(static_cast<uint32_t>(count / 3 + 1));
      mail->mailConfigID = kConfigs[next(std::size(kConfigs))];
      mail->flag = kFlags[next(std::size(kFlags))];
      mail->status = next(2) == 0 ? ClientMail::STATUS_UNREAD : ClientMail::STATUS_READED;
      mail->receiveTime = 1000 + i;
      mail->from->playerId = next(7) == 0 ? kPlayer : 5;
      mails.push_back(mail);
    }
    return mails;
  }
};

TEST_F(PlayerMailsFilingTest, ABatchFilesAsOneMailAfterAnother) {
  const std::vector<Ref<ClientMail>> mixed = Mixed(600);
  int32_t inserted = 0;
  for (const Ref<ClientMail>& mail : mixed) inserted += mails->AppendMail(mail) ? 1 : 0;

  const auto batch = std::make_shared<PlayerMails>();
  int32_t batchInserted = 0;
  size_t at = 0;
  // Batches of one, a few and the rest, onto lists that already hold mails.
  for (const size_t size : {size_t{1}, size_t{7}, size_t{150}, mixed.size()}) {
    auto part = std::make_shared<CommonLang::List<Ref<ClientMail>>>();
    for (; at < mixed.size() && part->Count() < static_cast<int32_t>(size); ++at) part->Add(mixed[at]);
    batchInserted += batch->AppendMails(part);
  }
  EXPECT_EQ(batchInserted, inserted);
  EXPECT_GT(inserted, 0);
  const Filed one = FiledOf(*mails);
  const Filed many = FiledOf(*batch);
  EXPECT_EQ(one.lists, many.lists);
  EXPECT_EQ(one.shown, many.shown);
  EXPECT_EQ(one.unread, many.unread);
  EXPECT_EQ(batch->AppendMails(nullptr), 0);
}

TEST_F(PlayerMailsFilingTest, AListOrPushOverTheCapIsRefusedWhole) {
  auto& updates = Listen("MailUpdate");
  gamepb::NewMailS2C flood;
  for (int64_t id = 1; id <= PlayerMails::kMaxMailsPerPush + 1; ++id) *flood.add_mail() = ServerMail(id, 101);
  mails->NotifyNewMail(flood);
  EXPECT_EQ(mails->GetNewClientMails(flood.mail())->Count(), 0);
  EXPECT_TRUE(LogHas("Mail push refused: 100001 mails")) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(LogHas("Mail list refused: 100001 mails"));
  const DBEntityList<MailEntity> stored = IMSDKCenter::Instance().getAllMails();
  EXPECT_TRUE(stored == nullptr || stored->Count() == 0);
  EXPECT_EQ(mails->MailRecord->newMailID->Count(), 0);
  Deliver();
  EXPECT_TRUE(updates.empty());

  // The next push is the first one acknowledged.
  gamepb::NewMailS2C one;
  *one.add_mail() = ServerMail(7, 101);
  mails->NotifyNewMail(one);
  ASSERT_TRUE(world.WaitRequests<gamepb::MailReceivedReq>(1));
  EXPECT_EQ(Acks(), (std::vector<std::vector<int64_t>>{{7}}));
}

}  // namespace
}  // namespace MailTesting
