#include "im/core/message.h"

#include "im/core/im_channel_entity.h"
#include "im/core/uuid.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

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

Ref<BaseBody> Message::getBody() { return body; }

Str Message::bodyContent() { return content; }

Str Message::sessionContent() { return Str::Empty(); }

namespace {
Ref<Message::IdList> CopyIdList(const Ref<Message::IdList>& list) {
  return list ? New<Message::IdList>(*list) : nullptr;
}
}  // namespace

void Message::Update(const Message& other) {
  if (&other == this) return;
  fromUid = other.fromUid;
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

Str Message::toJsonAitList() const { return Str(); }
Str Message::toJsonThumbsUpList() const { return Str(); }
void Message::parseAitList(const Str& json) { (void)json; }
void Message::parseThumbsUpList(const Str& json) { (void)json; }
