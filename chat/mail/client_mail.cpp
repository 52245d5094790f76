#include "chat/mail/client_mail.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "im/core/im_json.h"
#include "im/core/im_sdk_center.h"
#include "im/core/mail_entity.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

using ContactList = List<Ref<ContactPerson>>;
using AwardList = List<Ref<MailAward>>;

// A list of element texts nests as the text of an array of strings; no
// element at all is the empty string, which old rows hold too.
template <class Items, class EncodeItem>
Str EncodeTextArray(const Items& items, EncodeItem encodeItem) {
  if (items == nullptr) return Str::Empty();
  IMJsonValue array = IMJsonValue::Array();
  for (const auto& item : *items)
    if (item != nullptr) array.Append(IMJsonValue::String(encodeItem(*item)));
  if (array.Items().empty()) return Str::Empty();
  return Str(IMJson::Write(array));
}

template <class T>
Ref<List<Ref<T>>> DecodeTextArray(const Str& text) {
  auto list = std::make_shared<List<Ref<T>>>();
  if (text.IsNullOrEmpty()) return list;
  const IMJsonValue array = IMJson::Parse(text.view());
  if (!array.IsArray())
    throw CommonLang::FormatException("a nested list of the mail is not a JSON array");
  for (const IMJsonValue& element : array.Items()) {
    if (!element.IsString())
      throw CommonLang::FormatException("a nested list element of the mail is not a string");
    auto item = std::make_shared<T>();
    if constexpr (std::is_same_v<T, ContactPerson>)
      item->decodeByMail(Str(element.AsString()));
    else
      item->decode(Str(element.AsString()));
    list->Add(std::move(item));
  }
  return list;
}

}  // namespace

ContactPerson::ContactPerson(int64_t playerId, Str playerName, Str unionName, Str avatar,
                             Str headFrame)
    : playerId(playerId),
      playerName(std::move(playerName)),
      unionName(std::move(unionName)),
      avatar(std::move(avatar)),
      headFrame(std::move(headFrame)) {}

void ContactPerson::WriteMailMembers(IMJsonValue& object) const {
  object.Set("playerId", IMJsonValue::Integer(playerId));
  object.Set("playerName", IMJsonValue::String(playerName));
  object.Set("unionName", IMJsonValue::String(unionName));
  object.Set("avatar", IMJsonValue::String(avatar));
  object.Set("headFrame", IMJsonValue::String(headFrame));
}

void ContactPerson::ReadMailMembers(const IMJsonValue& object) {
  // Read everything before assigning, so a refused text changes nothing.
  const int64_t id = IMJson::ReadInt64(object, "playerId");
  Str name = IMJson::ReadString(object, "playerName");
  Str union_ = IMJson::ReadString(object, "unionName");
  Str avatar_ = IMJson::ReadString(object, "avatar");
  Str frame = IMJson::ReadString(object, "headFrame");
  playerId = id;
  playerName = std::move(name);
  unionName = std::move(union_);
  avatar = std::move(avatar_);
  headFrame = std::move(frame);
}

Str ContactPerson::encodeToMail() const {
  IMJsonValue object = IMJsonValue::Object();
  WriteMailMembers(object);
  return Str(IMJson::Write(object));
}

void ContactPerson::decodeByMail(const Str& json) {
  ReadMailMembers(IMJson::ParseObject(json.view()));
}

Str MailAward::encode() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("ID", IMJsonValue::Integer(ID));
  object.Set("Num", IMJsonValue::Integer(Num));
  return Str(IMJson::Write(object));
}

void MailAward::decode(const Str& json) {
  const IMJsonValue object = IMJson::ParseObject(json.view());
  const int32_t id = IMJson::ReadInt32(object, "ID");
  Num = IMJson::ReadInt64(object, "Num");
  ID = id;
}

