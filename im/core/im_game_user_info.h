#pragma once

// IMGameUserInfo: the player's game profile as chat shows it. Every chat user
// record carries it as JSON text; keys are the field names, in field order.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

class IMGameUserInfo : public CommonLang::Object {
 public:
  int64_t GameUserID = 0;
  CommonLang::Str UserName;
  CommonLang::Str UserHeadIcon;
  CommonLang::Str UserHeadFrame;
  CommonLang::Str UserBubbleIcon;
  int64_t UnionID = 0;
  CommonLang::Str UnionNick;
  CommonLang::Str UnionName;
  int64_t UserPower = 0;
  int64_t ServerID = 0;
  int64_t OfflineTime = 0;
  CommonLang::Str PrivateChannelID;
  CommonLang::Ref<CommonLang::List<int32_t>> HonourList;

  // Returns the JSON text; "HonourList" only when it has an element, and then
  // as a string holding the array text.
  CommonLang::Str EncodeGameUserInfo() const;
  // Sets every field whose key is present in `json`; returns false (fields
  // untouched) when the text is not a JSON object.
  bool DecodeGameUserInfo(const CommonLang::Str& json);
  // Returns null for a null, empty or unreadable text, otherwise a new record
  // decoded from it.
  static CommonLang::Ref<IMGameUserInfo> Create(const CommonLang::Str& json);
};
