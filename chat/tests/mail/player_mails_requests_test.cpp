/*
 * Drives PlayerMails through its requests against a scripted world that answers protobuf messages,
 * then checks the mail records, the IM store, the unread count and the log. The fixture's handlers
 * share one `err` value and read it while answering, so a test sets `err` first and sends
 * afterwards. Replies come back later, so a test waits for a log line, a callback or a round trip
 * before it checks anything. Collecting, mood parsing, purchase notices and reward checks are
 * called directly and checked without waiting for a reply.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "chat/mail/player_mail_record.h"
#include "chat/tests/mail/mail_model_world.h"
#include "im/core/mail_entity.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace MailTesting {
namespace {

using CommonLang::Ref;

// The error every failing reply carries, and its member name.
constexpr int32_t kError = gamepb::AlreadyAwarded;
// Must stay the member name of kError: the tests look for the log prefix followed directly by this
// text, for example "Read Mail Error:AlreadyAwarded".
constexpr const char* kErrorName = "AlreadyAwarded";

class PlayerMailsRequestsTest : public MailModelTest {
 protected:
  // Registers the answers once per test. The handlers capture `this` and load `err` when they run,
  // so changing `err` later changes the next reply without registering again.
  PlayerMailsRequestsTest() {
    AnswerWithErr<gamepb::ReadMailReq, gamepb::ReadMailRep>();
    AnswerWithErr<gamepb::ReceiveAwardReq, gamepb::ReceiveAwardRep>();
    AnswerWithErr<gamepb::DeleteMailReq, gamepb::DeleteMailRep>();
    // The user id is filled in even when `err` is set. A caller that gets 0 on an error therefore
    // shows that the client looked at the error and did not just pass on an empty field.
    world.Answer<gamepb::MailReceiverNickCheckReq>([this](const gamepb::MailReceiverNickCheckReq&) {
      auto rep = std::make_shared<gamepb::MailReceiverNickCheckRep>();
      rep->set_err(static_cast<gamepb::ErrorCode>(err.load()));
      rep->set_userid(4242);
      return ChatTestWorld::Replies{rep};
    });
    // Echoes the requested id, so a test can tell that its own id travelled out and back. As with
    // the nickname check, the details are present in a failing reply too.
    world.Answer<gamepb::UserDetailInfoReq>([this](const gamepb::UserDetailInfoReq& req) {
      auto rep = std::make_shared<gamepb::UserDetailInfoRep>();
      rep->set_err(static_cast<gamepb::ErrorCode>(err.load()));
      rep->mutable_userdetailinfo()->set_userid(req.userid());
      rep->mutable_userdetailinfo()->set_nickname("Dee");
      return ChatTestWorld::Replies{rep};
    });
  }

  // Answers TReq with a TRep carrying the current `err`.
  template <class TReq, class TRep>
  void AnswerWithErr() {
    world.Answer<TReq>([this](const TReq&) {
      auto rep = std::make_shared<TRep>();
      rep->set_err(static_cast<gamepb::ErrorCode>(err.load()));
      return ChatTestWorld::Replies{rep};
    });
  }

  // A filed, stored, unread received mail of the inbox.
  Ref<ClientMail> Inbox(int64_t id) {
    Ref<ClientMail> mail = Record(ServerMail(id, 101));
    mails->ReceiveMail(mail);
    return mail;
  }

  // Stored by the test body and loaded inside the answer handlers; being atomic, it may be touched
  // from different threads. Zero stands for success.
  std::atomic<int32_t> err{0};
};

// Sends each request twice for the same mail, first failing and then succeeding. The second half
// also shows that a failed attempt leaves the mail in a state from which the request can be
// repeated.
TEST_F(PlayerMailsRequestsTest, EachRequestChangesNothingOnAnErrorAndActsOnSuccess) {
  struct Case {
    const char* name;
    const char* errorLog;  // null: the request logs nothing
    // Wraps calls with different parameters in one signature, so that the loop can treat reading,
    // claiming and both forms of deletion alike.
    std::function<void(PlayerMails&, const Ref<ClientMail>&, std::function<void()>)> send;
    std::function<bool(const Ref<ClientMail>&)> done;  // the success's effect on the mail
  };
  // Looks at the record in memory and at the stored row, because a request that updated just one
  // of them would bring the old status back from the other.
  const auto isRead = [](const Ref<ClientMail>& m) {
    return m->status == ClientMail::STATUS_READED &&
           IMSDKCenter::Instance().getMail(m->id)->status == ClientMail::STATUS_READED;
  };
  // A deleted mail has to be missing from three lookups: the IM store, the filed MailData and the
  // ClientMail by id. A leftover in one of them would fail the case.
  const auto isGone = [this](const Ref<ClientMail>& m) {
    return IMSDKCenter::Instance().getMail(m->id) == nullptr && mails->GetMailDataByID(m->id) == nullptr &&
           mails->GetClientMailByID(m->id) == nullptr;
  };
  // The reward case expects the same effect as reading: a successful claim also leaves the mail
  // marked as read.
  const Case cases[] = {
      {"read", "Read Mail Error:",
       [](PlayerMails& p, const Ref<ClientMail>& m, std::function<void()> cb) { p.ReqReadMail(m, cb); }, isRead},
      {"reward", "mail req reward Error:",
       [](PlayerMails& p, const Ref<ClientMail>& m, std::function<void()> cb) { p.ReqGetReward(m, cb); }, isRead},
      {"delete one", "Delete Mail Error:",
       [](PlayerMails& p, const Ref<ClientMail>& m, std::function<void()> cb) { p.ReqDeleteMail(m, cb, false); },
       isGone},
      {"delete a list", "Delete Mail Error:",
       [](PlayerMails& p, const Ref<ClientMail>& m, std::function<void()> cb) {
         // The element type is spelled out because make_shared cannot deduce an initializer list
         // from bare braces.
         p.ReqDeleteMail(std::make_shared<CommonLang::List<Ref<ClientMail>>>(std::initializer_list<Ref<ClientMail>>{m}),
                         cb, false);
       },
       isGone},
  };
  // Incremented before use, so the four cases get mails 101 to 104 and none sees a mail that an
  // earlier case read or deleted.
  int64_t id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<ClientMail> mail = Inbox(++id);
    int called = 0;
    err = kError;
    // Both delete cases log the same prefix. Without clearing, the second one would match the line
    // left by the first and stop waiting before its own reply was handled.
    log.Clear();
    c.send(*mails, mail, [&] { ++called; });
    // The log line is the sign that the failing reply has been handled. Checking `called` before
    // it appears would pass even if the callback were about to run.
    ASSERT_TRUE(Until([&] { return LogHas(std::string(c.errorLog) + kErrorName); }));
    EXPECT_EQ(called, 0);
    EXPECT_EQ(mail->status, ClientMail::STATUS_UNREAD);
    EXPECT_NE(mails->GetMailDataByID(mail->id), nullptr);

    err = 0;
    c.send(*mails, mail, [&] { ++called; });
    ASSERT_TRUE(Until([&] { return called == 1; }));
    EXPECT_TRUE(c.done(mail));
  }
  EXPECT_EQ(mails->GetUnreadCount(1), 0);  // two read, two deleted while unread

  // A code without a member name is logged by its number.
  err = 123456;
  // Comes after the unread count check because it files another unread mail. The callback is null
  // here, so the failing path has to cope without one.
  mails->ReqReadMail(Inbox(200), nullptr);
  EXPECT_TRUE(Until([&] { return LogHas("Read Mail Error:123456"); }));
}

// Three mails are sent for claiming but the reply names just those granted. The mails start with
// different flags to show that a grant adds a bit and does not overwrite the field.
TEST_F(PlayerMailsRequestsTest, OneClickReadsOnlyGrantedMailsAndKeepsTheirOtherFlagBits) {
  const Ref<ClientMail> collected = Inbox(1);
  mails->CollectMail(collected);  // flag 1, filed under the collected mails
  const Ref<ClientMail> waiting = Inbox(2);
  // Set on the shared record itself, so the request sees a bit that must still be there after the
  // grant.
  waiting->flag = ClientMail::FLAG_HAS_ITEMS;
  const Ref<ClientMail> refused = Inbox(3);
  std::vector<int64_t> granted;
  // Captures `granted` by reference: filling the vector later changes the next reply while the
  // handler stays registered.
  world.Answer<gamepb::OneClickReceiveAndReadReq>([&granted](const gamepb::OneClickReceiveAndReadReq&) {
    auto rep = std::make_shared<gamepb::OneClickReceiveAndReadRep>();
    for (int64_t id : granted) rep->add_revidlist(id);
    // A reward is sent even when no mail is granted. The missing callback in the first round
    // therefore depends on the empty id list, not on an empty reward list.
    gamepb::RewardItem* item = rep->add_rewardlist();
    item->set_id(7);
    item->set_num(500);
    return ChatTestWorld::Replies{rep};
  });
  // The list holds the same references as the three locals, so changes made by the request can be
  // read through them.
  const auto all = std::make_shared<CommonLang::List<Ref<ClientMail>>>(
      std::initializer_list<Ref<ClientMail>>{collected, waiting, refused});

  // Nothing granted: no callback, no change.
  int calls = 0;
  mails->ReqGetRewardAndRead(all, [&](const PlayerMails::RewardList&) { ++calls; });
  // Nothing is granted, so there is no callback to wait for; the wait is on the request's round
  // trip instead.
  ASSERT_TRUE(Roundtrip<gamepb::OneClickReceiveAndReadReq>(1));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(waiting->status, ClientMail::STATUS_UNREAD);
  EXPECT_EQ(world.Requests<gamepb::OneClickReceiveAndReadReq>()[0].idlist_size(), 3);

  granted = {2, 1};  // reply order does not matter
  int64_t rewardNum = 0;
  // Copies the amount out inside the callback and guards against an empty list, so that a missing
  // reward fails the later comparison and not the index.
  mails->ReqGetRewardAndRead(all, [&](const PlayerMails::RewardList& rewards) {
    ++calls;
    rewardNum = rewards.empty() ? 0 : rewards[0].num();
  });
  ASSERT_TRUE(Until([&] { return calls == 1; }));
  EXPECT_EQ(rewardNum, 500);
  // CollectMail left FLAG_COLLECT and the grant adds FLAG_NOTHAS_ITEMS. A plain assignment would
  // lose the first bit, and with it the mail's place among the collected ones.
  EXPECT_EQ(collected->flag, ClientMail::FLAG_COLLECT | ClientMail::FLAG_NOTHAS_ITEMS);
  EXPECT_EQ(IMSDKCenter::Instance().getMail(1)->flag, ClientMail::FLAG_COLLECT | ClientMail::FLAG_NOTHAS_ITEMS);
  // FLAG_HAS_ITEMS is kept beside FLAG_NOTHAS_ITEMS, so code that asks whether rewards remain
  // cannot rely on the first bit alone.
  EXPECT_EQ(waiting->flag, ClientMail::FLAG_HAS_ITEMS | ClientMail::FLAG_NOTHAS_ITEMS);
  EXPECT_EQ(IMSDKCenter::Instance().getMail(2)->status, ClientMail::STATUS_READED);
  // Mail 3 was in the request but not in the reply: being asked for is not enough to change it.
  EXPECT_EQ(refused->status, ClientMail::STATUS_UNREAD);
  EXPECT_EQ(refused->flag, 0);
  // Collecting took mail 1 out of the inbox count, reading took 2 out; 3 stays.
  EXPECT_EQ(mails->GetUnreadCount(1), 1);
}

// Runs both lookups under an error and then under success, collecting one answer per lookup and
// round. The callback runs in both rounds, unlike those of the mail requests above.
TEST_F(PlayerMailsRequestsTest, NicknameAndDetailChecksAnswerZeroOrNullOnAnError) {
  std::vector<int64_t> ids;
  std::vector<std::string> names;
  for (int32_t code : {kError, 0}) {
    err = code;
    mails->ReqCheckNick("Dee", [&](int64_t id) { ids.push_back(id); });
    mails->ReqCheckUserID(55, [&](const gamepb::UserDetailInfo* info) {
      // The info pointer is null after an error, so it has to be tested before use. On success the
      // text joins the nickname with the echoed id, giving "Dee/55".
      names.push_back(info == nullptr ? "null" : info->nickname() + "/" + std::to_string(info->userid()));
    });
    // The two replies may arrive in either order, so the wait ends when both vectors have grown:
    // to one entry after the error round, to two after the success round.
    ASSERT_TRUE(Until([&] { return ids.size() == names.size() && ids.size() == (code == 0 ? 2u : 1u); }));
  }
  EXPECT_EQ(ids, (std::vector<int64_t>{0, 4242}));
  EXPECT_EQ(names, (std::vector<std::string>{"null", "Dee/55"}));
  EXPECT_EQ(world.Requests<gamepb::MailReceiverNickCheckReq>()[0].usernick(), "Dee");
}

TEST_F(PlayerMailsRequestsTest, SendingFilesTheSentMailAndRecordsItsReceivers) {
  // Listening starts before the first send, so the single update expected at the end also proves
  // that the failed send published none.
  auto& updates = Listen("MailUpdate");
  mails->ReceiverInfos = {{9, "Cy"}, {6, "Bo"}};
  // The reply carries a complete mail even when `err` is set. An empty sent list after the failure
  // shows that the error is checked before the mail is filed.
  world.Answer<gamepb::SendMailReq>([this](const gamepb::SendMailReq& req) {
    auto rep = std::make_shared<gamepb::SendMailRep>();
    rep->set_err(static_cast<gamepb::ErrorCode>(err.load()));
    gamepb::Mail* mail = rep->mutable_mail();
    *mail = ServerMail(70, 101, kPlayer);
    mail->set_title(req.title());
    // The server reports the mail as unread, yet it is later expected as read in memory and in the
    // store: filing a sent mail sets the status itself.
    mail->set_isread(0);
    for (int64_t id : req.receiverid()) {
      gamepb::ReceiverInfo* to = mail->add_recinfo();
      to->set_id(id);
    }
    return ChatTestWorld::Replies{rep};
  });
  int sent = 0;
  err = kError;
  mails->ReqSendMail("Hi", "text", [&] { ++sent; }, false, 1);
  ASSERT_TRUE(Roundtrip<gamepb::SendMailReq>(1));
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(mails->GetSendMails()->Count(), 0);

  err = 0;
  // The last two arguments reach the request as isreply and sendtype.
  mails->ReqSendMail("Hi", "text", [&] { ++sent; }, true, 1);
  ASSERT_TRUE(Until([&] { return sent == 1; }));
  // Index 1 is the successful send; the failed one before it was recorded at index 0.
  const gamepb::SendMailReq req = world.Requests<gamepb::SendMailReq>()[1];
  EXPECT_EQ(std::vector<int64_t>(req.receiverid().begin(), req.receiverid().end()), (std::vector<int64_t>{6, 9}));
  EXPECT_TRUE(req.isreply());
  EXPECT_EQ(req.sendtype(), 1);
  const auto sentMails = mails->GetSendMails();
  ASSERT_EQ(sentMails->Count(), 1);
  EXPECT_EQ((*sentMails)[0]->Mail->status, ClientMail::STATUS_READED);
  EXPECT_EQ(IMSDKCenter::Instance().getMail(70)->status, ClientMail::STATUS_READED);
  std::vector<int64_t> contacts;
  for (const Ref<ContactPerson>& person : *mails->MailRecord->contactList) contacts.push_back(person->playerId);
  // Receivers went out as 6, 9 and stand here as 9, 6, with kPlayer last. The order matters to
  // whoever shows the contact list.
  EXPECT_EQ(contacts, (std::vector<int64_t>{9, 6, kPlayer}));
  Deliver();
  EXPECT_EQ(updates.size(), 1u);
}

// Collecting and cancelling complete before the call returns, which is why the callback count is
// checked at once, without a wait.
TEST_F(PlayerMailsRequestsTest, CollectingAndCancellingMoveTheMailBetweenCategories) {
  const Ref<ClientMail> mail = Inbox(1);
  int called = 0;
  mails->ReqCollectMail(mail, [&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_EQ(mails->GetMailsByType(MailBigTagEnum::MBMes)->Count(), 0);
  EXPECT_EQ(mails->GetMailsByType(MailBigTagEnum::MBSave)->Count(), 1);
  EXPECT_EQ(IMSDKCenter::Instance().getMail(1)->flag, ClientMail::FLAG_COLLECT);
  // A collected mail leaves the unread count. Cancelling brings the count back to 1, so collecting
  // did not mark the mail as read.
  EXPECT_EQ(mails->GetUnreadCount(1), 0);

  mails->CancelCollectMail(mail, [&] { ++called; });
  EXPECT_EQ(called, 2);
  EXPECT_EQ(mails->GetMailsByType(MailBigTagEnum::MBSave)->Count(), 0);
  EXPECT_EQ(mails->GetMailsByType(MailBigTagEnum::MBMes)->Count(), 1);
  EXPECT_EQ(mail->flag, 0);
  EXPECT_EQ(mails->GetUnreadCount(1), 1);
}

// First checks which contents count as mood data, then how several such mails are queued until
// they are finished.
TEST_F(PlayerMailsRequestsTest, WorkerMoodMailsWaitByQualityOnce) {
  struct Case {
    const char* content;
    bool data;
    int32_t quality, hungry, loyalty, social;
  };
  // The quality member decides: {"hungry":5} is a valid object but gives null without it. Other
  // missing members read as 0, as loyalty does in the first row. Broken text, an empty text and an
  // array give null as well and do not throw.
  const Case cases[] = {
      {R"({"quality":3,"hungry":5,"social":2})", true, 3, 5, 0, 2},
      {R"({"hungry":5})", false, 0, 0, 0, 0},
      {"not json", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
      {"[1]", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const Ref<WorkerCulltivateAwardData> data = PlayerMails::CheckMailWorkerMood(c.content);
    ASSERT_EQ(data != nullptr, c.data);
    if (data == nullptr) continue;
    EXPECT_EQ(std::vector<int32_t>({data->quality, data->hungry, data->loyalty, data->social}),
              std::vector<int32_t>({c.quality, c.hungry, c.loyalty, c.social}));
  }

  // Mails 1 and 3 both have quality 4, mail 2 has quality 2. The waiting list ends up as 2, 4: one
  // entry per quality, in ascending order and not in order of arrival.
  for (auto [id, quality] : {std::pair<int64_t, int>{1, 4}, {2, 2}, {3, 4}}) {
    gamepb::Mail mail = ServerMail(id, 301);
    mail.set_content(R"({"quality":)" + std::to_string(quality) + "}");
    mails->CheckMailIsWorkerMood(mail);
  }
  mails->CheckMailIsWorkerMood(ServerMail(4, 101));  // not a worker-mood config
  EXPECT_TRUE(mails->HadWorkerMoodReward);
  std::vector<int32_t> qualities;
  const PlayerMails::MoodRewardList waiting = mails->GetMoodRewardList();
  for (const auto& reward : *waiting) qualities.push_back(reward->quality);
  EXPECT_EQ(qualities, (std::vector<int32_t>{2, 4}));
  // Finishing drops the flag and the waiting rewards together, so the two cannot disagree
  // afterwards.
  mails->SetWorkerMoodFinish();
  EXPECT_FALSE(mails->HadWorkerMoodReward);
  EXPECT_EQ(mails->GetMoodRewardList()->Count(), 0);
}

TEST_F(PlayerMailsRequestsTest, PurchaseNoticesNameTheBoughtItem) {
  const auto data = std::make_shared<MailData>(Record(ServerMail(1, 801)));
  struct Case {
    int32_t type;
    int32_t payID;  // the test's gift type is payID / 100
    const char* text;
  };
  // The gift type picks the name source: 5 / 100 is 0, a depot; 101 gives 1, daily; 202 gives 2, a
  // pack; 303 gives 3, a limit pack. Mail type 22 accepts depots, so 105 finds no name there, and
  // 404 has a gift type without one. The notice is still built, with an empty name.
  const Case cases[] = {
      {22, 5, "You bought depot 5."},     {22, 105, "You bought ."},        {21, 101, "You bought daily 101."},
      {21, 202, "You bought pack 202."},  {21, 303, "You bought limit 303."}, {21, 404, "You bought ."},
      {52, 101, "You bought ."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payID);
    EXPECT_EQ(mails->GetPurchaseNotice(c.type, c.payID, 0, data), c.text);
  }
  // The colon in these texts is the full-width character, not the ASCII one; the search compares
  // the text exactly.
  EXPECT_TRUE(LogHas("Not Found GiftPackID：105"));
  EXPECT_TRUE(LogHas("Not Found GiftPackID：404"));
}

// Type 21 needs an "awards" member, and an empty array is enough. Type 57 passes with a bare
// object, while type 1 fails even with the member present. Unreadable content for type 61 counts
// as no awards.
TEST_F(PlayerMailsRequestsTest, RewardCheckFollowsTheMailType) {
  struct Case {
    int32_t type;
    const char* content;
    bool awards;
  };
  const Case cases[] = {
      {21, R"({"awards":[]})", true}, {21, "{}", false}, {61, "not json", false},
      {57, "{}", true},               {1, R"({"awards":[]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    gamepb::Mail server = ServerMail(1, 801);
    server.set_mailtype(c.type);
    server.set_content(c.content);
    EXPECT_EQ(mails->CheckAwards(std::make_shared<MailData>(Record(server))), c.awards);
  }
}

}  // namespace
}  // namespace MailTesting
