#include "chat/mail/player_mail_record.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "im/core/im_json.h"

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

PlayerMailRecord::PlayerMailRecord(const Str& mailSet) {
  decode(mailSet);
}

bool PlayerMailRecord::decode(const Str& json) {
  if (json.IsNullOrEmpty()) {
    contactList = std::make_shared<List<Ref<ContactPerson>>>();
    return true;
  }
  try {
    const IMJsonValue object = IMJson::ParseObject(json.view());
    const int64_t time = IMJson::ReadInt64(object, "lastMailTime");
    const Str listText = IMJson::ReadString(object, "contactList");
    auto contacts = std::make_shared<List<Ref<ContactPerson>>>();
    if (!listText.IsNullOrEmpty()) {
      const IMJsonValue array = IMJson::Parse(listText.view());
      if (!array.IsArray())
        throw CommonLang::FormatException("the contact list is not a JSON array");
      for (const IMJsonValue& element : array.Items()) {
        if (contacts->Count() >= kMaxContacts) break;
        if (!element.IsObject())
          throw CommonLang::FormatException("a contact is not a JSON object");
        auto contact = std::make_shared<ContactPerson>();
        contact->ReadMailMembers(element);
        contact->recordTime = IMJson::ReadInt64(element, "recordTime");
        contacts->Add(std::move(contact));
      }
    }
    lastMailTime = time;
    contactList = std::move(contacts);
    return true;
  } catch (const CommonLang::Exception& e) {
    Fun::OutputLog(3, "PlayerMailRecord: unreadable contact record: ", e.what());
    return false;
  }
}

Str PlayerMailRecord::encode() const {
  IMJsonValue array = IMJsonValue::Array();
  if (contactList != nullptr)
    for (const Ref<ContactPerson>& contact : *contactList) {
      if (contact == nullptr) continue;
      IMJsonValue element = IMJsonValue::Object();
      contact->WriteMailMembers(element);
      element.Set("recordTime", IMJsonValue::Integer(contact->recordTime));
      array.Append(std::move(element));
    }
  IMJsonValue object = IMJsonValue::Object();
  object.Set("lastMailTime", IMJsonValue::Integer(lastMailTime));
  object.Set("contactList", IMJsonValue::String(Str(IMJson::Write(array))));
  return Str(IMJson::Write(object));
}

void PlayerMailRecord::appendContactPerson(const Ref<ContactPerson>& player) {
  if (player == nullptr) return;
  if (contactList == nullptr) contactList = std::make_shared<List<Ref<ContactPerson>>>();
  List<Ref<ContactPerson>>& list = *contactList;
  int32_t found = -1;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list[i] != nullptr && list[i]->Equals(*player)) {
      found = i;
      break;
    }
  if (found < 0) {
    list.Insert(0, player);
    // The least recently placed contact leaves once the list is full.
    while (list.Count() > kMaxContacts) list.RemoveAt(list.Count() - 1);
    return;
  }
  Ref<ContactPerson> contact = list[found];
  contact->recordTime = player->recordTime;
  if (found >= 1 && list[0] != nullptr && list[0]->recordTime < player->recordTime) {
    list.RemoveAt(found);
    list.Insert(0, std::move(contact));
  }
}

void PlayerMailRecord::saveRecord() const {
  (void)encode();
}

void PlayerMailRecord::CheckPerson() const {
  (void)encode();
}
