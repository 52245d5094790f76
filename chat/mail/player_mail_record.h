#pragma once

// PlayerMailRecord: the player's recent mail contacts, most recent first.
// Its text lives in the preference store (the mail model reads and writes
// it); the record itself never touches the store.
//
// Text: {"lastMailTime": n, "contactList": "<JSON array of objects with
// playerId, playerName, unionName, avatar, headFrame, recordTime>"}.
//
// Preference text is untrusted: decode refuses text it cannot read
// instead of throwing, and keeps at most kMaxContacts contacts.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "chat/mail/client_mail.h"

class PlayerMailRecord : public CommonLang::Object {
 public:
  // Bound on the contacts kept, so the stored text cannot grow forever.
  static constexpr int32_t kMaxContacts = 200;

  CommonLang::Ref<CommonLang::List<CommonLang::Ref<ContactPerson>>> contactList =
      std::make_shared<CommonLang::List<CommonLang::Ref<ContactPerson>>>();
  int64_t lastMailTime = 0;
  // Ids of the mails converted since the record was built, in arrival
  // order; never stored.
  CommonLang::Ref<CommonLang::List<int64_t>> newMailID =
      std::make_shared<CommonLang::List<int64_t>>();

  PlayerMailRecord() = default;
  // Empty lists, then decode(mailSet).
  explicit PlayerMailRecord(const CommonLang::Str& mailSet);

  // Null or empty text: the contact list becomes empty, lastMailTime stays.
  // Otherwise both fields from the text. Returns false (record unchanged)
  // for text it cannot read.
  bool decode(const CommonLang::Str& json);
  CommonLang::Str encode() const;

  // Records `player`: a new contact goes to the front; a known one gets the
  // given record time (other fields stay) and moves to the front iff the
  // front contact's record time is smaller.
  void appendContactPerson(const CommonLang::Ref<ContactPerson>& player);
  void saveLastTime(int64_t lastTime) noexcept { lastMailTime = lastTime; }
  // Compute the record text and keep nothing: only the model's MailSet
  // setter stores it.
  void saveRecord() const;
  void CheckPerson() const;
};
