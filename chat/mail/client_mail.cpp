/*
 * Converts mails between the in-memory ClientMail, the JSON text kept in a MailEntity row, and the
 * server's protobuf message. Inside the JSON the contact, the body and both lists are themselves
 * JSON texts stored as strings, so they are escaped once more per level. Encode writes that text
 * directly. Reading first tries a strict quick pass, ReadPlain into a Decoded that Take moves into
 * the mail, and falls back to a full IMJson parse for whatever the quick pass refuses. Keys must
 * therefore match across the writer and both readers.
 */
#include "chat/mail/client_mail.h"

#include <typeinfo>
#include <utility>

#include "base/lang/exceptions.h"
#include "chat/mail/mail_text_reader.h"
#include "game_utils/json_text_writer.h"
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
  // Two awards become an array of two strings, each holding one award's object text. Null items
  // are dropped, so a list of nothing but nulls also ends as the empty string.
  if (items == nullptr) return Str::Empty();
  IMJsonValue array = IMJsonValue::Array();
  for (const auto& item : *items)
    if (item != nullptr) array.Append(IMJsonValue::String(encodeItem(*item)));
  if (array.Items().empty()) return Str::Empty();
  return Str(IMJson::Write(array));
}

// Gives an empty list, not null, for a null or empty text, and throws when the text is not an
// array of strings. The exception passes through decode to its caller.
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
    // The branch is picked at compile time because the two element types name their decoding
    // method differently.
    if constexpr (std::is_same_v<T, ContactPerson>)
      item->decodeByMail(Str(element.AsString()));
    else
      item->decode(Str(element.AsString()));
    list->Add(std::move(item));
  }
  return list;
}

using PlainValue = MailTextReader::Value;

// The stored texts in their plain form (MailTextReader): each reader below
// fills its result and answers true only where IMJson's reading would give
// the same values; the decoders then take IMJson's road for the rest, so
// errors and odd texts read as they always did. A member named twice is
// not plain (IMJson keeps the last).

// A member `key` of kind `ok` once: marks its bit in `seen`.
bool PlainOnce(uint32_t& seen, uint32_t bit) {
  // Each known member owns one bit. A bit already set means the key came twice, and the false
  // returned here becomes the callback's answer, which refuses the text.
  if ((seen & bit) != 0) return false;
  seen |= bit;
  return true;
}

// ReadString's kinds: a text or null.
bool PlainTextOrNull(const PlainValue& value) { return value.kind != PlainValue::Kind::Integer; }

bool PlainInteger(const PlainValue& value) { return value.kind == PlainValue::Kind::Integer; }

// ReadInt32: the low 32 bits.
int32_t PlainLow32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// Null means "not plain", not "no contact". Values collect in locals, and the object is made once
// every member has been seen.
Ref<ContactPerson> PlainContact(std::string_view text) {
  int64_t id = 0;
  Str name, union_, avatar, frame;
  uint32_t seen = 0;
  const bool read = MailTextReader(text).ReadObject([&](std::string_view key, const PlainValue& v) {
    if (key == "playerId") {
      if (!PlainInteger(v)) return false;
      id = v.integer;
      return PlainOnce(seen, 1);
    }
    Str* to = key == "playerName" ? &name
              : key == "unionName" ? &union_
              : key == "avatar"    ? &avatar
              : key == "headFrame" ? &frame
                                   : nullptr;
    // An unknown key is passed over without a bit, so extra members don't refuse the text.
    if (to == nullptr) return true;
    if (!PlainTextOrNull(v)) return false;
    *to = v.ToStr();
    return PlainOnce(seen, key == "playerName" ? 2 : key == "unionName" ? 4 : key == "avatar" ? 8 : 16);
  });
  // The five bits 1, 2, 4, 8 and 16 add up to 31. A text without headFrame ends at 15 and is left
  // to IMJson.
  if (!read || seen != 31) return nullptr;
  return std::make_shared<ContactPerson>(id, std::move(name), std::move(union_), std::move(avatar), std::move(frame));
}

Ref<MailAward> PlainAward(std::string_view text) {
  int64_t id = 0;
  int64_t num = 0;
  uint32_t seen = 0;
  const bool read = MailTextReader(text).ReadObject([&](std::string_view key, const PlainValue& v) {
    if (key != "ID" && key != "Num") return true;
    if (!PlainInteger(v)) return false;
    (key == "ID" ? id : num) = v.integer;
    return PlainOnce(seen, key == "ID" ? 1 : 2);
  });
  if (!read || seen != 3) return nullptr;
  // Only the ID is cut to 32 bits, as ReadInt32 does on the other road: 4294967297 becomes 1. Num
  // keeps its 64 bits.
  return std::make_shared<MailAward>(PlainLow32(id), num);
}

