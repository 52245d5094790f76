/*
 * Carries a custom message's type and content as JSON, logging decode failures instead of passing
 * them on.
 */
#include "im/core/custom_body.h"

#include "game_utils/fun.h"
#include "im/core/im_json.h"

using CommonLang::Str;

Str CustomBody::ToString() const {
  return Str("CustomBody : ") + encode();
}

void CustomBody::decode(const Str& text) {
  try {
    const IMJsonValue object = IMJson::ParseObject(text.view());
    customType = IMJson::ReadString(object, "customType");
    content = IMJson::ReadString(object, "content");
  } catch (const std::exception& e) {
    // Text that fails to parse leaves both fields as they were.
    Fun::LogErr("CustomBody decode failed: ", std::string(e.what()));
  }
}

Str CustomBody::encode() const {
  // Assembled by hand, which fixes the key order.
  std::string json = "{\"customType\":";
  IMJson::AppendString(json, customType);
  json += ",\"content\":";
  IMJson::AppendString(json, content);
  json.push_back('}');
  return Str(std::move(json));
}
