// Messages: building from the protocol record, the body decoded once by
// type, the session-list text, copying from another message, the thumbs-up
// list, the debug text and the JSON forms of the id lists.

#include "im/core/message.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "im/core/custom_body.h"
#include "im/core/im_channel_entity.h"
#include "im/core/system_message.h"
#include "im/core/text_body.h"
#include "im/core/uuid.h"
#include "protocol/impb/chat.pb.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Checks the message record by itself, with no store or server involved. Protocol records enter
// through Message::Create, raw content is decoded on the first getBody call and kept in the body
// field, and id lists pass in and out as JSON text. The entity hooks and the uuid source are
// shared by the whole process, so the fixture puts them back around each test. The helper turns an
// id list into a vector so that one expectation compares it whole; a null list also becomes an
// empty vector, so tests that care about null check the pointer itself.
std::vector<int64_t> MessageIdsOf(const Ref<Message::IdList>& list) {
  if (!list) return {};
  return {list->begin(), list->end()};
}

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { IMEntityHooks::ResetForTests(); }
  // The uuid source is put back here and not at the end of the test that replaces it, so a failed
  // assertion there cannot leave later tests with fixed ids.
  void TearDown() override {
    IMEntityHooks::ResetForTests();
    MessageUuid::ResetForTests();
  }
};

TEST_F(MessageTest, CreateCopiesTheRecordAndGivesAPresentMentionList) {
  impb::IMMessage pb;
  pb.set_messageid("m1");
  pb.set_messagetime(1234);
  pb.set_from(9);
  pb.set_channelid("c1");
  pb.set_content("{\"content\":\"hi\"}");
  pb.set_messagetype(impb::ChatMessageType(3));
  pb.set_operatetype(impb::MessageOperateType(2));
  pb.set_operatemessageid("m0");
  pb.set_likecount(5);
  pb.set_operatoruid(11);
  pb.set_targetuid(12);
  pb.set_systemwordtype(impb::SystemMessageType(4));
  pb.set_expanduserinfo("{\"GameUserID\":1}");

  Ref<Message> m = Message::Create(pb);
  EXPECT_EQ(m->messageId, "m1");
  EXPECT_EQ(m->messageTime, 1234);
  EXPECT_EQ(m->fromUid, 9);
  EXPECT_EQ(m->channelId, "c1");
  EXPECT_EQ(m->content, "{\"content\":\"hi\"}");
  EXPECT_EQ(m->messageType, 3);
  EXPECT_EQ(m->flag, 2);
  // Flag 2 alone decides this: the record named no users, and the thumbs-up list is still null
  // below.
  EXPECT_TRUE(m->hasThumbsUp());
  EXPECT_EQ(m->flagMsgId, "m0");
  EXPECT_EQ(m->operatorUid, 11);
  EXPECT_EQ(m->targetUid, 12);
  EXPECT_EQ(m->systemWordType, 4);
  EXPECT_EQ(m->GameUserInfo, "{\"GameUserID\":1}");
  EXPECT_EQ(m->status, Message::STATUS_SENDING);
  // The like count of 5 does not produce a list; only the ids of users would fill one.
  EXPECT_EQ(m->thumbsUpUserList, nullptr);
  // A record without mentions yields an empty list, not null, so a reader of a created message can
  // walk it without a null check.
  ASSERT_NE(m->aitList, nullptr);
  EXPECT_EQ(m->aitList->Count(), 0);

  pb.add_aitlist(4);
  pb.add_aitlist(5);
  EXPECT_EQ(MessageIdsOf(Message::Create(pb)->aitList), (std::vector<int64_t>{4, 5}));

  // A message made directly differs from a created one: its mention list starts as null.
  Message made;
  EXPECT_EQ(made.aitList, nullptr);
  EXPECT_EQ(made.content, "");
  EXPECT_EQ(made.flagMsgId, "");
  EXPECT_EQ(made.status, Message::STATUS_SENDING);
}

