#pragma once

// ClientMail: the client's form of one mail, with its contacts
// (ContactPerson) and rewards (MailAward), and the text in which it is
// stored in the chat store's mail table.
//
// Stored text: one JSON object, keys in this order: "title", "from" (the
// sender's contact text), "to" (the text of an array of contact texts, or
// "" without receivers), "mailType", "mailBody" (the body's own text),
// "mailConfigID", "multiRecUserNames", "awards" (the text of an array of
// reward texts, or "" without rewards). Nested values are JSON texts inside
// strings; each level is parsed on its own. Other clients and old rows read
// this text, so it never changes shape.
//
// Plain records for the main thread; the script layer reads and writes the
// public fields.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "chat/mail/mail_body.h"
#include "chat/mail/mail_enums.h"

class IMJsonValue;
class MailEntity;
namespace gamepb {
class Mail;
}

// A mail's sender or receiver, or one of the player's recent contacts.
// Contact text (encodeToMail): {"playerId","playerName","unionName",
// "avatar","headFrame"}; the record time is not part of it.
class ContactPerson : public CommonLang::Object {
 public:
  int64_t playerId = 0;
  CommonLang::Str playerName;
  CommonLang::Str unionName;
  CommonLang::Str avatar;
  CommonLang::Str headFrame;
  int64_t recordTime = 0;  // when last recorded; 0 for contacts built from mails

  ContactPerson() = default;
  ContactPerson(int64_t playerId, CommonLang::Str playerName, CommonLang::Str unionName,
                CommonLang::Str avatar, CommonLang::Str headFrame);

  CommonLang::Str encodeToMail() const;
  // Appends the contact text to `out`.
  void AppendMailText(std::string& out) const;
  // Throws CommonLang::FormatException for text it cannot read (a missing
  // key or a value of another kind); the contact is then unchanged.
  void decodeByMail(const CommonLang::Str& json);
  // Two contacts are the same person iff their player ids are equal.
  using CommonLang::Object::Equals;
  bool Equals(const ContactPerson& person) const noexcept { return playerId == person.playerId; }

  // The members of the contact text, for writers that nest it as an object.
  void WriteMailMembers(IMJsonValue& object) const;
  // Reads the contact text's members from `object`; throws as decodeByMail.
  void ReadMailMembers(const IMJsonValue& object);
};

// One reward of a mail. Reward text: {"ID","Num"}.
class MailAward : public CommonLang::Object {
 public:
  int32_t ID = 0;
  int64_t Num = 0;

  MailAward() = default;
  MailAward(int32_t id, int64_t num) : ID(id), Num(num) {}

  CommonLang::Str encode() const;
  // Throws CommonLang::FormatException as ContactPerson::decodeByMail.
  void decode(const CommonLang::Str& json);
};

class ClientMail : public CommonLang::Object {
 public:
  static constexpr int32_t STATUS_UNREAD = 0;
  static constexpr int32_t STATUS_READED = 1;
  static constexpr int32_t STATUS_OUTTIME = 2;
  static constexpr int32_t STATUS_DELETE = 3;
  static constexpr int32_t FLAG_COLLECT = 1;
  static constexpr int32_t FLAG_HAS_ITEMS = 2;
  static constexpr int32_t FLAG_SEND = 4;
  static constexpr int32_t FLAG_REPLY = 8;
  static constexpr int32_t FLAG_NOTHAS_ITEMS = 16;

  int64_t id = 0;           // server mail id; key of the stored row
  int64_t receiveTime = 0;  // server send time, Unix milliseconds
  int32_t flag = 0;
  int32_t status = STATUS_UNREAD;
  int32_t timeStatus = 0;  // set by the model's sweep; not stored
  CommonLang::Str title;
  CommonLang::Ref<ContactPerson> from = std::make_shared<ContactPerson>();
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<ContactPerson>>> to =
      std::make_shared<CommonLang::List<CommonLang::Ref<ContactPerson>>>();
  CommonLang::Str personNameList;
  MailTypeEnum mailType = static_cast<MailTypeEnum>(0);
  CommonLang::Ref<MailBody> mailBody = std::make_shared<MailTextBody>();
  int32_t mailConfigID = 0;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<MailAward>>> awards =
      std::make_shared<CommonLang::List<CommonLang::Ref<MailAward>>>();

  ClientMail() = default;
  // A record holding these contacts, body and lists. REQUIRES: none null.
  ClientMail(CommonLang::Ref<ContactPerson> from, CommonLang::Ref<CommonLang::List<CommonLang::Ref<ContactPerson>>> to,
             CommonLang::Ref<MailBody> mailBody, CommonLang::Ref<CommonLang::List<CommonLang::Ref<MailAward>>> awards);

  // Returns the stored text.
  CommonLang::Str Encode() const;
  // Fills title, mailType, from, to, mailConfigID, mailBody, personNameList
  // and awards from a stored text; id, receiveTime, flag, status and
  // timeStatus travel in the row and stay. Throws
  // CommonLang::FormatException for a text that lacks a key or holds a
  // value of another kind; the mail is then unchanged.
  void decode(const CommonLang::Str& json);
  // Returns the stored row: id, receive time, status, flag and Encode().
  CommonLang::Ref<MailEntity> ToMailEntity() const;

  void collectMail() noexcept { flag |= FLAG_COLLECT; }
  void readMail() noexcept { status = STATUS_READED; }
  // The body's content; empty when the body is not a text body.
  CommonLang::Str GetContent() const;
  bool IsPlayerMail() const noexcept {
    return mailType == MailTypeEnum::MT_Per_Personal || mailType == MailTypeEnum::MT_Per_UnionAll;
  }

  // Returns the record of a server mail: ids, times, texts, contacts,
  // rewards, body and the flag (sent by `playerId`: FLAG_REPLY or
  // FLAG_SEND; otherwise FLAG_COLLECT, FLAG_HAS_ITEMS while rewards wait,
  // or 0). A read state of 2 counts as unread. Contacts keep record time 0.
  // The model's own steps (new-mail ids, the contact record) are not done
  // here.
  static CommonLang::Ref<ClientMail> FromServerMail(const gamepb::Mail& mail, int64_t playerId);
  // Returns the record of a stored row: id, receive time, status and flag
  // as given, the rest from decode(json). Throws as decode.
  static CommonLang::Ref<ClientMail> FromStored(int64_t id, int64_t receiveTime, int32_t status, int32_t flag,
                                                const CommonLang::Str& json);

 private:
  struct Decoded;
  // What decode reads from a text in the plain form MailTextReader reads;
  // false for any other.
  static bool ReadPlain(std::string_view json, Decoded& read);
  void Take(Decoded&& read);
};
