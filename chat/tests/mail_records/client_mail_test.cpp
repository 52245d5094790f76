// The mail record: conversion of a server mail, its stored text (written
// exactly, read back, old rows, refused texts) and its flag operations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "chat/mail/client_mail.h"
#include "im/core/im_json.h"
#include "im/core/mail_entity.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;

// The player's own id, handed to FromServerMail. A mail whose sender equals it is treated as sent
// by the player.
constexpr int64_t kMe = 500;

// A mail whose stored text is written out by hand from the format: no
// receivers, one reward, a count beyond 32 bits.
Ref<ClientMail> SystemMail() {
  auto m = std::make_shared<ClientMail>();
  m->title = "T";
  m->from = std::make_shared<ContactPerson>(7, "Ann", "G", "a", "f");
  m->mailType = MailTypeEnum::MT_System;
  // A new ClientMail already holds a MailTextBody, so the cast needs no check; code that changes
  // the default body must change this too.
  std::static_pointer_cast<MailTextBody>(m->mailBody)->content = "hi";
  m->mailConfigID = 9;
  m->personNameList = "";
  // 5000000000 does not fit in 32 bits; cut down it would read as 705032704, so a narrowed count
  // shows up in the tests.
  m->awards->Add(std::make_shared<MailAward>(3, 5000000000));
  return m;
}

// Contact and body are JSON texts stored as strings inside the outer JSON. The awards go one level
// deeper: a string holding an array of strings, each holding an object, hence the growing runs of
// backslashes. Key order and the absence of blanks count, because the tests compare the whole
// text.
constexpr const char* kSystemMailText =
    R"({"title":"T","from":"{\"playerId\":7,\"playerName\":\"Ann\",\"unionName\":\"G\",\"avatar\":\"a\",)"
    R"(\"headFrame\":\"f\"}","to":"","mailType":52,"mailBody":"{\"Content\":\"hi\"}","mailConfigID":9,)"
    R"("multiRecUserNames":"","awards":"[\"{\\\"ID\\\":3,\\\"Num\\\":5000000000}\"]"})";

// A row as another client wrote it: a receiver, escaped non-ASCII at every
// level and a control character in the body.
constexpr const char* kOldRow =
    R"({"title":"\u793C\u5305","from":"{\"playerId\":12,\"playerName\":\"Li\",\"unionName\":\"\",)"
    R"(\"avatar\":\"h3\",\"headFrame\":\"\"}","to":"[\"{\\\"playerId\\\":13,\\\"playerName\\\":\\\"\\\\u5F20\\\",)"
    R"(\\\"unionName\\\":\\\"U\\\",\\\"avatar\\\":\\\"\\\",\\\"headFrame\\\":\\\"\\\"}\"]","mailType":1,)"
    R"("mailBody":"{\"Content\":\"line1\\nline2\"}","mailConfigID":1001,"multiRecUserNames":"\u5F20","awards":""})";

// Copies the members one by one and leaves out the named key, so the result differs from the input
// by that one absence.
std::string Without(const std::string& text, const std::string& key) {
  const IMJsonValue all = IMJson::ParseObject(text);
  IMJsonValue less = IMJsonValue::Object();
  for (const auto& [name, value] : all.Members())
    if (name != key) less.Set(name, value);
  return IMJson::Write(less);
}

// Replaces a single top-level member. For nested parts such as "from" the value must itself be a
// string of JSON, otherwise the case would test the wrong type and not the wrong content.
std::string With(const std::string& text, const std::string& key, IMJsonValue value) {
  IMJsonValue all = IMJson::ParseObject(text);
  all.Set(key, std::move(value));
  return IMJson::Write(all);
}

