/*
 * Turns friend application messages into stored records and sends the player's answers. Local
 * operations go straight to the DBManager instance. The list reply and the push both look the id
 * up before they build a record with MakeApplication, so an application already stored is kept as
 * it is. Answering changes no stored record; that is left to the caller's completion.
 */
#include "im/core/im_application_ctrl.h"

#include <utility>

#include "base/lang/list.h"
#include "im/core/application_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/store/db_manager.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::Ref;

namespace {

bool ApplicationStoreOpen() { return DBManager::GetInstance()->Connecting(); }

// True, with the code handed on, for an error reply.
bool ApplicationReplyFailed(int32_t err) {
  if (err == 0) return false;
  IMSDKCenter::InvokeErrorCode(err);
  return true;
}

}  // namespace

DBEntityList<ApplicationEntity> IMApplicationCtrl::GetApplications(int32_t type) {
  return DBManager::GetInstance()->getApplications(type);
}

DBEntityList<ApplicationEntity> IMApplicationCtrl::GetApplications(int32_t type, int32_t operate) {
  return DBManager::GetInstance()->GetApplications(type, operate);
}

Ref<ApplicationEntity> IMApplicationCtrl::GetApplication(int64_t applicationId) {
  return DBManager::GetInstance()->getApplication(applicationId);
}

void IMApplicationCtrl::AddApplication(const Ref<ApplicationEntity>& application) {
  DBManager::GetInstance()->appendApplication(application);
}

void IMApplicationCtrl::UpdateApplication(const Ref<ApplicationEntity>& application) {
  DBManager::GetInstance()->UpdateApplication(application);
}

void IMApplicationCtrl::DeleteAppliction(const Ref<ApplicationEntity>& application) {
  if (application) DBManager::GetInstance()->deleteApplication(application->applicationId);
}

void IMApplicationCtrl::AddApplications(const DBEntityList<ApplicationEntity>& applications) {
  DBManager::GetInstance()->appendApplications(applications);
}

void IMApplicationCtrl::DeleteApplications(const DBIdList& applicationIds) {
  DBManager::GetInstance()->deleteApplications(applicationIds);
}

Ref<ApplicationEntity> IMApplicationCtrl::MakeApplication(const impb::IMFriendApplyS2C& apply) {
  auto application = CommonLang::New<ApplicationEntity>();
  application->applicationType = ApplicationEntity::TYPE_ADD_FIREND;
  application->applicationId = apply.applyimid();
  application->applicationTime = apply.requesttime();
  application->SetAddFriendApplyUserId(apply.requestimuserid());
  // Each record made here starts unanswered, which is why it must not replace a stored one: an
  // answer already noted there would be lost.
  application->applicationOperate = ApplicationEntity::OPERATE_NONE;
  return application;
}

void IMApplicationCtrl::RequestAllApplication(ApplicationsHandler handler) {
  IMNet::SendBySocket<impb::IMFriendApplyListRep>(
      impb::IMFriendApplyListReq(), [handler = std::move(handler)](const impb::IMFriendApplyListRep& rep) {
        // The error is checked first, so it is reported even when the store has been closed since
        // the request was sent.
        if (ApplicationReplyFailed(rep.err()) || !ApplicationStoreOpen()) return true;
        auto result = CommonLang::New<CommonLang::List<Ref<ApplicationEntity>>>();
        for (const impb::IMFriendApplyS2C& apply : rep.applyuserlist()) {
          // An entry with id 0 gives no application, but its applicant is still looked up below.
          if (apply.applyimid() != 0) {
            Ref<ApplicationEntity> application = GetApplication(apply.applyimid());
            if (!application) {
              application = MakeApplication(apply);
              AddApplication(application);
            }
            result->Add(application);
          }
          // The result is not needed: the call is made so that an unknown applicant is queued for
          // fetching.
          IMUserCtrl::GetUserEntity(apply.requestimuserid(), true);
        }
        // Stored applications the server no longer lists stay stored.
        if (handler) handler(result);
        return true;
      });
}

void IMApplicationCtrl::RequestOperateAddFriendApplication(const DBEntityList<ApplicationEntity>& applications,
                                                           int32_t operateType, Action completion) {
  // Only ids that are in the store are sent: for applications 7, null and 9 with just 7 stored,
  // the request carries 7.
  impb::IMFriendApplyOperateReq request;
  if (applications)
    for (const Ref<ApplicationEntity>& application : *applications)
      if (application && GetApplication(application->applicationId))
        request.add_applyimid(application->applicationId);
  request.set_applytype(operateType == ApplicationEntity::OPERATE_APPLY ? impb::ApplyType_Apply
                                                                        : impb::ApplyType_Refuse);
  // Sent even with no id left, so the completion still comes.
  IMNet::SendBySocket<impb::IMFriendApplyOperateRep>(
      request, [completion = std::move(completion)](const impb::IMFriendApplyOperateRep& rep) {
        // On an error the completion does not run, so the caller learns of it only through the
        // error hook.
        if (ApplicationReplyFailed(rep.err())) return true;
        if (completion) completion();
        return true;
      });
}

void IMApplicationCtrl::NotifyFriendApply(const impb::IMFriendApplyS2C& push) {
  // The store must be open before it is asked for the id. A push for a stored application ends
  // here, so a repeated one raises no second event.
  if (push.applyimid() == 0 || !ApplicationStoreOpen() || GetApplication(push.applyimid())) return;
  Ref<ApplicationEntity> application = MakeApplication(push);
  IMUserCtrl::GetUserEntity(push.requestimuserid(), true);
  // Stored before the event goes out, so a listener that reads the applications finds the new one.
  AddApplication(application);
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventNewApplication::Create(application));
}