// DecodeTextArray's plain form: null or "" for no element.
template <class T, class ReadItem>
Ref<List<Ref<T>>> PlainTextArray(const PlainValue& value, ReadItem readItem) {
  // Null and an empty list differ here: an empty list is a valid answer for no element, while null
  // says some element was not plain. One refused element refuses the whole list.
  auto list = std::make_shared<List<Ref<T>>>();
  if (value.kind == PlainValue::Kind::Null || value.text.empty()) return list;
  const bool read = MailTextReader(value.text).ReadTextArray([&](std::string_view element) {
    Ref<T> item = readItem(element);
    if (item == nullptr) return false;
    list->Add(std::move(item));
    return true;
  });
  return read ? list : nullptr;
}

// Content is the one member needed; a text without it gives null and goes to IMJson.
Ref<MailTextBody> PlainBody(std::string_view text) {
  Str content;
  uint32_t seen = 0;
  const bool read = MailTextReader(text).ReadObject([&](std::string_view key, const PlainValue& v) {
    if (key != "Content") return true;
    if (!PlainTextOrNull(v)) return false;
    content = v.ToStr();
    return PlainOnce(seen, 1);
  });
  if (!read || seen != 1) return nullptr;
  auto body = std::make_shared<MailTextBody>();
  body->content = std::move(content);
  return body;
}

// Appends `text` as the writer writes a text member.
void AppendText(std::string& out, const Str& text) { IMJson::AppendString(out, text); }

}  // namespace

// Inside the parentheses each name is the parameter, which hides the member, so the arguments are
// moved from. Nulls are kept as given, and Encode copes with them.
ClientMail::ClientMail(Ref<ContactPerson> from, Ref<ContactList> to, Ref<MailBody> mailBody, Ref<AwardList> awards)
    : from(std::move(from)), to(std::move(to)), mailBody(std::move(mailBody)), awards(std::move(awards)) {}

ContactPerson::ContactPerson(int64_t playerId, Str playerName, Str unionName, Str avatar,
                             Str headFrame)
    : playerId(playerId),
      playerName(std::move(playerName)),
      unionName(std::move(unionName)),
      avatar(std::move(avatar)),
      headFrame(std::move(headFrame)) {}

// Keys and their order must stay equal to those in AppendMailText, which writes the same object as
// text.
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
  std::string out;
  // 96 covers the fixed part: keys, punctuation and quotes take 71 characters and the longest
  // 64-bit id takes 20, 91 in all. Escaped characters can still make the string grow.
  out.reserve(96 + playerName.size() + unionName.size() + avatar.size() + headFrame.size());
  AppendMailText(out);
  return Str(std::move(out));
}

// Adds to whatever `out` already holds. Encode relies on that to gather nested texts in one
// buffer.
void ContactPerson::AppendMailText(std::string& out) const {
  // The text WriteMailMembers' object writes, written straight.
  out += "{\"playerId\":";
  out += std::to_string(playerId);
  out += ",\"playerName\":";
  AppendText(out, playerName);
  out += ",\"unionName\":";
  AppendText(out, unionName);
  out += ",\"avatar\":";
  AppendText(out, avatar);
  out += ",\"headFrame\":";
  AppendText(out, headFrame);
  out += '}';
}

void ContactPerson::decodeByMail(const Str& json) {
  ReadMailMembers(IMJson::ParseObject(json.view()));
}

// Both values are integers, so nothing needs escaping: ID 7 and Num 100 give {"ID":7,"Num":100}.
Str MailAward::encode() const {
  return Str("{\"ID\":" + std::to_string(ID) + ",\"Num\":" + std::to_string(Num) + "}");
}

void MailAward::decode(const Str& json) {
  const IMJsonValue object = IMJson::ParseObject(json.view());
  // The ID waits in a local until Num has been read. If either read throws, neither member has
  // changed.
  const int32_t id = IMJson::ReadInt32(object, "ID");
  Num = IMJson::ReadInt64(object, "Num");
  ID = id;
}

