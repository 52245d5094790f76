/*
 * Checks how the mail model takes in server mails: conversion to client records, the stored row
 * and acknowledgement, filing by category, and the contacts, tips and events that follow. Server
 * messages enter through GetNewClientMails, or through NotifyNewMail for a push; the tests then
 * read the IMSDKCenter rows, the acknowledgements and the model's lists. Conversion writes the
 * row, while AppendMail is the separate step that puts a record in a list. Acknowledgements,
 * pushes and events arrive later than the call that causes them, so WaitRequests, Until or Deliver
 * comes before the matching check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <google/protobuf/util/json_util.h>

#include <fstream>
#include <sstream>

#include "chat/mail/player_mail_record.h"
#include "im/core/im_json.h"
#include "tolvane_paths.h"
#include "chat/tests/mail/mail_model_world.h"
#include "im/core/mail_entity.h"
#include "net/server_main.h"

namespace MailTesting {
namespace {

using CommonLang::Ref;

class PlayerMailsArrivalTest : public MailModelTest {};

TEST_F(PlayerMailsArrivalTest, ConvertsStoresAndFilesByCategory) {
  struct Case {
    const char* name;
    int64_t id;
    int32_t cid;
    int64_t sender;
    // 1 converts to status 1 (read); both 0 and 2 convert to status 0 (unread), so a plain
    // non-zero test would get the first case wrong.
    int32_t isRead;
    int32_t isCollect;
    // False gives the first mail FLAG_HAS_ITEMS, but the collected mail, also false, carries
    // FLAG_COLLECT alone.
    bool awardRecv;
    // Outranks isCollect: the fifth case sets both and gets only FLAG_REPLY, hence category 5 and
    // not 4.
    bool isReply;
    int32_t status;    // stored and converted
    int32_t flag;
    int32_t category;  // where AppendMail files it; 0: nowhere
    // What AppendMail returns, which is not the same as being filed: collected and sent mails land
    // in categories 4 and 5 and still give false.
    bool appended;
  };
  const Case cases[] = {
      {"unread state 2, rewards waiting", 1, 101, 5, 2, 0, false, false, 0, ClientMail::FLAG_HAS_ITEMS, 1, true},
      {"read, rewards taken", 2, 201, 5, 1, 0, true, false, 1, 0, 2, true},
      {"collected", 3, 801, 5, 0, 1, false, false, 0, ClientMail::FLAG_COLLECT, 4, false},
      {"sent by the player", 4, 101, kPlayer, 1, 0, true, false, 1, ClientMail::FLAG_SEND, 5, false},
      {"a reply of the player", 5, 101, kPlayer, 1, 1, false, true, 1, ClientMail::FLAG_REPLY, 5, false},
      {"no config", 6, 0, 5, 0, 0, true, false, 0, 0, 0, false},
  };
  google::protobuf::RepeatedPtrField<gamepb::Mail> server;
  for (const Case& c : cases) {
    gamepb::Mail mail = ServerMail(c.id, c.cid, c.sender);
    mail.set_isread(c.isRead);
    mail.set_iscollect(c.isCollect);
    mail.set_awardrecv(c.awardRecv);
    mail.set_isreply(c.isReply);
    *server.Add() = mail;
  }
  const PlayerMails::ClientMailList converted = mails->GetNewClientMails(server);
  // The loop pairs converted entry i with case i, so it relies on the full count and on the
  // server's order being kept.
  ASSERT_EQ(converted->Count(), static_cast<int32_t>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const Ref<ClientMail>& mail = (*converted)[static_cast<int32_t>(i)];
    EXPECT_EQ(mail->status, c.status);
    EXPECT_EQ(mail->flag, c.flag);
    // AppendMail has not run for this id yet, so the row can only come from the conversion.
    const Ref<MailEntity> row = IMSDKCenter::Instance().getMail(c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->status, c.status);
    EXPECT_EQ(row->flag, c.flag);
    EXPECT_EQ(mails->AppendMail(mail), c.appended);
    const Ref<MailData> filed = mails->GetMailDataByID(c.id);
    if (c.category == 0) {
      EXPECT_EQ(filed, nullptr);
      EXPECT_EQ(mails->GetClientMailByID(c.id), nullptr);
    } else {
      ASSERT_NE(filed, nullptr);
      // Compares the pointers: the list holds the very record handed in, not an equal copy.
      EXPECT_EQ(filed->Mail, mail);
      const auto list = mails->GetMailsByType(static_cast<MailBigTagEnum>(c.category));
      EXPECT_TRUE(std::any_of(list->begin(), list->end(), [&](const Ref<MailData>& d) { return d->Mail == mail; }));
      EXPECT_EQ(mails->GetClientMailByID(c.id), mail);
    }
  }
  // Stored and acknowledged in one call; nothing filed by the conversion.
  EXPECT_TRUE(world.WaitRequests<gamepb::MailReceivedReq>(1));
  // Ids come in server order and include 6, which has no config and is filed nowhere: a mail is
  // acknowledged for being stored, not for being filed.
  EXPECT_EQ(Acks().front(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  // Only the new unread inbox entry counts.
  EXPECT_EQ(mails->GetUnreadCount(1), 1);
  EXPECT_EQ(mails->GetUnreadCount(2), 0);
  // The sent mail and the reply, ids 4 and 5, share this list.
  EXPECT_EQ(mails->GetSendMails()->Count(), 2);

  // Already stored: nothing new, and still one (empty) acknowledgement.
  const size_t waiting = world.server->Game().CallCount();
  // Known mails are told by their stored rows, not by the lists: id 6 was never filed and still
  // does not convert again.
  EXPECT_EQ(mails->GetNewClientMails(server)->Count(), 0);
  EXPECT_TRUE(world.WaitRequests<gamepb::MailReceivedReq>(2));
  EXPECT_TRUE(Acks().back().empty());
  // The server answers no acknowledgement: none leaves a handler waiting.
  EXPECT_EQ(world.server->Game().CallCount(), waiting);
}

// Two records with one id: the second takes the first one's place, so AppendMail returns false,
// the list stays at one entry and the unread count stays at 1.
TEST_F(PlayerMailsArrivalTest, FilingTheSameIdReplacesInPlaceAndOwnMailsStayOut) {
  const Ref<ClientMail> first = Record(ServerMail(10, 101));
  const Ref<ClientMail> again = Record(ServerMail(10, 101));
  EXPECT_TRUE(mails->AppendMail(first));
  EXPECT_FALSE(mails->AppendMail(again));
  const auto inbox = mails->GetMailsByType(MailBigTagEnum::MBMes);
  ASSERT_EQ(inbox->Count(), 1);
  EXPECT_EQ((*inbox)[0]->Mail, again);
  EXPECT_EQ(mails->GetClientMailByID(10), again);
  EXPECT_EQ(mails->GetUnreadCount(1), 1);

  // A received-looking mail whose sender is the account's player.
  const Ref<ClientMail> own = Record(ServerMail(11, 101, 5));
  // Set after the record was made from sender 5, so it lacks the sent flag that conversion gives
  // the player's own mails. Without that flag filing refuses it, where a flagged one would go to
  // category 5.
  own->from->playerId = kPlayer;
  EXPECT_FALSE(mails->AppendMail(own));
  EXPECT_EQ(mails->GetMailDataByID(11), nullptr);
}

TEST_F(PlayerMailsArrivalTest, PlayerMailsRecordTheirSenderButNeverThePlayerAsReceiver) {
  gamepb::Mail received = ServerMail(20, 101, 5);
  for (int64_t id : {kPlayer, int64_t{6}}) {
    gamepb::ReceiverInfo* to = received.add_recinfo();
    to->set_id(id);
    to->set_name("receiver " + std::to_string(id));
  }
  gamepb::Mail sent = ServerMail(21, 101, kPlayer);
  google::protobuf::RepeatedPtrField<gamepb::Mail> server;
  *server.Add() = received;
  *server.Add() = sent;
  mails->GetNewClientMails(server);

  std::vector<int64_t> contacts;
  for (const Ref<ContactPerson>& person : *mails->MailRecord->contactList) contacts.push_back(person->playerId);
  // The order reads newest first: 5 as sender of mail 20, then 6 as its receiver, then the player
  // as sender of mail 21.
  EXPECT_EQ(contacts, (std::vector<int64_t>{kPlayer, 6, 5}));
  // Both ids are noted in server order, the player's own sent mail included.
  const auto& ids = *mails->MailRecord->newMailID;
  EXPECT_EQ(std::vector<int64_t>(ids.begin(), ids.end()), (std::vector<int64_t>{20, 21}));
}

TEST_F(PlayerMailsArrivalTest, APushSkipsATypeZeroMailAndKeepsTheRest) {
  auto& updates = Listen("MailUpdate");
  auto& notified = Listen("NotifyNewMail");
  gamepb::NewMailS2C push;
  *push.add_mail() = ServerMail(31, 101);
  gamepb::Mail unknown = ServerMail(32, 101);
  unknown.set_mailtype(0);
  *push.add_mail() = unknown;
  *push.add_mail() = ServerMail(33, 381);
  // The script layer hands the push to the model.
  int handled = 0;
  ServerMain::Catch<gamepb::NewMailS2C>([&](const gamepb::NewMailS2C& s2c) {
    mails->NotifyNewMail(s2c);
    // Counted after NotifyNewMail returns, so once the wait below sees 1 the model has finished
    // with the push.
    ++handled;
  });
  ASSERT_TRUE(world.Push(push));
  ASSERT_TRUE(Until([&] { return handled == 1; }));

  EXPECT_NE(IMSDKCenter::Instance().getMail(31), nullptr);
  EXPECT_EQ(IMSDKCenter::Instance().getMail(32), nullptr);
  EXPECT_NE(IMSDKCenter::Instance().getMail(33), nullptr);
  ASSERT_TRUE(world.WaitRequests<gamepb::MailReceivedReq>(1));
  EXPECT_EQ(Acks(), (std::vector<std::vector<int64_t>>{{31, 33}}));
  EXPECT_TRUE(LogHas("Mail Type Not Found :0")) << ::testing::PrintToString(log.Lines());
  // One tip for the one item-overflow mail.
  ASSERT_EQ(tips->shown.size(), 1u);
  EXPECT_EQ(tips->shown[0].lang, PlayerMails::kItemMoreTipLanguage);
  EXPECT_FLOAT_EQ(tips->shown[0].time, 0.25f);
  EXPECT_EQ(tips->shown[0].type, "Warning");

  Deliver();
  // One event for the whole push, although two mails were kept.
  EXPECT_EQ(updates.size(), 1u);
  ASSERT_EQ(notified.size(), 1u);
  ASSERT_NE(notified[0], nullptr);
  ASSERT_EQ(notified[0]->Length(), 1);
  // The event carries an argument array whose single element is the list of mails that caused the
  // tip; 31 was kept too but is not in it.
  const auto tipped =
      std::dynamic_pointer_cast<CommonLang::List<Ref<ClientMail>>>((*notified[0])[0].ObjectRef());
  ASSERT_NE(tipped, nullptr);
  ASSERT_EQ(tipped->Count(), 1);
  EXPECT_EQ((*tipped)[0]->id, 33);
}

TEST_F(PlayerMailsArrivalTest, ContactsComeFromThePreferenceStoreOfThePlayer) {
  PlayerMailRecord record;
  record.lastMailTime = 123;
  record.appendContactPerson(std::make_shared<ContactPerson>(8, "Bo", "", "", ""));
  // Writes the text to the preference store under a key that ends in the player's id.
  mails->MailSet(record.encode().str());
  EXPECT_EQ(Platform::Device::CurrentPreferences().GetString("PlayerMailSet 77"), record.encode().str());

  // Another player's text is another key.
  DataMain::userID = 78;
  EXPECT_EQ(mails->MailSet(), "");
  // The key follows DataMain::userID at the time of the call, so the id has to be back before the
  // next model loads its record.
  DataMain::userID = kPlayer;

  const auto fresh = std::make_shared<PlayerMails>();
  EXPECT_EQ(fresh->MailRecord->lastMailTime, 123);
  ASSERT_EQ(fresh->MailRecord->contactList->Count(), 1);
  // Changes only the record in memory; without another MailSet the store still holds contact 8
  // alone.
  mails->MailRecord->appendContactPerson(std::make_shared<ContactPerson>(9, "Cy", "", "", ""));
  mails->Release();  // rebuilt from the stored text: unsaved contacts go
  ASSERT_EQ(mails->MailRecord->contactList->Count(), 1);
  EXPECT_EQ((*mails->MailRecord->contactList)[0]->playerId, 8);
}

// The demo's server mails: `mails` (a mail list) and `push` (a new-mail
// push whose second mail has type 0), in protobuf JSON form.
TEST_F(PlayerMailsArrivalTest, TheDemoMailListConvertsAndItsPushLosesOnlyTheBadMail) {
  std::ifstream file(std::filesystem::path(tolvane::paths::Testdata()) / "chat" / "mails.json");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  const IMJsonValue doc = IMJson::ParseObject(text.str());
  // Each item is written back to JSON text because the protobuf parser takes text. A failed ASSERT
  // leaves only this lambda, and the test body runs on.
  const auto read = [&](std::string_view key, google::protobuf::RepeatedPtrField<gamepb::Mail>& out) {
    for (const IMJsonValue& item : doc.Find(key)->Items())
      ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(IMJson::Write(item), out.Add()).ok());
  };
  google::protobuf::RepeatedPtrField<gamepb::Mail> list;
  google::protobuf::RepeatedPtrField<gamepb::Mail> pushed;
  read("mails", list);
  read("push", pushed);
  ASSERT_GE(list.size(), 10);
  ASSERT_EQ(pushed.size(), 3);
  EXPECT_EQ(pushed[1].mailtype(), 0);

  const PlayerMails::ClientMailList converted = mails->GetNewClientMails(list);
  ASSERT_EQ(converted->Count(), list.size());
  // Each kind must turn up at least once somewhere in the list; one mail may count for several.
  bool receivers = false, awards = false, sent = false, collected = false;
  for (const Ref<ClientMail>& mail : *converted) {
    receivers = receivers || mail->to->Count() >= 2;
    awards = awards || mail->awards->Count() >= 2;
    sent = sent || (mail->flag & (ClientMail::FLAG_SEND | ClientMail::FLAG_REPLY)) != 0;
    // Equality, unlike the mask above: the mail must carry the collect flag and no other.
    collected = collected || mail->flag == ClientMail::FLAG_COLLECT;
  }
  EXPECT_TRUE(receivers && awards && sent && collected);

  gamepb::NewMailS2C push;
  *push.mutable_mail() = pushed;
  mails->NotifyNewMail(push);
  EXPECT_NE(IMSDKCenter::Instance().getMail(pushed[0].id()), nullptr);
  // The list converted above is already stored, so this also needs the bad mail's id to be absent
  // from "mails".
  EXPECT_EQ(IMSDKCenter::Instance().getMail(pushed[1].id()), nullptr);
  EXPECT_NE(IMSDKCenter::Instance().getMail(pushed[2].id()), nullptr);
}

}  // namespace
}  // namespace MailTesting
