#include "chat/mail/mail_body.h"

#include "base/lang/exceptions.h"
#include "im/core/im_json.h"

using CommonLang::Str;

void MailTextBody::decode(const Str& json) {
  const IMJsonValue object = IMJson::ParseObject(json.view());
  content = IMJson::ReadString(object, "Content");
}

Str MailTextBody::encode() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("Content", IMJsonValue::String(content));
  return Str(IMJson::Write(object));
}

void MailCollectBody::decode(const Str&) {
  throw CommonLang::NotImplementedException();
}
Str MailCollectBody::encode() const {
  throw CommonLang::NotImplementedException();
}
