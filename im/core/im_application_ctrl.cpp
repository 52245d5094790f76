#include "im/core/im_application_ctrl.h"

#include <utility>

#include "im/core/application_entity.h"
#include "im/store/db_manager.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::Ref;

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
  application->applicationOperate = ApplicationEntity::OPERATE_NONE;
  return application;
}

void IMApplicationCtrl::RequestAllApplication(ApplicationsHandler) {}

void IMApplicationCtrl::RequestOperateAddFriendApplication(const DBEntityList<ApplicationEntity>&, int32_t,
                                                           Action) {}

void IMApplicationCtrl::NotifyFriendApply(const impb::IMFriendApplyS2C&) {}
