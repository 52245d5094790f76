/*
 * Writes the applicant's id into the info text as JSON and reads it back.
 */
#include "im/core/application_entity.h"

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "im/core/im_json.h"

using CommonLang::Str;

void ApplicationEntity::SetAddFriendApplyUserId(int64_t uid) {
  IMJsonValue object = IMJsonValue::Object();
  object.Set("applyUserId", IMJsonValue::Integer(uid));
  // Replaces the whole text: id 42 gives {"applyUserId":42}.
  applicationInfo = Str(IMJson::Write(object));
}

int64_t ApplicationEntity::GetAddFriendApplyUserId() const {
  if (applicationInfo.IsNullOrEmpty()) return 0;
  try {
    return IMJson::ReadInt64(IMJson::ParseObject(applicationInfo.view()), "applyUserId");
  } catch (const CommonLang::Exception& e) {
    // The raw text is logged because the returned 0 looks the same as empty info.
    Fun::LogErr("ApplicationEntity::GetAddFriendApplyUserId", applicationInfo, e.what());
    return 0;
  }
}
