/*
 * Converts a video message's fields to and from JSON text; encode and decode have to use the same
 * key names, or a value written by one is lost to the other.
 */
#include "im/core/video_body.h"

#include "im/core/im_json.h"

using CommonLang::Str;

Str VideoBody::ToString() const {
  return Str("VideoBody : ") + encode();
}

void VideoBody::decode(const Str& text) {
  // Every field below is assigned, so a reused object keeps none of its earlier values.
  const IMJsonValue object = IMJson::ParseObject(text.view());
  thumbnailUrl = IMJson::ReadString(object, "thumbnailUrl");
  url = IMJson::ReadString(object, "url");
  size = IMJson::ReadInt64(object, "size");
  width = IMJson::ReadInt32(object, "width");
  height = IMJson::ReadInt32(object, "height");
  time = IMJson::ReadInt32(object, "time");
}

Str VideoBody::encode() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("thumbnailUrl", IMJsonValue::String(thumbnailUrl));
  object.Set("url", IMJsonValue::String(url));
  object.Set("size", IMJsonValue::Integer(size));
  object.Set("width", IMJsonValue::Integer(width));
  object.Set("height", IMJsonValue::Integer(height));
  object.Set("time", IMJsonValue::Integer(time));
  return Str(IMJson::Write(object));
}
