/*
 * Keeps friend applications in lists keyed by application type and carries the user's answers to
 * them through to the friend data. The lists are filled from three sides: single applications
 * pushed in, a full request to the server, and the unanswered ones held by the IM SDK. Accepting
 * and refusing share one path, which acts on applications and users only once the operate request
 * calls back. Callbacks hold a weak token, so a reply that arrives after this object is gone does
 * not touch its members.
 */
#include "chat/client/chat_application.h"

#include <utility>

#include "base/lang/list.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "im/core/application_entity.h"
#include "im/core/im_application_ctrl.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"

using CommonLang::Ref;

ChatApplication::ChatApplication(std::shared_ptr<ChatUsers> users) : mUsers(std::move(users)) {}

void ChatApplication::Clear() { listApplications.Clear(); }

int32_t ChatApplication::IndexOf(const DBEntityList<ApplicationEntity>& list, int64_t applyId) {
  if (!list) return -1;
  for (int32_t i = 0; i < list->Count(); ++i)
    if ((*list)[i] && (*list)[i]->applicationId == applyId) return i;
  return -1;
}

// Newest first: the application goes in at index 0. One whose id is already listed is dropped, and
// the older entry keeps its place and content.
void ChatApplication::AppendNewApplication(const Ref<ApplicationEntity>& application) {
  if (!application) return;
  DBEntityList<ApplicationEntity>* list = listApplications.Find(application->applicationType);
  // A type can be present with a null list, since a reply is stored unchecked, so both cases get a
  // fresh list.
  if (list == nullptr || !*list) {
    listApplications.Put(application->applicationType, CommonLang::New<CommonLang::List<Ref<ApplicationEntity>>>());
    list = listApplications.Find(application->applicationType);
  }
  if (IndexOf(*list, application->applicationId) >= 0) return;
  (*list)->Insert(0, application);
}

DBEntityList<ApplicationEntity> ChatApplication::GetApplications(int32_t type) const {
  const DBEntityList<ApplicationEntity>* list = listApplications.Find(type);
  return list != nullptr ? *list : nullptr;
}

Ref<ApplicationEntity> ChatApplication::getApplication(int64_t applicationId) {
  return IMSDKCenter::Instance().getApplication(applicationId);
}

// Lists of every type are emptied at once, so until the reply comes GetApplications yields null
// unless something was appended meanwhile.
void ChatApplication::RequestAllApplication() {
  listApplications.Clear();
  std::weak_ptr<int> alive = mAlive;
  IMApplicationCtrl::RequestAllApplication([this, alive](const DBEntityList<ApplicationEntity>& applications) {
    if (alive.expired()) return;
    listApplications.Put(ApplicationEntity::TYPE_ADD_FIREND, applications);
  });
}

// A null result leaves the cached list as it was. Otherwise the caller and the cache share one
// list, so a later append shows up in both.
DBEntityList<ApplicationEntity> ChatApplication::GetAllNoOperateApplication() {
  DBEntityList<ApplicationEntity> stored =
      IMSDKCenter::Instance().getApplications(ApplicationEntity::TYPE_ADD_FIREND, ApplicationEntity::OPERATE_NONE);
  if (!stored) return nullptr;
  listApplications.Put(ApplicationEntity::TYPE_ADD_FIREND, stored);
  return stored;
}

void ChatApplication::LoadAllNoOperateApplications() { GetAllNoOperateApplication(); }

void ChatApplication::RequestApplyApplication(const DBEntityList<ApplicationEntity>& applications, Action callBack) {
  Answer(applications, ApplicationEntity::OPERATE_APPLY, std::move(callBack));
}

void ChatApplication::RequestRefuseApplication(const DBEntityList<ApplicationEntity>& applications, Action callBack) {
  Answer(applications, ApplicationEntity::OPERATE_REFUSE, std::move(callBack));
}

void ChatApplication::Answer(const DBEntityList<ApplicationEntity>& applications, int32_t operate, Action callBack) {
  std::weak_ptr<int> alive = mAlive;
  IMSDKCenter::Instance().RequestOperateApplication(
      applications, operate, [this, alive, applications, operate, callBack = std::move(callBack)] {
        const bool accept = operate == ApplicationEntity::OPERATE_APPLY;
        // The token is tested first because Users() reads members. With the object gone, users
        // stays null, yet the steps below still run, as they need only static controllers.
        ChatUsers* users = alive.expired() ? nullptr : Users();
        if (applications)
          for (const Ref<ApplicationEntity>& application : *applications) {
            if (!application) continue;
            IMApplicationCtrl::DeleteAppliction(application);
            Ref<IMUserEntity> applicant = IMUserCtrl::GetUserEntity(application->applicationId, true);
            // The application is already deleted here, even when no user entity is found.
            if (!applicant) continue;
            if (accept) {
              applicant->SetFriend();
              applicant->friendState = true;
              if (users != nullptr) users->AddFriend(applicant);
            } else {
              applicant->CancelFriend();
              applicant->friendState = false;
              if (users != nullptr) users->RemoveFriend(applicant);
            }
            IMUserCtrl::SaveOrUpdateUser(applicant);
          }
        // Runs even for a null list or after this object is gone.
        if (callBack) callBack();
      });
}

// The instance given at construction wins over the global chat's; null if neither exists.
ChatUsers* ChatApplication::Users() const {
  if (mUsers) return mUsers.get();
  GameIMChat* chat = GameIMChat::Instance();
  return chat != nullptr ? chat->IMChatUsers.get() : nullptr;
}
