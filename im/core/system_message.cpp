#include "im/core/system_message.h"

#include "base/lang/exceptions.h"
#include "im/core/im_json.h"
#include "im/core/message.h"
#include "im/core/text_body.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

Str SystemBody::ToString() const {
  return Str("SystemBody : ") + encode();
}

void SystemBody::decode(const Str& text) {
  // `type` is not read back: the screens tell the kinds apart by the
  // message's system word type.
  TextBody reader;
  reader.decode(text);
  content = reader.content;
}

Str SystemBody::encode() const {
  std::string json = "{\"type\":" + std::to_string(type) + ",\"content\":";
  IMJson::AppendString(json, content);
  json.push_back('}');
  return Str(IMJson::RawNonAscii(json));
}

namespace system_message_internal {

Str TextMember(const IMJsonValue& object, std::string_view key) {
  const IMJsonValue* value = object.Find(key);
  if (value == nullptr || !value->IsString()) {
    throw CommonLang::FormatException("JSON: missing text member \"" + std::string(key) + "\"");
  }
  return Str(value->AsString());
}

}  // namespace system_message_internal

Ref<SystemTextBody> SystemTextBody::Create(const Str& text) {
  auto body = New<SystemTextBody>();
  body->text = text;
  return body;
}

Ref<SystemTextBody> SystemTextBody::Parse(const Str& json) {
  auto body = New<SystemTextBody>();
  body->Decode(json);
  return body;
}

void SystemTextBody::Decode(const Str& content) {
  const IMJsonValue object = IMJson::ParseObject(content.view());
  text = system_message_internal::TextMember(object, "text");
}

Str SystemTextBody::Encode() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("text", IMJsonValue::String(text));
  return Str(IMJson::Write(object));
}

Ref<SystemThumbsUpBody> SystemThumbsUpBody::Create(const Str& userName, const Str& messageId) {
  auto body = New<SystemThumbsUpBody>();
  body->userName = userName;
  body->messageId = messageId;
  return body;
}

Ref<SystemThumbsUpBody> SystemThumbsUpBody::Parse(const Str& json) {
  auto body = New<SystemThumbsUpBody>();
  body->Decode(json);
  return body;
}

void SystemThumbsUpBody::Decode(const Str& content) {
  const IMJsonValue object = IMJson::ParseObject(content.view());
  userName = system_message_internal::TextMember(object, "userName");
  messageId = system_message_internal::TextMember(object, "messageId");
}

Str SystemThumbsUpBody::Encode() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("userName", IMJsonValue::String(userName));
  object.Set("messageId", IMJsonValue::String(messageId));
  return Str(IMJson::Write(object));
}

namespace system_message_internal {

Ref<Message> BuildSystemMsg(const Str& sessionId, int32_t bodyType) {
  auto message = New<Message>();
  message->messageType = Message::TYPE_SYSTEM;
  message->channelId = sessionId;
  message->fromUid = SystemMessage::CurrentUserProvider ? SystemMessage::CurrentUserProvider() : 0;
  message->createMessageId();
  auto body = New<SystemBody>();
  body->type = bodyType;
  message->body = body;
  message->content = body->encode();
  return message;
}

}  // namespace system_message_internal

Ref<Message> SystemMessage::CreateTextSystemMsg(const Str& sessionId, const Str& content) {
  // The payload has no place in the message: the body's content is read
  // back as plain text, so the record is made and left unattached.
  (void)SystemTextBody::Create(content);
  return system_message_internal::BuildSystemMsg(sessionId, SystemBody::TYPE_TEXT);
}

Ref<Message> SystemMessage::CreateSystemThumbsUpMsg(const Str& userName, const Str& messageId,
                                                    const Str& sessionId) {
  (void)SystemThumbsUpBody::Create(userName, messageId);
  return system_message_internal::BuildSystemMsg(sessionId, SystemBody::TYPE_THUMBS_UP);
}
