/*
 * Turns an audio message's url, size and time into JSON and back, using the same three keys both
 * ways.
 */
#include "im/core/audio_body.h"

#include "im/core/im_json.h"

using CommonLang::Str;

Str AudioBody::ToString() const {
  return Str("AudioBody: ") + encode();
}

void AudioBody::decode(const Str& text) {
  // A parse failure throws before any field is written, so old values stay.
  const IMJsonValue object = IMJson::ParseObject(text.view());
  url = IMJson::ReadString(object, "url");
  size = IMJson::ReadInt64(object, "size");
  time = IMJson::ReadInt32(object, "time");
}

Str AudioBody::encode() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("url", IMJsonValue::String(url));
  object.Set("size", IMJsonValue::Integer(size));
  object.Set("time", IMJsonValue::Integer(time));
  return Str(IMJson::Write(object));
}