// Gives each field its own value so that swapped fields are noticed, and uses ids, times and
// counts beyond 32 bits to catch narrowing.
TEST(ClientMailTest, ConvertsEveryFieldOfAServerMail) {
  gamepb::Mail s;
  s.set_id(1'700'000'000'001);
  s.set_senderid(42);
  s.set_sendtime(1'709'600'730'123);
  s.set_mailtype(1);
  s.set_isread(1);
  s.set_title("Hello");
  s.set_content("body text");
  s.set_sendername("Ann");
  s.set_unionname("Wolves");
  s.set_sendericon("icon7");
  s.set_sendericonframe("frame2");
  s.set_multirecusernames("Bob,Cy");
  s.set_mailcfgid(1001);
  s.set_awardrecv(true);
  // Two receivers are added and the second is checked, which also proves that the list keeps the
  // server's order.
  for (int64_t id : {43, 44}) {
    gamepb::ReceiverInfo* r = s.add_recinfo();
    r->set_id(id);
    r->set_name("n" + std::to_string(id));
    r->set_unionname("u");
    r->set_headicon("h");
    r->set_headiconframe("hf");
  }
  gamepb::Award* a = s.add_awards();
  // An award's key becomes ID and its value becomes Num. The type and end time are set to show
  // that they do not end up in either.
  a->set_type(4);
  a->set_key(301);
  a->set_value(6'000'000'000);
  a->set_endtime(99);

  const Ref<ClientMail> m = ClientMail::FromServerMail(s, kMe);
  EXPECT_EQ(m->id, 1'700'000'000'001);
  EXPECT_EQ(m->receiveTime, 1'709'600'730'123);
  EXPECT_EQ(m->mailType, MailTypeEnum::MT_Per_Personal);
  EXPECT_EQ(m->status, ClientMail::STATUS_READED);
  // Sender 42 is not the player, the mail is not collected and its award is already received, so
  // no flag applies.
  EXPECT_EQ(m->flag, 0);
  EXPECT_EQ(m->title, "Hello");
  EXPECT_EQ(m->mailConfigID, 1001);
  EXPECT_EQ(m->personNameList, "Bob,Cy");
  EXPECT_EQ(m->GetContent(), "body text");
  EXPECT_EQ(m->from->playerId, 42);
  EXPECT_EQ(m->from->playerName, "Ann");
  EXPECT_EQ(m->from->unionName, "Wolves");
  EXPECT_EQ(m->from->avatar, "icon7");
  EXPECT_EQ(m->from->headFrame, "frame2");
  // The send time goes to the mail's receiveTime; the contact's own recordTime stays 0.
  EXPECT_EQ(m->from->recordTime, 0);
  ASSERT_EQ(m->to->Count(), 2);
  EXPECT_EQ((*m->to)[1]->playerId, 44);
  EXPECT_EQ((*m->to)[1]->playerName, "n44");
  EXPECT_EQ((*m->to)[1]->headFrame, "hf");
  ASSERT_EQ(m->awards->Count(), 1);
  EXPECT_EQ((*m->awards)[0]->ID, 301);
  EXPECT_EQ((*m->awards)[0]->Num, 6'000'000'000);
  EXPECT_TRUE(m->IsPlayerMail());
}

// Covers the order in which the flag is chosen. The cases set no awards, so FLAG_HAS_ITEMS follows
// from awardrecv alone.
TEST(ClientMailTest, ConversionSetsFlagAndStatusByTheTable) {
  struct Case {
    int64_t sender;
    bool isReply;
    int32_t isCollect;
    bool awardRecv;
    int32_t isRead;
    int32_t flag;
    int32_t status;
  };
  // The sender is looked at first: the player's own mail gets FLAG_REPLY or FLAG_SEND. For other
  // senders the reply mark is ignored and isCollect 1 gives FLAG_COLLECT. After that an unreceived
  // award gives FLAG_HAS_ITEMS, and otherwise the flag is 0. isCollect 2 does not count as
  // collected, as the last row shows.
  const std::vector<Case> cases = {
      {kMe, true, 1, false, 1, ClientMail::FLAG_REPLY,
       1},  // the player's reply: sender wins over collect
      {kMe, false, 1, false, 0, ClientMail::FLAG_SEND, 0},  // the player's own mail
      {7, true, 1, false, 2, ClientMail::FLAG_COLLECT, 0},  // read state 2 counts as unread
      {7, false, 0, false, 1, ClientMail::FLAG_HAS_ITEMS, 1},
      {7, false, 0, true, 0, 0, 0},
      {7, false, 2, true, 1, 0, 1},
  };
  for (const Case& c : cases) {
    gamepb::Mail s;
    s.set_senderid(c.sender);
    s.set_isreply(c.isReply);
    s.set_iscollect(c.isCollect);
    s.set_awardrecv(c.awardRecv);
    s.set_isread(c.isRead);
    const Ref<ClientMail> m = ClientMail::FromServerMail(s, kMe);
    EXPECT_EQ(m->flag, c.flag) << "sender " << c.sender << " collect " << c.isCollect;
    EXPECT_EQ(m->status, c.status) << "isRead " << c.isRead;
  }
}

TEST(ClientMailTest, WritesTheStoredTextKeyByKeyAndReadsItBack) {
  const Ref<ClientMail> m = SystemMail();
  // Compares the complete text, so a reordered key or a changed escape fails here even if the
  // result would still read back.
  EXPECT_EQ(m->Encode(), kSystemMailText);

  ClientMail back;
  // The five row fields get distinct values before decoding, so that a decode which reset or
  // overwrote one of them would be seen.
  back.id = 77;
  back.receiveTime = 88;
  back.flag = 2;
  back.status = 1;
  back.timeStatus = 3;
  back.decode(kSystemMailText);
  EXPECT_EQ(back.title, "T");
  EXPECT_EQ(back.from->playerId, 7);
  EXPECT_EQ(back.from->headFrame, "f");
  EXPECT_EQ(back.to->Count(), 0);
  EXPECT_EQ(back.mailType, MailTypeEnum::MT_System);
  EXPECT_EQ(back.GetContent(), "hi");
  EXPECT_EQ(back.mailConfigID, 9);
  EXPECT_EQ(back.personNameList, "");
  ASSERT_EQ(back.awards->Count(), 1);
  EXPECT_EQ((*back.awards)[0]->Num, 5000000000);
  // The row carries these; the text leaves them alone.
  EXPECT_EQ(back.id, 77);
  EXPECT_EQ(back.receiveTime, 88);
  EXPECT_EQ(back.flag, 2);
  EXPECT_EQ(back.status, 1);
  EXPECT_EQ(back.timeStatus, 3);
}

TEST(ClientMailTest, EmptyReceiversAndRewardsAreEmptyStringsAndReadAsEmptyLists) {
  ClientMail m;
  m.mailConfigID = 4;
  const IMJsonValue text = IMJson::ParseObject(m.Encode().view());
  // An empty list is stored as an empty string, not as "[]". Rows are compared as text elsewhere,
  // so the two forms are not interchangeable.
  EXPECT_EQ(IMJson::ReadString(text, "to"), "");
  EXPECT_EQ(IMJson::ReadString(text, "awards"), "");
  ClientMail back;
  // The target starts with one receiver; a count of 0 afterwards shows that decoding replaces the
  // list and does not append to it.
  back.to->Add(std::make_shared<ContactPerson>());
  back.decode(m.Encode());
  EXPECT_EQ(back.to->Count(), 0);
  EXPECT_EQ(back.awards->Count(), 0);
}

// Guards rows that already exist: reading one and storing it again must not alter a byte.
TEST(ClientMailTest, ReadsAnOldRowAndWritesItBackUnchanged) {
  ClientMail m;
  m.decode(kOldRow);
  EXPECT_EQ(m.title, "\xE7\xA4\xBC\xE5\x8C\x85");
  EXPECT_EQ(m.mailType, MailTypeEnum::MT_Per_Personal);
  EXPECT_EQ(m.from->playerId, 12);
  EXPECT_EQ(m.from->unionName, "");
  ASSERT_EQ(m.to->Count(), 1);
  EXPECT_EQ((*m.to)[0]->playerId, 13);
  // This name is escaped inside a text that is itself nested twice, so it becomes a character only
  // when the innermost object is parsed.
  EXPECT_EQ((*m.to)[0]->playerName, "\xE5\xBC\xA0");
  EXPECT_EQ((*m.to)[0]->unionName, "U");
  EXPECT_EQ(m.GetContent(), "line1\nline2");
  EXPECT_EQ(m.mailConfigID, 1001);
  EXPECT_EQ(m.personNameList, "\xE5\xBC\xA0");
  EXPECT_EQ(m.awards->Count(), 0);
  EXPECT_EQ(m.Encode(), kOldRow);
}

// Decoding is all or nothing: a refused text must raise FormatException and leave the mail exactly
// as before.
TEST(ClientMailTest, RefusesAnUnreadableStoredTextAndStaysAsItWas) {
  // Apart from the first three, each text is a valid mail with one member spoiled, so the
  // exception can be traced to that member. Numbers given as strings are refused, and so are
  // strings given as numbers.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"not JSON", "{\"title\":"},
      {"an array", "[]"},
      {"contact not JSON", With(kSystemMailText, "from", IMJsonValue::String("x"))},
      {"contact without its id",
       With(kSystemMailText, "from", IMJsonValue::String(R"({"playerName":"A"})"))},
      {"receivers not an array", With(kSystemMailText, "to", IMJsonValue::String("{}"))},
      {"receiver not a string", With(kSystemMailText, "to", IMJsonValue::String("[1]"))},
      {"reward without its count",
       With(kSystemMailText, "awards", IMJsonValue::String(R"(["{\"ID\":3}"])"))},
      {"body without content", With(kSystemMailText, "mailBody", IMJsonValue::String("{}"))},
      {"type as a string", With(kSystemMailText, "mailType", IMJsonValue::String("52"))},
      {"config id as a string", With(kSystemMailText, "mailConfigID", IMJsonValue::String("9"))},
      {"title as a number", With(kSystemMailText, "title", IMJsonValue::Integer(5))},
      {"names as a number", With(kSystemMailText, "multiRecUserNames", IMJsonValue::Integer(5))},
  };
  // None of the eight keys is optional; even the ones that may be empty have to be present.
  for (const char* key : {"title", "from", "to", "mailType", "mailBody", "mailConfigID",
                          "multiRecUserNames", "awards"})
    cases.emplace_back(std::string("without ") + key, Without(kSystemMailText, key));

  for (const auto& [what, text] : cases) {
    const Ref<ClientMail> m = SystemMail();
    // Keeps the contact object itself. Equal text would not reveal that decode had swapped in an
    // equal copy before failing on a later member.
    const Ref<ContactPerson> from = m->from;
    EXPECT_THROW(m->decode(text), CommonLang::FormatException) << what;
    EXPECT_EQ(m->Encode(), kSystemMailText) << what;
    EXPECT_EQ(m->from, from) << what;
  }
}

// Texts no client writes but the JSON reader takes: each reads as that
// reader gives it, not as the common form would suggest.
TEST(ClientMailTest, ReadsUncommonButValidTextsAsTheJsonReaderDoes) {
  // Used for the first case, which rebuilds the start of the text by hand and takes the rest from
  // "from" onwards.
  const std::string base = kSystemMailText;
  // Changes the first occurrence of `from`, which must exist: otherwise find returns npos and
  // replace throws std::out_of_range. Passing a text as third argument lets two changes be
  // chained.
  const auto replaced = [](const std::string& from, const std::string& to, std::string text = kSystemMailText) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    Str title;
    int32_t mailType;
  };
  // A lone surrogate and a stray byte each become U+FFFD, written as EF BF BD, while a proper pair
  // becomes one four-byte character. 4294967297 is 2^32 + 1, so its low 32 bits give type 1. The
  // literal before "b" is split because b would otherwise be read as another hex digit.
  const Case cases[] = {
      {"blanks between tokens", "\t{ \"title\" : \"T\" ,\n" + base.substr(base.find("\"from\"")) + " \r\n", "T", 52},
      {"a name twice keeps the last", replaced(R"("title":"T")", R"("title":"A","title":"B")"), "B", 52},
      {"an escaped name", replaced(R"("title":"T")", R"("ti\u0074le":"E")"), "E", 52},
      {"a null title", replaced(R"("title":"T")", R"("title":null)"), Str(), 52},
      {"a lone surrogate", replaced(R"("title":"T")", R"("title":"a\uD800b")"), "a\xEF\xBF\xBD" "b", 52},
      {"a surrogate pair", replaced(R"("title":"T")", R"("title":"\uD83D\uDE00")"), "\xF0\x9F\x98\x80", 52},
      {"raw UTF-8", replaced(R"("title":"T")", "\"title\":\"\xE7\xA4\xBC\""), "\xE7\xA4\xBC", 52},
      {"a raw byte that is no UTF-8", replaced(R"("title":"T")", "\"title\":\"a\xFF\""), "a\xEF\xBF\xBD", 52},
      {"other escapes", replaced(R"("title":"T")", R"("title":"\'\/\b\f\t")"), "'/\b\f\t", 52},
      {"a type beyond 32 bits keeps its low bits", replaced(R"("mailType":52)", R"("mailType":4294967297)"), "T", 1},
      {"a member of no use, nested", replaced(R"("title":"T")", R"("x":{"y":[1.5,true,null]},"title":"T")"), "T", 52},
  };
  for (const Case& c : cases) {
    ClientMail m;
    ASSERT_NO_THROW(m.decode(c.text)) << c.what;
    EXPECT_EQ(m.title, c.title) << c.what;
    EXPECT_EQ(static_cast<int32_t>(m.mailType), c.mailType) << c.what;
    // The contact and the reward are checked in each case to show that one unusual member does not
    // disturb the reading of the others.
    EXPECT_EQ(m.from->playerName, "Ann") << c.what;
    ASSERT_EQ(m.awards->Count(), 1) << c.what;
    EXPECT_EQ((*m.awards)[0]->Num, 5000000000) << c.what;
  }

  // The nested texts the same way: a contact with a member of no use, a
  // null receivers list, a body whose content is null.
  ClientMail m;
  // The inner call turns "to" into null, then the outer one puts an unknown member in front of
  // playerId. A null list reads as empty, whereas a missing "to" is refused.
  m.decode(replaced(R"(\"playerId\":7)", R"(\"k\":[],\"playerId\":7)", replaced(R"("to":"")", R"("to":null)")));
  EXPECT_EQ(m.from->playerId, 7);
  EXPECT_EQ(m.to->Count(), 0);
  ClientMail n;
  // Content that is null is accepted and stays null; a body without the Content key is refused.
  n.decode(replaced(R"({\"Content\":\"hi\"})", R"({\"Content\":null})"));
  EXPECT_TRUE(n.GetContent().IsNull());
  // A null title is written as null and reads back so.
  n.title = Str();
  ClientMail back;
  back.decode(n.Encode());
  EXPECT_TRUE(back.title.IsNull());
  // The view refers to the temporary result of Encode, which lives until the end of this
  // statement, so the search has to happen within it.
  EXPECT_NE(n.Encode().view().find(R"("title":null)"), std::string_view::npos);
}

TEST(ClientMailTest, TheRowCarriesIdTimeStatusFlagAndTheText) {
  const Ref<ClientMail> m = SystemMail();
  m->id = 9'000'000'000;
  m->receiveTime = 1'709'600'730'000;
  m->status = ClientMail::STATUS_READED;
  m->flag = ClientMail::FLAG_HAS_ITEMS;
  // STATUS_DELETE goes into timeStatus, while the row is expected to carry `status`, here 1.
  m->timeStatus = ClientMail::STATUS_DELETE;
  const Ref<MailEntity> row = m->ToMailEntity();
  EXPECT_EQ(row->mailID, 9'000'000'000);
  EXPECT_EQ(row->receiveTime, 1'709'600'730'000);
  EXPECT_EQ(row->status, 1);
  EXPECT_EQ(row->flag, 2);
  // The row's content is the full encoded text, the same that decode takes.
  EXPECT_EQ(row->content, kSystemMailText);
}

TEST(ClientMailTest, CollectingAddsTheCollectBitAndReadingSetsTheStatus) {
  // The bit is combined with or, not added: 2 becomes 3 and 16 becomes 17, but 1 stays 1.
  // Collecting twice is therefore harmless.
  for (const auto& [before, after] :
       std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 3}, {1, 1}, {16, 17}}) {
    ClientMail m;
    m.flag = before;
    m.collectMail();
    EXPECT_EQ(m.flag, after) << before;
  }
  ClientMail m;
  m.readMail();
  EXPECT_EQ(m.status, ClientMail::STATUS_READED);
}

// Equality looks at playerId alone, so two contacts can be equal and still differ in name, union
// and pictures.
TEST(ClientMailTest, ContactsAreEqualByPlayerIdAndTheirTextLeavesTheRecordTime) {
  ContactPerson a(5, "A", "U", "x", "y");
  // Set so that its absence from the text means something; after the round trip the copy has 0
  // again.
  a.recordTime = 123;
  const ContactPerson b(5, "Other", "", "", "");
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(ContactPerson(6, "A", "U", "x", "y")));
  EXPECT_EQ(a.encodeToMail(),
            R"({"playerId":5,"playerName":"A","unionName":"U","avatar":"x","headFrame":"y"})");
  ContactPerson c;
  c.decodeByMail(a.encodeToMail());
  EXPECT_EQ(c.playerName, "A");
  EXPECT_EQ(c.recordTime, 0);
}

// Both directions throw, so a collect body can be neither written nor read through these calls. An
// implementation has to replace this test.
TEST(ClientMailTest, TheCollectBodyIsNotImplemented) {
  MailCollectBody body;
  EXPECT_THROW(body.encode(), CommonLang::NotImplementedException);
  EXPECT_THROW(body.decode("{}"), CommonLang::NotImplementedException);
}

}  // namespace
