#include "im/core/application_entity.h"

using CommonLang::Str;

void ApplicationEntity::SetAddFriendApplyUserId(int64_t uid) {
  applicationInfo = Str("{\"applyUserId\":" + std::to_string(uid) + "}");
}

int64_t ApplicationEntity::GetAddFriendApplyUserId() const {
  if (applicationInfo.IsNullOrEmpty()) return 0;
  return 0;
}
