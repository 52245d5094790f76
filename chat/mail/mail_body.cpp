#include "chat/mail/mail_body.h"

#include "base/lang/exceptions.h"

void MailTextBody::decode(const CommonLang::Str&) {}
CommonLang::Str MailTextBody::encode() const { return CommonLang::Str::Empty(); }

void MailCollectBody::decode(const CommonLang::Str&) { throw CommonLang::NotImplementedException(); }
CommonLang::Str MailCollectBody::encode() const { throw CommonLang::NotImplementedException(); }
