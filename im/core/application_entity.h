#pragma once

// ApplicationEntity: one friend application; the applicant's chat user id
// travels in `applicationInfo` as {"applyUserId":id}.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"

class ApplicationEntity : public CommonLang::Object {
 public:
  static constexpr int32_t TYPE_ADD_FIREND = 0;
  static constexpr int32_t OPERATE_NONE = 0;
  static constexpr int32_t OPERATE_REFUSE = 1;
  static constexpr int32_t OPERATE_APPLY = 2;

  int64_t applicationId = 0;
  int32_t applicationType = TYPE_ADD_FIREND;
  int64_t applicationTime = 0;
  int32_t applicationOperate = OPERATE_NONE;
  CommonLang::Str applicationInfo = CommonLang::Str::Empty();

  void SetAddFriendApplyUserId(int64_t uid);
  // 0 when the info is null, empty, unreadable or lacks the key.
  int64_t GetAddFriendApplyUserId() const;
};
