/*
 * Turns a text body into its stored JSON text and back, while the collect body refuses both with
 * an exception.
 */
#include "chat/mail/mail_body.h"

#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "im/core/im_json.h"

using CommonLang::Str;

void MailTextBody::decode(const Str& json) {
  const IMJsonValue object = IMJson::ParseObject(json.view());
  // ReadString runs before the assignment, so a throw leaves content as it was.
  content = IMJson::ReadString(object, "Content");
}

Str MailTextBody::encode() const {
  std::string out = "{\"Content\":";
  IMJson::AppendString(out, content);
  out += '}';
  return Str(std::move(out));
}

void MailCollectBody::decode(const Str&) {
  throw CommonLang::NotImplementedException();
}
Str MailCollectBody::encode() const {
  throw CommonLang::NotImplementedException();
}
