/*
 * Checks locally built system messages and the payload records that travel as JSON text. The
 * builders take the sender from the static CurrentUserProvider, so the fixture installs one that
 * answers 77 and removes it afterwards. The payload records need no such state: they encode to
 * text and parse back, throwing FormatException when a key is missing or has the wrong type.
 */
#include "im/core/system_message.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/lang/exceptions.h"
#include "im/core/message.h"

namespace {

using CommonLang::Str;

class SystemMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemMessage::CurrentUserProvider = [] { return int64_t{77}; };
  }
  void TearDown() override { SystemMessage::ResetForTests(); }
};

TEST_F(SystemMessageTest, BuildersMakeLocalSystemMessages) {
  struct Case {
    const char* name;
    CommonLang::Ref<Message> message;
    int32_t bodyType;
    const char* content;
  };
  const Case cases[] = {
      {"text", SystemMessage::CreateTextSystemMsg(Str("s1"), Str("hello")), SystemBody::TYPE_TEXT,
       R"({"type":0,"content":null})"},
      {"thumbs-up", SystemMessage::CreateSystemThumbsUpMsg(Str("ann"), Str("m9"), Str("s1")),
       SystemBody::TYPE_THUMBS_UP, R"({"type":1,"content":null})"},
  };
  for (const Case& c : cases) {
    // Both builders leave the time at 0 and the status at sending, so a new message does not yet
    // carry a send time.
    const Message& m = *c.message;
    EXPECT_EQ(m.messageType, Message::TYPE_SYSTEM) << c.name;
    EXPECT_EQ(m.channelId, "s1") << c.name;
    EXPECT_EQ(m.fromUid, 77) << c.name;
    EXPECT_EQ(m.messageId.size(), 36u) << c.name;
    EXPECT_EQ(m.messageTime, 0) << c.name;
    EXPECT_EQ(m.status, Message::STATUS_SENDING) << c.name;
    EXPECT_EQ(m.content, c.content) << c.name;
    // The message holds its body through a base type; the cast must succeed before the fields
    // below are dereferenced, hence the ASSERT.
    const auto body = std::dynamic_pointer_cast<SystemBody>(m.body);
    ASSERT_NE(body, nullptr) << c.name;
    EXPECT_EQ(body->type, c.bodyType) << c.name;
    EXPECT_TRUE(body->content.IsNull()) << c.name;
    // The stored form reads back as an unset text.
    SystemBody back;
    // Decoding does not restore the null: a stored null content comes back as the placeholder text
    // "*".
    back.decode(m.content);
    EXPECT_EQ(back.content, "*") << c.name;
  }
  EXPECT_NE(cases[0].message->messageId, cases[1].message->messageId);
}

TEST_F(SystemMessageTest, SenderIsZeroWithoutALoggedInUser) {
  // SetUp has already installed a provider, so it is removed here to reach the case where none
  // answers and the sender falls back to 0.
  SystemMessage::ResetForTests();
  EXPECT_EQ(SystemMessage::CreateTextSystemMsg(Str("s"), Str("x"))->fromUid, 0);
}

TEST(SystemPayloadTest, RecordsEncodeWithEscapesAndParseBack) {
  const auto text = SystemTextBody::Create(Str("h\xC3\xA9 \"q\""));
  EXPECT_EQ(text->Encode(), R"({"text":"h\u00E9 \"q\""})");
  EXPECT_EQ(SystemTextBody::Parse(text->Encode())->text, "h\xC3\xA9 \"q\"");

  const auto thumbs = SystemThumbsUpBody::Create(Str("ann"), Str("m-1"));
  EXPECT_EQ(thumbs->Encode(), R"({"userName":"ann","messageId":"m-1"})");
  const auto back = SystemThumbsUpBody::Parse(thumbs->Encode());
  EXPECT_EQ(back->userName, "ann");
  EXPECT_EQ(back->messageId, "m-1");
}

TEST(SystemPayloadTest, DecodeFailsOnMissingKeysAndMalformedText) {
  // A null is refused here as firmly as a number or a missing key.
  const char* badText[] = {"{}", R"({"text":1})", R"({"text":null})", "x", ""};
  for (const char* json : badText) {
    EXPECT_THROW(SystemTextBody::Parse(Str(json)), CommonLang::FormatException) << json;
  }
  // Each of the first two records lacks one of the two required keys; the last is valid JSON but
  // not an object.
  const char* badThumbs[] = {R"({"userName":"a"})", R"({"messageId":"m"})", "[]"};
  for (const char* json : badThumbs) {
    EXPECT_THROW(SystemThumbsUpBody::Parse(Str(json)), CommonLang::FormatException) << json;
  }
}

}  // namespace
