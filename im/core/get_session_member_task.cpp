/*
 * Sorts a session's member ids into found user records and ids still missing. setUserIdList fills
 * the missing list, checkUsers takes what is known locally, and notifyUsers takes users that
 * arrive later. Both can be repeated, since they work only on the ids that are left.
 */
#include "im/core/get_session_member_task.h"

#include <utility>

#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"

using CommonLang::Ref;
using CommonLang::Str;

GetSessionMemberTask::GetSessionMemberTask(Str sessionId) : sessionId(std::move(sessionId)) {}

void GetSessionMemberTask::setUserIdList(const DBIdList& userIdList) {
  requestUserList = userIdList ? CommonLang::New<CommonLang::List<int64_t>>(*userIdList)
                               : CommonLang::New<CommonLang::List<int64_t>>();
  userList = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
}

bool GetSessionMemberTask::checkUsers() {
  if (!requestUserList) return true;
  if (!userList) userList = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
  // Backwards, so RemoveAt leaves the indexes still to visit unchanged: for 5, 7, 9 with 7
  // unknown, 9 and then 5 are found and 7 stays.
  for (int32_t i = requestUserList->Count() - 1; i >= 0; --i) {
    Ref<IMUserEntity> user = IMUserCtrl::GetUserEntity((*requestUserList)[i], true);
    if (!user) continue;
    userList->Add(user);
    requestUserList->RemoveAt(i);
  }
  return requestUserList->Count() == 0;
}

bool GetSessionMemberTask::notifyUsers(const DBEntityList<IMUserEntity>& users) {
  if (!requestUserList) return true;
  if (!userList) userList = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
  if (users) {
    for (const Ref<IMUserEntity>& user : *users) {
      if (!user) continue;
      // A user whose id is not, or no longer, missing is passed over.
      const int32_t at = requestUserList->IndexOf(user->IMUserID);
      if (at < 0) continue;
      userList->Add(user);
      requestUserList->RemoveAt(at);
    }
  }
  return requestUserList->Count() == 0;
}
