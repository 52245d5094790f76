/*
 * Converts an image message between its fields and JSON text; both directions spell out the same
 * keys, so a key must be changed in both.
 */
#include "im/core/image_body.h"

#include "im/core/im_json.h"

using CommonLang::Str;

Str ImageBody::ToString() const {
  return Str("ImageBody : ") + encode();
}

void ImageBody::decode(const Str& text) {
  // If the parse throws, the fields stay as they were. If a later read throws, the fields read
  // before it have already been replaced.
  const IMJsonValue object = IMJson::ParseObject(text.view());
  url = IMJson::ReadString(object, "url");
  size = IMJson::ReadInt64(object, "size");
  width = IMJson::ReadInt32(object, "width");
  height = IMJson::ReadInt32(object, "height");
  thumbnailUrl = IMJson::ReadString(object, "thumbnailUrl");
}

Str ImageBody::encode() const {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("url", IMJsonValue::String(url));
  object.Set("size", IMJsonValue::Integer(size));
  object.Set("width", IMJsonValue::Integer(width));
  object.Set("height", IMJsonValue::Integer(height));
  object.Set("thumbnailUrl", IMJsonValue::String(thumbnailUrl));
  return Str(IMJson::Write(object));
}