Str ClientMail::Encode() const {
  // The members in their fixed order, written straight: the text IMJson
  // writes for an object of them. The contact's and the body's texts are
  // made in one buffer kept for the next mail.
  thread_local std::string nested;
  // The buffer still holds the text of the last mail encoded on this thread. Clearing drops the
  // text and keeps the storage for reuse.
  nested.clear();
  // A missing sender is written as a default contact, because ReadPlain refuses a mail whose
  // "from" is not an object text.
  if (from != nullptr)
    from->AppendMailText(nested);
  else
    ContactPerson().AppendMailText(nested);
  // Marks where the contact's text ends and the body's begins. A position stays valid when the
  // appends below move the buffer; a view taken here might not.
  const size_t fromSize = nested.size();
  // A text body's text is written in place; another kind writes its own.
  Str otherBody;
  const MailBody* body = mailBody.get();
  // Compares the exact type, so a class derived from MailTextBody still writes itself through its
  // own encode. A null body counts as a text body and is written with default content.
  const bool textBody = body == nullptr || typeid(*body) == typeid(MailTextBody);
  if (textBody) {
    nested += "{\"Content\":";
    IMJson::AppendString(nested, body != nullptr ? static_cast<const MailTextBody&>(*body).content
                                                 : MailTextBody().content);
    nested += '}';
  } else {
    // mailBody can't be null here, since a null one took the branch above.
    otherBody = mailBody->encode();
  }
  // Both views point into `nested`, so nothing may be appended to it until they have been written
  // out. The list encoders below build their own strings.
  const std::string_view fromText = std::string_view(nested).substr(0, fromSize);
  const std::string_view bodyText = std::string_view(nested).substr(fromSize);
  const Str toText = EncodeTextArray(to, [](const ContactPerson& c) { return c.encodeToMail(); });
  const Str awardsText = EncodeTextArray(awards, [](const MailAward& a) { return a.encode(); });
  std::string out;
  // Nested texts grow by their escaped quotes.
  out.reserve(160 + title.size() + personNameList.size() + 2 * (nested.size() + toText.size()) +
              3 * awardsText.size());
  out += "{\"title\":";
  AppendText(out, title);
  out += ",\"from\":";
  // The contact goes in as a quoted string, not as a nested object, which is what the readers
  // expect.
  GameUtils::JsonTextWriter::AppendQuoted(out, fromText);
  out += ",\"to\":";
  AppendText(out, toText);
  out += ",\"mailType\":";
  out += std::to_string(static_cast<int32_t>(mailType));
  out += ",\"mailBody\":";
  if (textBody)
    GameUtils::JsonTextWriter::AppendQuoted(out, bodyText);
  else
    AppendText(out, otherBody);
  out += ",\"mailConfigID\":";
  out += std::to_string(mailConfigID);
  out += ",\"multiRecUserNames\":";
  // The key and the member have different names; both readers look for "multiRecUserNames".
  AppendText(out, personNameList);
  out += ",\"awards\":";
  AppendText(out, awardsText);
  out += '}';
  return Str(std::move(out));
}

// Holds what ReadPlain has read until the whole text is accepted. Both numbers stay 64 bits wide
// here and are narrowed in Take.
struct ClientMail::Decoded {
  Str title;
  int64_t mailType = 0;
  Ref<ContactPerson> from;
  Ref<ContactList> to;
  int64_t mailConfigID = 0;
  Ref<MailTextBody> mailBody;
  Str personNameList;
  Ref<AwardList> awards;
};

// On false `d` may be partly filled, so the callers drop it and read the text again through
// IMJson.
bool ClientMail::ReadPlain(std::string_view json, Decoded& d) {
  uint32_t seen = 0;
  const bool read = MailTextReader(json).ReadObject([&](std::string_view key, const PlainValue& v) {
    if (key == "title") {
      if (!PlainTextOrNull(v)) return false;
      d.title = v.ToStr();
      return PlainOnce(seen, 1);
    }
    if (key == "mailType" || key == "mailConfigID") {
      if (!PlainInteger(v)) return false;
      (key == "mailType" ? d.mailType : d.mailConfigID) = v.integer;
      return PlainOnce(seen, key == "mailType" ? 2 : 4);
    }
    if (key == "from" || key == "mailBody") {
      if (v.kind != PlainValue::Kind::Text) return false;  // null reads as no object
      // A repeated "from" does overwrite d.from, but its bit is already set, so the text is
      // refused and the value is not used.
      if (key == "from") return (d.from = PlainContact(v.text)) != nullptr && PlainOnce(seen, 8);
      return (d.mailBody = PlainBody(v.text)) != nullptr && PlainOnce(seen, 16);
    }
    if (key == "to") {
      if (!PlainTextOrNull(v)) return false;
      // An empty list passes this test; null, the sign of an element that wasn't plain, does not.
      return (d.to = PlainTextArray<ContactPerson>(v, PlainContact)) != nullptr && PlainOnce(seen, 32);
    }
    if (key == "awards") {
      if (!PlainTextOrNull(v)) return false;
      return (d.awards = PlainTextArray<MailAward>(v, PlainAward)) != nullptr && PlainOnce(seen, 64);
    }
    if (key == "multiRecUserNames") {
      if (!PlainTextOrNull(v)) return false;
      d.personNameList = v.ToStr();
      return PlainOnce(seen, 128);
    }
    return true;
  });
  // Eight members with bits from 1 to 128 make 255. A mail without "awards" stops at 191 and takes
  // the IMJson road.
  return read && seen == 255;
}

