#pragma once

// IMUserEntity: one chat user with the game profile text it came with.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"

namespace impb {
class IMUser;
}

class IMUserEntity : public CommonLang::Object {
 public:
  static constexpr int32_t RELATION_NONE = 0;
  static constexpr int32_t RELATION_FRIEND = 1;
  static constexpr int32_t RELATION_BLACK = 2;

  int64_t IMUserID = 0;
  int64_t GameUserID = 0;
  CommonLang::Str GameUserInfo = CommonLang::Str::Empty();
  int64_t loginTime = 0;
  int32_t flag = 0;
  int32_t relation = 0;
  bool friendState = false;
  bool applicationState = false;

  static CommonLang::Ref<IMUserEntity> Create(const impb::IMUser& user);

  void SetFriend() { relation |= RELATION_FRIEND; }
  void CancelFriend() { relation &= ~RELATION_FRIEND; }
  bool isFriend() const { return (relation & RELATION_FRIEND) != 0; }
  bool equals(int64_t uid) const { return uid == IMUserID; }
  // Null when the profile text is empty or unreadable.
  CommonLang::Str UserName() const;
  CommonLang::Str PrivateChannelID() const;
};
