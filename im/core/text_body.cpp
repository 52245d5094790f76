#include "im/core/text_body.h"

#include "base/lang/exceptions.h"
#include "im/core/im_json.h"

using CommonLang::Str;

Str TextBody::ToString() const {
  return Str("TextBody : ") + encode();
}

void TextBody::decode(const Str& text) {
  try {
    const IMJsonValue object = IMJson::ParseObject(text.view());
    const IMJsonValue* value = object.Find("content");
    content = value != nullptr && value->IsString() ? Str(value->AsString()) : Str(kUnreadable);
  } catch (const CommonLang::Exception&) {
    content = Str(kUnreadable);
  }
}

Str TextBody::encode() const {
  // Quote, backslash and controls stay escaped so the text reads back as
  // it was typed; only non-ASCII characters are put back as themselves.
  std::string json = "{\"content\":";
  IMJson::AppendString(json, content);
  json.push_back('}');
  return Str(IMJson::RawNonAscii(json));
}
