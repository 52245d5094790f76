#include "im/core/im_channel_entity.h"

#include "im/core/message.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// ---- IMEntityHooks

IMEntityHooks& IMEntityHooks::Current() {
  static IMEntityHooks hooks;
  return hooks;
}

void IMEntityHooks::ResetForTests() { Current() = IMEntityHooks(); }

bool IMEntityHooks::IsSessionOpen(const Str& id) const { return HasOpenedSession ? HasOpenedSession(id) : false; }

int64_t IMEntityHooks::LoggedInUser() const { return IMUser ? IMUser() : 0; }

Str IMEntityHooks::Describe(int32_t messageType, const Str& text) const {
  return GetMessageSimpleDescAction ? GetMessageSimpleDescAction(messageType, text) : text;
}

Str IMEntityHooks::ImageText() const { return FlagImage ? FlagImage() : Str("[图片]"); }

Str IMEntityHooks::AudioText() const { return FlagAudio ? FlagAudio() : Str("[语音]"); }

// ---- SimpleMessage

void IMChannelEntity::SimpleMessage::set(const Str& id, int64_t time, const Str& desc) {
  messageId = id;
  messageTime = time;
  messageDesc = desc;
}

void IMChannelEntity::SimpleMessage::set(const SimpleMessage& other) {
  set(other.messageId, other.messageTime, other.messageDesc);
}

void IMChannelEntity::SimpleMessage::Clear() { set(Str::Empty(), 0, Str::Empty()); }

bool IMChannelEntity::SimpleMessage::canUpdate(int64_t time, int32_t direction) const {
  if (messageTime == 0) return true;
  return direction == TYPE_UP ? time >= messageTime : time <= messageTime;
}

Ref<IMChannelEntity::SimpleMessage> IMChannelEntity::SimpleMessage::CreateByJson(const Str& json) {
  if (json.IsNullOrEmpty()) return nullptr;
  auto s = New<SimpleMessage>();
  if (!s->parse(json)) return nullptr;
  return s;
}

bool IMChannelEntity::SimpleMessage::parse(const Str& json) {
  (void)json;
  return false;
}

Str IMChannelEntity::SimpleMessage::toJson() const { return Str::Empty(); }

// ---- IMChannelEntity

Ref<IMChannelEntity> IMChannelEntity::Create(const impb::ChannelInfo& info) {
  auto c = New<IMChannelEntity>();
  c->channelId = Str(info.channelid());
  c->channelName = Str(info.channelname());
  c->channelAvatar = Str(info.channelavatar());
  c->channelType = static_cast<int32_t>(info.channeltype());
  for (int64_t uid : info.channelmembers()) c->members->Add(uid);
  c->master = info.masterid();
  return c;
}

void IMChannelEntity::addMember(int64_t uid) {
  if (!members->Contains(uid)) members->Add(uid);
}

void IMChannelEntity::removeMember(int64_t uid) { members->Remove(uid); }

bool IMChannelEntity::isSameMember(const IdList& uids) const {
  for (int64_t uid : uids)
    if (!members->Contains(uid)) return false;
  return true;
}

void IMChannelEntity::updateLast(Message& msg) { (void)msg; }

void IMChannelEntity::updateAit(const Message& msg) { (void)msg; }

void IMChannelEntity::updateUnreadMsg(const Message& msg, int32_t count) {
  (void)msg;
  (void)count;
}

void IMChannelEntity::ReceiveMessage(Message& msg) { (void)msg; }

void IMChannelEntity::ReceiveOffLineMessages(const Ref<CommonLang::List<Ref<Message>>>& msgs) { (void)msgs; }

void IMChannelEntity::openSession() {
  unreadCount = 0;
  unreadMessage->Clear();
  flag = 0;
  aitMessage->Clear();
}

void IMChannelEntity::parseMemberList(const Str& json) { (void)json; }

Str IMChannelEntity::memberListToJson() const { return Str::Empty(); }
