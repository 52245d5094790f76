/*
 * Converts chat messages between the protocol record, the in-memory object and the JSON text of
 * its id lists. A message starts in Create with raw content; getBody turns that content into a
 * typed body on first need, and bodyContent, sessionContent and ToString build on it. Update and
 * the list helpers change an existing object, keeping id lists unshared between messages.
 */
#include "im/core/message.h"

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "im/core/custom_body.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_json.h"
#include "im/core/system_message.h"
#include "im/core/text_body.h"
#include "im/core/uuid.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Status is left at its default of sending and no body is built, so the caller sets the status and
// decoding waits for getBody.
Ref<Message> Message::Create(const impb::IMMessage& msg) {
  auto m = New<Message>();
  m->messageId = Str(msg.messageid());
  m->messageTime = msg.messagetime();
  m->messageType = static_cast<int32_t>(msg.messagetype());
  m->content = Str(msg.content());
  m->channelId = Str(msg.channelid());
  m->fromUid = msg.from();
  m->aitList = New<IdList>();
  for (int64_t uid : msg.aitlist()) m->aitList->Add(uid);
  m->flag = static_cast<int32_t>(msg.operatetype());
  m->flagMsgId = Str(msg.operatemessageid());
  m->operatorUid = msg.operatoruid();
  m->targetUid = msg.targetuid();
  m->systemWordType = static_cast<int32_t>(msg.systemwordtype());
  m->GameUserInfo = Str(msg.expanduserinfo());
  return m;
}

void Message::createMessageId() { messageId = MessageUuid::NewText(); }

Ref<BaseBody> Message::getBody() {
  if (body) return body;
  switch (messageType) {
    case TYPE_SYSTEM: body = New<SystemBody>(); break;
    case TYPE_CUSTOM: body = New<CustomBody>(); break;
    case TYPE_TEXT: body = New<TextBody>(); break;
    default: return nullptr;
  }
  try {
    // The body is cached before decoding, so a content that fails to decode is logged once and
    // later calls return the partly filled body without trying again.
    body->decode(content);
  } catch (const CommonLang::Exception& e) {
    // The body keeps what it read; a broken content must not take the
    // chat screens down.
    Fun::LogErr("Message::getBody", messageId, e.what());
  }
  return body;
}

Str Message::bodyContent() {
  Ref<BaseBody> b = getBody();
  return b ? b->encode() : content;
}

Str Message::sessionContent() {
  switch (messageType) {
    case TYPE_IMAGE: return IMEntityHooks::Current().ImageText();
    case TYPE_AUDIO: return IMEntityHooks::Current().AudioText();
    case TYPE_TEXT: {
      // The cast is checked because the cached body may have been made under another messageType;
      // the result is then an empty text.
      auto text = std::dynamic_pointer_cast<TextBody>(getBody());
      return text ? text->content : Str::Empty();
    }
    default: return Str::Empty();
  }
}

namespace {
// Copies the ids: sharing the list would let addThumbsUpUserId on one message change the other
// too. An absent list stays absent.
Ref<Message::IdList> CopyIdList(const Ref<Message::IdList>& list) {
  return list ? New<Message::IdList>(*list) : nullptr;
}
}  // namespace

void Message::Update(const Message& other) {
  if (&other == this) return;
  fromUid = other.fromUid;
  // A null content is stored as empty text, matching the field's initial value.
  content = other.content.IsNull() ? Str::Empty() : other.content;
  messageTime = other.messageTime;
  messageType = other.messageType;
  status = other.status;
  aitList = CopyIdList(other.aitList);
  flag = other.flag;
  thumbsUpUserList = CopyIdList(other.thumbsUpUserList);
  flagMsgId = other.flagMsgId;
}

void Message::addThumbsUpUserId(int64_t uid) {
  if (!thumbsUpUserList) thumbsUpUserList = New<IdList>();
  if (!thumbsUpUserList->Contains(uid)) thumbsUpUserList->Add(uid);
}

Str Message::ToString() const {
  // Decoding caches the body as bodyContent does; messages are always made
  // through New, so this object is never a const one.
  Str text = const_cast<Message*>(this)->bodyContent();
  std::string s = "{ messageId : ";
  s += messageId.str();
  s += " sessionId : ";
  s += channelId.str();
  s += " from : ";
  s += std::to_string(fromUid);
  s += " content : ";
  s += text.str();
  s += " messageTime : ";
  s += std::to_string(messageTime);
  s += " messageType : ";
  s += std::to_string(messageType);
  s += " status : ";
  s += std::to_string(status);
  return Str(std::move(s));
}

// Keeps absent and empty apart: a null list gives a null text, an empty list gives an empty array,
// and IdListFromJson restores the same difference.
Str IdListToJson(const CommonLang::List<int64_t>* list) {
  if (list == nullptr) return Str();
  IMJsonValue array = IMJsonValue::Array();
  for (int64_t id : *list) array.Append(IMJsonValue::Integer(id));
  return Str(IMJson::Write(array));
}

Ref<CommonLang::List<int64_t>> IdListFromJson(const Str& json) {
  if (json.IsNullOrEmpty()) return nullptr;
  IMJsonValue array;
  try {
    array = IMJson::Parse(json.view());
  } catch (const CommonLang::Exception& e) {
    Fun::LogErr("IdListFromJson", json, e.what());
    return nullptr;
  }
  if (!array.IsArray()) return nullptr;
  // From here the result is never null: [7, "x", 9] gives 7 and 9, and an array without integers
  // gives an empty list.
  auto list = New<CommonLang::List<int64_t>>();
  for (const IMJsonValue& item : array.Items())
    if (item.IsInteger()) list->Add(item.AsInt64());
  return list;
}

Str Message::toJsonAitList() const { return IdListToJson(aitList.get()); }
Str Message::toJsonThumbsUpList() const { return IdListToJson(thumbsUpUserList.get()); }
void Message::parseAitList(const Str& json) { aitList = IdListFromJson(json); }
void Message::parseThumbsUpList(const Str& json) { thumbsUpUserList = IdListFromJson(json); }