TEST_F(MessageTest, GetBodyPicksTheKindByTypeAndDecodesOnce) {
  // A null isKind marks a type without a body class. For those getBody gives null and bodyContent
  // falls back to the raw content.
  struct Case {
    int32_t type;
    const char* content;
    bool (*isKind)(const Ref<BaseBody>&);
  } cases[] = {
      {Message::TYPE_TEXT, R"({"content":"hi"})", [](const Ref<BaseBody>& b) { return !!std::dynamic_pointer_cast<TextBody>(b); }},
      {Message::TYPE_CUSTOM, R"({"customType":"t","content":"c"})", [](const Ref<BaseBody>& b) { return !!std::dynamic_pointer_cast<CustomBody>(b); }},
      {Message::TYPE_SYSTEM, R"({"type":1,"content":"s"})", [](const Ref<BaseBody>& b) { return !!std::dynamic_pointer_cast<SystemBody>(b); }},
      {Message::TYPE_IMAGE, R"({"url":"u"})", nullptr},
      {Message::TYPE_AUDIO, R"({"url":"u"})", nullptr},
      {Message::TYPE_VEDIO, R"({"url":"u"})", nullptr},
      {42, "x", nullptr},
  };
  for (const Case& c : cases) {
    Message m;
    m.messageType = c.type;
    m.content = c.content;
    Ref<BaseBody> b = m.getBody();
    if (c.isKind == nullptr) {
      EXPECT_EQ(b, nullptr) << c.type;
      EXPECT_EQ(m.body, nullptr);
      EXPECT_EQ(m.bodyContent(), c.content);
      continue;
    }
    ASSERT_TRUE(c.isKind(b)) << c.type;
    EXPECT_EQ(m.body, b);
    // Content changed after the first decode is not seen: getBody returns the same object, and
    // bodyContent encodes that object instead of the new text. Code that changes content must do
    // so before the body is first asked for.
    m.content = R"({"content":"later"})";
    EXPECT_EQ(m.getBody(), b);
    EXPECT_EQ(m.bodyContent(), b->encode());
  }

  // The type is left at its default, which decodes as text. The JSON lacks its closing quote and
  // brace, and the result is still a text body, with a star as its content, so callers do not get
  // null for broken text.
  Message text;
  text.content = R"({"content":"hi)";
  auto tb = std::dynamic_pointer_cast<TextBody>(text.getBody());
  ASSERT_NE(tb, nullptr);
  EXPECT_EQ(tb->content, "*");
}

TEST_F(MessageTest, SessionContentByType) {
  // Text shows its decoded content, so the JSON escape for U+00E9 comes out as the two UTF-8 bytes
  // C3 A9. Image and audio show a fixed label whatever their content is, and the other three types
  // show nothing.
  struct Case {
    int32_t type;
    const char* content;
    const char* shown;
  } cases[] = {
      {Message::TYPE_TEXT, R"({"content":"h\u00E9"})", "h\xC3\xA9"},
      {Message::TYPE_IMAGE, "u", "[图片]"},
      {Message::TYPE_AUDIO, "u", "[语音]"},
      {Message::TYPE_CUSTOM, R"({"customType":"t","content":"c"})", ""},
      {Message::TYPE_SYSTEM, R"({"type":0,"content":"s"})", ""},
      {Message::TYPE_VEDIO, "u", ""},
  };
  for (const Case& c : cases) {
    Message m;
    m.messageType = c.type;
    m.content = c.content;
    EXPECT_EQ(m.sessionContent(), c.shown) << c.type;
  }
  // The label is fetched from the hooks when sessionContent runs, so a replaced hook takes effect
  // without touching the message.
  IMEntityHooks::Current().FlagImage = [] { return Str("[img]"); };
  Message image;
  image.messageType = Message::TYPE_IMAGE;
  EXPECT_EQ(image.sessionContent(), "[img]");
}

TEST_F(MessageTest, UpdateCopiesTheChangeableFieldsWithNewLists) {
  // The target starts with values in the fields that Update must leave alone, and with a mention
  // list that it must drop.
  Message target;
  target.messageId = "keep";
  target.channelId = "c";
  target.operatorUid = 1;
  target.targetUid = 2;
  target.systemWordType = 3;
  target.GameUserInfo = "profile";
  target.aitList = New<Message::IdList>();
  target.aitList->Add(99);

  Message from;
  from.messageId = "other";
  from.fromUid = 5;
  from.content = Str();
  from.messageTime = 6;
  from.messageType = Message::TYPE_CUSTOM;
  from.status = Message::STATUS_SUCCESS;
  from.thumbsUpUserList = New<Message::IdList>();
  from.thumbsUpUserList->Add(7);
  from.flag = Message::FLAG_REPLY;
  from.flagMsgId = "r";
  target.Update(from);

  EXPECT_EQ(target.messageId, "keep");
  EXPECT_EQ(target.channelId, "c");
  EXPECT_EQ(target.operatorUid, 1);
  EXPECT_EQ(target.targetUid, 2);
  EXPECT_EQ(target.systemWordType, 3);
  EXPECT_EQ(target.GameUserInfo, "profile");
  EXPECT_EQ(target.fromUid, 5);
  EXPECT_EQ(target.content, "");  // a null content arrives as empty text
  EXPECT_EQ(target.messageTime, 6);
  EXPECT_EQ(target.messageType, Message::TYPE_CUSTOM);
  EXPECT_EQ(target.status, Message::STATUS_SUCCESS);
  // The source has no mention list, so the old one with 99 is removed; Update replaces lists and
  // does not merge them.
  EXPECT_EQ(target.aitList, nullptr);
  ASSERT_NE(target.thumbsUpUserList, nullptr);
  // The ids are equal but the list object is a new one, so a later addThumbsUpUserId on either
  // message does not show up in the other.
  EXPECT_NE(target.thumbsUpUserList, from.thumbsUpUserList);
  EXPECT_EQ(MessageIdsOf(target.thumbsUpUserList), (std::vector<int64_t>{7}));
  EXPECT_EQ(target.flag, Message::FLAG_REPLY);
  EXPECT_EQ(target.flagMsgId, "r");

  // Source and target are the same object here, so Update must not clear a field before it has
  // read it.
  target.Update(target);
  EXPECT_EQ(target.fromUid, 5);
}

