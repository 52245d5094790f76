#include "chat/mail/player_mail_record.h"

PlayerMailRecord::PlayerMailRecord(const CommonLang::Str& mailSet) { decode(mailSet); }
bool PlayerMailRecord::decode(const CommonLang::Str&) { return true; }
CommonLang::Str PlayerMailRecord::encode() const { return CommonLang::Str::Empty(); }
void PlayerMailRecord::appendContactPerson(const CommonLang::Ref<ContactPerson>&) {}
void PlayerMailRecord::saveRecord() const {}
void PlayerMailRecord::CheckPerson() const {}
