#include "im/core/im_channel_entity.h"

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "im/core/custom_body.h"
#include "im/core/im_json.h"
#include "im/core/message.h"
#include "im/core/text_body.h"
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

namespace {

// The text a summary describes: a text or custom body's content, otherwise
// the raw content.
Str MessageDescText(Message& msg) {
  if (msg.messageType == Message::TYPE_TEXT) {
    auto text = std::dynamic_pointer_cast<TextBody>(msg.getBody());
    return text ? text->content : Str();
  }
  if (msg.messageType == Message::TYPE_CUSTOM) {
    auto custom = std::dynamic_pointer_cast<CustomBody>(msg.getBody());
    return custom ? custom->content : Str();
  }
  return msg.content;
}

}  // namespace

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
  IMJsonValue object;
  try {
    object = IMJson::ParseObject(json.view());
  } catch (const CommonLang::Exception& e) {
    Fun::LogErr("SimpleMessage::parse", json, e.what());
    return false;
  }
  if (const IMJsonValue* v = object.Find("messageId"); v && (v->IsString() || v->IsNull()))
    messageId = v->IsNull() ? Str() : Str(v->AsString());
  if (const IMJsonValue* v = object.Find("messageTime"); v && v->IsInteger()) messageTime = v->AsInt64();
  if (const IMJsonValue* v = object.Find("messageDesc"); v && (v->IsString() || v->IsNull()))
    messageDesc = v->IsNull() ? Str() : Str(v->AsString());
  return true;
}

Str IMChannelEntity::SimpleMessage::toJson() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("messageId", IMJsonValue::String(messageId));
  object.Set("messageTime", IMJsonValue::Integer(messageTime));
  object.Set("messageDesc", IMJsonValue::String(messageDesc));
  return Str(IMJson::Write(object));
}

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

void IMChannelEntity::updateLast(Message& msg) {
  if (lastMessage->messageTime != 0 && msg.messageTime < lastMessage->messageTime) return;
  sortTime = msg.messageTime;
  const Str text = MessageDescText(msg);
  lastMessage->set(msg.messageId, msg.messageTime, IMEntityHooks::Current().Describe(msg.messageType, text));
}

void IMChannelEntity::updateAit(const Message& msg) {
  const IMEntityHooks& hooks = IMEntityHooks::Current();
  if (hooks.IsSessionOpen(channelId)) {
    aitMessage->Clear();  // the flag stays as it was
    return;
  }
  if (!msg.aitList || !msg.aitList->Contains(hooks.LoggedInUser())) return;
  flag |= FLAG_AIT;
  if (aitMessage->messageTime == 0 || aitMessage->messageTime <= msg.messageTime) {
    aitMessage->messageId = msg.messageId;
    aitMessage->messageTime = msg.messageTime;
  }
}

void IMChannelEntity::updateUnreadMsg(const Message& msg, int32_t count) {
  unreadCount += count;
  if (unreadMessage->messageTime == 0 || unreadMessage->messageTime >= msg.messageTime) {
    unreadMessage->messageId = msg.messageId;
    unreadMessage->messageTime = msg.messageTime;
  }
}

void IMChannelEntity::ReceiveMessage(Message& msg) {
  updateLast(msg);
  updateAit(msg);
  if (!IMEntityHooks::Current().IsSessionOpen(channelId)) updateUnreadMsg(msg, 1);
}

void IMChannelEntity::ReceiveOffLineMessages(const Ref<CommonLang::List<Ref<Message>>>& msgs) {
  if (!msgs || msgs->Count() == 0) return;
  if (const Ref<Message>& newest = (*msgs)[0]) updateLast(*newest);
  for (const Ref<Message>& m : *msgs) {
    if (!m) continue;
    updateAit(*m);
    if ((flag & FLAG_AIT) != 0) break;
  }
  if (const Ref<Message>& earliest = (*msgs)[msgs->Count() - 1]) updateUnreadMsg(*earliest, msgs->Count());
}

void IMChannelEntity::openSession() {
  unreadCount = 0;
  unreadMessage->Clear();
  flag = 0;
  aitMessage->Clear();
}

void IMChannelEntity::parseMemberList(const Str& json) {
  Ref<IdList> read = IdListFromJson(json);
  if (!read) return;
  members = New<IdList>();
  for (int64_t uid : *read) addMember(uid);
}

Str IMChannelEntity::memberListToJson() const { return IdListToJson(members.get()); }