Str ClientMail::Encode() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("title", IMJsonValue::String(title));
  object.Set("from", IMJsonValue::String(from != nullptr ? from->encodeToMail()
                                                         : ContactPerson().encodeToMail()));
  object.Set("to", IMJsonValue::String(EncodeTextArray(
                       to, [](const ContactPerson& c) { return c.encodeToMail(); })));
  object.Set("mailType", IMJsonValue::Integer(static_cast<int32_t>(mailType)));
  object.Set("mailBody", IMJsonValue::String(mailBody != nullptr ? mailBody->encode()
                                                                 : MailTextBody().encode()));
  object.Set("mailConfigID", IMJsonValue::Integer(mailConfigID));
  object.Set("multiRecUserNames", IMJsonValue::String(personNameList));
  object.Set("awards", IMJsonValue::String(
                           EncodeTextArray(awards, [](const MailAward& a) { return a.encode(); })));
  return Str(IMJson::Write(object));
}

void ClientMail::decode(const Str& json) {
  // Everything is read into locals first: a refused text leaves the mail
  // as it was.
  const IMJsonValue object = IMJson::ParseObject(json.view());
  Str newTitle = IMJson::ReadString(object, "title");
  const int32_t newType = IMJson::ReadInt32(object, "mailType");
  auto newFrom = std::make_shared<ContactPerson>();
  newFrom->decodeByMail(IMJson::ReadString(object, "from"));
  Ref<ContactList> newTo = DecodeTextArray<ContactPerson>(IMJson::ReadString(object, "to"));
  const int32_t newConfigID = IMJson::ReadInt32(object, "mailConfigID");
  auto newBody = std::make_shared<MailTextBody>();
  newBody->decode(IMJson::ReadString(object, "mailBody"));
  Str newNames = IMJson::ReadString(object, "multiRecUserNames");
  Ref<AwardList> newAwards = DecodeTextArray<MailAward>(IMJson::ReadString(object, "awards"));

  title = std::move(newTitle);
  mailType = static_cast<MailTypeEnum>(newType);
  from = std::move(newFrom);
  to = std::move(newTo);
  mailConfigID = newConfigID;
  mailBody = std::move(newBody);
  personNameList = std::move(newNames);
  awards = std::move(newAwards);
}

Ref<MailEntity> ClientMail::ToMailEntity() const {
  return IMSDKCenter::CreateMail(id, receiveTime, status, flag, Encode());
}

Str ClientMail::GetContent() const {
  const auto* body = dynamic_cast<const MailTextBody*>(mailBody.get());
  return body != nullptr ? body->content : Str::Empty();
}

Ref<ClientMail> ClientMail::FromServerMail(const gamepb::Mail& mail, int64_t playerId) {
  auto m = std::make_shared<ClientMail>();
  m->id = mail.id();
  m->receiveTime = mail.sendtime();
  m->mailType = static_cast<MailTypeEnum>(mail.mailtype());
  m->status = mail.isread() == 2 ? STATUS_UNREAD : mail.isread();
  m->title = Str(mail.title());
  m->mailConfigID = mail.mailcfgid();
  m->from = std::make_shared<ContactPerson>(mail.senderid(), Str(mail.sendername()),
                                            Str(mail.unionname()), Str(mail.sendericon()),
                                            Str(mail.sendericonframe()));
  for (const gamepb::ReceiverInfo& r : mail.recinfo())
    m->to->Add(std::make_shared<ContactPerson>(r.id(), Str(r.name()), Str(r.unionname()),
                                               Str(r.headicon()), Str(r.headiconframe())));
  for (const gamepb::Award& a : mail.awards())
    m->awards->Add(std::make_shared<MailAward>(a.key(), a.value()));
  m->personNameList = Str(mail.multirecusernames());
  auto body = std::make_shared<MailTextBody>();
  body->content = Str(mail.content());
  m->mailBody = std::move(body);
  if (mail.senderid() == playerId)
    m->flag = mail.isreply() ? FLAG_REPLY : FLAG_SEND;
  else if (mail.iscollect() == 1)
    m->flag = FLAG_COLLECT;
  else if (!mail.awardrecv())
    m->flag = FLAG_HAS_ITEMS;
  else
    m->flag = 0;
  return m;
}