// Leaves id, receiveTime, status and flag alone, as they are not part of the JSON text.
void ClientMail::Take(Decoded&& d) {
  title = std::move(d.title);
  // Narrowed to the low 32 bits so the result equals what ReadInt32 gives in decode.
  mailType = static_cast<MailTypeEnum>(PlainLow32(d.mailType));
  from = std::move(d.from);
  to = std::move(d.to);
  mailConfigID = PlainLow32(d.mailConfigID);
  mailBody = std::move(d.mailBody);
  personNameList = std::move(d.personNameList);
  awards = std::move(d.awards);
}

// Reverses ToMailEntity. A text that both readers refuse throws out of here, and no mail is
// returned.
Ref<ClientMail> ClientMail::FromStored(int64_t id, int64_t receiveTime, int32_t status, int32_t flag,
                                       const Str& json) {
  Decoded d;
  Ref<ClientMail> m;
  if (ReadPlain(json.view(), d)) {
    // Made with the read parts: no defaults made to be dropped.
    m = std::make_shared<ClientMail>(d.from, d.to, d.mailBody, d.awards);
    m->Take(std::move(d));
  } else {
    m = std::make_shared<ClientMail>();
    m->decode(json);
  }
  // These four come from the row's own columns, whichever way the text was read.
  m->id = id;
  m->receiveTime = receiveTime;
  m->status = status;
  m->flag = flag;
  return m;
}

void ClientMail::decode(const Str& json) {
  // `d` lives only for this if, so a half-filled result can't leak into the full parse below.
  if (Decoded d; ReadPlain(json.view(), d)) {
    Take(std::move(d));
    return;
  }
  // Everything is read into locals first: a refused text leaves the mail
  // as it was.
  const IMJsonValue object = IMJson::ParseObject(json.view());
  Str newTitle = IMJson::ReadString(object, "title");
  const int32_t newType = IMJson::ReadInt32(object, "mailType");
  auto newFrom = std::make_shared<ContactPerson>();
  // Each nested text gets a parse of its own, and any of them may throw.
  newFrom->decodeByMail(IMJson::ReadString(object, "from"));
  Ref<ContactList> newTo = DecodeTextArray<ContactPerson>(IMJson::ReadString(object, "to"));
  const int32_t newConfigID = IMJson::ReadInt32(object, "mailConfigID");
  auto newBody = std::make_shared<MailTextBody>();
  newBody->decode(IMJson::ReadString(object, "mailBody"));
  Str newNames = IMJson::ReadString(object, "multiRecUserNames");
  Ref<AwardList> newAwards = DecodeTextArray<MailAward>(IMJson::ReadString(object, "awards"));

  // Reading is over at this point; what follows just moves finished values into the mail.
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
  // The row starts with empty content because Encode's result is assigned right after. The other
  // four values go into columns, where FromStored's caller finds them.
  Ref<MailEntity> row = IMSDKCenter::CreateMail(id, receiveTime, status, flag, Str());
  row->content = Encode();  // moved in, not copied
  return row;
}

Str ClientMail::GetContent() const {
  // The cast gives null both for a missing body and for another kind of body, so either reads as
  // empty text. Unlike the check in Encode, it accepts derived types.
  const auto* body = dynamic_cast<const MailTextBody*>(mailBody.get());
  return body != nullptr ? body->content : Str::Empty();
}

Ref<ClientMail> ClientMail::FromServerMail(const gamepb::Mail& mail, int64_t playerId) {
  auto to = std::make_shared<ContactList>();
  for (const gamepb::ReceiverInfo& r : mail.recinfo())
    to->Add(std::make_shared<ContactPerson>(r.id(), Str(r.name()), Str(r.unionname()), Str(r.headicon()),
                                            Str(r.headiconframe())));
  auto awards = std::make_shared<AwardList>();
  for (const gamepb::Award& a : mail.awards()) awards->Add(std::make_shared<MailAward>(a.key(), a.value()));
  // The server's text always becomes a MailTextBody, so Encode can write it in place.
  auto body = std::make_shared<MailTextBody>();
  body->content = Str(mail.content());
  auto m = std::make_shared<ClientMail>(
      std::make_shared<ContactPerson>(mail.senderid(), Str(mail.sendername()), Str(mail.unionname()),
                                      Str(mail.sendericon()), Str(mail.sendericonframe())),
      std::move(to), std::move(body), std::move(awards));
  m->id = mail.id();
  m->receiveTime = mail.sendtime();
  m->mailType = static_cast<MailTypeEnum>(mail.mailtype());
  // The server's 2 is mapped to STATUS_UNREAD; other values are taken over unchanged.
  m->status = mail.isread() == 2 ? STATUS_UNREAD : mail.isread();
  m->title = Str(mail.title());
  m->mailConfigID = mail.mailcfgid();
  m->personNameList = Str(mail.multirecusernames());
  // The first match decides. A mail the player sent is marked as reply or sent whatever its
  // collect and award fields say, and a collected mail is marked so before its awards are looked
  // at.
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