TEST_F(MessageTest, ThumbsUpListMadeOnceWithoutRepeats) {
  Message m;
  // The first call creates the list from null. Adding 3, 4 and 3 again leaves 3 and 4 in the order
  // they first came.
  m.addThumbsUpUserId(3);
  m.addThumbsUpUserId(4);
  m.addThumbsUpUserId(3);
  EXPECT_EQ(MessageIdsOf(m.thumbsUpUserList), (std::vector<int64_t>{3, 4}));
  // Adding users does not set the flag, and hasThumbsUp looks only at the flag, so the two have to
  // be kept in step by the caller.
  EXPECT_FALSE(m.hasThumbsUp());
  // Flags combine as bits; a reply that also has thumbs-ups must still be recognised.
  m.flag = Message::FLAG_THUMBS_UP | Message::FLAG_REPLY;
  EXPECT_TRUE(m.hasThumbsUp());
}

TEST_F(MessageTest, ToStringHasTheDebugShape) {
  Message m;
  m.messageId = "m1";
  m.channelId = "c1";
  m.fromUid = -3;
  m.messageType = Message::TYPE_IMAGE;
  m.content = "u";
  m.messageTime = 8;
  m.status = Message::STATUS_SUCCESS;
  // Compared character for character: type and status appear as plain numbers, and the text ends
  // right after the status.
  EXPECT_EQ(m.ToString(),
            "{ messageId : m1 sessionId : c1 from : -3 content : u messageTime : 8 messageType : 1 status : 1");
}

TEST_F(MessageTest, IdListsAsJsonArrays) {
  Message m;
  // A null list gives a null string, while an empty list gives a pair of brackets further down, so
  // the two states stay apart in the JSON form.
  EXPECT_TRUE(m.toJsonAitList().IsNull());
  // The last id is 2 to the power of 53 plus 1, the first whole number a double cannot hold. It
  // would come back as 9007199254740992 if ids passed through floating point.
  m.parseAitList("[1,-2,9007199254740993]");
  EXPECT_EQ(m.toJsonAitList(), "[1,-2,9007199254740993]");
  m.parseThumbsUpList("[]");
  ASSERT_NE(m.thumbsUpUserList, nullptr);
  EXPECT_EQ(m.toJsonThumbsUpList(), "[]");
  // Text that is not a complete array, such as an object or a cut-off list, leaves a null list,
  // not an empty or partly filled one.
  for (const char* absent : {"", "{\"a\":1}", "[1,"}) {
    m.parseAitList(absent);
    EXPECT_EQ(m.aitList, nullptr) << absent;
  }
  m.parseAitList(Str());
  EXPECT_EQ(m.aitList, nullptr);
}

TEST_F(MessageTest, CreateMessageIdTakesANewUuid) {
  Message m;
  m.createMessageId();
  // The fixed 4 is the uuid version, and the 8, 9, a or b that opens the fourth group is the
  // variant, as in a random version 4 uuid.
  EXPECT_TRUE(std::regex_match(m.messageId.str(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << m.messageId;
  Message n;
  n.createMessageId();
  EXPECT_NE(m.messageId, n.messageId);

  // A source with known bytes, F0 up to FF, makes the next id predictable.
  MessageUuid::SetSource([] {
    MessageUuid::Bytes b{};
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0xF0 + i);
    return b;
  });
  m.createMessageId();
  // Two bytes differ from the source: F6 becomes 46 because the version takes its upper half, and
  // F8 becomes b8 because the variant replaces its top two bits with 10.
  EXPECT_EQ(m.messageId, "f0f1f2f3-f4f5-46f7-b8f9-fafbfcfdfeff");
  // Format writes the bytes as given, so the version and variant bits must be set before it is
  // called.
  EXPECT_EQ(MessageUuid::Format(MessageUuid::Bytes{}), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
